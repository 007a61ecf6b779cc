#include "tarvoplot/shell/settings_file.h"

#include "platform/files/save_file.h"
#include "tarvoplot/meter/numbers.h"

#include <QFile>
#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// Anything bigger than this is not a settings file; the rest is ignored.
constexpr qint64 MaxFileBytes = 1 << 20;
// A text value longer than this is junk, not a box's text.
constexpr qsizetype MaxTextValue = 1024;
// Window coordinates beyond this many twips are not a real screen position.
constexpr double MaxTwips = 1.0e6;

std::optional<int16_t> roundedInt16(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    int16_t v = 0;
    if (!RoundToInt16(LeadingNumber(*text), &v))
        return std::nullopt;
    return v;
}

std::optional<double> twips(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    // Single precision, as the window's coordinates have always been kept.
    double v = static_cast<float>(LeadingNumber(*text));
    if (!std::isfinite(v) || std::fabs(v) > MaxTwips)
        return std::nullopt;
    return v;
}

std::optional<int16_t> checkState(const std::optional<QString> &text) {
    auto v = roundedInt16(text);
    if (v && (*v == 0 || *v == 1))
        return v;
    return std::nullopt;
}

std::optional<int16_t> listIndex(const std::optional<QString> &text, int itemCount) {
    auto v = roundedInt16(text);
    if (v && *v >= -1 && *v < itemCount)
        return v;
    return std::nullopt;
}

std::optional<QString> boxText(const std::optional<QString> &text) {
    if (!text || text->size() > MaxTextValue)
        return std::nullopt;
    return text;
}

// Hamlib's model numbers are positive and run past the 16-bit range (model 2014, 25016...).
std::optional<int> modelNumber(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    // Zero and negative numbers are kept: the Hamlib path names them as no model, where a
    // silent fall-back to rigctld would sweep some other radio.
    if (!StartsWithNumber(*text))
        return std::nullopt;
    const double v = std::nearbyint(LeadingNumber(*text));
    if (!(v >= -1.0e9 && v <= 1.0e9))
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> booleanSlot(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    return ParseBooleanText(*text);
}

// Twips are read in single precision, so a hand-edited 100.3 is held as 100.300003051758...;
// it goes back to the file as the shortest plain decimal that reads as the same value.
QByteArray twipsText(double v) {
    char text[64];
    const auto single = static_cast<float>(v);
    const auto written =
        static_cast<double>(single) == v
            ? std::to_chars(text, text + sizeof text, single, std::chars_format::fixed)
            : std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QByteArray::number(v, 'g', 15);
    return QByteArray(text, written.ptr - text);
}

QByteArray boolText(bool b) {
    return b ? "True" : "False";
}

} // namespace

const std::array<QString, SettingLineCount> &SettingKeys() {
    static const std::array<QString, SettingLineCount> keys = {
        "Position-Left", "Position-Top", "ComPort",     "Height",     "mnuNormal",
        "mnuDiag",       "ListIndex",    "ListIndex",   "Sign",       "Spline",
        "Sample",        "CTRL",         "RigBaudRate", "RigComPort", "BandEdgeCorrection",
        "Version",       "HamlibRig",    "HamlibPort",  "Width"};
    return keys;
}

SettingValues ParseSettingsText(const QByteArray &content) {
    SettingValues values;
    const auto &keys = SettingKeys();
    int cursor = 0;
    qsizetype start = 0;
    while (start < content.size() && cursor < SettingSlotCount) {
        // A line ends at CR LF, LF or a lone CR (old Macintosh editors).
        qsizetype end = start;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        const QByteArray raw = content.mid(start, end - start);
        start = end + 1;
        if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n')
            ++start;
        if (raw.isEmpty())
            continue;
        QString line = QString::fromLatin1(raw);

        qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            ++cursor; // holds its place, restores nothing
            continue;
        }
        QString key = line.left(eq);
        int slot = -1;
        for (int s = cursor; s < SettingLineCount && slot < 0; ++s)
            if (keys[s] == key)
                slot = s;
        for (int s = 0; s < cursor && s < SettingLineCount && slot < 0; ++s)
            if (keys[s] == key && !values[s])
                slot = s; // a hand-edited file with lines out of order
        if (slot < 0)
            slot = cursor;
        values[slot] = line.mid(eq + 1);
        cursor = std::max(cursor, slot + 1);
    }
    return values;
}

std::optional<bool> ParseBooleanText(const QString &text) {
    QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    if (StartsWithNumber(t))
        return LeadingNumber(t) != 0.0;
    return std::nullopt;
}

StoredSettings DecodeSettings(const SettingValues &v) {
    StoredSettings s;
    s.Left = twips(v[SlotLeft]);
    s.Top = twips(v[SlotTop]);
    s.ComPort = roundedInt16(v[SlotComPort]);
    s.Height = twips(v[SlotHeight]);
    if (s.Height && *s.Height <= 0)
        s.Height.reset();
    s.MnuNormal = booleanSlot(v[SlotMnuNormal]);
    s.MnuDiag = booleanSlot(v[SlotMnuDiag]);
    s.ParameterIndex = listIndex(v[SlotParameter], 7);
    s.XmitModeIndex = listIndex(v[SlotXmitMode], 3);
    s.Sign = checkState(v[SlotSign]);
    s.Spline = checkState(v[SlotSpline]);
    s.SampleIndex = listIndex(v[SlotSample], 5);
    s.ControlProgram = boxText(v[SlotControlProgram]);
    s.RigBaudRate = boxText(v[SlotRigBaudRate]);
    s.RigComPort = boxText(v[SlotRigComPort]);
    s.BandEdge = checkState(v[SlotBandEdge]);
    s.Version = checkState(v[SlotVersion]);
    s.HamlibRig = modelNumber(v[SlotHamlibRig]);
    s.HamlibPort = boxText(v[SlotHamlibPort]);
    s.Width = twips(v[SlotWidth]);
    if (s.Width && *s.Width <= 0)
        s.Width.reset();
    return s;
}

QByteArray EncodeSettings(const StoredSettings &s) {
    const auto &keys = SettingKeys();
    QByteArray out;
    auto line = [&](SettingSlot slot, const QByteArray &value) {
        out += keys[slot].toLatin1();
        out += '=';
        out += value;
        out += "\r\n";
    };
    auto num = [](const std::optional<int16_t> &v, int fallback) {
        return QByteArray::number(v.value_or(fallback));
    };
    // Off-screen or maximised windows have negative edges; those are not stored.
    if (s.Left && *s.Left >= 0)
        line(SlotLeft, twipsText(*s.Left));
    if (s.Top && *s.Top >= 0)
        line(SlotTop, twipsText(*s.Top));
    line(SlotComPort, num(s.ComPort, 1));
    line(SlotHeight, twipsText(s.Height.value_or(0)));
    line(SlotMnuNormal, boolText(s.MnuNormal.value_or(false)));
    line(SlotMnuDiag, boolText(s.MnuDiag.value_or(false)));
    line(SlotParameter, num(s.ParameterIndex, -1));
    line(SlotXmitMode, num(s.XmitModeIndex, -1));
    line(SlotSign, num(s.Sign, 0));
    line(SlotSpline, num(s.Spline, 0));
    line(SlotSample, num(s.SampleIndex, -1));
    line(SlotControlProgram, s.ControlProgram.value_or(QString()).toLatin1());
    line(SlotRigBaudRate, s.RigBaudRate.value_or(QString()).toLatin1());
    line(SlotRigComPort, s.RigComPort.value_or(QString()).toLatin1());
    line(SlotBandEdge, num(s.BandEdge, 0));
    line(SlotVersion, num(s.Version, 0));
    line(SlotHamlibRig, QByteArray::number(s.HamlibRig.value_or(DefaultHamlibRig)));
    line(SlotHamlibPort, s.HamlibPort.value_or(DefaultHamlibPort).toLatin1());
    if (s.Width && *s.Width > 0)
        line(SlotWidth, twipsText(*s.Width));
    return out;
}

SettingValues ReadSettingsFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseSettingsText(file.read(MaxFileBytes));
}

bool WriteSettingsFile(const QString &path, const StoredSettings &settings, QString *error) {
    return WriteWholeFile(path, EncodeSettings(settings), error);
}

} // namespace tarvo
