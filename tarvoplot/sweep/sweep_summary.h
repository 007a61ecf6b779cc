#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvo {

// Most transmitters accept a load up to this SWR; its band is what the antenna can be used on.
constexpr double UsableSwr = 2.0;

// One measured point of a sweep: its nominal frequency and SWR, and the data set element.
struct SwrReading {
    double mhz = 0;
    double swr = 0;
    int element = 0;
};

// One end of the band below 2.0: a crossing interpolated between two points, or, when the
// SWR is still below 2.0 at the sweep's first or last reading, that end of the sweep.
struct SwrEdge {
    double mhz = 0;
    bool beyondSweep = false;
};

struct SwrSummary {
    SwrReading minimum;           // the first reading with the lowest SWR
    std::optional<SwrEdge> lower; // both set when the minimum lies below 2.0
    std::optional<SwrEdge> upper;
};

// The readings of the current sweep in frequency order: the points it stored, leaving out those
// stored without a meter reply and any whose SWR is no reading at all (below 1, as before the
// meter's first accepted reply).
std::vector<SwrReading> SweepReadings(const SweepDataSet &data);

// Lowest SWR and the band below 2.0 around it; nothing without readings. The crossings are
// linear between neighbouring readings.
std::optional<SwrSummary> SummariseSwr(const std::vector<SwrReading> &readings);

// "Minimum SWR 1.05 at 14.150 MHz; SWR below 2.0 from 13.985 to 14.320 MHz (335 kHz)"
QString SwrSummaryLine(const SwrSummary &summary);

} // namespace tarvo
