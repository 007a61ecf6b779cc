/*
 * Runs the station simulator as a child process and talks to its pseudo-terminals as a serial
 * program would. Starting it blocks until two announcement lines arrive on its standard output,
 * and the device and link paths are parsed from them, so the paths are empty before a successful
 * start. The client half opens such a device raw and non-blocking, and its reads and writes poll
 * against deadlines, so a silent simulator makes a test fail instead of hang.
 */
#include "sim_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

SimProcess::SimProcess() {
    // Resolved here, once: without TARVO_BIN_DIR the path comes from QCoreApplication, which must
    // exist before a SimProcess is made.
    m_process.setProgram(executable());
}

SimProcess::~SimProcess() {
    // Ends the child before the members go, as m_dir then deletes the folder it works in.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SimProcess::executable() {
    QString bin = qEnvironmentVariable("TARVO_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath();
    return QDir(bin).filePath(QStringLiteral("stationsim"));
}

bool SimProcess::start(const QStringList &arguments) {
    QStringList args = arguments;
    // A caller's own folder wins, but configDir() still returns the temporary one.
    if (!args.contains(QStringLiteral("--config-dir")))
        args << QStringLiteral("--config-dir") << m_dir.path();
    m_process.setArguments(args);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(executable(), m_process.errorString());
        return false;
    }
    // Generous: a sanitizer build on a busy machine can take seconds to come up.
    QDeadlineTimer deadline(20000);
    QByteArray out;
    // Output can arrive in pieces, so this counts newlines, not reads; two of them mean both lines
    // are complete.
    while (out.count('\n') < 2 && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        out += m_process.readAllStandardOutput();
    }
    const QStringList lines = QString::fromLocal8Bit(out).split(QLatin1Char('\n'));
    // Splits "<prefix><slave> -> <link>"; false when the line is not like that.
    auto announcement = [](const QString &line, const QString &prefix, QString *slave,
                           QString *link) {
        // In "meter: /dev/pts/4 -> /tmp/a" the arrow is at 17: the slave is the 10 characters from
        // 7, the link starts at 21.
        const qsizetype arrow = line.indexOf(QStringLiteral(" -> "));
        if (!line.startsWith(prefix) || arrow < 0)
            return false;
        *slave = line.mid(prefix.size(), arrow - prefix.size());
        *link = line.mid(arrow + 4);
        return true;
    };
    // Two finished lines split into three parts, the last being what follows the second newline.
    // On failure the child keeps running until the destructor.
    if (lines.size() < 3 ||
        !announcement(lines[0], QStringLiteral("meter: "), &m_slavePath, &m_linkPath) ||
        !announcement(lines[1], QStringLiteral("radio: "), &m_radioSlavePath, &m_radioLinkPath)) {
        m_error = QStringLiteral("no meter and radio lines; stdout \"%1\", stderr \"%2\"")
                      .arg(QString::fromLocal8Bit(out),
                           QString::fromLocal8Bit(m_process.readAllStandardError()));
        return false;
    }
    return true;
}

bool SimProcess::stopWith(int signalNumber) {
    // processId() is 0 once the process has ended, and kill() with 0 would signal the test's own
    // process group.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
    return m_process.waitForFinished(20000);
}

PortClient::~PortClient() {
    close();
}

bool PortClient::open(const QString &device) {
    close();
    // O_NONBLOCK keeps read and write from outlasting their deadlines; O_NOCTTY keeps the device
    // from becoming the test's controlling terminal.
    m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    termios tio{};
    if (tcgetattr(m_fd, &tio) == 0) {
        // Otherwise the terminal could echo input, hold it back until a newline or translate
        // control bytes.
        cfmakeraw(&tio);
        cfsetspeed(&tio, B38400);
        tcsetattr(m_fd, TCSANOW, &tio);
    }
    return true;
}

void PortClient::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PortClient::write(const QByteArray &bytes, int timeoutMs) {
    qsizetype done = 0;
    QDeadlineTimer deadline(timeoutMs);
    while (done < bytes.size() && !deadline.hasExpired()) {
        // May take just part of the bytes, hence the offset. After a false return, some may
        // already have been sent.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return false;
        }
    }
    return done == bytes.size();
}

void PortClient::discardInput() {
    tcflush(m_fd, TCIFLUSH);
}

QByteArray PortClient::read(int count, int timeoutMs, int settleMs) {
    QByteArray data;
    auto collect = [&](QDeadlineTimer until, bool stopAtCount) {
        while (!(stopAtCount && data.size() >= count) && !until.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the loop's deadline check.
            if (::poll(&p, 1, static_cast<int>(until.remainingTime())) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0)
                data.append(buf, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return; // the other side is gone: nothing more will come
        }
    };
    collect(QDeadlineTimer(timeoutMs), true);
    // Runs its full time even after an exact reply, so each successful read costs settleMs extra.
    // A short result means the timeout passed or the port closed.
    collect(QDeadlineTimer(settleMs), false);
    return data;
}
