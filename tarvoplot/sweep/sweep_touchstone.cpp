#include "tarvoplot/sweep/sweep_touchstone.h"

#include "tarvoplot/sweep/sweep_number_text.h"

#include <complex>

namespace tarvo {

namespace {
constexpr double ReferenceOhms = 50.0; // the meter's and the option line's reference
} // namespace

QByteArray SweepTouchstone(const SweepDataSet &data) {
    QByteArray out = "# HZ S RI R 50\n";
    // Measured points only: a network analyser's file has no row for a frequency it did not
    // measure, and any number written there would read as an impedance.
    for (int i = 1; i <= data.PointCount; ++i) {
        if (data.Outcome(i) != PointOutcome::Measured)
            continue;
        const std::complex<double> z(data.Resistance[i], data.Reactance[i]);
        const std::complex<double> gamma = (z - ReferenceOhms) / (z + ReferenceOhms);
        out += QByteArray::number(qint64(PointFrequencyHz(data, i)));
        out += ' ';
        out += ShortestNumberText(gamma.real());
        out += ' ';
        out += ShortestNumberText(gamma.imag());
        out += '\n';
    }
    return out;
}

} // namespace tarvo
