// The main window offscreen: start-up with and without settings, modes, settings round trip,
// the meter port pick and the messages.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/serial/serial_comm.h"
#include "support/pty_meter.h"
#include "support/unwritable_path.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/twips.h"

#include "support/on_engine.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {

// Runs the real main window against a PtyMeter and checks its controls, geometry, messages and the
// bytes of config.ini. init() makes a temporary folder, a meter on port 1 and a MessageRecorder
// for each test; a test may then write config.ini, and startWindow() builds the window on that
// folder and waits for startedUp. Order matters: the file and the meter must be in place before
// the window starts, because start-up reads the one and opens the other. Several tests start a
// second window on the same folder to see what the first one stored.
const QString PortMissing = QStringLiteral("Tarvo Com port not available. Check Com Port setting.");

// Gives the exact bytes the program writes, so tests can compare whole files. ListIndex occurs
// twice and its place gives the meaning: the first belongs to Combo2, the second to Combo4.
// RigComPort keeps the trailing blank of "Com09 ".
QByteArray settingsFile(const QByteArray &parameterIndex = "2", const QByteArray &comPort = "1") {
    return "Position-Left=1500\r\nPosition-Top=750\r\nComPort=" + comPort +
           "\r\nHeight=10125\r\nmnuNormal=False\r\nmnuDiag=True\r\nListIndex=" + parameterIndex +
           "\r\nListIndex=2\r\nSign=1\r\nSpline=1\r\nSample=3\r\nCTRL=Kenwood\r\nRigBaudRate="
           "9600\r\n"
           "RigComPort=Com09 \r\nBandEdgeCorrection=1\r\nVersion=1\r\n"
           "HamlibRig=2014\r\nHamlibPort=/dev/ttyUSB0\r\n";
}

// A failed QVERIFY here returns from this helper alone, marking the test failed while the caller
// goes on. The file is closed, and so flushed, when f goes out of scope.
void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that is missing or cannot be opened reads as empty, so an empty result does not prove
// that the file exists.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    MessageRecorder *messages = nullptr;

    // The engine runs on its own thread, so the port number is fetched through OnEngine instead of
    // being read directly.
    static int MeterPortNumberInUse(frmMain &w) {
        return OnEngine(w.engine(), [&w] { return w.engine().MSComm1->commPort(); });
    }
    // Returns a window the caller owns. Tests hold it in a unique_ptr local to the test, so it is
    // gone before cleanup() deletes the meter and the folder.
    frmMain *startWindow() {
        auto *w = new frmMain(ShellEnvironment{dir->path(), {}});
        // Attached before StartUp() so that a signal sent early is still recorded.
        QSignalSpy started(w, &frmMain::startedUp);
        w->StartUp();
        started.wait(5000); // the meter port is tried on the engine's thread
        return w;
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        messages = new MessageRecorder;
    }
    void cleanup() {
        // The reverse of the order in init(): the folder goes last because the meter was started
        // in it.
        delete messages;
        delete meter;
        delete dir;
    }

    void firstStartWithoutSettingsFile() {
        std::unique_ptr<frmMain> w(startWindow());
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Tarvo Plot"));
        // No item is selected; the box shows a caption in place of one.
        QCOMPARE(w->Combo2->currentIndex(), -1);
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("Parameters"));
        QCOMPARE(w->Combo1->currentText(), QStringLiteral("50 kHz"));
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("CW"));
        QCOMPARE(w->Combo5->currentIndex(), -1);
        QCOMPARE(w->Combo6->currentText(), QStringLiteral("Ctrl"));
        QCOMPARE(w->Combo7->currentText(), QStringLiteral("Baud"));
        QCOMPARE(w->Combo8->currentText(), QStringLiteral("Com01"));
        QVERIFY(!w->ChkSign->isChecked() && !w->ChkSpline->isChecked() &&
                !w->chkVersion->isChecked());
        QVERIFY(!w->mnuNormal->isChecked() && !w->mnuDiag->isChecked());
        QCOMPARE(w->Text2->text(), QStringLiteral("14.0"));
        QCOMPARE(w->Text3->text(), QStringLiteral("14.35"));
        // The sweep range starts at its fixed values whatever the boxes show.
        QCOMPARE(w->Sweep.StartFreq, 14.1);
        QCOMPARE(w->Sweep.StopFreq, 14.35);
        QCOMPARE(w->Sweep.StepFreq, 0.05);
        // 14.1 to 14.35 in steps of 0.05 is five steps and so six points. Points count from 1,
        // which makes index 6 the last, and 50.0 is the value it holds before any reading.
        QCOMPARE(w->Sweep.PointCount, int16_t(6));
        QCOMPARE(w->Sweep.ZMagnitude[6], 50.0);
        QVERIFY(!w->PesgoLite1->isHidden());
        QVERIFY(w->PepsoLite1->isHidden());
        QVERIFY(w->MeterPortOpen);
        // The list starts at Com01, so the index is the port number less one.
        QCOMPARE(w->Combo3->currentIndex(), 0);
        QVERIFY(PollRunning(w->engine()));
    }

    void startWithSettingsRestoresThem() {
        // Parameter 5 is Smith, the choice that shows PepsoLite1 and hides PesgoLite1.
        writeFile(dir->filePath("config.ini"), settingsFile("5"));
        std::unique_ptr<frmMain> w(startWindow());
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->Combo2->currentIndex(), 5);
        QVERIFY(w->PesgoLite1->isHidden());
        QVERIFY(!w->PepsoLite1->isHidden());
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("FSK"));
        // Combo5 keeps its index in the Sample line: 3 there selects "4 sec".
        QCOMPARE(w->Combo5->currentText(), QStringLiteral("4 sec"));
        QCOMPARE(w->Combo6->currentText(), QStringLiteral("Kenwood"));
        QCOMPARE(w->Combo8->currentText(), QStringLiteral("Com09 "));
        QVERIFY(w->ChkSign->isChecked() && w->ChkSpline->isChecked() && w->ChkEdge->isChecked());
        QVERIFY(w->chkVersion->isChecked());
        QVERIFY(w->mnuDiag->isChecked() && !w->mnuNormal->isChecked());
        // Stored positions are in twips, 15 to the pixel: 1500 / 15 = 100 and 750 / 15 = 50.
        QCOMPARE(w->pos(), QPoint(100, 50));
        QCOMPARE(w->outerHeightTwips(), 10125.0);
    }

    void settingsRoundTrip() {
        writeFile(dir->filePath("config.ini"), settingsFile("1"));
        std::unique_ptr<frmMain> w(startWindow());
        // Nothing was changed, so the file must come back byte for byte, line order, blanks and
        // the two Hamlib lines included.
        w->SaveSettings();
        QCOMPARE(readFile(dir->filePath("config.ini")), settingsFile("1"));
    }

    void closingWritesTheSettings() {
        std::unique_ptr<frmMain> w(startWindow());
        w->Combo4->setCurrentIndex(1); // XMIT Mode writes nothing by itself
        QVERIFY(!QFile::exists(dir->filePath("config.ini")));
        w->close();
        const QByteArray text = readFile(dir->filePath("config.ini"));
        // The first ListIndex is -1 because no parameter was picked; the second is the XMIT Mode
        // just set.
        QVERIFY(text.contains("ListIndex=-1\r\nListIndex=1\r\n"));
        // Combo6 and Combo7 are stored by the caption they show, even when nothing was picked.
        QVERIFY(text.contains("CTRL=Ctrl\r\nRigBaudRate=Baud\r\nRigComPort=Com01\r\n"));
    }

    void xmitModeStoredWithNothingSelected() {
        QByteArray text = settingsFile();
        // Including "Sign" in the pattern picks out the second ListIndex line; the first is also
        // 2, but another ListIndex follows it.
        text.replace("ListIndex=2\r\nSign", "ListIndex=-1\r\nSign");
        writeFile(dir->filePath("config.ini"), text);
        std::unique_ptr<frmMain> w(startWindow());
        // As at first start: nothing selected, "CW" shown.
        QCOMPARE(w->Combo4->currentIndex(), -1);
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("CW"));
        w->SaveSettings();
        QCOMPARE(readFile(dir->filePath("config.ini")), text);
    }

    void storedWindowFigures_data() {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("height");
        QTest::addColumn<bool>("inReach");
        auto row = [](const char *name, const QByteArray &left, const QByteArray &top,
                      const QByteArray &height,
                      bool inReach) { QTest::newRow(name) << left << top << height << inReach; };
        row("top left", "0", "0", "8780", true);
        row("partly off to the right", "9000", "750", "8780", true);
        // Setup mode may be taller than a small screen; the program's own mode stays as it is.
        row("setup mode lower down", "1500", "3000", "10125", true);
        // These are no whole pixels: 100.3 twips is about 6.7. Figures recomputed from the
        // window's pixel position would not match the file.
        row("hand-edited fractions", "100.3", "750.5", "8780.25", true);
        row("far right", "150000", "750", "8780", false);
        row("far below", "1500", "90000", "8780", false);
        // Where the title bar can no longer be taken hold of on this screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Worked out from the screen in use: the window's top lies 10 pixels above the bottom
        // edge, too little to grip the title bar.
        row("title bar at the screen's bottom edge", "1500",
            QByteArray::number(PixelsToTwips(screen.bottom() - 10)), "8780", false);
        // Left and top are within reach here, so the height of 60000 pixels alone makes the
        // figures unusable.
        row("far taller than any screen", "1500", "750", "900000", false);
        row("off screen and too tall", "99000", "99000", "99000", false);
    }
    void storedWindowFigures() {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, height);
        QFETCH(bool, inReach);
        QByteArray text = settingsFile();
        text.replace("Position-Left=1500", "Position-Left=" + left);
        text.replace("Position-Top=750", "Position-Top=" + top);
        text.replace("Height=10125", "Height=" + height);
        writeFile(dir->filePath("config.ini"), text);
        std::unique_ptr<frmMain> w(startWindow());
        // Taken before saving, so it shows where start-up put the window and can be compared with
        // the next start.
        const QRect frame = w->frameGeometry();
        w->SaveSettings();
        if (inReach) {
            // Kept, and written back as stored: the same figures, without float noise.
            QCOMPARE(readFile(dir->filePath("config.ini")), text);
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // Wholly on the screen, or from its top when the screen is shorter than the window
            // may be; never taller than the screen unless that is shorter than Setup mode.
            QVERIFY2(screen.contains(frame.topLeft()) && frame.right() <= screen.right(),
                     qPrintable(QStringLiteral("frame at %1,%2").arg(frame.x()).arg(frame.y())));
            QVERIFY(frame.bottom() <= screen.bottom() || frame.top() == screen.top());
            QVERIFY(frame.height() <= screen.height() || w->outerHeightTwips() == 10125.0);
        }
        // What was written brings the window back to the same place.
        std::unique_ptr<frmMain> again(startWindow());
        QCOMPARE(again->frameGeometry(), frame);
    }

    void unwritableSettingsKeepThePickAndTellOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("config.ini is a folder") << "directory";
        QTest::newRow("file size limit") << "size";
    }
    void unwritableSettingsKeepThePickAndTellOnce() {
        QFETCH(QString, kind);
        const QString config = dir->filePath("config.ini");
        // With a folder of that name in the way, config.ini can be neither read nor written as a
        // file, whatever the user's permissions.
        if (kind == "directory")
            QVERIFY(QDir(dir->path()).mkdir("config.ini"));
        else
            writeFile(config, settingsFile("2", "1"));
        // Empty for the folder case, as readFile() cannot open a folder; the later comparison then
        // holds as well.
        const QByteArray before = readFile(config);
        // A live meter on port 3 lets the pick itself succeed, so that saving it is the one thing
        // that fails.
        PtyMeter third;
        QVERIFY(third.start(dir->path(), 3));
        std::unique_ptr<frmMain> w(startWindow());
        QCOMPARE(MeterPortNumberInUse(*w), 1);

        bool newFirmware = false;
        auto pickPort3 = [&] {
            // Setting the index from code does not emit activated, so the user's pick takes both
            // steps. The spy is in place before the signal that runs start-up again.
            w->Combo3->setCurrentIndex(2);
            QSignalSpy restarted(w.get(), &frmMain::startedUp);
            emit w->Combo3->activated(2);
            restarted.wait(5000);
        };
        {
            // Both guards lift their restriction when the block ends, which the successful save
            // further down relies on.
            std::unique_ptr<UnwritablePath> readOnly;
            std::unique_ptr<FileSizeLimit> sizeLimit;
            if (kind == "folder" || kind == "file") {
                readOnly = std::make_unique<UnwritablePath>(kind == "file" ? config : dir->path());
                // Some accounts can write in spite of the permissions; the row is then skipped,
                // not failed.
                if (!readOnly->ok())
                    QSKIP(qPrintable(QStringLiteral("cannot make it read-only here: ") +
                                     readOnly->why()));
            } else if (kind == "size") {
                sizeLimit = std::make_unique<FileSizeLimit>();
                QVERIFY(sizeLimit->ok());
            }

            pickPort3();
            // The pick holds: the port the user chose is open and shown.
            QCOMPARE(w->MeterPortNumber, 3);
            QVERIFY(w->MeterPortOpen);
            QCOMPARE(MeterPortNumberInUse(*w), 3);
            QCOMPARE(w->Combo3->currentIndex(), 2);
            // Told once, in the program's box, with the file and the reason.
            QCOMPARE(messages->texts.size(), 1);
            QCOMPARE(messages->titles.first(), QStringLiteral("Tarvo_Plot"));
            QVERIFY2(messages->texts.first().startsWith(
                         QStringLiteral("The settings could not be saved to ") + config + ": "),
                     qPrintable(messages->texts.first()));

            // Later saves of the same failure say nothing more, and keep their choices too.
            w->Combo5->setCurrentIndex(0);
            emit w->Combo5->activated(0);
            // Read before the click, as the box starts ticked where the file says Version=1 and
            // clear in the folder case, which has no file to read.
            newFirmware = !w->chkVersion->isChecked();
            w->chkVersion->click();
            // Start-up runs again while the disk still holds the old file; the unsaved choices
            // must not fall back to its values.
            pickPort3();
            QCOMPARE(messages->texts.size(), 1);
            QCOMPARE(MeterPortNumberInUse(*w), 3);
            QCOMPARE(w->Combo5->currentIndex(), 0);
            QCOMPARE(w->chkVersion->isChecked(), newFirmware);
            QCOMPARE(readFile(config), before); // nothing of the old file is lost
        }
        if (kind == "directory")
            QVERIFY(QDir(dir->path()).rmdir("config.ini"));

        // Once a write succeeds the file holds the choices, and a new failure is told again.
        w->SaveSettings();
        const QByteArray after = readFile(config);
        // The choices made while saving failed reach the file now: port 3, and Sample=0 from the
        // first item of Combo5.
        QVERIFY(after.contains("ComPort=3\r\n"));
        QVERIFY(after.contains("Sample=0\r\n"));
        QVERIFY(after.contains(newFirmware ? "Version=1\r\n" : "Version=0\r\n"));
        {
            // The success in between makes this failure a new one, so the count goes from 1 to 2.
            // The file must survive the failed write whole.
            FileSizeLimit sizeLimit;
            w->SaveSettings();
        }
        QCOMPARE(messages->texts.size(), 2);
        QCOMPARE(readFile(config), after);
    }

    void windowModes_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("normalChecked");
        QTest::addColumn<bool>("diagChecked");
        QTest::newRow("setup from normal") << "mnuNormal"
                                           << "mnuDiag" << 10125.0 << false << true;
        // The height follows the item chosen last, but the marks do not: a second choice of Setup
        // stays at 10125 twips and leaves Normal marked.
        QTest::newRow("setup twice swaps the marks") << "mnuDiag"
                                                     << "mnuDiag" << 10125.0 << true << false;
        QTest::newRow("normal from setup") << "mnuDiag"
                                           << "mnuNormal" << 8780.0 << true << false;
        QTest::newRow("normal twice") << "mnuNormal"
                                      << "mnuNormal" << 8780.0 << false << true;
    }
    void windowModes() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, height);
        QFETCH(bool, normalChecked);
        QFETCH(bool, diagChecked);
        std::unique_ptr<frmMain> w(startWindow());
        // Through the menu, as the user chooses them.
        w->findChild<QAction *>(first)->trigger();
        w->findChild<QAction *>(second)->trigger();
        QCOMPARE(w->outerHeightTwips(), height);
        QCOMPARE(w->mnuNormal->isChecked(), normalChecked);
        QCOMPARE(w->mnuDiag->isChecked(), diagChecked);
    }

    void setupModeShowsTheSettingsRows() {
        std::unique_ptr<frmMain> w(startWindow());
        // visibleRegion() is empty for a hidden window, so it has to be shown first.
        w->show();
        w->mnuNormal_Click();
        QCoreApplication::processEvents();
        // The central widget reaches below the window's edge, so its own height would not tell
        // which rows can be seen.
        auto visibleHeight = [&] {
            return w->centralWidget()->visibleRegion().boundingRect().height();
        };
        // Normal mode ends just below the Stop button; the settings rows are out of sight.
        QVERIFY(w->cmdStop->geometry().bottom() < visibleHeight());
        QVERIFY(w->Shape1->geometry().top() >= visibleHeight());
        w->mnuDiag_Click();
        QCoreApplication::processEvents();
        QVERIFY(w->Combo6->geometry().bottom() < visibleHeight());
        QVERIFY(w->Label31->geometry().bottom() < visibleHeight());
    }

    // The user makes the window larger: the chart takes the room, and the rows below it keep
    // their order and places under it. Normal mode keeps the settings rows out of sight.
    void resizedWindowGrowsTheChart_data() {
        QTest::addColumn<bool>("setup");
        QTest::newRow("Setup mode") << true;
        QTest::newRow("Normal mode") << false;
    }
    void resizedWindowGrowsTheChart() {
        QFETCH(bool, setup);
        std::unique_ptr<frmMain> w(startWindow());
        w->show();
        setup ? w->mnuDiag_Click() : w->mnuNormal_Click();
        QCoreApplication::processEvents();
        const QRect graph = w->PesgoLite1->geometry();
        const QRect combo2 = w->Combo2->geometry();
        const QRect stop = w->cmdStop->geometry();
        const QRect shape = w->Shape1->geometry();

        w->resize(1500, 1100);
        QCoreApplication::processEvents();
        // The window starts at its minimum width, and all width gained goes to the chart.
        QCOMPARE(w->PesgoLite1->width(), graph.width() + 1500 - w->minimumWidth());
        const int dy = w->PesgoLite1->height() - graph.height();
        // Makes sure the chart really grew; with dy at 0 the checks of the shifted rows would
        // prove nothing.
        QVERIFY(dy > 400);
        // Both charts must grow together, the Smith chart staying 16 pixels wider and 2 taller
        // than the graph.
        QCOMPARE(w->PepsoLite1->size(), w->PesgoLite1->size() + QSize(16, 2));
        QCOMPARE(w->Combo2->geometry(), combo2.translated(0, dy));
        QCOMPARE(w->cmdStop->geometry(), stop.translated(0, dy));
        QCOMPARE(w->Shape1->geometry(), shape.translated(0, dy));
        const int visible = w->centralWidget()->visibleRegion().boundingRect().height();
        QVERIFY(w->cmdStop->geometry().bottom() < visible);
        // Below the client area as ever: the link box and the lamps, and in Normal mode the
        // settings rows.
        QVERIFY(w->Text8->geometry().top() >= visible);
        QVERIFY(w->Picture5->geometry().top() >= visible);
        if (setup)
            QVERIFY(w->Label31->geometry().bottom() < visible);
        else
            QVERIFY(w->Shape1->geometry().top() >= visible);

        // The other mode keeps the chart as large and shows or hides the rows.
        const QSize chart = w->PesgoLite1->size();
        // setup still names the mode the test began in, so from here true means the window is now
        // in Normal mode. That is why the last check expects Shape1 out of sight exactly when
        // setup is true.
        setup ? w->mnuNormal_Click() : w->mnuDiag_Click();
        QCoreApplication::processEvents();
        QCOMPARE(w->PesgoLite1->size(), chart);
        // Normal mode's height and the chart's growth; Setup mode's design client area (a
        // little taller than its height gives) and the growth.
        QCOMPARE(w->outerHeightTwips(),
                 (setup ? 8780.0 : 10245.0) + PixelsToTwips(chart.height() - graph.height()));
        const int now = w->centralWidget()->visibleRegion().boundingRect().height();
        QCOMPARE(w->Shape1->geometry().top() >= now, setup);
    }

    // The size the user gave is kept: a Width line after the others, the sixteen unchanged.
    void sizeKeptAcrossStarts() {
        writeFile(dir->filePath("config.ini"), settingsFile());
        // As large as the screen allows, which may be small offscreen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Declared outside the block because the first window is destroyed before the second one
        // starts.
        QSize size;
        QSize chart;
        {
            std::unique_ptr<frmMain> w(startWindow());
            w->show();
            w->resize(screen.width() - 40, screen.height() - 60);
            QCoreApplication::processEvents();
            size = w->size();
            chart = w->PesgoLite1->size();
            QVERIFY(chart.width() > 561);
            w->close();
        }
        const QByteArray text = readFile(dir->filePath("config.ini"));
        // The width is stored in twips, 15 to the pixel, so 800 pixels would read Width=12000.
        QVERIFY2(text.endsWith("Width=" + QByteArray::number(size.width() * 15) + "\r\n"),
                 text.constData());
        // The eighteen lines of settingsFile() and Width make nineteen; the line end after the
        // last adds an empty twentieth part.
        QCOMPARE(text.split('\n').size(), 20);
        QVERIFY(text.contains("mnuNormal=False\r\nmnuDiag=True\r\nListIndex=2\r\nListIndex=2\r\n"));
        std::unique_ptr<frmMain> again(startWindow());
        QCOMPARE(again->size(), size);
        QCOMPARE(again->PesgoLite1->size(), chart);
        QVERIFY(again->mnuDiag->isChecked());
    }

    // A config.ini that holds nothing readable is named once, and kept until the user
    // changes a setting.
    void fileWithoutSettingsIsKept_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("change");
        const QByteArray junk("\x7f\x80 not a settings file at all \xff\r\n");
        QTest::newRow("junk, closed at once") << junk << false;
        QTest::newRow("junk, then a change") << junk << true;
        // An empty file is treated like junk and named in a message, whereas a missing one is a
        // silent first start.
        QTest::newRow("empty, closed at once") << QByteArray() << false;
    }
    void fileWithoutSettingsIsKept() {
        QFETCH(QByteArray, content);
        QFETCH(bool, change);
        const QString config = dir->filePath("config.ini");
        writeFile(config, content);
        std::unique_ptr<frmMain> w(startWindow());
        QCOMPARE(messages->texts.size(), 1);
        QVERIFY2(messages->texts[0].contains(QDir::toNativeSeparators(config)),
                 qPrintable(messages->texts[0]));
        w->StartUp(); // a meter port pick runs start-up again: no second message
        QCOMPARE(messages->texts.size(), 1);
        if (change)
            w->Combo4->setCurrentIndex(2);
        // Closing normally saves. Without a change it must leave this file alone, or the defaults
        // would replace what the user had.
        w->close();
        if (change)
            QVERIFY(readFile(config).contains("ListIndex=-1\r\nListIndex=2\r\n"));
        else
            QCOMPARE(readFile(config), content);
    }

    // A file whose lines end in CR alone (an old Macintosh editor) restores every setting and
    // is written back whole.
    void carriageReturnOnlyFile() {
        QByteArray text = settingsFile("1");
        text.replace("\r\n", "\r");
        writeFile(dir->filePath("config.ini"), text);
        std::unique_ptr<frmMain> w(startWindow());
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->Combo2->currentIndex(), 1);
        QCOMPARE(w->Combo4->currentIndex(), 2);
        QCOMPARE(w->Combo6->currentText(), QStringLiteral("Kenwood"));
        w->close();
        // Written back with CR LF line ends, whatever the file had.
        QCOMPARE(readFile(dir->filePath("config.ini")), settingsFile("1"));
    }

    void meterPortPickRerunsStartUp() {
        std::unique_ptr<frmMain> w(startWindow());
        // The box, the range and a point are altered to tell what start-up resets: the box keeps
        // 7.0, while the sweep returns to 14.1 and its points to 50.
        w->Text2->setText(QStringLiteral("7.0"));
        w->Sweep.StartFreq = 7.0;
        w->Sweep.AllocateSweep();
        w->Sweep.ZMagnitude[1] = 123;

        PtyMeter second;
        QVERIFY(second.start(dir->path(), 9));
        w->Combo3->setCurrentIndex(8); // "Com09 " with its trailing blank
        QSignalSpy restarted(w.get(), &frmMain::startedUp);
        emit w->Combo3->activated(8);
        QVERIFY(restarted.wait(5000));

        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->MeterPortNumber, 9);
        QVERIFY(w->MeterPortOpen);
        QCOMPARE(MeterPortNumberInUse(*w), 9);
        QCOMPARE(w->Combo3->currentIndex(), 8);
        QCOMPARE(w->Text2->text(), QStringLiteral("7.0"));
        QCOMPARE(w->Sweep.StartFreq, 14.1);
        QCOMPARE(w->Sweep.ZMagnitude[1], 50.0);
        // The test wrote no config.ini of its own, so the pick itself has saved the port.
        QVERIFY(readFile(dir->filePath("config.ini")).contains("ComPort=9\r\n"));
    }

    void unavailablePortGivesOneMessage() {
        // No meter answers on port 12, while init() has one on port 1; start-up must not fall back
        // to that.
        writeFile(dir->filePath("config.ini"), settingsFile("5", "12"));
        std::unique_ptr<frmMain> w(startWindow());
        QCOMPARE(messages->texts, QStringList{PortMissing});
        QCOMPARE(messages->titles, QStringList{QStringLiteral("Tarvo_Plot")});
        QVERIFY(!w->MeterPortOpen);
        QVERIFY(!w->PepsoLite1->isHidden()); // the charts were configured before the port
        QCOMPARE(w->Combo3->currentIndex(), -1);
        QVERIFY(PollRunning(w->engine())); // enabled since creation, idle until a port opens
        // A reading with the port closed does nothing visible: the message count stays at 1.
        w->ReadMeter();
        QCOMPARE(messages->texts.size(), 1);
    }

    void helpAndAboutMessages() {
        std::unique_ptr<frmMain> w(startWindow());
        w->mnuIndex->trigger();
        w->mnuAbout->trigger();
        QCOMPARE(messages->texts.size(), 2);
        QVERIFY(messages->texts[0].startsWith(
            QStringLiteral(" For help, check the Software section of the appropriate manual at ")));
        const QStringList about = messages->texts[1].split(QStringLiteral("\r\n"));
        QCOMPARE(about.size(), 2);
        // The text is padded with 23 blanks in front of the title, so the comparison has to build
        // them.
        QCOMPARE(about[0], QString(23, u' ') + QStringLiteral("Tarvo Plot version 1.0.1"));
    }

    void listsAndMenus() {
        std::unique_ptr<frmMain> w(startWindow());
        QCOMPARE(w->Combo3->count(), 16);
        QCOMPARE(w->Combo3->itemText(8), QStringLiteral("Com09 "));
        QCOMPARE(w->Combo3->itemText(15), QStringLiteral("Com16"));
        QCOMPARE(w->Combo2->itemText(5), QStringLiteral("Smith"));
        QVERIFY(!w->Combo5->isEditable());
        QVERIFY(w->Combo6->isEditable());
        const QList<QAction *> menus = w->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(menus[2]->text(), QStringLiteral("&View"));
        QCOMPARE(w->MnuSaveAs->text(), QStringLiteral("&SaveAs/Export/Print"));
        // Holds for menu items and any other action of the window; the & in a caption is a menu
        // mnemonic, no shortcut.
        for (QAction *a : w->findChildren<QAction *>())
            QVERIFY(a->shortcut().isEmpty());
    }
};

// Widgets need a QApplication, which this main creates; QTEST_GUILESS_MAIN would give only a
// QCoreApplication.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
