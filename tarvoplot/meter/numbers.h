#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Number helpers shared by the settings file, the lists and the meter replies.
namespace tarvo {

// The number at the start of a text. Blanks, tabs and line feeds anywhere are skipped; the
// longest leading decimal number is taken (sign, digits, "." digits, exponent E or D); "." is
// always the decimal point. A text without a number gives 0. Never fails: a number too large
// for a double gives the largest finite double of its sign.
double LeadingNumber(QStringView text);

// True when the text, blanks skipped, starts with a number that has at least one digit.
bool StartsWithNumber(QStringView text);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// Rounds half to even and checks that the result fits a 16-bit signed integer.
bool RoundToInt16(double value, int16_t *out);

// Base-10 logarithm as ln(x) / ln(10), as the meter arithmetic has always done it.
double Log10(double x);

// Reads a decimal number with "," or "." as the decimal point, blanks around it allowed.
// A text that is not a number as a whole reads as its leading number (0 for an empty box).
double DoubleFromString(const QString &sDouble);

} // namespace tarvo
