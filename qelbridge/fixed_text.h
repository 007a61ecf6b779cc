#pragma once

#include <QString>

namespace qelbridge {

inline constexpr int kCallSignLength = 12;
inline constexpr int kCommentLength = 30;

// Call sign and comment are fixed-length texts, as the rig-control program declares them: a value
// keeps its first `length` characters and is padded with spaces. A character made of a surrogate
// pair is never cut in half (half of one cannot cross the bus); it is dropped whole instead.
inline QString fixedText(const QString &value, int length) {
    QString text = value.left(length);
    if (text.size() == length && text.back().isHighSurrogate())
        text.chop(1);
    return text.leftJustified(length, QLatin1Char(' '));
}

} // namespace qelbridge
