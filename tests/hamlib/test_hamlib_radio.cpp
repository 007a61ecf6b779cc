// One radio through the real libhamlib and a real rigctld, in front of the simulated TS-2000:
// what the frequency and PTT read-backs report, a wrong model caught by the frequency
// read-back, Hamlib's dummy rig that cannot confirm anything, rigctld started without a PTT
// type, and opening rigctld many times in a row.
#include "platform/hamlib/hamlib_messages.h"
#include "platform/hamlib/hamlib_radio.h"
#include "support/batch_run.h"
#include "support/rigctld_process.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {

constexpr int Ts2000 = 2014;
constexpr int Rigctld = 2;
constexpr int HamlibDummy = 1;
// A Yaesu (FT-991) whose CAT set looks like the Kenwood's but counts the frequency in 9
// digits: the TS-2000 ignores its frequency commands.
constexpr int WrongYaesu = 1035;

HamlibRadioSettings settingsFor(int model, const QString &port) {
    HamlibRadioSettings s;
    s.model = model;
    s.port = port;
    s.timeoutMs = 400; // the wrong model waits on answers that never come
    s.retries = 0;
    return s;
}

} // namespace

class TestHamlibRadio : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;
    QString radioDevice;

    // Opens `model` on the simulated radio, or behind a rigctld for it started in `rigctld` with
    // `options` (Hamlib's dummy gets no device). Empty when it opened; otherwise why not.
    QString openRadio(HamlibRadio &radio, RigctldProcess &rigctld, int model, bool throughRigctld,
                      const QStringList &options = {}) {
        const QString device = model == HamlibDummy ? QStringLiteral("/dev/null") : radioDevice;
        QString error;
        if (!throughRigctld)
            return radio.open(settingsFor(model, device), &error) ? QString() : error;
        if (!rigctld.start(model, model == HamlibDummy ? QString() : device, &error, options))
            return error;
        return radio.open(settingsFor(Rigctld, rigctld.endpoint()), &error) ? QString() : error;
    }

    // The simulated radio back at `hertz`, unkeyed, through the right model.
    void resetRadio(qint64 hertz) {
        HamlibRadio radio;
        RigctldProcess none;
        QString error = openRadio(radio, none, Ts2000, false);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(radio.setPtt(false, &error), qPrintable(error));
        QVERIFY2(radio.setFrequency(hertz, &error), qPrintable(error));
    }

    // The rows of a case run on the radio port and behind rigctld.
    static void addRows(const char *onThePort, const char *behindRigctld) {
        QTest::addColumn<bool>("throughRigctld");
        QTest::newRow(onThePort) << false;
        QTest::newRow(behindRigctld) << true;
    }

private slots:
    void initTestCase() {
        QString error;
        radioDevice = StartSimulatedRadio(sim, dir.path(), &error);
        QVERIFY2(!radioDevice.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { StopSimulator(sim); }

    void readBackReportsWhatTheRadioTook_data() {
        addRows("TS-2000 on the radio port", "TS-2000 behind rigctld");
    }
    void readBackReportsWhatTheRadioTook() {
        QFETCH(bool, throughRigctld);
        RigctldProcess rigctld;
        HamlibRadio radio;
        QString error = openRadio(radio, rigctld, Ts2000, throughRigctld);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(radio.backendModel(), std::optional(Ts2000));
        for (qint64 hertz : {14100000LL, 14250000LL}) {
            QVERIFY2(radio.setFrequency(hertz, &error), qPrintable(error));
            const ReadBack<qint64> frequency = radio.readFrequency();
            QVERIFY2(frequency.reported(), qPrintable(frequency.detail));
            QCOMPARE(frequency.value, hertz);
        }
        for (bool transmit : {true, false}) {
            QVERIFY2(radio.setPtt(transmit, &error), qPrintable(error));
            const ReadBack<bool> ptt = radio.readPtt();
            QVERIFY2(ptt.reported(), qPrintable(ptt.detail));
            QCOMPARE(ptt.value, transmit);
        }
    }

    // Another of rigctld's clients (or the knob) moves the radio: the next read says so, not
    // what this program last set; and rigctld itself asks the radio rather than its cache.
    void readBackIsTheRadiosNotHamlibsCache() {
        RigctldProcess rigctld;
        HamlibRadio radio;
        QString error = openRadio(radio, rigctld, Ts2000, true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // rigctld's own cache, 500 ms unless a client turns it off.
        const QByteArray cache = "\\get_cache";
        QVERIFY(RigctldCommand(rigctld.endpoint(), cache).contains("Timeout (msecs): 0\n"));
        QVERIFY2(radio.setFrequency(14100000, &error), qPrintable(error));
        QCOMPARE(radio.readFrequency().value, 14100000);
        QVERIFY(RigctldCommand(rigctld.endpoint(), "F 14200000").endsWith("RPRT 0"));
        const ReadBack<qint64> frequency = radio.readFrequency();
        QVERIFY(frequency.reported());
        QCOMPARE(frequency.value, 14200000);
        QCOMPARE(RadioDidNotTakeFrequencyMessage(14100000, frequency.value),
                 QStringLiteral("The radio did not take 14.100000 MHz (it reports 14.200000): "
                                "check the Hamlib model and speed."));
    }

    void wrongModelIsCaughtByTheFrequencyReadBack_data() {
        addRows("on the radio port", "behind rigctld");
    }
    void wrongModelIsCaughtByTheFrequencyReadBack() {
        QFETCH(bool, throughRigctld);
        resetRadio(14200000);
        DrainOutput(sim); // what came before
        RigctldProcess rigctld;
        {
            HamlibRadio radio;
            QString error = openRadio(radio, rigctld, WrongYaesu, throughRigctld,
                                      {"-C", "timeout=400,retry=0"});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            radio.setFrequency(14100000, &error); // may or may not say it failed
            const ReadBack<qint64> frequency = radio.readFrequency();
            QVERIFY2(frequency.status != ReadBackStatus::CannotTell, qPrintable(frequency.detail));
            // Either the read fails, or it reports a frequency the radio was not sent.
            if (frequency.reported()) {
                QVERIFY(!RadioTookFrequency(14100000, frequency.value));
                QCOMPARE(frequency.value, 14200000);
            }
        }
        // The Yaesu backend's "TX;" query keys a Kenwood: unkey it with the right model.
        resetRadio(14200000);
        const QByteArrayList commands = RadioCommands(DrainOutput(sim));
        QVERIFY(!commands.contains("FA00014100000"));
    }

    void dummyRigCannotTell_data() { addRows("Hamlib's dummy", "rigctld's dummy with -P RIG"); }
    void dummyRigCannotTell() {
        QFETCH(bool, throughRigctld);
        RigctldProcess rigctld;
        HamlibRadio radio;
        QString error = openRadio(radio, rigctld, HamlibDummy, throughRigctld, {"-P", "RIG"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(radio.setFrequency(14100000, &error), qPrintable(error));
        const ReadBack<qint64> frequency = radio.readFrequency();
        QCOMPARE(frequency.status, ReadBackStatus::CannotTell);
        QVERIFY2(frequency.detail.contains(QStringLiteral("dummy")), qPrintable(frequency.detail));
        if (throughRigctld)
            QVERIFY2(radio.setPtt(true, &error), qPrintable(error)); // it "keys"
        const ReadBack<bool> ptt = radio.readPtt();
        QCOMPARE(ptt.status, ReadBackStatus::CannotTell);
        QVERIFY2(ptt.detail.contains(QStringLiteral("dummy")), qPrintable(ptt.detail));
        QVERIFY(!ptt.reported());
        radio.setPtt(false, &error);
    }

    void rigctldWithoutPttTypeSaysWhatToDo() {
        RigctldProcess rigctld;
        HamlibRadio radio;
        // The dummy has no PTT type of its own.
        QString error = openRadio(radio, rigctld, HamlibDummy, true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (bool transmit : {true, false}) {
            QVERIFY(!radio.setPtt(transmit, &error));
            QVERIFY2(error.endsWith(RigctldNoPttTypeHint()), qPrintable(error));
        }
        QCOMPARE(
            RigctldNoPttTypeHint(),
            QStringLiteral(
                "rigctld has no PTT type: start it with -P RIG (or the type your radio uses)"));
        QVERIFY(!radio.readPtt().reported());
    }

    // The check that rigctld is there before Hamlib connects must not cost Hamlib its own
    // connection: a probe closed just before rig_open did, on about 1 open in 100.
    void openingRigctldManyTimesNeverFails() {
        RigctldProcess rigctld;
        QString error;
        QVERIFY2(rigctld.start(HamlibDummy, QString(), &error), qPrintable(error));
        QStringList failures;
        for (int open = 0; open < 150; ++open) {
            HamlibRadio radio;
            if (!radio.open(settingsFor(Rigctld, rigctld.endpoint()), &error))
                failures << QStringLiteral("open %1: %2").arg(open).arg(error);
            else if (!radio.frequency(&error))
                failures << QStringLiteral("open %1: the first read: %2").arg(open).arg(error);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestHamlibRadio)
#include "test_hamlib_radio.moc"
