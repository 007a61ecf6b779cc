// The main window offscreen: start-up with and without settings, modes, settings round trip,
// the meter port pick and the messages.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/serial/serial_comm.h"
#include "support/pty_meter.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tarvo;

namespace {

const QString PortMissing = QStringLiteral("Tarvo Com port not available. Check Com Port setting.");

QByteArray settingsFile(const QByteArray &parameterIndex = "2", const QByteArray &comPort = "1") {
    return "Position-Left=1500\r\nPosition-Top=750\r\nComPort=" + comPort +
           "\r\nHeight=10125\r\nmnuNormal=False\r\nmnuDiag=True\r\nListIndex=" + parameterIndex +
           "\r\nListIndex=2\r\nSign=1\r\nSpline=1\r\nSample=3\r\nCTRL=Kenwood\r\nRigBaudRate="
           "9600\r\n"
           "RigComPort=Com09 \r\nBandEdgeCorrection=1\r\nVersion=1\r\n"
           "HamlibRig=2014\r\nHamlibPort=/dev/ttyUSB0\r\n";
}

void writeFile(const QString &path, const QByteArray &content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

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

    frmMain *startWindow() {
        auto *w = new frmMain(ShellEnvironment{dir->path(), {}});
        w->StartUp();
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
        delete messages;
        delete meter;
        delete dir;
    }

    void firstStartWithoutSettingsFile() {
        std::unique_ptr<frmMain> w(startWindow());
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Tarvo Plot"));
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
        QCOMPARE(w->Sweep.PointCount, int16_t(6));
        QCOMPARE(w->Sweep.ZMagnitude[6], 50.0);
        QVERIFY(!w->PesgoLite1->isHidden());
        QVERIFY(w->PepsoLite1->isHidden());
        QVERIFY(w->MSComm1->isOpen());
        QCOMPARE(w->Combo3->currentIndex(), 0);
        QVERIFY(w->Timer1->isActive());
    }

    void startWithSettingsRestoresThem() {
        writeFile(dir->filePath("config.ini"), settingsFile("5"));
        std::unique_ptr<frmMain> w(startWindow());
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->Combo2->currentIndex(), 5);
        QVERIFY(w->PesgoLite1->isHidden());
        QVERIFY(!w->PepsoLite1->isHidden());
        QCOMPARE(w->Combo4->currentText(), QStringLiteral("FSK"));
        QCOMPARE(w->Combo5->currentText(), QStringLiteral("4 sec"));
        QCOMPARE(w->Combo6->currentText(), QStringLiteral("Kenwood"));
        QCOMPARE(w->Combo8->currentText(), QStringLiteral("Com09 "));
        QVERIFY(w->ChkSign->isChecked() && w->ChkSpline->isChecked() && w->ChkEdge->isChecked());
        QVERIFY(w->chkVersion->isChecked());
        QVERIFY(w->mnuDiag->isChecked() && !w->mnuNormal->isChecked());
        QCOMPARE(w->pos(), QPoint(100, 50));
        QCOMPARE(w->outerHeightTwips(), 10125.0);
    }

    void settingsRoundTrip() {
        writeFile(dir->filePath("config.ini"), settingsFile("1"));
        std::unique_ptr<frmMain> w(startWindow());
        w->SaveSettings();
        QCOMPARE(readFile(dir->filePath("config.ini")), settingsFile("1"));
    }

    void closingWritesTheSettings() {
        std::unique_ptr<frmMain> w(startWindow());
        w->Combo4->setCurrentIndex(1); // XMIT Mode writes nothing by itself
        QVERIFY(!QFile::exists(dir->filePath("config.ini")));
        w->close();
        const QByteArray text = readFile(dir->filePath("config.ini"));
        QVERIFY(text.contains("ListIndex=-1\r\nListIndex=1\r\n"));
        QVERIFY(text.contains("CTRL=Ctrl\r\nRigBaudRate=Baud\r\nRigComPort=Com01\r\n"));
    }

    void windowModes_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("normalChecked");
        QTest::addColumn<bool>("diagChecked");
        QTest::newRow("setup from normal") << "mnuNormal"
                                           << "mnuDiag" << 10125.0 << false << true;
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
        w->show();
        w->mnuNormal_Click();
        QCoreApplication::processEvents();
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

    void meterPortPickRerunsStartUp() {
        std::unique_ptr<frmMain> w(startWindow());
        w->Text2->setText(QStringLiteral("7.0"));
        w->Sweep.StartFreq = 7.0;
        w->Sweep.AllocateSweep();
        w->Sweep.ZMagnitude[1] = 123;

        PtyMeter second;
        QVERIFY(second.start(dir->path(), 9));
        w->Combo3->setCurrentIndex(8); // "Com09 " with its trailing blank
        emit w->Combo3->activated(8);

        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(w->MeterPortNumber, 9);
        QVERIFY(w->MSComm1->isOpen());
        QCOMPARE(w->MSComm1->commPort(), 9);
        QCOMPARE(w->Combo3->currentIndex(), 8);
        QCOMPARE(w->Text2->text(), QStringLiteral("7.0"));
        QCOMPARE(w->Sweep.StartFreq, 14.1);
        QCOMPARE(w->Sweep.ZMagnitude[1], 50.0);
        QVERIFY(readFile(dir->filePath("config.ini")).contains("ComPort=9\r\n"));
    }

    void unavailablePortGivesOneMessage() {
        writeFile(dir->filePath("config.ini"), settingsFile("5", "12"));
        std::unique_ptr<frmMain> w(startWindow());
        QCOMPARE(messages->texts, QStringList{PortMissing});
        QCOMPARE(messages->titles, QStringList{QStringLiteral("Tarvo_Plot")});
        QVERIFY(!w->MSComm1->isOpen());
        QVERIFY(!w->PepsoLite1->isHidden()); // the charts were configured before the port
        QCOMPARE(w->Combo3->currentIndex(), -1);
        QVERIFY(w->Timer1->isActive()); // enabled since creation, idle until a port opens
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
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(w->MnuSaveAs->text(), QStringLiteral("&SaveAs/Export/Print"));
        for (QAction *a : w->findChildren<QAction *>())
            QVERIFY(a->shortcut().isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
