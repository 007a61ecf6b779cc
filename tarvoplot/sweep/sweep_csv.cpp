#include "tarvoplot/sweep/sweep_csv.h"

#include <charconv>

namespace tarvo {

namespace {
// The shortest text that reads back to the same double: full precision without noise digits.
QByteArray number(double v) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, static_cast<qsizetype>(result.ptr - buf));
}
} // namespace

QByteArray SweepCsvHeader() {
    return QByteArrayLiteral("freq_mhz,z,phase,r,x,swr,rho,return_loss,power");
}

QByteArray SweepCsv(const SweepDataSet &data) {
    QByteArray out = SweepCsvHeader() + '\n';
    for (int i = 1; i <= data.PointCount; ++i) {
        const double values[] = {
            data.PointFrequency(i), data.ZMagnitude[i],       data.ZPhase[i],
            data.Resistance[i],     data.Reactance[i],        data.SwrValues[i],
            data.RhoValues[i],      data.ReturnLossValues[i], data.PowerValues[i]};
        for (size_t k = 0; k < std::size(values); ++k) {
            if (k)
                out += ',';
            out += number(values[k]);
        }
        out += '\n';
    }
    return out;
}

} // namespace tarvo
