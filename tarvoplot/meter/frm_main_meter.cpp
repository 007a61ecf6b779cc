// The wattmeter link: one reading per poll, the live readouts and the reply lamps.
#include "platform/serial/serial_comm.h"
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/port_list.h"
#include "tarvoplot/sweep/sweep_clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tarvo {

namespace {
const QString MeterPortMissing =
    QStringLiteral("Tarvo Com port not available. Check Com Port setting.");
// The meter answers within this fixed wait; the reply is taken in one piece after it.
constexpr int MeterReplyWaitMs = 200;
} // namespace

QString frmMain::MeterLineSettings() const {
    // Meter firmware 1.2.0.0 and newer talks at 115200 baud and takes the short command.
    return chkVersion->isChecked() ? QStringLiteral("115200,n,8,1") : QStringLiteral("38400,n,8,1");
}

void frmMain::Timer1_Timer() {
    ReadMeter();
}

void frmMain::ReadMeter() {
    QElapsedTimer held;
    held.start();
    Timer1->stop();
    MSComm1->discardBuffers();
    Meter.LastReply.clear();
    const bool portOpen = MSComm1->isOpen();
    QByteArray reply;
    if (portOpen) {
        MSComm1->write(chkVersion->isChecked() ? QByteArrayLiteral("P") : QByteArrayLiteral(";P?"));
        clock().sleep(MeterReplyWaitMs);
        reply = MSComm1->readAll();
        if (TakeReply(Meter, reply)) {
            Picture5->show();
            Label31->setText(Meter.LastReply);
            ShowReadouts();
        } else {
            Picture5->hide();
        }
    }
    Timer1->start();
    if (portOpen)
        emit meterReplyRead(reply, !Meter.LastReply.isEmpty(), held.elapsed());
}

void frmMain::ShowReadouts() {
    Text4->setText(FormatPattern(Meter.MeterPower, QStringLiteral("####.0")));
    Text5->setText(FormatPattern(Meter.MeterZ, QStringLiteral("###.0")));
    Text6->setText(FormatPattern(Meter.MeterPhase, QStringLiteral("###.0")));
    Text15->setText(FormatPattern(Meter.MeterR, QStringLiteral("###.0")));
    Text16->setText(FormatPattern(Meter.MeterX, QStringLiteral("###.0")));
    Text1->setText(FormatPattern(Meter.MeterSWR.toDouble(), QStringLiteral("#.00")));
}

bool frmMain::OpenMeterPort() {
    if (MSComm1->isOpen())
        return true;
    MSComm1->setCommPort(MeterPortNumber);
    MSComm1->setSettings(MeterLineSettings());
    if (!MSComm1->open()) {
        ShowMessage(MeterPortMissing);
        return false;
    }
    MSComm1->discardInput();
    return true;
}

void frmMain::Combo3_Click() {
    MSComm1->close();
    MeterPortNumber = ComPortNumber(Combo3->currentText());
    SaveSettings();
    StartUp();
}

void frmMain::chkVersion_Click() {
    MSComm1->setSettings(MeterLineSettings());
    SaveSettings();
}

} // namespace tarvo
