/*
 * Turns the optional values of a stored configuration into a complete set of station settings: a
 * default is overwritten only where a value is present, and the two list positions pass a range
 * check on the way.
 */
#include "tarvoplot/sweep/station_settings.h"

namespace tarvo {

// With three items, 2 stays 2, while 3 and -5 both become -1.
int ListIndexWithin(int index, int items) {
    return index >= 0 && index < items ? index : -1;
}

StationSettings StationSettingsFrom(const StoredSettings &stored) {
    StationSettings s;
    if (stored.ComPort)
        s.meterPort = *stored.ComPort;
    // Only a stored 1 turns this on; another number reads as false.
    if (stored.Version)
        s.meterNewFirmware = *stored.Version == 1;
    if (stored.ControlProgram)
        s.controlProgram = *stored.ControlProgram;
    if (stored.XmitModeIndex)
        s.xmitModeIndex = ListIndexWithin(*stored.XmitModeIndex, XmitModeItems);
    if (stored.SampleIndex)
        s.sampleIndex = ListIndexWithin(*stored.SampleIndex, SampleTimeItems);
    if (stored.BandEdge)
        s.bandEdgeCorrection = *stored.BandEdge == 1;
    if (stored.RigBaudRate)
        s.rigBaudRate = *stored.RigBaudRate;
    if (stored.RigComPort)
        s.rigComPort = *stored.RigComPort;
    if (stored.HamlibRig)
        s.hamlibRig = *stored.HamlibRig;
    if (stored.HamlibPort)
        s.hamlibPort = *stored.HamlibPort;
    return s;
}

} // namespace tarvo
