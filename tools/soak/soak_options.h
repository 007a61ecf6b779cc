#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::soak {

struct SoakOptions {
    double minutes = 0;
    double garblePercent = 5;
    double sweepEveryMinutes = 4;
    double reportEveryMinutes = 5;
    QString stationsim; // the simulator's program; next to this one when empty
};

// False with a message for the user when the arguments are not a valid run.
bool ParseSoakOptions(const QStringList &arguments, SoakOptions *options, QString *message,
                      bool *helpOnly);

} // namespace tarvo::soak
