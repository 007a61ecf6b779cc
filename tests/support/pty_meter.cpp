/*
 * Plays the meter's side of a serial line from a thread of its own and builds the replies it
 * sends. The test's thread fills the script and reads the record under one mutex, while atomic
 * flags carry the stop and flood requests to run(). start() opens the terminal before the thread
 * begins, and stopAndClose() ends the thread before closing it.
 */
#include "support/pty_meter.h"

#include <QDir>
#include <termios.h>

PtyMeter::PtyMeter() = default;

PtyMeter::~PtyMeter() {
    // The thread must have ended before QThread's own destructor runs, which aborts on a running
    // thread.
    stopAndClose();
}

bool PtyMeter::start(const QString &configDir, int port) {
    if (!m_pty.open() || !m_pty.linkAsPort(QDir(configDir).filePath(QStringLiteral("ports")), port))
        return false;
    m_stop = false;
    QThread::start();
    return true;
}

void PtyMeter::stopAndClose() {
    m_stop = true;
    // run() looks at m_stop once per pass, so the terminal may be closed only after this wait.
    wait();
    m_flooding = false;
    m_pty.close();
}

int PtyMeter::lineSpeed() const {
    termios tio{};
    if (tcgetattr(m_pty.masterFd(), &tio) != 0)
        return -1;
    switch (cfgetospeed(&tio)) {
    case B9600:
        return 9600;
    case B38400:
        return 38400;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

void PtyMeter::unplug() {
    stopAndClose();
}

void PtyMeter::setFallbackReply(const QByteArray &reply) {
    QMutexLocker lock(&m_mutex);
    m_fallback = reply;
}

void PtyMeter::queueReply(const QByteArray &reply) {
    QMutexLocker lock(&m_mutex);
    m_script.append(reply);
}

QByteArray PtyMeter::received() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
}

void PtyMeter::clearReceived() {
    QMutexLocker lock(&m_mutex);
    m_received.clear();
}

void PtyMeter::startFlooding() {
    m_flood = true;
    // m_flooding is the thread's acknowledgement; checking isRunning() keeps a stopped thread from
    // hanging the caller.
    while (!m_flooding && isRunning())
        QThread::msleep(1);
}

void PtyMeter::stopFlooding() {
    m_flood = false;
    // The thread clears m_flooding only at the top of a pass, when the previous chunk has already
    // been written.
    while (m_flooding && isRunning())
        QThread::msleep(1);
}

void PtyMeter::run() {
    const QByteArray floodChunk(256, '#');
    while (!m_stop) {
        m_flooding = m_flood.load();
        int waitMs = 20;
        if (m_flooding) {
            const qsizetype sent = m_pty.writeWithoutWaiting(floodChunk);
            if (sent > 0)
                m_flooded += sent;
            waitMs = sent > 0 ? 0 : 1; // a full line: let the reader catch up a little
        }
        if (!m_pty.waitReadable(waitMs))
            continue;
        const QByteArray data = m_pty.readAvailable();
        QList<QByteArray> replies;
        {
            QMutexLocker lock(&m_mutex);
            m_received += data;
            for (char c : data) {
                if (c != 'P')
                    continue;
                m_commands++;
                // Two "P" bytes in one read with one scripted reply left get that reply, then the
                // fallback.
                replies.append(m_script.isEmpty() ? m_fallback : m_script.takeFirst());
            }
        }
        // Written after the mutex is released, so a slow write does not hold up received() or
        // queueReply().
        for (const QByteArray &reply : replies)
            if (!reply.isEmpty())
                m_pty.write(reply);
    }
}

QByteArray MeterReply(double power, double z, double phase, double powerLevel, double swr) {
    // ;PPPPPPP ZZZZZ HHHHH <14 unread> LLLL SSSS
    QByteArray r = ";";
    r += QByteArray::number(power, 'f', 1).rightJustified(7, ' ');
    r += ' ';
    r += QByteArray::number(z, 'f', 1).rightJustified(5, ' ');
    r += ' ';
    r += QByteArray::number(phase, 'f', 1).rightJustified(5, ' ');
    r += QByteArray(14, ' ');
    r += QByteArray::number(powerLevel, 'f', 1).rightJustified(4, ' ');
    r += ' ';
    r += QByteArray::number(swr, 'f', 2).rightJustified(4, ' ');
    // 1+7+1+5+1+5+14+4+1+4 = 43. Padding never shortens a field, so a power of 123456.7 (8
    // characters) would break the columns.
    Q_ASSERT(r.size() == 43);
    return r;
}
