// The window's side of the sweep engine: the settings it hands over and the signals it shows.
#include "platform/ui/message_box.h"
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/engine_thread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace tarvo {

SweepEngine &frmMain::engine() const {
    return m_station->engine();
}

StationSettings frmMain::CurrentStationSettings() const {
    StationSettings s;
    s.meterPort = MeterPortNumber;
    s.meterNewFirmware = chkVersion->isChecked();
    s.controlProgram = Combo6->currentText();
    s.xmitModeIndex = Combo4->currentIndex();
    s.sampleIndex = Combo5->currentIndex();
    s.bandEdgeCorrection = ChkEdge->isChecked();
    s.rigBaudRate = Combo7->currentText();
    s.rigComPort = Combo8->currentText();
    s.hamlibRig = HamlibRig;
    s.hamlibPort = HamlibPort;
    return s;
}

void frmMain::PushStationSettings() {
    engine().setSettings(CurrentStationSettings());
}

void frmMain::PausePoll() {
    m_station->post([](SweepEngine &e) { e.Timer1->stop(); });
}

void frmMain::ResumePoll() {
    m_station->post([](SweepEngine &e) { e.Timer1->start(); });
}

void frmMain::EngineMessage(const QString &text) {
    // A closing window shows no box; the words still reach whoever started the program.
    if (m_closing) {
        std::fprintf(stderr, "tarvoplot: %s\n", qPrintable(text));
        return;
    }
    ShowMessage(text);
}

void frmMain::ConnectEngine() {
    SweepEngine &e = engine();
    connect(&e, &SweepEngine::meterPortOpened, this, &frmMain::MeterPortOpened);
    // A meter that vanishes while open shows as a failed reading until a port is picked again.
    connect(&e, &SweepEngine::meterLost, Picture5, &QWidget::hide);
    connect(&e, &SweepEngine::meterRead, this, &frmMain::MeterReadingDone);
    connect(&e, &SweepEngine::pointTuned, this, [this](int index, double mhz) {
        Sweep.SweepIndex = static_cast<int16_t>(index);
        Text7->setText(FormatPattern(mhz, QStringLiteral("##.000")));
    });
    connect(&e, &SweepEngine::carrierChanged, this, &frmMain::SetText7Keyed);
    connect(&e, &SweepEngine::pointDone, this, &frmMain::SweepPointDone);
    connect(&e, &SweepEngine::rigText, Text8, &QLineEdit::setText);
    connect(&e, &SweepEngine::message, this, &frmMain::EngineMessage);
    connect(&e, &SweepEngine::sweepFinished, this, &frmMain::SweepFinished);

    // The choices the sweep reads at every point reach the engine as they change.
    for (QComboBox *box : {Combo4, Combo5, Combo6, Combo7, Combo8})
        connect(box, &QComboBox::currentTextChanged, this, &frmMain::PushStationSettings);
    for (QCheckBox *box : {ChkEdge, chkVersion})
        connect(box, &QCheckBox::toggled, this, &frmMain::PushStationSettings);
}

} // namespace tarvo
