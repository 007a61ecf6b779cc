#pragma once

#include "platform/charts/chart_properties.h"

#include <array>

namespace tarvo {

// What the XY graph keeps for one Y axis. WorkingAxis selects the axis these apply to.
struct GraphAxisProperties {
    int SubsetCount = 0; // series on this axis, taken in order after those of the axes before
    QString YAxisLabel;
    int ManualScaleControlY = PEMSC_NONE;
    double ManualMinY = 0;
    double ManualMaxY = 0;
    int PlottingMethod = GraphMethodLine;
    QColor GraphGradientStart = QColor(255, 255, 255);
    QColor GraphGradientEnd = QColor(255, 255, 255);
    std::map<int, QVariant> Dispatch; // identifiers set while this axis was the working one

    QVariant dispatch(int id) const {
        auto it = Dispatch.find(id);
        return it == Dispatch.end() ? QVariant() : it->second;
    }
};

struct GraphProperties : ChartProperties {
    static constexpr int MaxAxes = 2;

    QString XAxisLabel;
    // Frequencies the X axis spans at least (the sweep's range), so a sweep that has measured
    // few points or none keeps its axis; empty (min > max) when the data alone decide.
    double FrequencySpanMin = 1;
    double FrequencySpanMax = 0;
    int WorkingAxis = 0;
    std::array<GraphAxisProperties, MaxAxes> Axes;
    int GridLineControl = PEGLC_BOTH;

    // The axis series `subset` is drawn against: axis 0 takes the first Axes[0].SubsetCount
    // series, axis 1 the next ones; series beyond every count stay on the last axis in use.
    int axisOfSubset(int subset) const {
        int first = 0;
        int lastUsed = 0;
        for (int a = 0; a < MaxAxes; ++a) {
            if (Axes[size_t(a)].SubsetCount <= 0)
                continue;
            lastUsed = a;
            first += Axes[size_t(a)].SubsetCount;
            if (subset < first)
                return a;
        }
        return lastUsed;
    }
};

} // namespace tarvo
