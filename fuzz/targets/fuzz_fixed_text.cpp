// The broker's fixed-length texts: call signs of 12 and comments of 30 characters, from
// whatever text a party passes. The stored text is always exactly the length, starts with as
// much of the value as fits, is padded with spaces, and never ends in half a character.

#include "fuzz/fuzz_input.h"
#include "qelbridge/fixed_text.h"

#include <cstring>

using tarvo::fuzz::Fail;

namespace {

void check(const QString &value, int length, const QByteArray &input) {
    const QString stored = qelbridge::fixedText(value, length);
    if (stored.size() != length)
        Fail("a fixed-length text has another length", input);
    // The first `length` units, one fewer when the last would be the first half of a pair.
    QString kept = value.left(length);
    if (kept.size() == length && kept.back().isHighSurrogate())
        kept.chop(1);
    if (stored != kept + QString(length - kept.size(), u' '))
        Fail("a fixed-length text is not the value's start padded with spaces", input);
    // What a valid text gives crosses the bus unchanged: no half of a surrogate pair.
    if (value.isValidUtf16() && !stored.isValidUtf16())
        Fail("a fixed-length text cut a character in half", input);
    // Storing again changes nothing.
    if (qelbridge::fixedText(stored, length) != stored)
        Fail("a fixed-length text is not stable", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = tarvo::fuzz::Bytes(data, size);
    // As a party's text arrives over the bus (valid UTF-8), and as raw 16-bit units.
    const QString fromBus = QString::fromUtf8(input);
    QString raw(input.size() / 2, Qt::Uninitialized);
    std::memcpy(raw.data(), input.constData(), static_cast<size_t>(raw.size()) * 2);
    for (const QString &value : {fromBus, raw}) {
        check(value, qelbridge::kCallSignLength, input);
        check(value, qelbridge::kCommentLength, input);
    }
    return 0;
}
