/*
 * Talks to rigctld over a plain TCP socket, with a time limit on each step. connect() splits the
 * endpoint and opens the socket; the two queries then go through ask(), which sends one command
 * line and gathers the reply, and each picks its answer out of the raw bytes.
 */
#include "platform/hamlib/rigctld_probe.h"

#include <QDeadlineTimer>

namespace tarvo {

bool SplitEndpoint(const QString &endpoint, QString *host, quint16 *port) {
    // The last colon is the separator, since a v6 address has its own: "[::1]:4532" gives host
    // "::1" and port 4532.
    const qsizetype colon = endpoint.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint number = endpoint.mid(colon + 1).toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return false;
    QString h = endpoint.left(colon);
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    *host = h;
    *port = static_cast<quint16>(number);
    return !h.isEmpty();
}

bool RigctldProbe::connect(const QString &endpoint, int timeoutMs, QString *why) {
    QString host;
    quint16 port = 0;
    if (!SplitEndpoint(endpoint, &host, &port)) {
        *why = QStringLiteral("\"%1\" is not host:port").arg(endpoint);
        return false;
    }
    m_socket.connectToHost(host, port);
    if (m_socket.waitForConnected(timeoutMs))
        return true;
    *why = m_socket.error() == QAbstractSocket::SocketTimeoutError
               ? QStringLiteral("nothing answers at %1 within %2 s")
                     .arg(endpoint)
                     .arg(timeoutMs / 1000)
               : QStringLiteral("nothing answers at %1 (%2)").arg(endpoint, m_socket.errorString());
    m_socket.abort();
    return false;
}

// May return less than `lines` lines on a timeout or a lost connection, or more when extra bytes
// arrive together, so callers check what they got.
QByteArray RigctldProbe::ask(const QByteArray &command, int lines, int timeoutMs) {
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return {};
    m_socket.write(command + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray received;
    while (received.count('\n') < lines && !deadline.hasExpired()) {
        if (m_socket.bytesToWrite() > 0)
            m_socket.waitForBytesWritten(int(deadline.remainingTime()));
        if (m_socket.bytesAvailable() == 0 &&
            !m_socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
        received += m_socket.read(4096);
    }
    return received;
}

// Ask this before backendModel(), which stops reading after two lines and can leave the rest of
// dump_state in the socket, to be taken for the next reply.
bool RigctldProbe::turnCacheOff(int timeoutMs) {
    return ask("\\set_cache 0", 1, timeoutMs).startsWith("RPRT 0");
}

std::optional<int> RigctldProbe::backendModel(int timeoutMs) {
    // dump_state begins with the protocol version and the model, one a line.
    const QList<QByteArray> lines = ask("\\dump_state", 2, timeoutMs).split('\n');
    // Two finished lines split into at least three pieces; with fewer, the model number may be cut
    // short, as in "0\n20" for 2014.
    if (lines.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int model = lines[1].trimmed().toInt(&ok);
    return ok && model > 0 ? std::optional(model) : std::nullopt;
}

} // namespace tarvo
