#include "tarvoplot/meter/format_pattern.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tarvo {

namespace {

// Decimal digits of |value| rounded half away from zero to `places` decimals, without the point.
// Works on the 15 significant digits a double holds, so 123.45 rounds to 123.5 as it reads.
std::string roundedDigits(double magnitude, int places, int *integerDigits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    // buf: d.dddddddddddddde[+-]XX
    std::string mantissa;
    mantissa.push_back(buf[0]);
    mantissa.append(buf + 2, 14);
    int exponent = std::atoi(buf + 17);

    // Position of the decimal point within mantissa digits: exponent + 1.
    int pointPos = exponent + 1;
    int keep = pointPos + places; // digits to keep
    std::string digits;
    if (keep < 0) {
        *integerDigits = 0;
        return std::string(static_cast<size_t>(places), '0');
    }
    bool roundUp = keep < static_cast<int>(mantissa.size()) && mantissa[keep] >= '5';
    if (keep <= static_cast<int>(mantissa.size()))
        digits = mantissa.substr(0, static_cast<size_t>(keep));
    else
        digits = mantissa + std::string(static_cast<size_t>(keep) - mantissa.size(), '0');
    if (roundUp) {
        int k = static_cast<int>(digits.size()) - 1;
        while (k >= 0 && digits[k] == '9') {
            digits[k] = '0';
            --k;
        }
        if (k >= 0)
            digits[k]++;
        else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    // Left-pad so there are at least `places` digits after the point.
    if (pointPos < 0) {
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    *integerDigits = pointPos;
    return digits;
}

} // namespace

QString FormatPattern(double value, const QString &pattern) {
    qsizetype point = pattern.indexOf(u'.');
    QString integerPattern = point < 0 ? pattern : pattern.left(point);
    QString fractionPattern = point < 0 ? QString() : pattern.mid(point + 1);
    int places = static_cast<int>(fractionPattern.size());
    int minIntegerDigits = static_cast<int>(integerPattern.count(u'0'));

    if (!std::isfinite(value))
        return QString::number(value);

    int integerDigits = 0;
    std::string digits = roundedDigits(std::fabs(value), places, &integerDigits);
    std::string integerPart = digits.substr(0, static_cast<size_t>(integerDigits));
    std::string fractionPart = digits.substr(static_cast<size_t>(integerDigits));
    // Drop leading zeros of the integer part, then pad to the pattern's "0" places.
    size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart =
        firstNonZero == std::string::npos ? std::string() : integerPart.substr(firstNonZero);
    if (static_cast<int>(integerPart.size()) < minIntegerDigits)
        integerPart.insert(0, static_cast<size_t>(minIntegerDigits) - integerPart.size(), '0');

    std::string out;
    if (value < 0)
        out.push_back('-');
    out += integerPart;
    if (point >= 0) {
        out.push_back('.');
        out += fractionPart;
    }
    return QString::fromStdString(out);
}

} // namespace tarvo
