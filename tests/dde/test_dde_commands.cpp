// The execute strings of the Commander and HRD paths, and the simulator reading them back.
#include "tarvoplot/rig/dde_commands.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tools/stationsim/dde_station_commands.h"

#include <QtTest>

using namespace tarvo;
using tarvo::stationsim::parseCommanderCommand;
using tarvo::stationsim::parseHrdCommand;

// The expected texts are written out in full because a round trip alone would still pass if the
// builders and the simulator's parsers changed in the same wrong way. Most commands are checked
// both ways: against the literal text, and by what the parser reads from it.
class TestDdeCommands : public QObject {
    Q_OBJECT
private slots:
    // The number after the colon is the length of the data that follows, so "14035" gives 5 and
    // "RTTY" gives 4.
    void encodeField_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        QTest::newRow("frequency") << "xcvrfreq"
                                   << "14035"
                                   << "<xcvrfreq:5>14035";
        QTest::newRow("mode") << "xcvrmode"
                              << "RTTY"
                              << "<xcvrmode:4>RTTY";
        // Empty data and an empty name differ: the first still yields a field, of length 0, while
        // the second yields no text at all.
        QTest::newRow("empty data keeps the field") << "xcvrmode"
                                                    << ""
                                                    << "<xcvrmode:0>";
        QTest::newRow("empty name drops the field") << ""
                                                    << "CW"
                                                    << "";
        // A length of 10 takes two digits, so a reader has to go on to the closing bracket and not
        // take one digit.
        QTest::newRow("length of ten or more") << "x"
                                               << "0123456789"
                                               << "<x:10>0123456789";
        // Length counts characters, not bytes of some encoding.
        QTest::newRow("non-ASCII data") << "note"
                                        << "Ångström"
                                        << "<note:8>Ångström";
    }
    void encodeField() {
        QFETCH(QString, name);
        QFETCH(QString, data);
        QFETCH(QString, expected);
        QCOMPARE(EncodeField(name, data), expected);
    }

    void commanderCommands_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<QString>("expected");
        // 14.035 has no exact binary form, so a conversion to kHz that cuts off the fraction risks
        // ending one short.
        QTest::newRow("14.035 CW, not 14034")
            << 14.035 << 0 << "000xcvrfreqmode<xcvrfreq:5>14035<xcvrmode:2>CW";
        QTest::newRow("7.1 CW") << 7.1 << 0 << "000xcvrfreqmode<xcvrfreq:4>7100<xcvrmode:2>CW";
        QTest::newRow("AM") << 3.5 << 1 << "000xcvrfreqmode<xcvrfreq:4>3500<xcvrmode:2>AM";
        // Index 2 is the one where the two programs differ: RTTY here, FSK in the HRD rows below.
        QTest::newRow("FSK is sent as RTTY")
            << 14.08 << 2 << "000xcvrfreqmode<xcvrfreq:5>14080<xcvrmode:4>RTTY";
    }
    void commanderCommands() {
        QFETCH(double, mhz);
        QFETCH(int, modeIndex);
        QFETCH(QString, expected);
        // value() needs a mode text to be there, so rows may use only the indexes 0 to 2.
        const QString command =
            CommanderFreqModeCommand(RigFreqText(mhz), CommanderModeText(modeIndex).value());
        QCOMPARE(command, expected);
        // The simulator reads it back to the whole kHz and the mode.
        const auto request = parseCommanderCommand(command);
        QVERIFY(request.valid);
        // The command carries kHz and the parser reports Hz: "14035" becomes 14035000.
        QCOMPARE(request.frequencyHz, RigFreqText(mhz).toLongLong() * 1000);
        QCOMPARE(request.mode, CommanderModeText(modeIndex).value());
    }

    // HRD takes frequency and mode as two commands, with the frequency in Hz, so 1.8 MHz is "freq
    // 1800000".
    void hrdCommands_data() {
        QTest::addColumn<double>("mhz");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("mode");
        QTest::newRow("14.035 CW") << 14.035 << 0 << "freq 14035000"
                                   << "mode CW";
        QTest::newRow("1.8 AM") << 1.8 << 1 << "freq 1800000"
                                << "mode AM";
        QTest::newRow("28.5 FSK stays FSK") << 28.5 << 2 << "freq 28500000"
                                            << "mode FSK";
    }
    void hrdCommands() {
        QFETCH(double, mhz);
        QFETCH(int, modeIndex);
        QFETCH(QString, freq);
        QFETCH(QString, mode);
        QCOMPARE(HrdFreqCommand(RigHertzText(mhz)), freq);
        QCOMPARE(HrdModeCommand(HrdModeText(modeIndex).value()), mode);
        // The parser gets the expected literal, so its result does not depend on the builder being
        // right.
        QCOMPARE(parseHrdCommand(freq).frequencyHz, RigHertzText(mhz).toLongLong());
        QCOMPARE(parseHrdCommand(mode).mode, HrdModeText(modeIndex).value());
    }

    // Keying commands have no fields to compare, so each one is parsed back to the single flag it
    // should set. Mixing up transmit and receive would leave the station keyed.
    void keyingCommands() {
        QCOMPARE(CommanderTransmitCommand(), QStringLiteral("000transmit"));
        QCOMPARE(CommanderReceiveCommand(), QStringLiteral("000receive"));
        QCOMPARE(HrdTransmitCommand(), QStringLiteral("butn tx=on"));
        QCOMPARE(HrdReceiveCommand(), QStringLiteral("butn tx=off"));
        QVERIFY(parseCommanderCommand(CommanderTransmitCommand()).transmit);
        QVERIFY(parseCommanderCommand(CommanderReceiveCommand()).receive);
        QVERIFY(parseHrdCommand(HrdTransmitCommand()).transmit);
        QVERIFY(parseHrdCommand(HrdReceiveCommand()).receive);
    }

    // The list has three entries, 0 to 2, so -1 and 3 are the nearest indexes outside it on either
    // side.
    void modeTextsOutsideTheList() {
        // No selection (-1) or an index past the list sends no new mode text.
        for (int index : {-1, 3}) {
            QVERIFY(!CommanderModeText(index));
            QVERIFY(!HrdModeText(index));
        }
    }

    // Each row breaks one thing in a command, so a parser that grows more lenient fails on a row
    // that names the cause.
    void simulatorRefuses_data() {
        QTest::addColumn<bool>("commander");
        QTest::addColumn<QString>("command");
        QTest::newRow("no prefix") << true << "xcvrfreqmode<xcvrfreq:5>14035";
        // The field claims nine characters but only five are left.
        QTest::newRow("length past the end") << true << "000xcvrfreqmode<xcvrfreq:9>14035";
        QTest::newRow("length not a number") << true << "000xcvrfreqmode<xcvrfreq:x>14035";
        QTest::newRow("no frequency") << true << "000xcvrfreqmode<xcvrmode:2>CW";
        // A general number parser would take "1e4" as 10000; only plain digits count here.
        QTest::newRow("frequency not digits") << true << "000xcvrfreqmode<xcvrfreq:3>1e4";
        QTest::newRow("unknown command") << true << "000frobnicate";
        QTest::newRow("HRD without argument") << false << "freq";
        // HRD frequencies are whole Hz, so a value in MHz with a decimal point is refused and not
        // rounded.
        QTest::newRow("HRD frequency junk") << false << "freq 14.035";
        // Zero is made of digits but is no frequency, so the digit check alone is not enough.
        QTest::newRow("HRD zero frequency") << false << "freq 0";
        QTest::newRow("HRD other button") << false << "butn tune=on";
        QTest::newRow("HRD unknown") << false << "set volume 3";
    }
    // Only valid is checked; a refused request promises nothing about its other members.
    void simulatorRefuses() {
        QFETCH(bool, commander);
        QFETCH(QString, command);
        QVERIFY(!(commander ? parseCommanderCommand(command) : parseHrdCommand(command)).valid);
    }

    // The frequency is still taken, 14100 kHz as 14100000 Hz, and the empty mode is what tells the
    // simulator to keep the one it has.
    void simulatorReadsAnEmptyModeAsNoChange() {
        const auto request =
            parseCommanderCommand(CommanderFreqModeCommand(QStringLiteral("14100"), QString()));
        QVERIFY(request.valid);
        QCOMPARE(request.frequencyHz, 14'100'000);
        QVERIFY(request.mode.isEmpty());
    }
};

// Needs neither a GUI nor a bus: these tests only build and parse strings.
QTEST_GUILESS_MAIN(TestDdeCommands)
#include "test_dde_commands.moc"
