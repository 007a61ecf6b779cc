// Reading, applying and writing config.ini.
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace tarvo {

namespace {

const QString SettingsNotSaved =
    QStringLiteral("The settings could not be saved to %1: %2.\n"
                   "The file keeps what it held; your choices stay in use until Tarvo Plot "
                   "closes.");

void applyCheck(QCheckBox *box, const std::optional<int16_t> &state) {
    if (state)
        box->setChecked(*state == 1);
}

// A list stored with nothing selected shows the text it shows at first start.
void applyIndex(QComboBox *box, const std::optional<int16_t> &index) {
    if (!index)
        return;
    box->setCurrentIndex(*index);
    if (*index < 0 && box->isEditable())
        box->setEditText(box->property(InitialTextProperty).toString());
}

void applyText(QComboBox *box, const std::optional<QString> &text) {
    if (text)
        box->setEditText(*text);
}

int16_t checkState(const QCheckBox *box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

void frmMain::ReadSettingsFile() {
    SettingValuesSlots = m_unsavedSettings ? ParseSettingsText(*m_unsavedSettings)
                                           : tarvo::ReadSettingsFile(configFilePath());
    LineCount = 0;
    for (const auto &slot : SettingValuesSlots)
        if (slot)
            ++LineCount;
}

void frmMain::RestoreSettings() {
    ReadSettingsFile();
    ApplySettings();
}

void frmMain::ApplySettings() {
    const StoredSettings s = DecodeSettings(SettingValuesSlots);
    if (s.Left || s.Top) {
        m_leftTwips = s.Left.value_or(PixelsToTwips(pos().x()));
        m_topTwips = s.Top.value_or(PixelsToTwips(pos().y()));
        move(TwipsToPixels(m_leftTwips), TwipsToPixels(m_topTwips));
    }
    if (s.ComPort && !MeterPortOpen)
        MeterPortNumber = *s.ComPort;
    if (s.Height)
        setOuterHeightTwips(*s.Height);
    if (s.Left || s.Top || s.Height)
        KeepOnScreen();
    if (s.MnuNormal)
        mnuNormal->setChecked(*s.MnuNormal);
    if (s.MnuDiag)
        mnuDiag->setChecked(*s.MnuDiag);
    applyIndex(Combo2, s.ParameterIndex);
    applyText(Combo6, s.ControlProgram);
    applyIndex(Combo4, s.XmitModeIndex);
    applyCheck(ChkSign, s.Sign);
    applyCheck(ChkSpline, s.Spline);
    applyIndex(Combo5, s.SampleIndex);
    applyText(Combo7, s.RigBaudRate);
    applyText(Combo8, s.RigComPort);
    applyCheck(ChkEdge, s.BandEdge);
    applyCheck(chkVersion, s.Version);
    if (s.HamlibRig)
        HamlibRig = *s.HamlibRig;
    if (s.HamlibPort)
        HamlibPort = *s.HamlibPort;
}

StoredSettings frmMain::CurrentSettings() const {
    StoredSettings s;
    const QPoint at = pos();
    s.Left = at.x() == TwipsToPixels(m_leftTwips) && m_leftTwips >= 0 ? m_leftTwips
                                                                      : PixelsToTwips(at.x());
    s.Top =
        at.y() == TwipsToPixels(m_topTwips) && m_topTwips >= 0 ? m_topTwips : PixelsToTwips(at.y());
    s.ComPort = static_cast<int16_t>(MeterPortNumber);
    s.Height = outerHeightTwips();
    s.MnuNormal = mnuNormal->isChecked();
    s.MnuDiag = mnuDiag->isChecked();
    s.ParameterIndex = static_cast<int16_t>(Combo2->currentIndex());
    s.XmitModeIndex = static_cast<int16_t>(Combo4->currentIndex());
    s.Sign = checkState(ChkSign);
    s.Spline = checkState(ChkSpline);
    s.SampleIndex = static_cast<int16_t>(Combo5->currentIndex());
    s.ControlProgram = Combo6->currentText();
    s.RigBaudRate = Combo7->currentText();
    s.RigComPort = Combo8->currentText();
    s.BandEdge = checkState(ChkEdge);
    s.Version = checkState(chkVersion);
    s.HamlibRig = HamlibRig;
    s.HamlibPort = HamlibPort;
    return s;
}

void frmMain::SaveSettings() {
    const StoredSettings current = CurrentSettings();
    QString error;
    if (WriteSettingsFile(configFilePath(), current, &error)) {
        m_unsavedSettings.reset();
        m_toldSettingsUnsaved = false;
        return;
    }
    // The old file stays as it was. What the user chose stays in force: a meter port pick
    // reruns start-up, which must not read the old port back from the file.
    m_unsavedSettings = EncodeSettings(current);
    std::fprintf(stderr, "tarvoplot: cannot write %s: %s\n", qPrintable(configFilePath()),
                 qPrintable(error));
    // Closing (a signal among the ways) must not wait on a box nobody may answer.
    if (m_closing || m_toldSettingsUnsaved)
        return;
    m_toldSettingsUnsaved = true;
    ShowMessage(SettingsNotSaved.arg(QDir::toNativeSeparators(configFilePath()), error));
}

} // namespace tarvo
