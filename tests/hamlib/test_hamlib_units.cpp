// The pieces of the Hamlib path that need no radio: XMIT Mode to Hamlib mode, the port text to
// what Hamlib opens, the broker's mode codes for qelrig, and the rig chooser's filter.
#include "platform/hamlib/hamlib_messages.h"
#include "platform/hamlib/hamlib_models.h"
#include "platform/hamlib/hamlib_radio.h"
#include "platform/serial/port_map.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "tarvoplot/rig/hamlib_rig_path.h"
#include "tarvoplot/shell/hamlib_rig_dialog.h"
#include "tools/qelrig/qel_modes.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Checks pure conversions, catalogue lookups and the chooser dialog against expected values, with
// no radio or rigctld started. The table-driven slots run once per row that the matching _data
// method adds. Each slot builds its own temporary directory or dialog, so no state passes between
// them and their order does not matter. The model checks do read the Hamlib installed on the
// machine. Registering HamlibMode as a metatype is what lets the broker mode rows carry it as a
// column and QFETCH read it back.
Q_DECLARE_METATYPE(HamlibMode)

class TestHamlibUnits : public QObject {
    Q_OBJECT
private slots:
    void xmitModes() {
        QCOMPARE(HamlibXmitMode(0), std::optional(HamlibMode::CW));
        QCOMPARE(HamlibXmitMode(1), std::optional(HamlibMode::AM));
        QCOMPARE(HamlibXmitMode(2), std::optional(HamlibMode::RTTY)); // FSK
        // The values just outside 0 to 2 must give an empty optional, not fall back to some
        // default mode.
        QVERIFY(!HamlibXmitMode(-1));
        QVERIFY(!HamlibXmitMode(3));
    }

    void portTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // "<link>" : the port map's link for port 2
        QTest::addColumn<bool>("network");
        QTest::newRow("port-map name") << "Com02"
                                       << "<link>" << false;
        // Only com2 is linked in the port map, so port 9 falls through to the system's own serial
        // device, counted from zero: 9 becomes ttyS8. The trailing space must not get in the way.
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
        // Without a usable port number the text passes through unchanged but does not count as a
        // network port. Here the number is missing; in the next row 70000 exceeds 65535, the
        // highest TCP port.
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
        // The ports directory has to exist before the link below can be created in it.
        QVERIFY(QDir(dir.path()).mkpath("ports"));
        QFile device(dir.filePath("radio"));
        // Opening for writing creates the file. It must exist, because canonicalFilePath() returns
        // an empty string for a missing target.
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(device.fileName(), dir.filePath("ports/com2")));
        // The temporary directory's name is known only at run time, so the row holds a marker that
        // is swapped here. The expected path is the link's resolved target, not ports/com2 itself.
        if (opened == u"<link>")
            opened = QFileInfo(device.fileName()).canonicalFilePath();
        const QString path = HamlibPortPath(text, PortMap(dir.path()));
        QCOMPARE(path, opened);
        QCOMPARE(IsNetworkPort(path), network);
    }

    void brokerModes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<HamlibMode>("mode");
        // Differs from "code" where two broker codes share one Hamlib mode: narrow CW goes in as
        // qelCWN, becomes CW, and comes back as qelCWW. The narrow AM and FM rows likewise come
        // back wide.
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
        // The way back starts from the mode alone, so the width of the original code is already
        // lost.
        QCOMPARE(qelrig::QelModeOfHamlib(mode), std::optional(reported));
    }

    void brokerModesWithoutCounterpart() {
        QVERIFY(!qelrig::HamlibModeOfQel(12));
        QVERIFY(!qelrig::HamlibModeOfQel(-1));
        // Packet has broker codes for LSB and FM in the rows above, but a radio in packet USB must
        // give no code, not a near match.
        QVERIFY(!qelrig::QelModeOfHamlib(HamlibMode::PKTUSB));
        QVERIFY(!qelrig::QelModeOfHamlib(HamlibMode::Other));
        QCOMPARE(qelrig::HertzOfMHz(14.05), qint64(14050000));
        // The product is 14034999.999 Hz, so the conversion has to round to the nearest hertz;
        // truncating would give 14034999.
        QCOMPARE(qelrig::HertzOfMHz(14.034999999), qint64(14035000));
    }

    void modelsOfTheInstalledHamlib() {
        // A loose lower bound, since the number of models depends on the installed Hamlib.
        QVERIFY(HamlibModels().size() > 100);
        const auto ts2000 = FindHamlibModel(2014);
        // Ends the test here if the lookup is empty, before the result is dereferenced below.
        QVERIFY(ts2000);
        QCOMPARE(ts2000->maker, QStringLiteral("Kenwood"));
        QCOMPARE(ts2000->model, QStringLiteral("TS-2000"));
        QVERIFY(FindHamlibModel(2)->network);
        QVERIFY(!FindHamlibModel(999999));
        QCOMPARE(HamlibModelName(999999), QStringLiteral("Hamlib model 999999"));
    }

    void hamlibRigSetting_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("problem"); // empty: a model Hamlib knows
        // Both texts are only the endings; each failing row puts the stored value, exactly as
        // written, in front.
        const QString none = QStringLiteral("names no Hamlib model: choose the radio in Setup, "
                                            "Hamlib Rig...");
        const QString unknown = QStringLiteral("is a model the installed Hamlib does not know: "
                                               "choose the radio in Setup, Hamlib Rig...");
        QTest::newRow("TS-2000") << "2014" << QString();
        QTest::newRow("rigctld") << " 2 " << QString();
        QTest::newRow("zero") << "0"
                              << "HamlibRig=0 in config.ini " + none;
        // Zero and negative numbers parse, yet get the same message as text that is no number.
        // Only a positive number missing from the catalogue, such as 999999, gets the other one.
        QTest::newRow("negative") << "-5"
                                  << "HamlibRig=-5 in config.ini " + none;
        QTest::newRow("empty") << ""
                               << "HamlibRig= in config.ini " + none;
        QTest::newRow("text") << "ts2000"
                              << "HamlibRig=ts2000 in config.ini " + none;
        QTest::newRow("unknown") << "999999"
                                 << "HamlibRig=999999 in config.ini " + unknown;
    }
    void hamlibRigSetting() {
        QFETCH(QString, stored);
        QFETCH(QString, problem);
        QCOMPARE(HamlibRigSettingProblem(stored), problem);
        bool number = false;
        const int model = stored.trimmed().toInt(&number);
        // The integer overload must agree with the text one, but it can be asked only when the
        // text parses: "ts2000" and the empty string have no number to pass.
        if (number)
            QCOMPARE(HamlibRigSettingProblem(model), problem);
    }

    void frequencyTakenOrNot_data() {
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<bool>("took");
        QTest::addColumn<QString>("message");
        QTest::newRow("exact") << qint64(14100000) << qint64(14100000) << true << QString();
        // A radio that tunes in 10 Hz steps reports 5 Hz below what was asked, and this still
        // counts as taken.
        QTest::newRow("a 10 Hz step") << qint64(14100005) << qint64(14100000) << true << QString();
        QTest::newRow("another frequency")
            << qint64(14100000) << qint64(14200000) << false
            << "The radio did not take 14.100000 MHz (it reports 14.200000): check the Hamlib "
               "model and speed.";
        // 11 Hz is past the tolerance. The message needs all six decimals here, or both
        // frequencies would read 7.0500.
        QTest::newRow("11 Hz off, whole hertz shown")
            << qint64(7050011) << qint64(7050000) << false
            << "The radio did not take 7.050011 MHz (it reports 7.050000): check the Hamlib "
               "model and speed.";
        QTest::newRow("reports nothing tuned")
            << qint64(50125000) << qint64(0) << false
            << "The radio did not take 50.125000 MHz (it reports 0.000000): check the Hamlib "
               "model and speed.";
    }
    void frequencyTakenOrNot() {
        QFETCH(qint64, asked);
        QFETCH(qint64, reported);
        QFETCH(bool, took);
        QFETCH(QString, message);
        QCOMPARE(RadioTookFrequency(asked, reported), took);
        // Rows that were taken leave the message empty, so there is nothing to compare for them.
        if (!took)
            QCOMPARE(RadioDidNotTakeFrequencyMessage(asked, reported), message);
    }

    void chooserFiltersAsOneTypes() {
        HamlibRigDialog dialog(2, QStringLiteral("localhost:4532"), {"4800", "9600"},
                               QStringLiteral("9600"));
        QCOMPARE(dialog.model(), 2);
        // Counted before a filter is set, as the baseline the filtered count must fall below.
        const int all = dialog.visibleModelCount();
        // The two words sit in different fields, maker "Kenwood" and model "TS-2000", so each word
        // has to be matched on its own and not as one phrase.
        dialog.setFilter(QStringLiteral("kenwood 2000"));
        QVERIFY(dialog.visibleModelCount() >= 1);
        QVERIFY(dialog.visibleModelCount() < all);
        dialog.selectModel(2014);
        QCOMPARE(dialog.model(), 2014);
        dialog.setFilter(QStringLiteral("2000 KENWOOD")); // any order, any case
        // Model 2014 passes both filters, so changing the filter must not drop the selection.
        QCOMPARE(dialog.model(), 2014);
        dialog.setFilter(QStringLiteral("no such radio anywhere"));
        QCOMPARE(dialog.visibleModelCount(), 0);
        // With every row filtered out nothing is selected, and model() reports 0, a value
        // HamlibRigSettingProblem refuses. The port and speed below must survive the filtering.
        QCOMPARE(dialog.model(), 0);
        QCOMPARE(dialog.port(), QStringLiteral("localhost:4532"));
        QCOMPARE(dialog.speed(), QStringLiteral("9600"));
    }

    // At the size it opens with, the chooser shows every column whole: no sideways scrolling,
    // and no column narrower than its longest text.
    void chooserShowsEveryColumnWhole() {
        HamlibRigDialog dialog(2014, QStringLiteral("Com02"), {"9600"}, QStringLiteral("9600"));
        dialog.show();
        // Section sizes and the viewport width are meaningful only once the window is really laid
        // out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *table = dialog.findChild<QTableView *>(QStringLiteral("HamlibModels"));
        QVERIFY(table);
        // A maximum of 0 means the scroll bar has nowhere to go, so the columns fit the viewport
        // together.
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        const QHeaderView *header = table->horizontalHeader();
        const QFontMetrics metrics(table->font());
        const QAbstractItemModel *rows = table->model();
        QCOMPARE(header->count(), 4);
        for (int column = 0; column < header->count(); ++column) {
            const QString name = rows->headerData(column, Qt::Horizontal).toString();
            // The column's right edge, its position plus its width, must not pass the viewport's
            // edge. The column's title names the culprit on failure.
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                         table->viewport()->width(),
                     qPrintable(name));
            int longest = 0;
            for (int row = 0; row < rows->rowCount(); ++row)
                longest = std::max(
                    longest, metrics.horizontalAdvance(rows->index(row, column).data().toString()));
            // Strictly wider than the text, because a cell also needs some margin: if the longest
            // text measures 80 pixels, a section of exactly 80 fails.
            QVERIFY2(header->sectionSize(column) > longest, qPrintable(name));
        }
    }
};

// The chooser tests create widgets, which need a full QApplication; the guiless main would supply
// only a QCoreApplication.
QTEST_MAIN(TestHamlibUnits)
#include "test_hamlib_units.moc"
