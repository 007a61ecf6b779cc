/*
 * Turns a drawn point into the text shown under the pointer, going through DrawnElement to find
 * its place in the data arrays.
 */
#include "tarvoplot/charts/readout_model.h"

#include "tarvoplot/charts/graph_model.h"

namespace tarvo {

namespace {
QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}
} // namespace

QString PointReadoutText(const SweepDataSet &data, int drawn) {
    const int i = DrawnElement(data, drawn);
    if (i < 1)
        return {};
    // The arrays are read at element i, but GraphXValue counts from 0: element 1 is the start
    // frequency.
    const int k = i - 1;
    const auto at = size_t(i);
    return QStringLiteral("%1 MHz\nR %2 \u03a9   X %3 \u03a9\n|Z| %4 \u03a9   phase %5\u00b0\n"
                          "SWR %6   RL %7 dB")
        .arg(Fixed(GraphXValue(data, k), 3), Fixed(data.Resistance[at], 1),
             Fixed(data.Reactance[at], 1), Fixed(data.ZMagnitude[at], 1), Fixed(data.ZPhase[at], 1),
             Fixed(data.SwrValues[at], 2), Fixed(data.ReturnLossValues[at], 1));
}

} // namespace tarvo
