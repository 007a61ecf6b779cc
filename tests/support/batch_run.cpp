/*
 * Runs the tarvoplot and stationsim programs for tests and reads the CSV that a sweep leaves
 * behind. A test starts the simulator on a folder, lets SweepThroughPath write config.ini there
 * and run the sweep, then stops the simulator. The CSV helpers turn the result into points and
 * find the best match. The programs are looked up in the folder named by TARVO_BIN_DIR, which must
 * be set.
 */
#include "support/batch_run.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

QString BinaryPath(const char *name) {
    return qEnvironmentVariable("TARVO_BIN_DIR") + u'/' + QLatin1String(name);
}

bool WriteBatchConfig(const QString &dir, const QByteArray &controlProgram,
                      const QByteArray &xmitModeIndex, const QByteArray &extraLines) {
    QFile f(dir + QStringLiteral("/config.ini"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // ListIndex appears twice under the same name, so only the order tells the two apart;
    // xmitModeIndex belongs in the second.
    f.write("ComPort=1\r\nHeight=8780\r\nmnuNormal=True\r\nmnuDiag=False\r\nListIndex="
            "2\r\nListIndex=" +
            xmitModeIndex + "\r\nSign=0\r\nSpline=0\r\nSample=0\r\nCTRL=" + controlProgram +
            "\r\nRigBaudRate=9600\r\nRigComPort=Com02\r\nBandEdgeCorrection=0\r\nVersion=0\r\n" +
            extraLines);
    return true;
}

BatchRun RunTarvoplot(const QStringList &args) {
    QProcess p;
    p.start(BinaryPath("tarvoplot"), args);
    BatchRun r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash leaves no usable exit code, so it is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stdErr = p.readAllStandardError();
    r.stdOut = p.readAllStandardOutput();
    return r;
}

QByteArray StartSimulator(QProcess &sim, const QString &dir, const QStringList &extra,
                          const QByteArray &waitFor) {
    sim.start(BinaryPath("stationsim"), QStringList{"--config-dir", dir} + extra);
    if (!sim.waitForStarted())
        return {};
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // Output is collected until waitFor shows up. After 20 seconds the loop gives up and the text
    // so far is returned, so the caller has to look for waitFor itself.
    while (!out.contains(waitFor) && !deadline.hasExpired())
        if (sim.waitForReadyRead(200))
            out += sim.readAllStandardOutput();
    // Lines that follow in the same write.
    QThread::msleep(50);
    return out + sim.readAllStandardOutput();
}

QByteArray SweepThroughPath(const QString &dir, const QByteArray &controlProgram) {
    if (!WriteBatchConfig(dir, controlProgram))
        return {};
    const QString csv = dir + u'/' + QString::fromLatin1(controlProgram) + QStringLiteral(".csv");
    const BatchRun r = RunTarvoplot({"--sweep", "--csv", csv, "--start", "14.05", "--stop", "14.25",
                                     "--step", "50", "--config-dir", dir});
    if (r.exitCode != 0)
        qWarning("%s: %s", controlProgram.constData(), r.stdErr.constData());
    QFile f(csv);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void StopSimulator(QProcess &sim) {
    // Asks first, because a simulator that is killed cannot remove its links.
    sim.terminate();
    if (!sim.waitForFinished(5000))
        sim.kill();
    sim.waitForFinished(5000);
}

QList<QList<QByteArray>> CsvPoints(const QByteArray &csv) {
    QList<QList<QByteArray>> points;
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    // Starts at 1 to skip the header line.
    for (qsizetype i = 1; i < lines.size(); ++i)
        points << lines[i].split(',');
    return points;
}

double LowestSwrFrequency(const QByteArray &csv) {
    double bestFreq = 0, bestSwr = 1e300;
    for (const auto &fields : CsvPoints(csv)) {
        if (fields.size() < 9)
            continue;
        // Strictly less, so the first of several equal SWR values wins. Without a usable row the
        // result stays 0.
        if (fields[5].toDouble() < bestSwr) {
            bestSwr = fields[5].toDouble();
            bestFreq = fields[0].toDouble();
        }
    }
    return bestFreq;
}
