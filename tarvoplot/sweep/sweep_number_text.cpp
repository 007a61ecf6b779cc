/*
 * Turns a double into text through std::to_chars, which ignores the locale, and a point's
 * frequency in MHz into whole hertz.
 */
#include "tarvoplot/sweep/sweep_number_text.h"

#include <charconv>
#include <cmath>

namespace tarvo {

QByteArray ShortestNumberText(double value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating NUL, so the length comes from its end pointer.
    return QByteArray(buf, static_cast<qsizetype>(result.ptr - buf));
}

int64_t PointFrequencyHz(const SweepDataSet &data, int i) {
    return std::llround(data.PointFrequency(i) * 1e6);
}

} // namespace tarvo
