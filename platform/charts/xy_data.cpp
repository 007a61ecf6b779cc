/*
 * Resizes a chart's X and Y stores, laid out series after series, keeping the values that fit and
 * zeroing the rest.
 */
#include "platform/charts/xy_data.h"

#include <algorithm>

namespace tarvo {

namespace {
// A bound against absurd counts: the program never hands more than 2 x 500 values.
constexpr int MaxValues = 1 << 22;
} // namespace

void XYData::relayout(int subsets, int points) {
    subsets = std::max(subsets, 0);
    points = std::max(points, 0);
    // Dividing avoids overflowing the product; only the points give way, so 3 subsets get at most
    // 1398101 each.
    if (subsets > 0 && points > MaxValues / subsets)
        points = MaxValues / subsets;
    if (subsets == subsets_ && points == points_)
        return;
    std::vector<float> x(size_t(subsets) * size_t(points), 0.0f);
    std::vector<float> y(x.size(), 0.0f);
    const int keepSubsets = std::min(subsets, subsets_);
    const int keepPoints = std::min(points, points_);
    for (int s = 0; s < keepSubsets; ++s) {
        for (int p = 0; p < keepPoints; ++p) {
            x[size_t(s) * size_t(points) + size_t(p)] = x_[at(s, p)];
            y[size_t(s) * size_t(points) + size_t(p)] = y_[at(s, p)];
        }
    }
    // The counts change only after the copy, because at() finds the old values through points_.
    subsets_ = subsets;
    points_ = points;
    x_ = std::move(x);
    y_ = std::move(y);
}

} // namespace tarvo
