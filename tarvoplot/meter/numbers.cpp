/*
 * Reads numbers out of loosely formatted text and rounds them. One scanner copies the characters
 * of the leading number into a plain string for strtod, and both the value readers and the "is
 * there a number" test rest on it. The 16-bit conversion builds on the half-to-even rounding.
 */
#include "tarvoplot/meter/numbers.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace tarvo {

namespace {

bool isSkipped(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

namespace {

// Scans the leading number; `found` tells whether it had any digits at all.
double scanLeadingNumber(QStringView text, bool *found) {
    // Gather the characters that matter, skipping blanks, then match the longest number prefix.
    std::string s;
    s.reserve(static_cast<size_t>(std::min<qsizetype>(text.size(), 64)));
    qsizetype i = 0;
    // Peeks at the next character that is not skipped without consuming it. At the end it gives a
    // null QChar, which matches no test below and so ends each loop.
    auto next = [&]() -> QChar {
        while (i < text.size() && isSkipped(text[i]))
            ++i;
        return i < text.size() ? text[i] : QChar();
    };

    QChar c = next();
    if (c == u'+' || c == u'-') {
        s.push_back(static_cast<char>(c.unicode()));
        ++i;
        c = next();
    }
    bool mantissaDigits = false;
    while (isDigit(c)) {
        s.push_back(static_cast<char>(c.unicode()));
        mantissaDigits = true;
        ++i;
        c = next();
    }
    if (c == u'.') {
        qsizetype save = i;
        ++i;
        QChar d = next();
        if (isDigit(d)) {
            s.push_back('.');
            while (isDigit(d)) {
                s.push_back(static_cast<char>(d.unicode()));
                mantissaDigits = true;
                ++i;
                d = next();
            }
        } else {
            // Stepping past the point still lets an exponent follow: "5.E3" reads as 5000.
            i = save + 1; // a bare "." adds no digits
        }
        c = next();
    }
    *found = mantissaDigits;
    if (!mantissaDigits)
        return 0.0;
    if (c == u'e' || c == u'E' || c == u'd' || c == u'D') {
        qsizetype save = i;
        ++i;
        QChar e = next();
        // Built apart and appended only once a digit is seen, so "2E+" stays 2. A "D" is written
        // as "e" because strtod does not know it: "1.5D3" gives 1500.
        std::string exponent = "e";
        if (e == u'+' || e == u'-') {
            exponent.push_back(static_cast<char>(e.unicode()));
            ++i;
            e = next();
        }
        if (isDigit(e)) {
            // Every digit goes to strtod, which saturates a huge exponent itself: cutting it
            // short would read "1E0000002" as 1, and misjudge a long mantissa's scale.
            while (isDigit(e)) {
                exponent.push_back(static_cast<char>(e.unicode()));
                ++i;
                e = next();
            }
            s += exponent;
        } else {
            i = save;
        }
    }
    double v = std::strtod(s.c_str(), nullptr);
    if (std::isinf(v))
        return v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

} // namespace

double LeadingNumber(QStringView text) {
    bool found = false;
    return scanLeadingNumber(text, &found);
}

bool StartsWithNumber(QStringView text) {
    bool found = false;
    scanLeadingNumber(text, &found);
    return found;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    double floorValue = std::floor(value);
    double diff = value - floorValue;
    if (diff > 0.5)
        return floorValue + 1.0;
    if (diff < 0.5)
        return floorValue;
    // Exact half: -2.5 has floor -3, which is odd, so the result is -2.
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

bool RoundToInt16(double value, int16_t *out) {
    double r = RoundHalfEven(value);
    // Tested after rounding, so 32767.5 becomes 32768 and is refused. The negated form also
    // refuses NaN, and `out` is then left untouched.
    if (!(r >= -32768.0 && r <= 32767.0))
        return false;
    *out = static_cast<int16_t>(r);
    return true;
}

double Log10(double x) {
    return std::log(x) / std::log(10.0);
}

double DoubleFromString(const QString &sDouble) {
    QString text = sDouble;
    // Every comma becomes a point, so "1,234.5" reads as 1.234, the scan stopping at the second
    // point.
    text.replace(u',', u'.');
    return LeadingNumber(text);
}

} // namespace tarvo
