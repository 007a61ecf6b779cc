#pragma once

#include "platform/hamlib/hamlib_radio.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo::qelrig {

struct QelRigOptions {
    HamlibRadioSettings radio;
    std::optional<int> hamlibDebug; // Hamlib's trace level; quiet when unset
};

enum class CommandLineOutcome { Run, ExitOk, ExitError };

// Exit codes, as --help states them.
constexpr int ExitStopped = 0;  // ended by SIGTERM, SIGINT or SIGHUP, the radio unkeyed
constexpr int ExitNoBroker = 1; // no session bus, or the broker could not be joined
constexpr int ExitUsage = 2;    // bad options, or a model Hamlib does not know

CommandLineOutcome ParseQelRigCommandLine(const QStringList &arguments, QelRigOptions *options,
                                          QString *message);

} // namespace tarvo::qelrig
