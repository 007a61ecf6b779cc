// Reading, applying and writing config.ini.
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/twips.h"
#include "tarvoplot/shell/window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace tarvo {

namespace {

const QString SettingsNotSaved =
    QStringLiteral("The settings could not be saved to %1: %2.\n"
                   "The file keeps what it held; your choices stay in use until Tarvo Plot "
                   "closes.");

const QString NoSettingsInFile =
    QStringLiteral("%1 %2.\n"
                   "Tarvo Plot starts with its first-start settings and leaves the file as it "
                   "is until you change a setting.");

// Where the window is placed is the window manager's business as much as the user's; it is
// no change of a setting.
bool SameApartFromPlace(StoredSettings a, StoredSettings b) {
    a.Left = b.Left;
    a.Top = b.Top;
    return a == b;
}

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
    // A folder in its place is told of when a write fails.
    if (!m_unsavedSettings && DecodeSettings(SettingValuesSlots) == StoredSettings() &&
        QFileInfo(configFilePath()).isFile())
        TellNoSettings();
}

void frmMain::TellNoSettings() {
    if (m_toldNoSettings)
        return;
    m_toldNoSettings = true;
    m_settingsAsFound = CurrentSettings();
    const QFileInfo file(configFilePath());
    const QString why = file.isReadable() ? QStringLiteral("holds no settings Tarvo Plot can read")
                                          : QStringLiteral("cannot be read");
    ShowMessage(NoSettingsInFile.arg(QDir::toNativeSeparators(file.filePath()), why));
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
    if (s.MnuNormal)
        mnuNormal->setChecked(*s.MnuNormal);
    if (s.MnuDiag)
        mnuDiag->setChecked(*s.MnuDiag);
    m_setupMode =
        StoredModeIsSetup(s.Height, mnuNormal->isChecked(), mnuDiag->isChecked(), m_setupMode);
    if (s.Width)
        resize(std::max(TwipsToPixels(*s.Width), minimumWidth()), height());
    if (s.Height)
        setOuterHeightTwips(*s.Height);
    LayOutControls();
    if (s.Left || s.Top || s.Height || s.Width)
        KeepOnScreen();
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
    // A window of the designed width writes the file as it always was.
    if (width() != TwipsToPixels(DesignClientWidthTwips))
        s.Width = PixelsToTwips(width());
    return s;
}

void frmMain::SaveSettings() {
    const StoredSettings current = CurrentSettings();
    // A file that held nothing readable may be one the user means to mend by hand; closing
    // without a change leaves it as it is.
    if (m_closing && m_settingsAsFound && SameApartFromPlace(current, *m_settingsAsFound))
        return;
    m_settingsAsFound.reset();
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
