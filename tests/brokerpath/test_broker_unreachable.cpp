// A broker that cannot be reached ends the sweep with one message instead of waiting.
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include "support/on_engine.h"
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

// Gives the process a session bus address where nothing listens, runs a sweep on the QEL path,
// then checks the messages shown and that polling and the Run button are back.
class TestBrokerUnreachable : public QObject {
    Q_OBJECT
private slots:
    void noBusNoBroker() {
        QTemporaryDir dir;
        // The directory is new, so no socket exists at this path.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + dir.filePath("no-bus-here").toLocal8Bit());
        PtyMeter meter;
        QVERIFY(meter.start(dir.path(), 1));
        MessageRecorder messages;
        frmMain window(ShellEnvironment{dir.path(), std::make_shared<VirtualClock>()});
        QSignalSpy started(&window, &frmMain::startedUp);
        window.StartUp();
        QVERIFY(started.wait());
        window.Combo6->setEditText(QStringLiteral("QEL"));
        QSignalSpy ended(&window, &frmMain::sweepEnded);
        window.cmdRun->click();
        // wait() counts only signals that arrive after it is called, so the sweep has to end from
        // the event loop, not inside click().
        QVERIFY(ended.wait(30000));
        // The whole list is compared, so a second message would fail here too.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("QEL broker not running.")});
        QVERIFY(PollRunning(window.engine()));
        QVERIFY(window.cmdRun->isEnabled());
    }
};

QTEST_MAIN(TestBrokerUnreachable)
#include "test_broker_unreachable.moc"
