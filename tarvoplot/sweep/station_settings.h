#pragma once

#include "tarvoplot/shell/settings_file.h"

#include <QString>

namespace tarvo {

// What the sweep engine needs to know of the station: the meter port, the control path and
// its radio, and the choices read at every point. The window fills it from its controls, a
// batch run from config.ini.
struct StationSettings {
    int meterPort = 1;             // Com port number of the wattmeter
    bool meterNewFirmware = false; // chkVersion: 115200 baud and the short command "P"
    QString controlProgram = QStringLiteral("Ctrl");
    int xmitModeIndex = -1; // Combo4: CW, AM, FSK; -1 nothing selected
    int sampleIndex = -1;   // Combo5: "1 sec" .. "5 sec"; -1 nothing selected
    bool bandEdgeCorrection = false;
    QString rigBaudRate = QStringLiteral("Baud");
    QString rigComPort = QStringLiteral("Com01");
    int hamlibRig = DefaultHamlibRig;
    QString hamlibPort = DefaultHamlibPort;
};

// Items in the XMIT Mode and Sample Time lists.
constexpr int XmitModeItems = 3;
constexpr int SampleTimeItems = 5;

// The settings a window would show after restoring `stored` at start-up: absent values keep
// the controls' initial state, and an index outside its list selects nothing.
StationSettings StationSettingsFrom(const StoredSettings &stored);

// A list index as the list takes it: outside 0..items-1 it selects nothing (-1).
int ListIndexWithin(int index, int items);

} // namespace tarvo
