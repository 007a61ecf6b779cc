#pragma once

#include <QString>
#include <QTcpSocket>
#include <optional>

namespace tarvo {

// Host and port of "host:port" or "[v6 address]:port". False when `endpoint` is neither.
bool SplitEndpoint(const QString &endpoint, QString *host, quint16 *port);

// A connection to rigctld made with a bound before Hamlib makes its own, which waits as long as
// the system lets it (minutes, for a host that drops packets). It stays open until it is
// destroyed, after rig_open has returned: a probe closed just before rig_open cost rig_open its
// own connection now and then ("IO error" on 2 of 200 opens against rigctld -m 1, none of 300
// with the probe held open).
class RigctldProbe {
public:
    // Connects within `timeoutMs`. False with `why` (a clause for a message) when nothing
    // answers or `endpoint` is no host:port.
    bool connect(const QString &endpoint, int timeoutMs, QString *why);
    // Turns rigctld's own cache off, for all its clients: otherwise it answers a read with what
    // it was last told or read in the past 500 ms, and a radio that did not take a frequency
    // would seem to have. False when rigctld did not confirm within `timeoutMs`.
    bool turnCacheOff(int timeoutMs);
    // The Hamlib model rigctld drives, the second line of its dump_state; empty when it does not
    // say within `timeoutMs` (an old rigctld, or another program at that port).
    std::optional<int> backendModel(int timeoutMs);

private:
    // Sends `command` and collects the answer until it holds `lines` line ends or `timeoutMs`
    // has passed.
    QByteArray ask(const QByteArray &command, int lines, int timeoutMs);

    QTcpSocket m_socket;
};

} // namespace tarvo
