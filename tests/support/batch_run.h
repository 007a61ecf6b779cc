#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Running the programs as a user's script would: tarvoplot in batch mode and the station
// simulator, as separate processes found in the build's bin folder (TARVO_BIN_DIR).

QString BinaryPath(const char *name);

// A config.ini for a batch sweep over the simulator: meter on Com01, radio on Com02 at 9600
// baud, Sample Time "1 sec", the SWR graph, and the given Control Pgm text and XMIT Mode index;
// `extraLines` (CR LF ended) follow the sixteen.
bool WriteBatchConfig(const QString &dir, const QByteArray &controlProgram,
                      const QByteArray &xmitModeIndex = "0", const QByteArray &extraLines = {});

struct BatchRun {
    int exitCode = -1; // -1 when it crashed or had to be killed
    QByteArray stdErr;
    QByteArray stdOut;
};
BatchRun RunTarvoplot(const QStringList &args);

// Starts the simulator for `dir` and returns what it announced once `waitFor` has appeared
// (empty when it did not start).
QByteArray StartSimulator(QProcess &sim, const QString &dir, const QStringList &extra = {},
                          const QByteArray &waitFor = "radio:");
void StopSimulator(QProcess &sim);

// A batch sweep from 14.05 to 14.25 MHz in 50 kHz steps over the simulator in `dir`, on the
// given control path; the CSV it wrote (empty, with a warning, when it failed).
QByteArray SweepThroughPath(const QString &dir, const QByteArray &controlProgram);

// The data lines of a sweep's CSV, split into fields (the header left out).
QList<QList<QByteArray>> CsvPoints(const QByteArray &csv);
// The nominal frequency of the point with the lowest SWR.
double LowestSwrFrequency(const QByteArray &csv);
