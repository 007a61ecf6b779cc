#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>

// A real rigctld in front of a radio device, listening on loopback only, on a port that was
// free a moment before.
class RigctldProcess {
public:
    RigctldProcess() = default;
    ~RigctldProcess();

    // Starts `rigctld -m <model> -r <device> -T 127.0.0.1 -t <port> <extra...>` (no -r for an
    // empty device: Hamlib's dummy needs none) and waits until it accepts connections. False
    // with `error` when it does not come up.
    bool start(int model, const QString &device, QString *error, const QStringList &extra = {});
    QString endpoint() const;
    QProcess &process() { return m_process; }
    // SIGKILL: gone at once, as a crashed rigctld is.
    void kill();

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// One rigctld command on a connection of its own ("F 14200000"), as another of its clients
// would send it; rigctld's answer ("RPRT 0" for a set).
QByteArray RigctldCommand(const QString &endpoint, const QByteArray &command);

// Starts the station simulator for `dir` with the radio alone on it (no DDE servers, no broker
// party) and every radio command traced; the radio's device, or empty with `error`.
QString StartSimulatedRadio(QProcess &sim, const QString &dir, QString *error);

// A loopback TCP port that nothing listens on (free when this returns).
quint16 FreeLoopbackPort();

// What the process wrote on standard output since the last read, waiting until it has been
// quiet for `quietMs`.
QByteArray DrainOutput(QProcess &process, int quietMs = 150);

// The commands the simulated radio took ("radio command: ..." lines of stationsim
// --trace-radio), in order.
QByteArrayList RadioCommands(const QByteArray &simulatorOutput);

// Whether `commands` are one point cycle per frequency, in order: "FA<11 digits of Hz>", the
// mode command when the radio was in another mode, "TX", "RX" (a mode command may also come
// first of all); `modeCommand` ("MD6") must come before the first key and be the only mode. Empty
// when they are; otherwise what is wrong.
QString CheckPointCycles(const QByteArrayList &commands, const QList<qint64> &hertz,
                         const QByteArray &modeCommand);
