// The simulated radio in the running stationsim: commands on its pseudo-terminal tune and key
// the station, and the meter on the other pseudo-terminal measures what the radio was told.
//
// Every batch of radio commands ends with the query "FA;", and the test waits for its answer
// before asking the meter: once it is there, the commands before it have been applied, which
// orders the two ports without guessing at delays.

#include "sim_fixture.h"
#include "tools/stationsim/reply_format.h"
#include "tools/stationsim/station_model.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>
#include <csignal>

using tarvo::stationsim::formatReply;
using tarvo::stationsim::StationModel;

namespace {

constexpr int kFrequencyAnswerLength = 14; // "FA" + 11 digits + ";"

double field(const QByteArray &reply, int first, int last) {
    return reply.mid(first - 1, last - first + 1).trimmed().toDouble();
}

double power(const QByteArray &reply) {
    return field(reply, 2, 8);
}

double swr(const QByteArray &reply) {
    return field(reply, 40, 43);
}

double phase(const QByteArray &reply) {
    return field(reply, 16, 20);
}

// "FA" and the frequency in Hz in 11 digits, as a Kenwood radio writes and reads it.
QByteArray frequencyCommand(double mhz) {
    return "FA" + QByteArray::number(qRound64(mhz * 1e6)).rightJustified(11, '0') + ';';
}

// The simulator's meter and radio, opened as a program opens its serial ports.
struct Station {
    PortClient meter;
    PortClient radio;

    bool open(const SimProcess &sim) {
        return meter.open(sim.linkPath()) && radio.open(sim.radioLinkPath());
    }

    // Sends the commands and returns the answer to the "FA;" sent after them.
    QByteArray tell(const QByteArray &commands) {
        if (!radio.write(commands + "FA;"))
            return "write failed";
        return radio.read(kFrequencyAnswerLength, 3000, 0);
    }

    QByteArray measure() {
        if (!meter.write(";P?"))
            return "write failed";
        return meter.read(tarvo::stationsim::kReplyLength, 3000, 0);
    }
};

// What the meter should say for the antenna of the simulator at this frequency.
QByteArray modelReply(double mhz, bool carrier, double watts) {
    StationModel station;
    station.setFrequencyMHz(mhz);
    station.setCarrierWatts(watts);
    station.setKeyed(carrier);
    return formatReply(station.meterReading());
}

} // namespace

class TestRadioProcess : public QObject {
    Q_OBJECT

private slots:
    void meterMeasuresWhatTheRadioWasTold_data();
    void meterMeasuresWhatTheRadioWasTold();
    void pointCycle_data();
    void pointCycle();
    void swrDipsAtResonance();
    void answersQueries_data();
    void answersQueries();
    void survivesBadRadioClients_data();
    void survivesBadRadioClients();
};

void TestRadioProcess::meterMeasuresWhatTheRadioWasTold_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArrayList>("batches"); // each one told, and applied, in turn
    QTest::addColumn<double>("mhz");
    QTest::addColumn<bool>("carrier");
    QTest::addColumn<double>("watts");

    QTest::newRow("starts unkeyed at --freq")
        << QStringList{} << QByteArrayList{} << 14.2 << false << 10.0;
    QTest::newRow("Kenwood: tuned and keyed")
        << QStringList{} << QByteArrayList{"FA00014150000;MD3;TX;"} << 14.15 << true << 10.0;
    QTest::newRow("Kenwood: unkeyed")
        << QStringList{} << QByteArrayList{"FA00014150000;MD3;TX;", "RX;"} << 14.15 << false
        << 10.0;
    QTest::newRow("K2: SW20 keys")
        << QStringList{} << QByteArrayList{"FA00014150000;MD3;SW20;"} << 14.15 << true << 10.0;
    QTest::newRow("K2: second SW20 unkeys")
        << QStringList{} << QByteArrayList{"FA00014150000;MD3;SW20;", "SW20;"} << 14.15 << false
        << 10.0;
    QTest::newRow("K2: third SW20 keys again")
        << QStringList{} << QByteArrayList{"FA00014150000;MD3;SW20;", "SW20;", "SW20;"} << 14.15
        << true << 10.0;
    QTest::newRow("off resonance")
        << QStringList{} << QByteArrayList{"FA00014000000;MD3;TX;"} << 14.0 << true << 10.0;
    QTest::newRow("retuned while keyed")
        << QStringList{} << QByteArrayList{"TX;FA00014150000;", "FA00013800000;"} << 13.8 << true
        << 10.0;
    QTest::newRow("lower case") << QStringList{} << QByteArrayList{"fa00007100000;md5;tx;"} << 7.1
                                << true << 10.0;
    QTest::newRow("junk and unknown commands pass by")
        << QStringList{}
        << QByteArrayList{"FA00014000000;" + QByteArray("\x00\xff", 2) + "junk;ZZ;", "TX;"} << 14.0
        << true << 10.0;
    QTest::newRow("bad frequencies leave the last good one")
        << QStringList{}
        << QByteArrayList{"FA00014000000;", "FA140;FA00000000000;FA1400000000x;TX;"} << 14.0 << true
        << 10.0;
    QTest::newRow("--freq and --power") << QStringList{"--freq", "7.05", "--power", "100"}
                                        << QByteArrayList{"TX;"} << 7.05 << true << 100.0;
    QTest::newRow("carrier always on, never keyed")
        << QStringList{"--carrier-always-on"} << QByteArrayList{"FA00014150000;"} << 14.15 << true
        << 10.0;
    QTest::newRow("carrier always on, after RX")
        << QStringList{"--carrier-always-on"} << QByteArrayList{"TX;", "RX;"} << 14.2 << true
        << 10.0;
}

void TestRadioProcess::meterMeasuresWhatTheRadioWasTold() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, batches);
    QFETCH(double, mhz);
    QFETCH(bool, carrier);
    QFETCH(double, watts);

    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.error()));
    Station station;
    QVERIFY(station.open(sim));
    QByteArray tuned = station.tell({});
    for (const QByteArray &batch : batches)
        tuned = station.tell(batch);
    QCOMPARE(tuned, frequencyCommand(mhz));

    const QByteArray reply = station.measure();
    QCOMPARE(reply, modelReply(mhz, carrier, watts));
    QCOMPARE(power(reply) > 0, carrier);
}

void TestRadioProcess::pointCycle_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("unkey");
    QTest::newRow("Kenwood") << QByteArray("TX;") << QByteArray("RX;");
    QTest::newRow("K2") << QByteArray("SW20;") << QByteArray("SW20;");
}

void TestRadioProcess::pointCycle() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, unkey);

    // A short sweep as the program drives it, each command its own write: no carrier while
    // tuning, the antenna at the point's frequency while keyed, nothing again once unkeyed.
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Station station;
    QVERIFY(station.open(sim));
    for (const double mhz : {14.0, 14.1, 14.2, 14.3}) {
        QVERIFY(station.radio.write(frequencyCommand(mhz)));
        QVERIFY(station.radio.write("MD3;"));
        QCOMPARE(station.tell({}), frequencyCommand(mhz));
        QCOMPARE(power(station.measure()), 0.0);

        station.tell(key);
        const QByteArray keyed = station.measure();
        QCOMPARE(keyed, modelReply(mhz, true, 10.0));
        QCOMPARE(power(keyed), 10.0);

        station.tell(unkey);
        QCOMPARE(power(station.measure()), 0.0);
    }
}

void TestRadioProcess::swrDipsAtResonance() {
    // The shape a user looks for, read off the replies alone: the SWR dips near 14.15 MHz, the
    // antenna is capacitive below the dip and inductive above it.
    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Station station;
    QVERIFY(station.open(sim));
    station.tell("TX;");
    const QList<double> frequencies{13.8, 14.0, 14.15, 14.3, 14.5};
    QList<QByteArray> replies;
    for (const double mhz : frequencies) {
        station.tell(frequencyCommand(mhz));
        replies << station.measure();
        QCOMPARE(power(replies.last()), 10.0);
    }
    const QByteArray &resonant = replies[2];
    QVERIFY2(swr(resonant) >= 1.0 && swr(resonant) < 1.2, resonant.constData());
    QVERIFY2(swr(replies[1]) > swr(resonant) + 0.1, replies[1].constData());
    QVERIFY2(swr(replies[0]) > swr(replies[1]), replies[0].constData());
    QVERIFY2(swr(replies[3]) > swr(resonant) + 0.1, replies[3].constData());
    QVERIFY2(swr(replies[4]) > swr(replies[3]), replies[4].constData());
    QVERIFY(phase(replies[0]) < 0 && phase(replies[1]) < 0);
    QVERIFY(phase(replies[3]) > 0 && phase(replies[4]) > 0);
}

void TestRadioProcess::answersQueries_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<QByteArray>("answer"); // all that comes back

    QTest::newRow("frequency at start")
        << QStringList{} << QByteArray("FA;") << QByteArray("FA00014200000;");
    QTest::newRow("frequency from --freq")
        << QStringList{"--freq", "3.5"} << QByteArray("FA;") << QByteArray("FA00003500000;");
    QTest::newRow("mode at start: CW") << QStringList{} << QByteArray("MD;") << QByteArray("MD3;");
    QTest::newRow("mode after MD6") << QStringList{} << QByteArray("MD6;MD;") << QByteArray("MD6;");
    QTest::newRow("settings are not echoed")
        << QStringList{} << QByteArray("FA00028500000;MD5;TX;RX;SW20;SW20;ZZ;") << QByteArray();
    QTest::newRow("lower case, typed at a terminal")
        << QStringList{} << QByteArray("fa00028500000;\r\nmd5;\r\nfa;\r\nmd;\r\n")
        << QByteArray("FA00028500000;MD5;");
}

void TestRadioProcess::answersQueries() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, commands);
    QFETCH(QByteArray, answer);

    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.error()));
    PortClient radio;
    QVERIFY(radio.open(sim.radioLinkPath()));
    QVERIFY(radio.write(commands));
    // An empty answer gets a second to show that nothing comes.
    QCOMPARE(radio.read(answer.size() + 1, answer.isEmpty() ? 1000 : 3000), answer);
}

void TestRadioProcess::survivesBadRadioClients_data() {
    QTest::addColumn<QString>("abuse");
    QTest::newRow("binary noise") << "noise";
    QTest::newRow("a flood of unknown commands") << "unknown";
    QTest::newRow("queries never read") << "unread";
    QTest::newRow("closes and reopens") << "reopen";
}

void TestRadioProcess::survivesBadRadioClients() {
    QFETCH(QString, abuse);

    SimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.error()));
    Station station;
    QVERIFY(station.open(sim));
    if (abuse == QLatin1String("noise")) {
        QByteArray noise;
        for (int i = 0; i < 64 * 1024; ++i)
            noise += char((i * 7919) % 251);
        QVERIFY(station.radio.write(noise));
        QVERIFY(station.radio.write(";"));
    } else if (abuse == QLatin1String("unknown")) {
        QByteArray unknown;
        for (int i = 0; i < 10000; ++i)
            unknown += "ZZ" + QByteArray::number(i) + ';';
        QVERIFY(station.radio.write(unknown));
    } else if (abuse == QLatin1String("unread")) {
        // Far more answers than the terminal holds, none read: the simulator drops them rather
        // than stall, so this write goes through (slowly, on a loaded machine).
        QVERIFY(station.radio.write(QByteArray("FA;").repeated(100000), 120000));
        // Answers arrive in order, so once a marker tuning's answer comes back nothing of the
        // flood is left in flight, however slowly a loaded machine let the simulator work.
        // A marker answer dropped on a full terminal is asked for again after a quiet second.
        QByteArray drained;
        QDeadlineTimer deadline(60000);
        while (!drained.endsWith("FA00014170000;") && !deadline.hasExpired()) {
            const QByteArray got = station.radio.read(1 << 20, 1000, 0);
            if (got.isEmpty())
                QVERIFY(station.radio.write("FA00014170000;FA;"));
            drained += got;
        }
        QVERIFY(drained.endsWith("FA00014170000;"));
        station.radio.read(1 << 20, 1500, 0); // the answer to a marker asked for twice
    } else {
        QCOMPARE(station.tell("TX;"), QByteArray("FA00014200000;"));
        station.radio.close();
        QVERIFY(station.radio.open(sim.radioLinkPath()));
        QCOMPARE(power(station.measure()), 10.0); // the radio stays keyed, as a real one would
        station.tell("RX;");
    }

    QCOMPARE(station.tell("FA00014150000;TX;"), QByteArray("FA00014150000;"));
    QCOMPARE(station.measure(), modelReply(14.15, true, 10.0));
    QCOMPARE(sim.process().state(), QProcess::Running);

    QVERIFY(sim.stopWith(SIGTERM));
    QCOMPARE(sim.process().exitCode(), 0);
    QVERIFY(!QFileInfo(sim.radioLinkPath()).isSymLink());
    // Junk is reported, but only so often: a flood must not become a flood on stderr.
    const QByteArray err = sim.process().readAllStandardError();
    const bool junk = abuse == QLatin1String("noise") || abuse == QLatin1String("unknown");
    QCOMPARE(err.contains("radio: ignored unrecognised command"), junk);
    QVERIFY2(err.count('\n') <= 21, err.left(4000).constData());
}

QTEST_GUILESS_MAIN(TestRadioProcess)
#include "test_radio_process.moc"
