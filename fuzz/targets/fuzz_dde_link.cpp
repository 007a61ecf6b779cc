// The texts of the DDE links: the execute strings built for Commander and HRD and read back the
// way those programs read them, arbitrary execute strings at the simulated servers, and the
// value a server pushes on the hot link into Text8.

#include "fuzz/fuzz_input.h"
#include "fuzz/offscreen_app.h"
#include "platform/dde/dde_names.h"
#include "tarvoplot/rig/dde_commands.h"
#include "tools/stationsim/dde_station_commands.h"

#include <QLineEdit>

using namespace tarvo;
using namespace tarvo::stationsim;
using tarvo::fuzz::Fail;

namespace {

QLineEdit *text8 = nullptr;

// The digits a radio program takes as a frequency: 1 to 13 plain digits, not all zeros.
bool frequencyDigits(const QString &text, qint64 *value) {
    if (text.isEmpty() || text.size() > 13)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    *value = text.toLongLong();
    return *value > 0;
}

bool busSafe(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
              u == u'_'))
            return false;
    }
    return true;
}

void commanderRoundTrip(const QString &freq, const QString &mode, const QByteArray &input) {
    const QString command = CommanderFreqModeCommand(freq, mode);
    const StationRequest r = parseCommanderCommand(command);
    qint64 kHz = 0;
    const bool sane = frequencyDigits(freq, &kHz) && kHz <= 1'000'000'000;
    if (r.valid != sane)
        Fail("Commander reads the frequency command otherwise", input);
    if (sane && (r.frequencyHz != kHz * 1000 || r.mode != mode))
        Fail("Commander reads another frequency or mode than was sent", input);
    if (EncodeField(QString(), freq) != QString())
        Fail("a field without a name is not dropped", input);
    const QString field = EncodeField(QStringLiteral("f"), freq);
    if (!field.endsWith(freq) || !field.startsWith(QStringLiteral("<f:%1>").arg(freq.size())))
        Fail("a field does not carry its length and data", input);
}

void hrdRoundTrip(const QString &freq, const QString &mode, const QByteArray &input) {
    // HRD reads the word after the keyword, blanks around it dropped.
    const StationRequest f = parseHrdCommand(HrdFreqCommand(freq));
    qint64 hz = 0;
    const bool sane = frequencyDigits(freq.trimmed(), &hz) && hz <= 1'000'000'000'000;
    if (f.valid != sane || (sane && f.frequencyHz != hz))
        Fail("HRD reads the frequency command otherwise", input);
    const StationRequest m = parseHrdCommand(HrdModeCommand(mode));
    const QString expected = mode.trimmed();
    if (m.valid != !expected.isEmpty() || (m.valid && m.mode != expected))
        Fail("HRD reads the mode command otherwise", input);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tarvo::fuzz::StartOffscreenApplication(argc, argv);
    text8 = new QLineEdit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = tarvo::fuzz::Bytes(data, size);
    const QString whole = QString::fromUtf8(input);

    // Whatever reaches the servers as an execute string.
    const StationRequest c = parseCommanderCommand(whole);
    if (c.valid && c.frequencyHz < 0)
        Fail("a Commander command gave a negative frequency", input);
    const StationRequest h = parseHrdCommand(whole);
    if (h.valid && h.frequencyHz < 0)
        Fail("an HRD command gave a negative frequency", input);

    const auto [first, second] = tarvo::fuzz::SplitAtNul(input);
    const QString freq = QString::fromUtf8(first);
    const QString mode = QString::fromUtf8(second);
    commanderRoundTrip(freq, mode, input);
    hrdRoundTrip(freq, mode, input);

    // The application and topic become bus names and paths of safe characters only.
    const QString service = DdeServiceName(freq);
    const QString path = DdeObjectPath(mode);
    if (!service.startsWith(QStringLiteral("org.dde.")) || !busSafe(service.mid(8)) ||
        service.size() != 8 + freq.size() || !path.startsWith(u'/') || !busSafe(path.mid(1)))
        Fail("a DDE name is not safe on the bus", input);

    // The hot link's value goes into Text8 as it came.
    text8->setText(whole);
    if (text8->text().size() > whole.size())
        Fail("Text8 shows more than the server sent", input);
    return 0;
}
