/*
 * Runs rigctld as a child process, talks to it as a separate client, and checks what the simulated
 * radio was told. A typical test takes the device from StartSimulatedRadio(), passes it to
 * RigctldProcess::start(), and connects to endpoint(). Afterwards DrainOutput() collects the
 * simulator's trace, RadioCommands() picks out the commands, and CheckPointCycles() compares them
 * with the expected sweep.
 */
#include "support/rigctld_process.h"

#include "support/batch_run.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

RigctldProcess::~RigctldProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // A polite end gets five seconds before the process is killed.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool RigctldProcess::start(int model, const QString &device, QString *error,
                           const QStringList &extra) {
    m_port = FreeLoopbackPort();
    // With both channels merged, what rigctld prints on standard error also reaches the message
    // built from readAll() below.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{"-m", QString::number(model)};
    if (!device.isEmpty())
        arguments << "-r" << device;
    arguments << "-T"
              << "127.0.0.1"
              << "-t" << QString::number(m_port) << extra;
    m_process.start(QStringLiteral("rigctld"), arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("rigctld does not start: %1").arg(m_process.errorString());
        return false;
    }
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromHost();
            // rigctld needs a moment after a client goes before the next connection is safe
            // (it may lose that one's socket): the first open of a test must not pay for this.
            QThread::msleep(200);
            return true;
        }
        // A rigctld that has already exited will not listen any more, so the rest of the 20
        // seconds is not waited out.
        if (m_process.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    *error = QStringLiteral("rigctld does not listen on %1: %2")
                 .arg(endpoint(), QString::fromLocal8Bit(m_process.readAll()));
    return false;
}

QString RigctldProcess::endpoint() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void RigctldProcess::kill() {
    m_process.kill();
    m_process.waitForFinished(5000);
}

QByteArray RigctldCommand(const QString &endpoint, const QByteArray &command) {
    const qsizetype colon = endpoint.lastIndexOf(u':');
    QTcpSocket socket;
    socket.connectToHost(endpoint.left(colon), endpoint.mid(colon + 1).toUShort());
    if (!socket.waitForConnected(5000))
        return {};
    // "+" asks for the long answer, which always ends in an RPRT line.
    socket.write("+" + command + "\n");
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    // One deadline covers all the reads together; when it passes, whatever has arrived so far is
    // returned.
    while (!answer.contains("RPRT") && !deadline.hasExpired() &&
           socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    socket.write("q\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromHost();
    return answer.trimmed();
}

QString StartSimulatedRadio(QProcess &sim, const QString &dir, QString *error) {
    const QByteArray out =
        StartSimulator(sim, dir, {"--no-dde", "--no-broker", "--trace-radio"}, "radio:");
    // Captures the device between the label and the arrow: "radio: /dev/pts/5 -> x" gives
    // "/dev/pts/5". Empty output from a simulator that did not start fails to match and ends in
    // the error below.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("radio: (\\S+) ->")).match(QString::fromLatin1(out));
    if (!m.hasMatch())
        *error =
            QStringLiteral("the simulator announced no radio: %1").arg(QString::fromLatin1(out));
    return m.hasMatch() ? m.captured(1) : QString();
}

quint16 FreeLoopbackPort() {
    QTcpServer server;
    // Port 0 lets the system choose; the listener closes when `server` goes out of scope, which
    // frees the port for the caller.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray DrainOutput(QProcess &process, int quietMs) {
    QByteArray out = process.readAllStandardOutput();
    // The quiet time starts anew after each chunk, so a process that keeps writing keeps this loop
    // going.
    while (process.waitForReadyRead(quietMs))
        out += process.readAllStandardOutput();
    return out;
}

QByteArrayList RadioCommands(const QByteArray &simulatorOutput) {
    QByteArrayList commands;
    for (const QByteArray &line : simulatorOutput.split('\n'))
        if (line.startsWith("radio command: "))
            commands << line.mid(15).trimmed();
    return commands;
}

QString CheckPointCycles(const QByteArrayList &commands, const QList<qint64> &hertz,
                         const QByteArray &modeCommand) {
    QString pattern;
    // 14200000 Hz becomes "FA00014200000 (?:MD\d )?TX RX ", zero-padded to 11 digits.
    for (qint64 hz : hertz)
        pattern += QStringLiteral("FA%1 (?:MD\\d )?TX RX ").arg(hz, 11, 10, QLatin1Char('0'));
    // Each piece of the pattern ends in a space, so the joined text needs one after its last
    // command too.
    const QString seen = QString::fromLatin1(commands.join(' ') + ' ');
    // The broker path sets the mode once before its first frequency.
    if (!QRegularExpression(QStringLiteral("^(?:MD\\d )?") + pattern + QStringLiteral("$"))
             .match(seen)
             .hasMatch())
        return QStringLiteral("the radio took: %1").arg(seen);
    // The pattern lets the mode command be absent or come in a later cycle, so its place before
    // the first "TX" is checked separately.
    const qsizetype mode = commands.indexOf(modeCommand);
    if (mode < 0 || mode > commands.indexOf("TX"))
        return QStringLiteral("%1 did not come before the first key: %2")
            .arg(QString::fromLatin1(modeCommand), seen);
    // The pattern accepts any digit after "MD"; this loop rejects a mode other than the expected
    // one.
    for (const QByteArray &c : commands)
        if (c.startsWith("MD") && c != modeCommand)
            return QStringLiteral("another mode than %1: %2")
                .arg(QString::fromLatin1(modeCommand), seen);
    return QString();
}
