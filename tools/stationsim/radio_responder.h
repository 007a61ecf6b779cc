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
// station as Kenwood and K2 commands arrive. Tarvo Plot only writes to the radio, so nothing is
// sent unasked; "FA;" and "MD;" are answered as a Kenwood radio would, which helps when trying
// the simulator from a terminal. Commands it does not know are reported and otherwise ignored.
class RadioResponder : public QObject {
    Q_OBJECT
public:
    // The radio starts in CW, the mode a carrier for measuring is usually keyed in.
    static constexpr int kStartMode = 3;

    // The terminal must be open, and it and the station must outlive the responder.
    RadioResponder(PseudoTerminal &port, StationModel &station, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    quint64 commandsApplied() const { return m_applied; }
    quint64 commandsIgnored() const { return m_ignored; }

signals:
    void commandIgnored(const QByteArray &text);
    // The master failed in a way that will not heal; the responder has stopped listening.
    void portFailed(const QString &message);

private:
    void onReadable();
    void apply(const RadioCommand &command);
    void answer(const QByteArray &bytes);
    void stop(const QString &why);

    PseudoTerminal &m_port;
    StationModel &m_station;
    QSocketNotifier m_notifier;
    RadioCommandReader m_reader;
    int m_mode = kStartMode;
    quint64 m_applied = 0;
    quint64 m_ignored = 0;
    bool m_stopped = false;
};

} // namespace tarvo::stationsim
