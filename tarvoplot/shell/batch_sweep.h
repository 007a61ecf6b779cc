#pragma once

#include "tarvoplot/shell/command_line.h"

namespace tarvo {

// Runs one sweep without showing the window: the stored settings, the given range, the stored
// control path; writes the CSV, the Touchstone file and the chart image asked for. Returns the
// process exit code; failures are the program's own messages, printed on standard error.
int RunBatchSweep(const CommandLine &options);

} // namespace tarvo
