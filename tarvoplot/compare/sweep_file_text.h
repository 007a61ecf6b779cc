#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

// Reading the lines and numbers of a text file that is meant to hold a sweep.
namespace tarvo {

struct TextLine {
    int number = 0; // counted from 1
    QByteArrayView text;
};

// The lines of a file, without their line ends (LF or CR LF) and without a UTF-8 byte-order
// mark at the start.
std::vector<TextLine> SplitLines(QByteArrayView text);

// A decimal number such as "14.15", "-3", "+1.5e6" or ".5", with "." as the decimal point and
// nothing else around it; nothing for anything else, infinities and NaN included.
std::optional<double> ParseNumber(QByteArrayView token);

// A token as a message quotes it: printable ASCII only, and short.
QString QuotedToken(QByteArrayView token);

// The same text without blanks and tabs at either end.
QByteArrayView Trimmed(QByteArrayView text);

} // namespace tarvo
