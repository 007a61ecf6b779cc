#pragma once

#include "platform/hamlib/hamlib_radio.h"

#include <optional>

namespace tarvo::qelrig {

// The broker's mode codes (qelMode) as Hamlib modes: the narrow and wide variants of a mode are
// the same mode to Hamlib, FSKL is RTTY and FSKU reversed RTTY. Codes outside the list: none.
std::optional<HamlibMode> HamlibModeOfQel(int qelMode);

// The broker's code for a mode the radio reports: the wide variant where there are two. None for
// a mode the broker has no code for (packet on USB, and others).
std::optional<int> QelModeOfHamlib(HamlibMode mode);

// Frequencies cross the broker in MHz; Hamlib tunes in whole Hz.
qint64 HertzOfMHz(double mhz);

} // namespace tarvo::qelrig
