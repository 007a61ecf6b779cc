#pragma once

#include "tools/stationsim/meter_fault.h"

#include <QString>
#include <QStringList>

namespace tarvo::stationsim {

struct SimOptions {
    QString configDir;
    int meterPort = 1;
    int rigPort = 2;
    double frequencyMHz = 14.2; // until the radio is told otherwise
    double carrierWatts = 10.0;
    bool carrierAlwaysOn = false; // the meter sees a carrier whether the radio is keyed or not
    MeterFault meterFault = MeterFault::None;
    bool ddeServers = true;   // Commander and HRD on the session bus
    bool brokerParty = true;  // the rig-control party on the broker
    bool traceRadio = false;  // print every command that tunes, sets the mode or keys the radio
    double garblePercent = 0; // share of bad meter replies of every kind, mixed; 0 is none
    bool journal = false;     // one "meter-reply <index> <kind>" line per command on stdout
    // The first Commander or HRD execute starting with this fails (see StationDdeServer).
    QString ddeFailOnce;
    bool radioKeyedAtStart = false;   // the transmitter is on before any command
    bool radioNeverTransmits = false; // keys are taken, no carrier ever comes
    quint64 radioVanishAfter = 0;     // the radio's terminal closes after this many commands
    quint64 meterVanishAfter = 0;     // the meter's terminal closes after this many commands
};

enum class CommandLineOutcome {
    Run,       // options are complete and valid
    ExitOk,    // --help or --version: print the message to stdout and stop
    ExitError, // print the message to stderr and stop with a failure
};

CommandLineOutcome parseCommandLine(const QStringList &arguments, SimOptions *options,
                                    QString *message);

} // namespace tarvo::stationsim
