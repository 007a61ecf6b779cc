#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <vector>

namespace tarvo {

// Most transmitters accept a load up to this SWR; its band is what the antenna can be used on.
constexpr double UsableSwr = 2.0;

// One measured point of a sweep: its nominal frequency, the meter's SWR, the data set element,
// and the impedance R + jX the meter read (NaN where it is not known).
struct SwrReading {
    double mhz = 0;
    double swr = 0;
    int element = 0;
    double r = std::numeric_limits<double>::quiet_NaN();
    double x = std::numeric_limits<double>::quiet_NaN();
};

// One end of the band below 2.0: a crossing interpolated between two points, or, when the
// SWR is still below 2.0 at the sweep's first or last reading, that end of the sweep.
struct SwrEdge {
    double mhz = 0;
    bool beyondSweep = false;
};

// The lowest SWR of a sweep, between points where the readings say so.
struct SwrMinimum {
    double mhz = 0;
    double swr = 0;
    int element = 0; // the reading nearest it, as the data set counts
};

struct SwrSummary {
    SwrMinimum minimum;
    std::optional<SwrEdge> lower; // both set when the minimum lies below 2.0
    std::optional<SwrEdge> upper;
};

// Where the reactance passes through zero, and the resistance there.
struct ZeroReactance {
    double mhz = 0;
    double r = 0;
};

// The readings of the current sweep in frequency order: the points it stored, leaving out those
// stored without a meter reply and any whose SWR is no reading at all (below 1, as before the
// meter's first accepted reply).
std::vector<SwrReading> SweepReadings(const SweepDataSet &data);

// The reflection coefficient's magnitude |(Z - 50) / (Z + 50)| of a reading; from its SWR when
// R and X are not known.
double ReflectionMagnitude(const SwrReading &reading);

// Lowest SWR and the band below 2.0 around it; nothing without readings. The minimum comes
// from R and X: the vertex of a parabola through the lowest reflection coefficient and its
// neighbours, so a flat bottom of equal meter readings does not pull it to its first point.
// The crossings are linear between neighbouring readings of the meter's SWR.
std::optional<SwrSummary> SummariseSwr(const std::vector<SwrReading> &readings);

// Every place the reactance changes sign between two readings (interpolated linearly), or is
// zero at readings (the middle of a run of them), in frequency order.
std::vector<ZeroReactance> FindZeroReactance(const std::vector<SwrReading> &readings);

// "Minimum SWR 1.05 at 14.150 MHz; SWR below 2.0 from 13.985 to 14.320 MHz (335 kHz)"
QString SwrSummaryLine(const SwrSummary &summary);

// "Resonance (X = 0) at 14.150 MHz, R 45.2 ohm"
QString ZeroReactanceLine(const ZeroReactance &zero);

// What a finished sweep says in words: the summary line, then one line per resonance. Nothing
// for a sweep without readings.
QStringList SweepSummaryLines(const SweepDataSet &data);

} // namespace tarvo
