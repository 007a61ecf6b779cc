// config.ini as a user, an editor or a crash may have left it. Reading it, applying it to the
// window and writing it back must reach a fixed point at once: a file the program wrote reads
// back to the same settings, and writing those again gives the same bytes.

#include "fuzz/fuzz_input.h"
#include "fuzz/offscreen_app.h"
#include "platform/ui/message_box.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace tarvo;
using tarvo::fuzz::Fail;

namespace {

// Every setting present, so each input starts from the same window.
const QByteArray kBaseline = "Position-Left=1500\r\nPosition-Top=1200\r\nComPort=1\r\n"
                             "Height=8780\r\nmnuNormal=True\r\nmnuDiag=False\r\nListIndex=2\r\n"
                             "ListIndex=0\r\nSign=0\r\nSpline=0\r\nSample=0\r\nCTRL=Kenwood\r\n"
                             "RigBaudRate=9600\r\nRigComPort=Com02\r\nBandEdgeCorrection=0\r\n"
                             "Version=0\r\n";

// Writing the file syncs it to disk; in memory that costs nothing, so far more inputs run.
QString scratchFolder() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? QStringLiteral("/dev/shm/tarvo-fuzz-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/tarvo-fuzz-XXXXXX");
}

struct Harness {
    QTemporaryDir dir{scratchFolder()};
    frmMain window{ShellEnvironment{dir.path(), {}}};
};
Harness *harness = nullptr;

void writeConfig(const QByteArray &bytes) {
    QFile f(harness->window.configFilePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write the config file");
}

QByteArray readConfig() {
    QFile f(harness->window.configFilePath());
    if (!f.open(QIODevice::ReadOnly))
        Fail("the program wrote no config file");
    return f.readAll();
}

// Restores the file into the window and writes the window's settings back.
QByteArray applyAndWriteBack() {
    harness->window.RestoreSettings();
    harness->window.SaveSettings();
    return readConfig();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tarvo::fuzz::StartOffscreenApplication(argc, argv);
    // A file with nothing to restore is told of in a box; nobody is there to close it.
    SetMessageHandler([](QWidget *, const QString &, const QString &) {});
    harness = new Harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input = tarvo::fuzz::Bytes(data, size);

    // The file alone: read, write, read again.
    const StoredSettings first = DecodeSettings(ParseSettingsText(input));
    const QByteArray written = EncodeSettings(first);
    const StoredSettings second = DecodeSettings(ParseSettingsText(written));
    const QByteArray rewritten = EncodeSettings(second);
    if (rewritten != written)
        Fail("writing what was read back gives other bytes", input + " | " + written);
    if (DecodeSettings(ParseSettingsText(rewritten)) != second)
        Fail("the written file reads back to other settings", input);

    // Through the window: apply, write back, apply that, write back again.
    writeConfig(kBaseline);
    harness->window.RestoreSettings();
    writeConfig(input);
    const QByteArray once = applyAndWriteBack();
    const QByteArray twice = applyAndWriteBack();
    if (once != twice)
        Fail("the window writes back other settings than it restored",
             input + " | " + once + " | " + twice);
    return 0;
}
