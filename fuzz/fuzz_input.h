#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Helpers the fuzz targets share to turn raw bytes into the texts the program meets.
namespace tarvo::fuzz {

inline QByteArray Bytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Splits at the first NUL byte: the part before it and the part after it (empty when none).
inline std::pair<QByteArray, QByteArray> SplitAtNul(const QByteArray &bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return {bytes, QByteArray()};
    return {bytes.left(nul), bytes.mid(nul + 1)};
}

// Stops the run with a message: libFuzzer and the replay both treat the abort as a find.
[[noreturn]] void Fail(const char *what, const QByteArray &detail = QByteArray());

} // namespace tarvo::fuzz
