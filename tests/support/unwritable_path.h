#pragma once

#include <QString>

// Makes a file or folder unwritable for this process while it lives, in a way that holds even
// for root (tests run as root, where permission bits stop nothing):
//   - not root: the permission bits;
//   - root: a read-only bind mount of the path onto itself, in a private mount namespace of
//     the calling thread, so nothing outside this test sees it.
// ok() is false, with why(), when this machine allows neither.
class UnwritablePath {
public:
    explicit UnwritablePath(const QString &path);
    ~UnwritablePath();
    UnwritablePath(const UnwritablePath &) = delete;
    UnwritablePath &operator=(const UnwritablePath &) = delete;

    bool ok() const { return m_how != How::None; }
    QString why() const { return m_why; }

private:
    enum class How { None, Permissions, ReadOnlyMount };
    QString m_path;
    How m_how = How::None;
    unsigned m_oldMode = 0;
    QString m_why;
};

// Lets no file of this process grow beyond 180 bytes while it lives: a longer write is cut
// short and then fails with "File too large", for root as for anyone, as on a full disk. A
// settings file (about 200 bytes and more) does not fit; the lock file a serial port writes
// when it opens (about 100 bytes) does.
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    unsigned long long m_oldSoft = 0;
    void (*m_oldHandler)(int) = nullptr;
};
