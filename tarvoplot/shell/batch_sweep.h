#pragma once

#include "tarvoplot/shell/command_line.h"

namespace tarvo {

// Exit codes of a batch sweep.
enum BatchExit {
    BatchExitOk = 0,          // every point has a reading
    BatchExitFailed = 1,      // no point has one, or the sweep could not run
    BatchExitUsage = 2,       // a mistake on the command line
    BatchExitSomeMissing = 3, // some points have no reading
};

// Runs one sweep without showing the window: the stored settings, the given range, the stored
// control path; writes the CSV (and the chart image) of what it measured. A point whose meter
// read took no reply has no reading: their count goes to standard error and decides the exit
// code. Failures are the program's own messages, printed on standard error.
int RunBatchSweep(const CommandLine &options);

// 0 when every point has a reading, 3 when some lack one, 1 when all do.
int BatchExitCode(int points, int pointsWithoutReading);

} // namespace tarvo
