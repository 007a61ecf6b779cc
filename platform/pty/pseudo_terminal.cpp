/*
 * Creates a pseudo-terminal pair, publishes its slave as a comN symlink and moves bytes through
 * the master. open() has to succeed before linkAsPort(), because the link targets the path that
 * open() stores. The read and write methods share the non-blocking m_master and retry after EINTR.
 */
#include "platform/pty/pseudo_terminal.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tarvo {

PseudoTerminal::~PseudoTerminal() {
    close();
}

bool PseudoTerminal::open(QString *error) {
    close();
    // Formats errno before close() runs, since closing descriptors may overwrite it.
    auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                  QString::fromLocal8Bit(std::strerror(errno)));
        close();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return fail("open slave");
    termios tio{};
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    return true;
}

// Can be called repeatedly, as both descriptors go back to -1. m_slavePath is kept, so
// unlinkPort() still recognises its own link afterwards.
void PseudoTerminal::close() {
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

bool PseudoTerminal::linkAsPort(const QString &portsDir, int portNumber, QString *error) const {
    if (!QDir().mkpath(portsDir)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(portsDir);
        return false;
    }
    const QString link = QDir(portsDir).filePath(QStringLiteral("com%1").arg(portNumber));
    // QFile::link() does not replace an existing name, so an old link has to go first.
    QFile::remove(link);
    if (!QFile::link(m_slavePath, link)) {
        if (error)
            *error = QStringLiteral("cannot link %1").arg(link);
        return false;
    }
    return true;
}

bool PseudoTerminal::unlinkPort(const QString &portsDir, int portNumber) const {
    const QString link = QDir(portsDir).filePath(QStringLiteral("com%1").arg(portNumber));
    // symLinkTarget() gives an empty string for anything that is not a link, so without the
    // isEmpty() test a pair that was never opened could delete an ordinary file.
    if (m_slavePath.isEmpty() || QFile::symLinkTarget(link) != m_slavePath)
        return false;
    return QFile::remove(link);
}

QByteArray PseudoTerminal::readAvailable(bool *failed) {
    QByteArray data;
    if (failed)
        *failed = m_master < 0;
    if (m_master < 0)
        return data;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN is the normal end: the master is drained. Bytes collected before an error are
        // still returned, along with failed set.
        if (failed && (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)))
            *failed = true;
        break;
    }
    return data;
}

bool PseudoTerminal::write(const QByteArray &data) {
    if (m_master < 0)
        return false;
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n =
            ::write(m_master, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            // Waits at most 100 ms for room and then tries again; true is returned only once the
            // last byte is taken.
            pollfd p{m_master, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

qsizetype PseudoTerminal::writeWithoutWaiting(const QByteArray &data) {
    if (m_master < 0)
        return -1;
    // With 5000 bytes and room for 4096, the loop stops at EAGAIN and returns 4096. A hard error
    // gives -1 even after a partial write.
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n =
            ::write(m_master, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN)
            break;
        else
            return -1;
    }
    return done;
}

bool PseudoTerminal::waitReadable(int timeoutMs) const {
    if (m_master < 0)
        return false;
    pollfd p{m_master, POLLIN, 0};
    int r = ::poll(&p, 1, timeoutMs);
    return r > 0 && (p.revents & POLLIN);
}

} // namespace tarvo
