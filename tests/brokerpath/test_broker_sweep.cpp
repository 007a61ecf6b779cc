// Sweeps on the "QEL" path: the calls a subscribed party sees, in order and with their values,
// and a new connector for every sweep with the previous one released.
#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelman_receiver.h"
#include "support/broker_calls.h"
#include "support/private_bus.h"
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/rig/qel_broker_link.h"
#include "tarvoplot/shell/frm_main.h"

#include "support/on_engine.h"
#include "tarvoplot/rig/qel_broker_link.h"
#include <QCheckBox>
#include <QComboBox>
#include <QMutex>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {

// The rig-control party of the station: subscribed on a connection and thread of its own (the
// program's calls block its thread until every subscriber has answered), it writes down each
// request it is told about with the value it reads back from the rig object, and reports the
// key as applied.
class RecordingParty : public QThread {
public:
    explicit RecordingParty(QString address) : m_address(std::move(address)) {}

    QStringList log() {
        QMutexLocker lock(&m_mutex);
        return m_log;
    }
    bool waitReady() {
        for (int i = 0; i < 500 && !m_ready; ++i)
            QThread::msleep(10);
        return m_ready;
    }

protected:
    void run() override {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("recorder"));
        const QString connector = createConnector(bus);
        const QString rig = rigOf(bus, connector);
        qelbridge::QelManReceiver receiver;
        receiver.exportOn(bus, QStringLiteral("/recorder"));
        QObject::connect(
            &receiver, &qelbridge::QelManReceiver::eventRaised, [&](const QString &event) {
                QString entry = event;
                if (event == u"RaiseMode")
                    entry =
                        QStringLiteral("SetMode(%1)").arg(rigProperty(bus, rig, "NewMode").toInt());
                else if (event == u"RaiseFreq")
                    entry = QStringLiteral("SetFreq(%1)")
                                .arg(rigProperty(bus, rig, "NewFreq").toDouble(), 0, 'g', 17);
                else if (event == u"RaisePTT") {
                    const int ptt = rigProperty(bus, rig, "NewPTT").toInt();
                    entry = QStringLiteral("SetPTT(%1)").arg(ptt);
                    // Keyed, as a rig-control program reports it: the program reads this back.
                    setRigProperty(bus, rig, QStringLiteral("PTT"), ptt);
                }
                QMutexLocker lock(&m_mutex);
                m_log << entry;
            });
        if (advise(bus, rig, QStringLiteral("/recorder")) == 0)
            return;
        m_ready = true;
        exec();
        QDBusConnection::disconnectFromBus(QStringLiteral("recorder"));
    }

private:
    QString m_address;
    QMutex m_mutex;
    QStringList m_log;
    std::atomic<bool> m_ready{false};
};

QStringList pointCalls(double f) {
    return {QStringLiteral("SetFreq(%1)").arg(f, 0, 'g', 17), "SetMode(8)", "SetPTT(1)",
            "SetMode(8)", "SetPTT(0)"};
}

} // namespace

class TestBrokerSweep : public QObject {
    Q_OBJECT
private:
    PrivateBus bus;
    QTemporaryDir dir;
    PtyMeter meter;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<frmMain> window;
    std::unique_ptr<RecordingParty> party;

    void runSweep() {
        QSignalSpy ended(window.get(), &frmMain::sweepEnded);
        window->cmdRun->click();
        QVERIFY(ended.wait(30000));
    }
    QString connectorPath() {
        SweepEngine &e = window->engine();
        return OnEngine(e, [&e] { return e.BrokerLink->connector->path(); });
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        // The program reaches the broker on its session bus: this private one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        QVERIFY(meter.start(dir.path(), 1));
        meter.setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        window = std::make_unique<frmMain>(ShellEnvironment{dir.path(), clock});
        QSignalSpy started(window.get(), &frmMain::startedUp);
        window->StartUp();
        QVERIFY(started.wait());
        window->Combo6->setEditText(QStringLiteral("QEL"));
        window->Combo4->setCurrentIndex(2); // FSK
        window->Combo5->setCurrentIndex(0);
        party = std::make_unique<RecordingParty>(bus.address());
        party->start();
        QVERIFY(party->waitReady());
    }
    void cleanupTestCase() {
        party->quit();
        party->wait();
        window.reset();
    }

    void threePointFskSweep() {
        MessageRecorder messages;
        window->ChkEdge->setChecked(true);
        window->Sweep.SetRange(14.0, 14.1, 0.05);
        runSweep();
        QVERIFY(messages.texts.isEmpty());
        // Band-edge correction: the unrounded 14.001 and 14.099 reach the broker as they are.
        QStringList expected{"SetMode(8)"};
        expected << pointCalls(14.0 + 0.001) << pointCalls(2 * 0.05 + (14.0 - 0.05))
                 << pointCalls(14.1 - 0.001);
        QTRY_COMPARE(party->log(), expected);
        QCOMPARE(window->Sweep.ZMagnitude[3], 60.0);
        QVERIFY(PollRunning(window->engine()));
    }

    void everySweepTakesANewConnector() {
        window->ChkEdge->setChecked(false);
        window->Sweep.SetRange(14.2, 14.2, window->Sweep.StepFreq);
        runSweep();
        const QString first = connectorPath();
        runSweep();
        const QString second = connectorPath();
        QVERIFY(first != second);
        // The first connector was released when the second took its place.
        QDBusConnection probe = bus.openParty();
        const QDBusMessage reply =
            callBroker(probe, first, "org.qelbridge._QelConnector", "QelMan");
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        const QDBusMessage live =
            callBroker(probe, second, "org.qelbridge._QelConnector", "QelMan");
        QCOMPARE(live.type(), QDBusMessage::ReplyMessage);
    }
};

QTEST_MAIN(TestBrokerSweep)
#include "test_broker_sweep.moc"
