#pragma once

#include <QString>

namespace tarvo::stationsim {

// What an execute string from Tarvo Plot asks of the station, read the way Commander and HRD
// read them. A command can tune and set the mode at once (Commander's xcvrfreqmode).
struct StationRequest {
    bool valid = false;
    qint64 frequencyHz = 0; // 0: leave the frequency
    QString mode;           // empty: leave the mode
    bool transmit = false;
    bool receive = false;
};

// "000xcvrfreqmode<xcvrfreq:5>14035<xcvrmode:2>CW" (kHz), "000transmit", "000receive". Fields
// are read by their stated lengths; a length that runs past the end makes the command invalid.
StationRequest parseCommanderCommand(const QString &command);

// "freq 14035000" (Hz), "mode CW", "butn tx=on", "butn tx=off".
StationRequest parseHrdCommand(const QString &command);

} // namespace tarvo::stationsim
