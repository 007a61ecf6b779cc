/*
 * Carries out execute strings on the shared StationModel and publishes the tuned frequency in the
 * served program's own item and unit. Each command is parsed, checked for validity, then checked
 * against the one-time failure, and only after that applied. The mode is kept in the server
 * itself, not in the station.
 */
#include "tools/stationsim/dde_station_server.h"

#include "tools/stationsim/dde_station_commands.h"
#include "tools/stationsim/station_model.h"

#include <cmath>

namespace tarvo::stationsim {

namespace {
QString applicationOf(StationDdeServer::Program program) {
    return program == StationDdeServer::Program::Commander ? QStringLiteral("CI-V Commander")
                                                           : QStringLiteral("HRD_RADIO_000");
}
QString topicOf(StationDdeServer::Program program) {
    return program == StationDdeServer::Program::Commander ? QStringLiteral("DDEServer")
                                                           : QStringLiteral("HRD_CAT");
}
} // namespace

StationDdeServer::StationDdeServer(Program program, const QDBusConnection &bus,
                                   StationModel &station, QObject *parent)
    : DdeServer(bus, applicationOf(program), topicOf(program), parent), m_program(program),
      m_station(station) {
    publishFrequency();
}

DdeAnswer StationDdeServer::onExecute(const QString &command) {
    const StationRequest request =
        m_program == Program::Commander ? parseCommanderCommand(command) : parseHrdCommand(command);
    if (!request.valid) {
        // Counted before the signal, so a slot that reads commandsIgnored() finds this command
        // included.
        ++m_ignored;
        emit commandIgnored(command);
        return DdeAnswer::Refused;
    }
    // Every string starts with an empty prefix, hence the first test. Clearing the prefix lets a
    // repeat of the same command succeed.
    if (!m_failOnce.isEmpty() && command.startsWith(m_failOnce)) {
        m_failOnce.clear();
        if (request.transmit)
            m_station.setKeyed(true);
        return DdeAnswer::Refused;
    }
    if (request.frequencyHz > 0)
        m_station.setFrequencyMHz(static_cast<double>(request.frequencyHz) / 1e6);
    if (!request.mode.isEmpty())
        m_mode = request.mode;
    if (request.transmit)
        m_station.setKeyed(true);
    if (request.receive)
        m_station.setKeyed(false);
    publishFrequency();
    return DdeAnswer::Done;
}

void StationDdeServer::publishFrequency() {
    const double mhz = m_station.frequencyMHz();
    // At 14.035 MHz Commander's item reads "14035.000" and HRD's "14035000". Rounding matters
    // because the product can land just under a whole number, and truncation would lose 1 Hz.
    if (m_program == Program::Commander)
        setValue(QStringLiteral("DDECommand"), QString::number(mhz * 1000.0, 'f', 3));
    else
        setValue(QStringLiteral("HRD_HERTZ"), QString::number(std::llround(mhz * 1e6)));
}

} // namespace tarvo::stationsim
