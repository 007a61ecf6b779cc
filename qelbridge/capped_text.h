#pragma once

#include <QString>

namespace qelbridge {

// Texts the broker keeps without a fixed length (the data channel's text, the transceiver model)
// are cut to this many characters: enough for any real use, and one party cannot make the
// broker hold, and hand every reader, megabytes.
inline constexpr int kTextCapLength = 64 * 1024;

// Keeps the first kTextCapLength characters of `value`; a surrogate pair is never cut in half.
inline QString cappedText(const QString &value) {
    if (value.size() <= kTextCapLength)
        return value;
    QString text = value.left(kTextCapLength);
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

} // namespace qelbridge
