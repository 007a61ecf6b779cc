/*
 * Runs the test party program as a child process and follows it through the lines it prints. start
 * blocks until a ready line appears, and handled then collects the event lines.
 */
#include "party_process.h"

#include <QDeadlineTimer>

PartyProcess::~PartyProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PartyProcess::start(const QString &busAddress, const QString &mode,
                         const QStringList &options) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(QELBRIDGE_TEST_PARTY), QStringList{busAddress, mode} + options);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (m_process.canReadLine() || m_process.waitForReadyRead(100)) {
            // Lines before the ready line are read and dropped.
            if (m_process.canReadLine() && m_process.readLine().startsWith("ready "))
                return true;
        }
    }
    return false;
}

QByteArrayList PartyProcess::handled() {
    // A zero timeout takes what has arrived without waiting for more.
    while (m_process.canReadLine() || m_process.waitForReadyRead(0))
        while (m_process.canReadLine())
            if (const QByteArray line = m_process.readLine().trimmed();
                line.startsWith("handling "))
                m_handled << line.mid(9);
    // The list grows over calls, so it holds earlier events too.
    return m_handled;
}
