#include "tarvoplot/sweep/sweep_csv.h"

#include "tarvoplot/sweep/sweep_number_text.h"

#include <cmath>

namespace tarvo {

QByteArray SweepCsvHeader() {
    return QByteArrayLiteral("freq_mhz,z,phase,r,x,swr,rho,return_loss,power");
}

QByteArray SweepCsv(const SweepDataSet &data) {
    QByteArray out = SweepCsvHeader() + '\n';
    // A row for each point the sweep attempted; one without a reading keeps its frequency and
    // leaves its values empty. Points never reached have no row.
    for (int i = 1; i <= data.PointCount; ++i) {
        const PointOutcome outcome = data.Outcome(i);
        if (outcome == PointOutcome::NotReached)
            continue;
        // Whole hertz divided once: the nearest double to the decimal, so it prints as 14.05.
        const double mhz = double(PointFrequencyHz(data, i)) / 1e6;
        if (outcome == PointOutcome::NoReading) {
            out += ShortestNumberText(mhz) + QByteArray(SweepCsvColumns - 1, ',') + '\n';
            continue;
        }
        const double values[] = {mhz,
                                 data.ZMagnitude[i],
                                 data.ZPhase[i],
                                 data.Resistance[i],
                                 data.Reactance[i],
                                 data.SwrValues[i],
                                 data.RhoValues[i],
                                 data.ReturnLossValues[i],
                                 data.PowerValues[i]};
        for (size_t k = 0; k < std::size(values); ++k) {
            if (k)
                out += ',';
            // A value the data set does not know (power from a Touchstone file) stays empty.
            if (std::isfinite(values[k]))
                out += ShortestNumberText(values[k]);
        }
        out += '\n';
    }
    return out;
}

} // namespace tarvo
