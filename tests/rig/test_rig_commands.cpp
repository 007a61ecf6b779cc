// Command strings for a directly connected Kenwood-protocol or K2 radio.
#include "tarvoplot/rig/rig_commands.h"

#include <QtTest>

using namespace tarvo;

// Compares the text built for a directly connected radio with literal bytes, without opening a
// port. The frequency and keying tests run once per row of their data functions, while the mode
// test holds its values inline. No state is shared, so the tests can run in any order.
class TestRigCommands : public QObject {
    Q_OBJECT
private slots:
    void frequency_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<QString>("khz");
        QTest::addColumn<QString>("hz");
        QTest::addColumn<QByteArray>("command");
        // 14.035 is held as 14.03499...: the factor 1000.01 still gives 14035.
        QTest::newRow("14.035") << 14.035 << "14035"
                                << "14035000" << QByteArray("FA00014035000;");
        QTest::newRow("7.1") << 7.1 << "7100"
                             << "7100000" << QByteArray("FA00007100000;");
        QTest::newRow("3.5") << 3.5 << "3500"
                             << "3500000" << QByteArray("FA00003500000;");
        QTest::newRow("28.5") << 28.5 << "28500"
                              << "28500000" << QByteArray("FA00028500000;");
        QTest::newRow("band edge 14.349") << 14.349 << "14349"
                                          << "14349000" << QByteArray("FA00014349000;");
        // Zero must give the hertz text "0", so simply appending three zeros to the kilohertz text
        // would fail here.
        QTest::newRow("0") << 0.0 << "0"
                           << "0" << QByteArray("FA00000000000;");
    }
    void frequency() {
        QFETCH(double, mhz);
        QFETCH(QString, khz);
        QFETCH(QString, hz);
        QFETCH(QByteArray, command);
        QCOMPARE(RigFreqText(mhz), khz);
        QCOMPARE(RigHertzText(mhz), hz);
        QCOMPARE(KenwoodSetFrequency(mhz), command);
        // The field has a fixed width: 7.1 MHz is 7100000 Hz, seven digits, so four zeros lead.
        QCOMPARE(RigFreqDigits(mhz).size(), 11);
    }

    void modes() {
        // The argument is the list index, not the radio's number: 0 is CW, 1 AM and 2 FSK.
        QCOMPARE(KenwoodModeNumber(0), std::optional<int>(3));
        QCOMPARE(KenwoodModeNumber(1), std::optional<int>(5));
        QCOMPARE(KenwoodModeNumber(2), std::optional<int>(6));
        // An index of -1, no selection, yields an empty optional rather than a default mode.
        QCOMPARE(KenwoodModeNumber(-1), std::optional<int>());
        QCOMPARE(KenwoodSetMode(5), QByteArray("MD5;"));
    }

    void keying_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("transmit");
        QTest::addColumn<QByteArray>("receive");
        QTest::newRow("Kenwood") << "Kenwood" << QByteArray("TX;") << QByteArray("RX;");
        // One command serves both directions, so sending it to a radio already receiving would key
        // it.
        QTest::newRow("K2 toggles") << "K2" << QByteArray("SW20;") << QByteArray("SW20;");
        // Names match by exact case, and an unknown one yields no bytes.
        QTest::newRow("other text") << "kenwood" << QByteArray() << QByteArray();
    }
    void keying() {
        QFETCH(QString, program);
        QFETCH(QByteArray, transmit);
        QFETCH(QByteArray, receive);
        QCOMPARE(RigTransmitCommand(program), transmit);
        QCOMPARE(RigReceiveCommand(program), receive);
    }
};

QTEST_GUILESS_MAIN(TestRigCommands)
#include "test_rig_commands.moc"
