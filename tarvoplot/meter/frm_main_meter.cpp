// The wattmeter as the window shows it: the live readouts and the reply lamps. The port and the
// readings are the engine's.
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/port_list.h"
#include "tarvoplot/sweep/engine_thread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tarvo {

void frmMain::ReadMeter() {
    m_station->post([](SweepEngine &e) { e.ReadMeter(); });
}

void frmMain::MeterReadingDone(const QByteArray &reply, bool accepted, const MeterValues &values,
                               qint64 heldMs) {
    Meter.LastReply = values.LastReply;
    if (accepted) {
        Meter = values;
        Picture5->show();
        Label31->setText(Meter.LastReply);
        ShowReadouts();
    } else {
        Picture5->hide();
    }
    emit meterReplyRead(reply, accepted, heldMs);
}

void frmMain::ShowReadouts() {
    Text4->setText(FormatPattern(Meter.MeterPower, QStringLiteral("####.0")));
    Text5->setText(FormatPattern(Meter.MeterZ, QStringLiteral("###.0")));
    Text6->setText(FormatPattern(Meter.MeterPhase, QStringLiteral("###.0")));
    Text15->setText(FormatPattern(Meter.MeterR, QStringLiteral("###.0")));
    Text16->setText(FormatPattern(Meter.MeterX, QStringLiteral("###.0")));
    Text1->setText(FormatPattern(Meter.MeterSWR.toDouble(), QStringLiteral("#.00")));
}

void frmMain::OpenMeterPort() {
    PushStationSettings();
    m_station->post([](SweepEngine &e) {
        e.openMeterPort();
        e.Timer1->start();
    });
}

void frmMain::MeterPortOpened(bool opened) {
    MeterPortOpen = opened;
    // A failed open ends the start-up sequence there; the poll runs on without effect until a
    // working port is picked.
    if (opened) {
        const int item = MeterPortNumber - 1;
        if (item >= 0 && item < Combo3->count())
            Combo3->setCurrentIndex(item);
    }
    emit startedUp(opened);
}

void frmMain::Combo3_Click() {
    m_station->post([](SweepEngine &e) { e.closeMeterPort(); });
    MeterPortOpen = false;
    MeterPortNumber = ComPortNumber(Combo3->currentText());
    SaveSettings();
    StartUp();
}

void frmMain::chkVersion_Click() {
    PushStationSettings();
    m_station->post([](SweepEngine &e) { e.applyMeterSpeed(); });
    SaveSettings();
}

} // namespace tarvo
