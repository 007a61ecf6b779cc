#include "tarvoplot/sweep/sweep_csv.h"

#include "tarvoplot/sweep/sweep_number_text.h"

namespace tarvo {

QByteArray SweepCsvHeader() {
    return QByteArrayLiteral("freq_mhz,z,phase,r,x,swr,rho,return_loss,power");
}

QByteArray SweepCsv(const SweepDataSet &data) {
    QByteArray out = SweepCsvHeader() + '\n';
    for (int i = 1; i <= data.PointCount; ++i) {
        // Whole hertz divided once: the nearest double to the decimal, so it prints as 14.05.
        const double mhz = double(PointFrequencyHz(data, i)) / 1e6;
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
            out += ShortestNumberText(values[k]);
        }
        out += '\n';
    }
    return out;
}

} // namespace tarvo
