#pragma once

#include <QString>

namespace tarvo {

// Formats a value with a digit pattern such as "####.0", "#.00" or "##.000": "#" is a digit
// shown only when needed, "0" a digit always shown. The value is rounded half away from zero to
// the number of places after the point; an integer part of 0 is left out unless the pattern has
// a "0" before the point; negative values get a leading minus sign.
QString FormatPattern(double value, const QString &pattern);

} // namespace tarvo
