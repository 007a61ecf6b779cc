#include "tarvoplot/sweep/sweep_summary.h"

#include <cmath>

namespace tarvo {

namespace {

bool IsReading(double swr) {
    return std::isfinite(swr) && swr >= 1.0;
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

} // namespace

std::vector<SwrReading> SweepReadings(const SweepDataSet &data) {
    std::vector<SwrReading> readings;
    const int count = std::min<int>(data.MeasuredCount, data.PointCount);
    for (int i = 1; i <= count; ++i)
        if (!data.WithoutReading[size_t(i)] && IsReading(data.SwrValues[size_t(i)]))
            readings.push_back({data.PointFrequency(i), data.SwrValues[size_t(i)], i});
    return readings;
}

std::optional<SwrSummary> SummariseSwr(const std::vector<SwrReading> &readings) {
    if (readings.empty())
        return std::nullopt;
    size_t best = 0;
    for (size_t i = 1; i < readings.size(); ++i)
        if (readings[i].swr < readings[best].swr)
            best = i;
    SwrSummary summary;
    summary.minimum = readings[best];
    if (summary.minimum.swr < UsableSwr) {
        summary.lower = EdgeFrom(readings, best, -1);
        summary.upper = EdgeFrom(readings, best, +1);
    }
    return summary;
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

} // namespace tarvo
