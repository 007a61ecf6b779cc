// The pieces of the Hamlib path that need no radio: XMIT Mode to Hamlib mode, the port text to
// what Hamlib opens, the broker's mode codes for qelrig, and the rig chooser's filter.
#include "platform/hamlib/hamlib_models.h"
#include "platform/hamlib/hamlib_radio.h"
#include "platform/serial/port_map.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "tarvoplot/rig/hamlib_rig_path.h"
#include "tarvoplot/shell/hamlib_rig_dialog.h"
#include "tools/qelrig/qel_modes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

Q_DECLARE_METATYPE(HamlibMode)

class TestHamlibUnits : public QObject {
    Q_OBJECT
private slots:
    void xmitModes() {
        QCOMPARE(HamlibXmitMode(0), std::optional(HamlibMode::CW));
        QCOMPARE(HamlibXmitMode(1), std::optional(HamlibMode::AM));
        QCOMPARE(HamlibXmitMode(2), std::optional(HamlibMode::RTTY)); // FSK
        QVERIFY(!HamlibXmitMode(-1));
        QVERIFY(!HamlibXmitMode(3));
    }

    void portTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // "<link>" : the port map's link for port 2
        QTest::addColumn<bool>("network");
        QTest::newRow("port-map name") << "Com02"
                                       << "<link>" << false;
        QTest::newRow("the list's Com09 ") << "Com09 "
                                           << "/dev/ttyS8" << false;
        QTest::newRow("lower case") << "com2"
                                    << "<link>" << false;
        QTest::newRow("device path") << "/dev/ttyUSB0"
                                     << "/dev/ttyUSB0" << false;
        QTest::newRow("rigctld") << "localhost:4532"
                                 << "localhost:4532" << true;
        QTest::newRow("rigctld by address") << "127.0.0.1:4533"
                                            << "127.0.0.1:4533" << true;
        QTest::newRow("IPv6") << "[::1]:4532"
                              << "[::1]:4532" << true;
        QTest::newRow("no port number") << "localhost:"
                                        << "localhost:" << false;
        QTest::newRow("port out of range") << "localhost:70000"
                                           << "localhost:70000" << false;
    }
    void portTexts() {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        QFETCH(bool, network);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("ports"));
        QFile device(dir.filePath("radio"));
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(device.fileName(), dir.filePath("ports/com2")));
        if (opened == u"<link>")
            opened = QFileInfo(device.fileName()).canonicalFilePath();
        const QString path = HamlibPortPath(text, PortMap(dir.path()));
        QCOMPARE(path, opened);
        QCOMPARE(IsNetworkPort(path), network);
    }

    void brokerModes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<HamlibMode>("mode");
        QTest::addColumn<int>("reported"); // the code a radio in that mode is reported with
        using namespace qelbridge;
        QTest::newRow("LSB") << int(qelLSB) << HamlibMode::LSB << int(qelLSB);
        QTest::newRow("USB") << int(qelUSB) << HamlibMode::USB << int(qelUSB);
        QTest::newRow("CW wide") << int(qelCWW) << HamlibMode::CW << int(qelCWW);
        QTest::newRow("CW narrow") << int(qelCWN) << HamlibMode::CW << int(qelCWW);
        QTest::newRow("AM wide") << int(qelAMW) << HamlibMode::AM << int(qelAMW);
        QTest::newRow("AM narrow") << int(qelAMN) << HamlibMode::AM << int(qelAMW);
        QTest::newRow("FM narrow") << int(qelFMN) << HamlibMode::FM << int(qelFMW);
        QTest::newRow("FSK, as the sweep sends it")
            << int(qelFSKL) << HamlibMode::RTTY << int(qelFSKL);
        QTest::newRow("FSK reversed") << int(qelFSKU) << HamlibMode::RTTYR << int(qelFSKU);
        QTest::newRow("packet LSB") << int(qelPKTL) << HamlibMode::PKTLSB << int(qelPKTL);
        QTest::newRow("packet FM") << int(qelPKTFM) << HamlibMode::PKTFM << int(qelPKTFM);
    }
    void brokerModes() {
        QFETCH(int, code);
        QFETCH(HamlibMode, mode);
        QFETCH(int, reported);
        QCOMPARE(qelrig::HamlibModeOfQel(code), std::optional(mode));
        QCOMPARE(qelrig::QelModeOfHamlib(mode), std::optional(reported));
    }

    void brokerModesWithoutCounterpart() {
        QVERIFY(!qelrig::HamlibModeOfQel(12));
        QVERIFY(!qelrig::HamlibModeOfQel(-1));
        QVERIFY(!qelrig::QelModeOfHamlib(HamlibMode::PKTUSB));
        QVERIFY(!qelrig::QelModeOfHamlib(HamlibMode::Other));
        QCOMPARE(qelrig::HertzOfMHz(14.05), qint64(14050000));
        QCOMPARE(qelrig::HertzOfMHz(14.034999999), qint64(14035000));
    }

    void modelsOfTheInstalledHamlib() {
        QVERIFY(HamlibModels().size() > 100);
        const auto ts2000 = FindHamlibModel(2014);
        QVERIFY(ts2000);
        QCOMPARE(ts2000->maker, QStringLiteral("Kenwood"));
        QCOMPARE(ts2000->model, QStringLiteral("TS-2000"));
        QVERIFY(FindHamlibModel(2)->network);
        QVERIFY(!FindHamlibModel(999999));
        QCOMPARE(HamlibModelName(999999), QStringLiteral("Hamlib model 999999"));
    }

    void chooserFiltersAsOneTypes() {
        HamlibRigDialog dialog(2, QStringLiteral("localhost:4532"), {"4800", "9600"},
                               QStringLiteral("9600"));
        QCOMPARE(dialog.model(), 2);
        const int all = dialog.visibleModelCount();
        dialog.setFilter(QStringLiteral("kenwood 2000"));
        QVERIFY(dialog.visibleModelCount() >= 1);
        QVERIFY(dialog.visibleModelCount() < all);
        dialog.selectModel(2014);
        QCOMPARE(dialog.model(), 2014);
        dialog.setFilter(QStringLiteral("2000 KENWOOD")); // any order, any case
        QCOMPARE(dialog.model(), 2014);
        dialog.setFilter(QStringLiteral("no such radio anywhere"));
        QCOMPARE(dialog.visibleModelCount(), 0);
        QCOMPARE(dialog.model(), 0);
        QCOMPARE(dialog.port(), QStringLiteral("localhost:4532"));
        QCOMPARE(dialog.speed(), QStringLiteral("9600"));
    }
};

QTEST_MAIN(TestHamlibUnits)
#include "test_hamlib_units.moc"
