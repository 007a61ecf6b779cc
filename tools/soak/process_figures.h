#pragma once

#include <QtGlobal>

namespace tarvo::soak {

// What a long run watches of its own process.
struct ProcessFigures {
    qint64 residentKiB = 0; // resident set size
    int openDescriptors = 0;
    double cpuSeconds = 0; // user and system time so far
};

// Reads /proc/self; a figure that cannot be read is 0 (or -1 descriptors).
ProcessFigures SampleOwnProcess();

} // namespace tarvo::soak
