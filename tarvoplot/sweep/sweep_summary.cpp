#include "tarvoplot/sweep/sweep_summary.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace tarvo {

namespace {

// The meter's SWR and its reflection coefficient refer to a 50-ohm line.
constexpr double LineOhms = 50.0;

bool IsReading(double swr) {
    return std::isfinite(swr) && swr >= 1.0;
}

double SwrOf(double reflection) {
    return (1.0 + reflection) / (1.0 - reflection);
}

// Where the SWR passes 2.0 between a reading below it and a neighbour at or above it.
double Crossing(const SwrReading &below, const SwrReading &above) {
    const double t = (UsableSwr - below.swr) / (above.swr - below.swr);
    return below.mhz + t * (above.mhz - below.mhz);
}

// Walks from the minimum towards one end (step -1 or +1) while the SWR stays below 2.0.
SwrEdge EdgeFrom(const std::vector<SwrReading> &readings, size_t from, int step) {
    size_t i = from;
    for (;;) {
        const bool atEnd = step < 0 ? i == 0 : i + 1 == readings.size();
        if (atEnd)
            return {readings[i].mhz, true};
        const size_t next = step < 0 ? i - 1 : i + 1;
        if (readings[next].swr >= UsableSwr)
            return {Crossing(readings[i], readings[next]), false};
        i = next;
    }
}

QString Mhz(const SwrEdge &edge, QChar beyond) {
    const QString value = QString::number(edge.mhz, 'f', 3);
    return edge.beyondSweep ? beyond + value : value;
}

struct Vertex {
    double mhz;
    double value;
};

// The lowest point of the parabola through three points whose middle one is not above the
// others; the middle point itself when they lie on a line.
Vertex ParabolaVertex(double f0, double y0, double f1, double y1, double f2, double y2) {
    const double u0 = f0 - f1;
    const double u2 = f2 - f1;
    const double det = u0 * u2 * (u0 - u2);
    if (det == 0)
        return {f1, y1};
    const double a = ((y0 - y1) * u2 - (y2 - y1) * u0) / det;
    const double b = ((y2 - y1) * u0 * u0 - (y0 - y1) * u2 * u2) / det;
    if (!(a > 0))
        return {f1, y1};
    const double u = std::clamp(-b / (2 * a), std::min(u0, u2), std::max(u0, u2));
    return {f1 + u, std::max(0.0, a * u * u + b * u + y1)};
}

// The lowest reflection coefficient between the readings. The parabola goes through |Γ|²:
// that is a ratio of two quadratics in X, close to a parabola around the dip, where |Γ| itself
// has a pointed bottom. A run of equal lowest values (a meter's rounded figures) counts as one
// point at its middle.
SwrMinimum LowestReflection(const std::vector<SwrReading> &readings) {
    std::vector<double> gamma; // squared
    gamma.reserve(readings.size());
    for (const SwrReading &r : readings)
        gamma.push_back(ReflectionMagnitude(r) * ReflectionMagnitude(r));
    size_t first = 0;
    for (size_t i = 1; i < gamma.size(); ++i)
        if (gamma[i] < gamma[first] || !std::isfinite(gamma[first]))
            first = i;
    size_t last = first;
    while (last + 1 < gamma.size() && gamma[last + 1] == gamma[first])
        ++last;

    const double middle = (readings[first].mhz + readings[last].mhz) / 2;
    Vertex v{middle, gamma[first]};
    if (first > 0 && last + 1 < readings.size())
        v = ParabolaVertex(readings[first - 1].mhz, gamma[first - 1], middle, gamma[first],
                           readings[last + 1].mhz, gamma[last + 1]);

    SwrMinimum minimum;
    minimum.mhz = v.mhz;
    size_t nearest = first;
    const size_t lo = first > 0 ? first - 1 : 0;
    const size_t hi = std::min(last + 1, readings.size() - 1);
    for (size_t i = lo; i <= hi; ++i)
        if (std::fabs(readings[i].mhz - v.mhz) < std::fabs(readings[nearest].mhz - v.mhz))
            nearest = i;
    minimum.element = readings[nearest].element;
    // A total mismatch has no finite SWR; the meter's own figure is all there is then.
    minimum.swr = v.value < 1.0 ? SwrOf(std::sqrt(v.value)) : readings[first].swr;
    return minimum;
}

// Where the band below 2.0 is looked for: the reading nearest the minimum when the meter reads
// below 2.0 there, else the meter's own lowest reading.
size_t BandStart(const std::vector<SwrReading> &readings, int nearestElement) {
    size_t lowest = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].element == nearestElement && readings[i].swr < UsableSwr)
            return i;
        if (readings[i].swr < readings[lowest].swr)
            lowest = i;
    }
    return lowest;
}

} // namespace

std::vector<SwrReading> SweepReadings(const SweepDataSet &data) {
    std::vector<SwrReading> readings;
    const int count = std::min<int>(data.MeasuredCount, data.PointCount);
    for (int i = 1; i <= count; ++i) {
        const auto e = size_t(i);
        if (!data.WithoutReading[e] && IsReading(data.SwrValues[e]))
            readings.push_back({data.PointFrequency(i), data.SwrValues[e], i, data.Resistance[e],
                                data.Reactance[e]});
    }
    return readings;
}

double ReflectionMagnitude(const SwrReading &reading) {
    if (std::isfinite(reading.r) && std::isfinite(reading.x)) {
        const std::complex<double> z(reading.r, reading.x);
        const double gamma = std::abs((z - LineOhms) / (z + LineOhms));
        if (std::isfinite(gamma))
            return gamma;
    }
    return (reading.swr - 1.0) / (reading.swr + 1.0);
}

std::optional<SwrSummary> SummariseSwr(const std::vector<SwrReading> &readings) {
    if (readings.empty())
        return std::nullopt;
    SwrSummary summary;
    summary.minimum = LowestReflection(readings);
    const size_t start = BandStart(readings, summary.minimum.element);
    if (readings[start].swr < UsableSwr) {
        summary.lower = EdgeFrom(readings, start, -1);
        summary.upper = EdgeFrom(readings, start, +1);
    }
    return summary;
}

std::vector<ZeroReactance> FindZeroReactance(const std::vector<SwrReading> &readings) {
    std::vector<const SwrReading *> known;
    for (const SwrReading &r : readings)
        if (std::isfinite(r.x) && std::isfinite(r.r))
            known.push_back(&r);
    std::vector<ZeroReactance> zeros;
    for (size_t i = 0; i < known.size(); ++i) {
        const SwrReading &here = *known[i];
        if (here.x == 0) {
            // The meter's phase steps leave X at 0 over a few points: the middle of them.
            size_t last = i;
            while (last + 1 < known.size() && known[last + 1]->x == 0)
                ++last;
            zeros.push_back({(here.mhz + known[last]->mhz) / 2, (here.r + known[last]->r) / 2});
            i = last;
            continue;
        }
        if (i + 1 == known.size())
            break;
        const SwrReading &next = *known[i + 1];
        if (next.x != 0 && (here.x < 0) != (next.x < 0)) {
            const double t = here.x / (here.x - next.x);
            zeros.push_back({here.mhz + t * (next.mhz - here.mhz), here.r + t * (next.r - here.r)});
        }
    }
    return zeros;
}

QString SwrSummaryLine(const SwrSummary &summary) {
    QString line = QStringLiteral("Minimum SWR %1 at %2 MHz; ")
                       .arg(QString::number(summary.minimum.swr, 'f', 2),
                            QString::number(summary.minimum.mhz, 'f', 3));
    if (!summary.lower || !summary.upper)
        return line + QStringLiteral("SWR never below 2.0");
    const long width = std::lround((summary.upper->mhz - summary.lower->mhz) * 1000.0);
    return line + QStringLiteral("SWR below 2.0 from %1 to %2 MHz (%3 kHz)")
                      .arg(Mhz(*summary.lower, u'<'), Mhz(*summary.upper, u'>'))
                      .arg(width);
}

QString ZeroReactanceLine(const ZeroReactance &zero) {
    return QStringLiteral("Resonance (X = 0) at %1 MHz, R %2 ohm")
        .arg(QString::number(zero.mhz, 'f', 3), QString::number(zero.r, 'f', 1));
}

QStringList SweepSummaryLines(const SweepDataSet &data) {
    const std::vector<SwrReading> readings = SweepReadings(data);
    const auto summary = SummariseSwr(readings);
    if (!summary)
        return {};
    QStringList lines{SwrSummaryLine(*summary)};
    for (const ZeroReactance &zero : FindZeroReactance(readings))
        lines << ZeroReactanceLine(zero);
    return lines;
}

} // namespace tarvo
