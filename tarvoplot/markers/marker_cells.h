#pragma once

#include "tarvoplot/sweep/marker_reading.h"

#include <QStringList>
#include <optional>

namespace tarvo {

// The marker table's columns.
enum MarkerColumn {
    MarkerColumnId,
    MarkerColumnMhz,
    MarkerColumnR,
    MarkerColumnX,
    MarkerColumnZ,
    MarkerColumnPhase,
    MarkerColumnSwr,
    MarkerColumnReturnLoss,
    MarkerColumnQ,
    MarkerColumnElement,
    MarkerColumnCount
};

// "#", "MHz", "R", "X", "|Z|", "Phase", "SWR", "RL dB", "Q", "L / C".
QStringList MarkerColumnTitles();

// The text of each column for a marker at `mhz`, from its reading; without a reading (outside
// the measured points) the value columns hold "no reading" in R and nothing else.
QStringList MarkerCells(int id, double mhz, const std::optional<MarkerReading> &reading);

} // namespace tarvo
