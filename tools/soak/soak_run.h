#pragma once

#include "tools/soak/process_figures.h"
#include "tools/soak/reply_ledger.h"
#include "tools/soak/soak_options.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tarvo {
class EngineThread;
struct SweepResult;
} // namespace tarvo

namespace tarvo::soak {

// One long run of the sweep engine against the simulated meter and radio, with no window.
class SoakRun : public QObject {
    Q_OBJECT
public:
    explicit SoakRun(SoakOptions options);
    ~SoakRun() override;

    // Runs for the given minutes and returns the exit status: 0 when the verdict is PASS.
    int run();

private:
    bool startSimulator(QString *error);
    void readJournal();
    void onReading(bool accepted, qsizetype bytesRead, qint64 elapsedMs);
    void noteStall(qint64 stallMs, qint64 atMs);
    void tick();
    void sweepOnce();
    void sweepEnded(const tarvo::SweepResult &result);
    void finish();
    void printFigures(const char *label);
    QString verdict() const;
    double minutesNow() const { return m_clock.elapsed() / 60000.0; }

    SoakOptions m_options;
    QTemporaryDir m_dir;
    QProcess m_sim;
    QByteArray m_simOutput;
    std::unique_ptr<EngineThread> m_station;
    ReplyLedger m_ledger;
    QElapsedTimer m_clock;
    QStringList m_messages;

    ProcessFigures m_startFigures;
    ProcessFigures m_baseFigures;
    bool m_haveBase = false;
    ProcessFigures m_lastFigures;
    qint64 m_lastFiguresMs = 0;
    ProcessFigures m_endFigures;

    double m_nextSweepMinutes = 20.0 / 60.0;
    double m_nextReportMinutes = 0;
    bool m_inSweep = false;
    bool m_finishing = false;
    int m_sweeps = 0;
    int m_sweepsIncomplete = 0;
    qint64 m_longestStallMs = 0;
    qint64 m_longestStallAtMs = 0;
    qint64 m_stallsOverLimit = 0;
    qint64 m_lastReadingEndMs = -1;
    bool m_simulatorDied = false;
};

} // namespace tarvo::soak
