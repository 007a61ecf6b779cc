/*
 * Sends one command to rigctld over a short-lived TCP connection, blocking the caller, and judges
 * the answer. One deadline covers both connecting and reading, so a slow connect leaves less time
 * for the answer.
 */
#include "tools/qelrig/rigctld_cache.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace tarvo::qelrig {

bool TurnOffRigctldCache(const QString &endpoint, int timeoutMs, QString *error) {
    const qsizetype colon = endpoint.lastIndexOf(u':');
    QString host = endpoint.left(colon);
    // The socket wants an IPv6 address without its brackets: "[::1]:4532" gives ::1 and port 4532.
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const quint16 port = endpoint.mid(colon + 1).toUShort(&ok);
    // -1 means no colon and 0 an empty host; toUShort refuses ports above 65535.
    if (colon <= 0 || !ok) {
        *error = QStringLiteral("\"%1\" is not host:port").arg(endpoint);
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        *error = socket.errorString();
        return false;
    }
    socket.write("\\set_cache 0\n");
    QByteArray answer;
    // TCP may deliver the line in pieces, so they are gathered up to the newline.
    while (!answer.contains('\n') && !deadline.hasExpired() &&
           socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    socket.disconnectFromHost();
    if (answer.trimmed() != "RPRT 0") {
        *error = answer.isEmpty() ? QStringLiteral("no answer to \\set_cache")
                                  : QStringLiteral("it answered \"%1\" to \\set_cache")
                                        .arg(QString::fromLatin1(answer.trimmed()));
        return false;
    }
    return true;
}

} // namespace tarvo::qelrig
