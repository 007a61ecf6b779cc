#pragma once

#include "platform/dde/dde_server.h"

namespace tarvo::stationsim {

class StationModel;

// Commander or HRD as the simulator serves them: a DDE server whose execute strings tune, set
// the mode of and key the station. The linked item follows the tuned frequency: Commander's
// "DDECommand" in kHz, HRD's "HRD_HERTZ" in Hz. A command it cannot read is refused (the
// client's execute fails) and reported.
class StationDdeServer : public DdeServer {
    Q_OBJECT
public:
    enum class Program { Commander, Hrd };

    // The station must outlive the server.
    StationDdeServer(Program program, const QDBusConnection &bus, StationModel &station,
                     QObject *parent = nullptr);

    Program program() const { return m_program; }
    QString modeText() const { return m_mode; }
    quint64 commandsIgnored() const { return m_ignored; }

    // The first command starting with `prefix` gets an error answer; a key is acted on before
    // it, any other command is not: the worst each step can do to the station.
    void failOnce(const QString &prefix) { m_failOnce = prefix; }

signals:
    void commandIgnored(const QString &text);

protected:
    DdeAnswer onExecute(const QString &command) override;

private:
    void publishFrequency();

    Program m_program;
    StationModel &m_station;
    QString m_mode = QStringLiteral("CW");
    quint64 m_ignored = 0;
    QString m_failOnce;
};

} // namespace tarvo::stationsim
