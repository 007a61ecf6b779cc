#pragma once

#include "tools/stationsim/radio_commands.h"

#include <QObject>
#include <QSocketNotifier>

namespace tarvo {
class PseudoTerminal;
}

namespace tarvo::stationsim {

class StationModel;

// The transceiver's serial side, on the master of a pseudo-terminal: it tunes and keys the
// station as Kenwood and K2 commands arrive. Nothing is sent unasked. Queries are answered as a
// TS-2000 would: enough of its set ("ID;", "IF;", "FA;", "FB;", "MD;", "AI;", "FR;", "FT;",
// "PS;", "SA;") for Hamlib's TS-2000 backend to open and drive the radio, and for trying the
// simulator from a terminal. Commands it does not know are reported and otherwise ignored.
class RadioResponder : public QObject {
    Q_OBJECT
public:
    // The radio starts in CW, the mode a carrier for measuring is usually keyed in.
    static constexpr int kStartMode = 3;

    // The terminal must be open, and it and the station must outlive the responder.
    RadioResponder(PseudoTerminal &port, StationModel &station, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    qint64 frequencyBHz() const { return m_frequencyBHz; }
    quint64 commandsApplied() const { return m_applied; }
    quint64 commandsIgnored() const { return m_ignored; }

    // A radio whose transmitter is dead: it takes every command, keys included, and never
    // puts a carrier out, so the meter reads no power and "IF;" reports receive.
    void setNeverTransmits(bool never) { m_neverTransmits = never; }
    // A port that goes away, as an adapter pulled out: after this many commands (0: never) the
    // responder stops listening and emits vanished(); closing the terminal is the owner's part.
    void setVanishAfter(quint64 commands) { m_vanishAfter = commands; }

signals:
    void commandIgnored(const QByteArray &text);
    // A command that tuned the radio, set its mode or keyed or unkeyed it (text without ';').
    void stationCommand(const QByteArray &text);
    // The master failed in a way that will not heal; the responder has stopped listening.
    void portFailed(const QString &message);
    // The vanishing command count was reached; nothing more is read or answered.
    void vanished(quint64 commands);

private:
    void onReadable();
    void apply(const RadioCommand &command);
    void answer(const QByteArray &bytes);
    qint64 frequencyAHz() const;
    void stop(const QString &why);

    PseudoTerminal &m_port;
    StationModel &m_station;
    QSocketNotifier m_notifier;
    RadioCommandReader m_reader;
    int m_mode = kStartMode;
    qint64 m_frequencyBHz = 14200000;
    int m_autoInformation = 0;
    int m_receiveVfo = 0;
    int m_transmitVfo = 0;
    quint64 m_applied = 0;
    quint64 m_ignored = 0;
    bool m_stopped = false;
    bool m_neverTransmits = false;
    quint64 m_vanishAfter = 0;
};

} // namespace tarvo::stationsim
