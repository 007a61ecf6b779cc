/*
 * Byte-for-byte file helpers for tests: literals with embedded NULs, whole-file reads and
 * replacing writes, without newline translation.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// Text with NUL bytes in it, all of it.
template <size_t N> QByteArray bytes(const char (&text)[N]) {
    // N counts the NUL that ends the literal; that one is dropped.
    return QByteArray(text, N - 1);
}

// A file that cannot be opened reads as empty, the same as an empty one.
inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
