/*
 * Fits the points of a read file to an even grid and fills a SweepDataSet from them. Frequencies
 * are turned into whole hertz and sorted, the smallest gap gives the number of steps, and the two
 * ends give the exact step. Each frequency is then checked against that grid before values are
 * copied. A check that fails sets the reason and returns nothing, so a partly filled sweep never
 * gets out.
 */
#include "tarvoplot/history/sweep_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvo {

namespace {

// A frequency the file holds: the index of its point, or -1 for a line without a reading.
struct Place {
    // Whole hertz, so that equal frequencies compare as equal and a gap of zero is exact.
    int64_t hz;
    int point;
};

constexpr double GridToleranceHz = 1.0;   // what rounding to whole hertz may move a point
constexpr double OnePointStepMhz = 0.001; // a one-point sweep has no step; any will do

QString MhzText(int64_t hz) {
    return QString::number(double(hz) / 1e6, 'f', 6);
}

} // namespace

std::optional<SweepDataSet> SweepOnGrid(const SweepFileRead &read, QString *reason) {
    std::vector<Place> places;
    places.reserve(read.points.size() + read.unreadMhz.size());
    for (size_t i = 0; i < read.points.size(); ++i)
        places.push_back({std::llround(read.points[i].mhz * 1e6), int(i)});
    // Lines without a reading take part in the grid and in the point limit, so they can settle the
    // step and the ends as well.
    for (double mhz : read.unreadMhz)
        places.push_back({std::llround(mhz * 1e6), -1});
    if (places.empty()) {
        *reason = QStringLiteral("it holds no points");
        return std::nullopt;
    }
    if (places.size() > size_t(SweepDataSet::MaxPoints)) {
        *reason = QStringLiteral("it holds %1 points, more than the %2 of a sweep")
                      .arg(places.size())
                      .arg(SweepDataSet::MaxPoints);
        return std::nullopt;
    }
    // The file's lines may come in any order, but the gaps below need ascending frequencies. Each
    // place keeps its point's index, so read.points stays as it is.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place &a, const Place &b) { return a.hz < b.hz; });
    // Zero means no gap found yet; a real gap of zero returns inside the loop.
    int64_t smallestGap = 0;
    for (size_t k = 1; k < places.size(); ++k) {
        const int64_t gap = places[k].hz - places[k - 1].hz;
        if (gap == 0) {
            *reason = QStringLiteral("two points share %1 MHz").arg(MhzText(places[k].hz));
            return std::nullopt;
        }
        smallestGap = smallestGap == 0 ? gap : std::min(smallestGap, gap);
    }
    const int64_t first = places.front().hz;
    const int64_t last = places.back().hz;
    // The grid's step from its ends, not from one gap: a step of a fraction of a hertz would
    // otherwise add up along the sweep.
    const int64_t lastIndex =
        places.size() == 1 ? 0 : std::llround(double(last - first) / double(smallestGap));
    // One close pair is enough to get here: 1, 1.001 and 30 MHz give a gap of 1000 Hz over
    // 29000000 Hz, so 29001 points.
    if (lastIndex + 1 > SweepDataSet::MaxPoints) {
        *reason = QStringLiteral("its frequencies need %1 points on an even grid, more than the %2 "
                                 "of a sweep")
                      .arg(lastIndex + 1)
                      .arg(SweepDataSet::MaxPoints);
        return std::nullopt;
    }
    // For 1000000, 1000333, 1000667 and 1001000 Hz the smallest gap is 333, 1000 / 333 rounds to 3
    // steps, and the step becomes 333.33 Hz.
    const double stepHz =
        lastIndex == 0 ? OnePointStepMhz * 1e6 : double(last - first) / double(lastIndex);
    std::vector<int> gridIndex(places.size());
    for (size_t k = 0; k < places.size(); ++k) {
        const double offset = double(places[k].hz - first) / stepHz;
        const int64_t index = std::llround(offset);
        // 7.0, 7.1 and 7.3 MHz pass with a step of 0.1 MHz and leave one grid place empty. 7.0,
        // 7.1 and 7.25 MHz round to 3 steps of 83333 Hz, and 7.1 MHz lies 16667 Hz off the
        // nearest.
        if (std::fabs(double(places[k].hz - first) - double(index) * stepHz) > GridToleranceHz) {
            *reason = QStringLiteral("the frequencies are not evenly spaced: %1 MHz is off every "
                                     "even step from %2 to %3 MHz")
                          .arg(MhzText(places[k].hz), MhzText(first), MhzText(last));
            return std::nullopt;
        }
        // The first frequency goes to element 1 of the data set's arrays.
        gridIndex[k] = int(index) + 1;
    }

    SweepDataSet data;
    data.SetRange(double(first) / 1e6, double(last) / 1e6, stepHz / 1e6);
    // The indices above hold only if the data set has as many points as the grid.
    if (data.PointCount != lastIndex + 1) {
        *reason = QStringLiteral("its frequencies do not make a sweep's range");
        return std::nullopt;
    }
    data.MarkAllMeasured();
    // Each place starts as one without a reading and loses the mark only when values are copied
    // in, so grid places the file skips need no step of their own.
    data.WithoutReading.assign(data.WithoutReading.size(), true);
    data.MaxSwr = 0;
    for (size_t k = 0; k < places.size(); ++k) {
        if (places[k].point < 0)
            continue;
        const ReferencePoint &p = read.points[size_t(places[k].point)];
        if (!std::isfinite(p.r) || !std::isfinite(p.x))
            continue;
        const size_t i = size_t(gridIndex[k]);
        data.ZMagnitude[i] = p.z;
        data.ZPhase[i] = p.phase;
        data.Resistance[i] = p.r;
        data.Reactance[i] = p.x;
        data.SwrValues[i] = p.swr;
        data.RhoValues[i] = p.rho;
        data.ReturnLossValues[i] = p.returnLoss;
        data.PowerValues[i] = p.power;
        data.WithoutReading[i] = false;
        // An infinite or NaN SWR is stored with its point but kept out of the maximum.
        if (std::isfinite(p.swr))
            data.MaxSwr = std::max(data.MaxSwr, p.swr);
    }
    if (data.MeasuredPointCount() == 0) {
        *reason = QStringLiteral("no point of it has an impedance");
        return std::nullopt;
    }
    return data;
}

} // namespace tarvo
