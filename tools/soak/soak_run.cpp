/*
 * Drives a sweep engine against a simulator run as a child process for a set time and turns what
 * happened into a PASS or FAIL line. Two streams meet in the ledger: journal lines from the
 * simulator's standard output, and readings signalled by the engine. A one-second ticker on the
 * event loop decides when to report, sweep and end. Set-up order matters: the config file, then
 * the simulator that provides the ports, then the engine and its connections, then the poll. The
 * ending stops the poll and drains the journal before the verdict is worked out.
 */
#include "tools/soak/soak_run.h"

#include "tarvoplot/shell/settings_file.h"
#include "tarvoplot/sweep/engine_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace tarvo::soak {

namespace {

// The poll holds the meter for its fixed 200 ms wait, and idle it starts 200 ms after the
// last reading ended. A stall is time beyond those: in the reading's own work, or in a late
// start of the next one.
constexpr qint64 kReplyWaitMs = 200;
constexpr qint64 kIdleCycleMs = 200;
// Exceeding this counts as a stall, so 250 ms passes and 251 ms is counted.
constexpr qint64 kLongestStallMs = 250;
// Reaching this is already a fault: growth of 1023 KiB passes, 1024 KiB does not.
constexpr qint64 kMostGrowthKiB = 1024;
// Figures settle once start-up and the first sweep are over.
constexpr double kBaseMinutes = 1.0;

// Meter on Com01, a Kenwood radio on Com02 at 9600 baud, Sample Time "1 sec", SWR graph.
const QByteArray kConfig = "ComPort=1\r\nHeight=8780\r\nmnuNormal=True\r\nmnuDiag=False\r\n"
                           "ListIndex=2\r\nListIndex=0\r\nSign=0\r\nSpline=0\r\nSample=0\r\n"
                           "CTRL=Kenwood\r\nRigBaudRate=9600\r\nRigComPort=Com02\r\n"
                           "BandEdgeCorrection=0\r\nVersion=0\r\n";

// Rounds to whole seconds before splitting, so 1.999 minutes becomes 120 seconds and prints as
// 2:00 rather than 1:60. Minutes are not folded into hours: 75.5 gives 75:30.
QString clockText(double minutes) {
    const qint64 seconds = static_cast<qint64>(minutes * 60 + 0.5);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

SoakRun::SoakRun(SoakOptions options) : m_options(std::move(options)) {}

// The engine goes first, while the simulator still holds the other end of its ports. The simulator
// gets five seconds to end by itself before it is killed, and the last wait collects a killed
// process. The temporary folder is declared ahead of both, so it is removed after them.
SoakRun::~SoakRun() {
    m_station.reset();
    if (m_sim.state() != QProcess::NotRunning) {
        m_sim.terminate();
        if (!m_sim.waitForFinished(5000))
            m_sim.kill();
        m_sim.waitForFinished(5000);
    }
}

// Blocks until the simulator has announced its radio, because the engine's ports do not exist
// before that. On false, `error` holds the text that run() prints.
bool SoakRun::startSimulator(QString *error) {
    QString program = m_options.stationsim;
    if (program.isEmpty())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/stationsim");
    m_sim.setProgram(program);
    // The simulator refuses --journal without --garble, so the share is passed even when it is 0.
    // The last two switches keep the run off the D-Bus session bus.
    m_sim.setArguments({"--config-dir", m_dir.path(), "--garble",
                        QString::number(m_options.garblePercent), "--journal", "--no-dde",
                        "--no-broker"});
    // Standard output carries the journal and stays readable here; the simulator's error output
    // goes straight to this program's own.
    m_sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sim.start();
    if (!m_sim.waitForStarted(10000)) {
        *error = QStringLiteral("cannot start %1: %2").arg(program, m_sim.errorString());
        return false;
    }
    QDeadlineTimer deadline(20000);
    // Waiting in slices of 200 ms lets the loop look at the deadline between them.
    while (!m_simOutput.contains("radio:") && !deadline.hasExpired())
        if (m_sim.waitForReadyRead(200))
            m_simOutput += m_sim.readAllStandardOutput();
    if (!m_simOutput.contains("radio:")) {
        *error = QStringLiteral("%1 never announced its devices").arg(program);
        return false;
    }
    // The announcement lines are not journal lines; keep only what follows the last of them.
    m_simOutput = m_simOutput.mid(m_simOutput.lastIndexOf('\n') + 1);
    // Connected only now, so that the announcement is not handed to the ledger as journal lines.
    connect(&m_sim, &QProcess::readyReadStandardOutput, this, &SoakRun::readJournal);
    // An exit once finish() has begun is expected, the one caused by the destructor included. An
    // earlier exit makes the next free tick end the run, and the verdict reports it.
    connect(&m_sim, &QProcess::finished, this, [this] {
        if (!m_finishing)
            m_simulatorDied = true;
    });
    return true;
}

void SoakRun::readJournal() {
    m_simOutput += m_sim.readAllStandardOutput();
    qsizetype end;
    // Output arrives in arbitrary pieces, so only whole lines are taken and an unfinished tail
    // waits for the next call. "meter-reply 7 go" followed by "od" and a line end yields one line.
    while ((end = m_simOutput.indexOf('\n')) >= 0) {
        m_ledger.addJournalLine(m_simOutput.left(end));
        m_simOutput.remove(0, end + 1);
    }
}

// Takes the present moment as the end of the reading and works back by `elapsedMs` to its start.
// With the previous end at 10000 ms, now 10450 and 230 elapsed, the reading stalled 30 ms and its
// start was 20 ms late (10450 - 230 - 10000 - 200).
void SoakRun::onReading(bool accepted, qsizetype bytesRead, qint64 elapsedMs) {
    const qint64 now = m_clock.elapsed();
    m_ledger.addReading(accepted, QStringLiteral("t=%1: %2 bytes read, the reading took %3 ms")
                                      .arg(clockText(now / 60000.0))
                                      .arg(bytesRead)
                                      .arg(elapsedMs)
                                      .toLatin1());
    noteStall(elapsedMs - kReplyWaitMs, now);
    // The gap from the end of one reading to the start of the next, while idle.
    if (!m_inSweep && m_lastReadingEndMs >= 0)
        noteStall(now - elapsedMs - m_lastReadingEndMs - kIdleCycleMs, now);
    // Readings within a sweep leave -1, so the first idle reading after it is not measured against
    // an end from before or during the sweep.
    m_lastReadingEndMs = m_inSweep ? -1 : now;
}

// Takes any value, negative ones included, when a reading was quicker than its allowance. The
// longest stall is kept even below the limit, so the closing summary can show how near a passing
// run came.
void SoakRun::noteStall(qint64 stallMs, qint64 atMs) {
    if (stallMs > kLongestStallMs) {
        ++m_stallsOverLimit;
        std::printf("soak: t=%s the poll stalled %lld ms\n", qPrintable(clockText(atMs / 60000.0)),
                    static_cast<long long>(stallMs));
        // Standard output is usually block-buffered when it goes to a file or pipe; flushing makes
        // progress visible during a long run.
        std::fflush(stdout);
    }
    if (stallMs > m_longestStallMs) {
        m_longestStallMs = stallMs;
        m_longestStallAtMs = atMs;
    }
}

// Besides printing, stores the sample in m_lastFigures, and callers copy their start, base and end
// figures from there right after the call. An extra call also shortens the span that the next CPU
// share covers.
void SoakRun::printFigures(const char *label) {
    const ProcessFigures now = SampleOwnProcess();
    const qint64 nowMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    const double wallSeconds = (nowMs - m_lastFiguresMs) / 1000.0;
    // The share covers the time since the previous sample: 3 CPU seconds over 300 seconds of wall
    // time give 1.0 %. With no time elapsed it is 0, which avoids a division by zero.
    const double cpuShare =
        wallSeconds > 0 ? 100.0 * (now.cpuSeconds - m_lastFigures.cpuSeconds) / wallSeconds : 0;
    std::printf("soak: %-5s t=%-6s rss %.1f MiB (%lld KiB)  fds %d  replies accepted %lld "
                "refused %lld  cpu %.1f %%\n",
                label, qPrintable(clockText(nowMs / 60000.0)), now.residentKiB / 1024.0,
                static_cast<long long>(now.residentKiB), now.openDescriptors,
                static_cast<long long>(m_ledger.accepted()),
                static_cast<long long>(m_ledger.refused()), cpuShare);
    std::fflush(stdout);
    m_lastFigures = now;
    m_lastFiguresMs = nowMs;
}

void SoakRun::tick() {
    if (m_inSweep || m_finishing)
        return; // a sweep runs its own nested loop; the checks wait until it is over
    const double minutes = minutesNow();
    // Tested ahead of reports and sweeps, so no new sweep begins once the time is up.
    if (m_simulatorDied || minutes >= m_options.minutes) {
        finish();
        return;
    }
    // Taken once, at the first free tick past the first minute. A report due at the same tick is
    // replaced by this line, and the loop below moves its time on.
    if (!m_haveBase && minutes >= kBaseMinutes) {
        printFigures("base");
        m_baseFigures = m_lastFigures;
        m_haveBase = true;
    } else if (minutes >= m_nextReportMinutes) {
        printFigures("");
    }
    // Times missed during a sweep are skipped, not made up: with a 5 minute interval and 5 due, a
    // tick at 12.3 sets 15. The interval must be above zero for the loop to end.
    while (m_nextReportMinutes <= minutes)
        m_nextReportMinutes += m_options.reportEveryMinutes;
    // The first sweep is due at 20 seconds and lasts about eleven, so it is normally over before
    // the base figures are taken at one minute.
    if (minutes >= m_nextSweepMinutes) {
        sweepOnce();
        while (m_nextSweepMinutes <= minutesNow())
            m_nextSweepMinutes += m_options.sweepEveryMinutes;
    }
}

void SoakRun::sweepOnce() {
    // Set before the sweep is posted, so ticks hold off from here until sweepEnded() clears it.
    m_inSweep = true;
    m_lastReadingEndMs = -1;
    // Eleven points across the dipole's resonance, one second each.
    SweepDataSet plan;
    plan.SetRange(14.0, 14.4, 0.04);
    m_station->engine().clearStopRequest();
    // The plan is captured by value, so the posted call does not depend on this function's local
    // variable.
    m_station->post([plan](SweepEngine &e) { e.runSweep(plan); });
}

// m_sweeps counts failed and shortened sweeps too, so m_sweepsIncomplete is a part of it, as the
// verdict's "1 of 6" wording needs.
void SoakRun::sweepEnded(const SweepResult &result) {
    ++m_sweeps;
    // A sweep that ran to its last point is complete; refused replies are the ledger's business.
    if (result.failed || result.attempted < result.points)
        ++m_sweepsIncomplete;
    m_inSweep = false;
}

void SoakRun::finish() {
    // Stays set for the rest of the object's life: it blocks further ticks and marks the
    // simulator's exit as expected.
    m_finishing = true;
    // Stopping the poll keeps new readings from adding to the unpaired ones while the journal
    // drains.
    m_station->post([](SweepEngine &e) { e.Timer1->stop(); });
    // The journal lines of the last commands may still be on their way.
    QDeadlineTimer drain(2000);
    // Ends at once when each reading has its line, otherwise after about two seconds; what is
    // still unpaired then becomes a fault in the verdict.
    while (m_ledger.unpairedReadings() > 0 && !drain.hasExpired()) {
        m_sim.waitForReadyRead(100);
        readJournal();
    }
    printFigures("end");
    m_endFigures = m_lastFigures;
    // Makes exec() in run() return, after the end figures that the summary and verdict rely on
    // have been stored.
    QCoreApplication::quit();
}

// Collects every fault instead of stopping at the first, so one run shows all that went wrong. It
// needs the end figures from finish().
QString SoakRun::verdict() const {
    QStringList faults;
    // A run that ends before the first minute has no base and is compared with the start figures,
    // which include the growth of starting up.
    const ProcessFigures base = m_haveBase ? m_baseFigures : m_startFigures;
    const qint64 growthKiB = m_endFigures.residentKiB - base.residentKiB;
    const int fdGrowth = m_endFigures.openDescriptors - base.openDescriptors;
    if (growthKiB >= kMostGrowthKiB)
        faults << QStringLiteral("memory grew %1 KiB").arg(growthKiB);
    // A single extra descriptor is a fault; ending with fewer is not.
    if (fdGrowth > 0)
        faults << QStringLiteral("%1 more descriptors").arg(fdGrowth);
    if (m_ledger.goodRefused() > 0)
        faults << QStringLiteral("%1 good replies refused").arg(m_ledger.goodRefused());
    if (m_ledger.badAccepted() > 0)
        faults << QStringLiteral("%1 bad replies accepted").arg(m_ledger.badAccepted());
    if (m_ledger.unpairedReadings() > 0 || m_ledger.journalGaps() > 0)
        faults << QStringLiteral("%1 readings without a journal line, %2 gaps in the journal")
                      .arg(m_ledger.unpairedReadings())
                      .arg(m_ledger.journalGaps());
    if (m_stallsOverLimit > 0)
        faults << QStringLiteral("%1 stalls of the poll over %2 ms, the longest %3 ms")
                      .arg(m_stallsOverLimit)
                      .arg(kLongestStallMs)
                      .arg(m_longestStallMs);
    // Without this, a run in which the meter was never read would have no reply faults to show.
    if (m_ledger.readings() == 0)
        faults << QStringLiteral("no readings");
    // A run too short for its first sweep fails here, with the text "0 of 0 sweeps incomplete".
    if (m_sweeps == 0 || m_sweepsIncomplete > 0)
        faults
            << QStringLiteral("%1 of %2 sweeps incomplete").arg(m_sweepsIncomplete).arg(m_sweeps);
    if (!m_messages.isEmpty())
        faults << QStringLiteral("%1 messages shown").arg(m_messages.size());
    if (m_simulatorDied)
        faults << QStringLiteral("the simulator ended early");
    const QString figures =
        QStringLiteral("memory %1 KiB and %2 descriptors since minute %3")
            .arg(growthKiB >= 0 ? QStringLiteral("+%1").arg(growthKiB) : QString::number(growthKiB))
            .arg(fdGrowth >= 0 ? QStringLiteral("+%1").arg(fdGrowth) : QString::number(fdGrowth))
            .arg(m_haveBase ? 1 : 0);
    // run() takes the exit status from this first word, so the two must change together.
    if (faults.isEmpty())
        return QStringLiteral("PASS: ") + figures;
    return QStringLiteral("FAIL: ") + faults.join(QStringLiteral("; ")) + QStringLiteral(" (") +
           figures + u')';
}

// Returns 2 when the set-up fails, before anything was measured, and 1 when the run took place but
// the verdict is FAIL.
int SoakRun::run() {
    // Started before the set-up, so the time the simulator takes to come up counts towards the
    // requested minutes.
    m_clock.start();
    m_lastFigures = SampleOwnProcess();
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "tarvoplot-soak: no temporary folder: %s\n",
                     qPrintable(m_dir.errorString()));
        return 2;
    }
    QFile config(m_dir.filePath(QStringLiteral("config.ini")));
    // A short write is treated like a failed open, so the run does not go on with a cut-off
    // configuration.
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) != kConfig.size()) {
        std::fprintf(stderr, "tarvoplot-soak: cannot write %s\n", qPrintable(config.fileName()));
        return 2;
    }
    // Closing flushes the buffered text, so the file is complete before the simulator and engine
    // are given the folder.
    config.close();
    QString error;
    if (!startSimulator(&error)) {
        std::fprintf(stderr, "tarvoplot-soak: %s\n", qPrintable(error));
        return 2;
    }

    std::printf("soak: %g minutes, %g %% bad replies, a sweep every %g minutes\n",
                m_options.minutes, m_options.garblePercent, m_options.sweepEveryMinutes);
    m_station = std::make_unique<EngineThread>(m_dir.path(), nullptr);
    SweepEngine &engine = m_station->engine();
    engine.setSettings(StationSettingsFrom(DecodeSettings(ParseSettingsText(kConfig))));
    // The signals are connected before the poll is started, so the first reading and any message
    // from opening the port are caught.
    connect(&engine, &SweepEngine::message, this, [this](const QString &text) {
        m_messages << text;
        std::fprintf(stderr, "tarvoplot-soak: t=%s message: %s\n",
                     qPrintable(clockText(minutesNow())), qPrintable(text));
    });
    connect(&engine, &SweepEngine::meterRead, this,
            [this](const QByteArray &reply, bool accepted, const MeterValues &, qint64 elapsedMs) {
                onReading(accepted, reply.size(), elapsedMs);
            });
    connect(&engine, &SweepEngine::sweepFinished, this, &SoakRun::sweepEnded);
    // Start-up: the meter port and the poll, as the window starts them.
    m_station->post([](SweepEngine &e) {
        // The port is opened before the timer starts, so the first poll finds it already dealt
        // with.
        e.openMeterPort();
        e.Timer1->start();
    });
    printFigures("start"); // the CPU share of this line is that of starting up
    m_startFigures = m_lastFigures;
    m_nextReportMinutes = m_options.reportEveryMinutes;

    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, &SoakRun::tick);
    ticker.start(1000);
    // Blocks for the whole run; ticks, journal input and engine signals are served from this loop
    // until finish() quits it.
    QCoreApplication::exec();
    ticker.stop();

    const auto &kinds = m_ledger.badKinds();
    QStringList kindTexts;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        kindTexts << QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key())).arg(it.value());
    std::printf("soak: readings %lld: good %lld (accepted %lld, refused %lld), bad %lld "
                "(refused %lld, accepted %lld; %s)\n",
                static_cast<long long>(m_ledger.readings()),
                static_cast<long long>(m_ledger.goodAccepted() + m_ledger.goodRefused()),
                static_cast<long long>(m_ledger.goodAccepted()),
                static_cast<long long>(m_ledger.goodRefused()),
                static_cast<long long>(m_ledger.badAccepted() + m_ledger.badRefused()),
                static_cast<long long>(m_ledger.badRefused()),
                static_cast<long long>(m_ledger.badAccepted()),
                qPrintable(kindTexts.join(QStringLiteral(", "))));
    std::printf(
        "soak: longest stall of the poll %lld ms at t=%s (beyond its 200 ms wait and 200 ms "
        "interval), sweeps %d (%d incomplete), messages %lld, cpu %.1f %% overall\n",
        static_cast<long long>(m_longestStallMs),
        qPrintable(clockText(m_longestStallAtMs / 60000.0)), m_sweeps, m_sweepsIncomplete,
        static_cast<long long>(m_messages.size()),
        m_clock.elapsed() > 0 ? 100.0 * (m_endFigures.cpuSeconds - m_startFigures.cpuSeconds) /
                                    (m_clock.elapsed() / 1000.0)
                              : 0.0);
    // Printed ahead of the verdict, which stays the last line of the output.
    for (const QByteArray &line : m_ledger.mismatches())
        std::printf("soak: mismatch: %s\n", line.constData());
    const QString result = verdict();
    std::printf("soak: verdict %s\n", qPrintable(result));
    std::fflush(stdout);
    return result.startsWith(QStringLiteral("PASS")) ? 0 : 1;
}

} // namespace tarvo::soak
