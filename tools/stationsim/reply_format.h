#pragma once

#include "tools/stationsim/meter_reading.h"

#include <QByteArray>

namespace tarvo::stationsim {

// Every wattmeter reply is exactly this long and starts with ';'.
inline constexpr int kReplyLength = 43;

// A number right-aligned in exactly `width` characters with `decimals` places. Decimals are
// dropped one by one when the number would not fit; what still does not fit is clamped to the
// widest number of its sign ("9999", "-999"). NaN is written as 0, infinities clamp; "-0.0"
// is written "0.0". Width must be at least 2.
QByteArray formatField(double value, int width, int decimals);

// The 43-character reply. Columns, counted from 1 at the ';':
//    2–8  power, W          10–14  |Z|, Ω         16–20  phase, degrees
//   22–26 R, Ω              28–33  X, Ω           35–38  power level, dBm
//   40–43 SWR
// All other columns are blanks.
QByteArray formatReply(const MeterReading &reading);

} // namespace tarvo::stationsim
