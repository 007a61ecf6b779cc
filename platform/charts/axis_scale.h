#pragma once

#include <QString>
#include <vector>

namespace tarvo {

struct AxisRange {
    double min = 0;
    double max = 1;
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `divisions` parts.
double NiceStep(double span, int divisions);

// The Y range an axis shows for the values it carries and its scale rule (PEMSC_*): automatic
// ends get a little headroom and are widened to whole steps, fixed ends are kept as set. The range
// never collapses to a single value, and values that are not finite are left out.
AxisRange ScaleRange(double dataMin, double dataMax, int scaleControl, double manualMin,
                     double manualMax);

// The first tick at or above `min` on a grid of `step`.
double FirstTick(double min, double step);

// The grid step of a Y axis: NiceStep, made finer (at most five times) when that puts a tick on
// `min`, so that a fixed bottom such as SWR 1 under a top of 10 is labelled.
double StepThroughBottom(double min, double max, int divisions);

// The ticks of an axis over about `divisions` steps (NiceStep, or StepThroughBottom for a fixed
// bottom): the ends that are not fixed move out to whole steps (or in, by at most a fiftieth of
// a step), so that both ends carry a round number, also for a zoomed range or the little room
// around a single point.
struct AxisTicks {
    double min = 0;
    double max = 1;
    double step = 1;
};
AxisTicks CleanTicks(double min, double max, int divisions, bool fixedMin = false,
                     bool fixedMax = false);

// A labelled tick of the frequency axis.
struct AxisLabel {
    double value = 0;
    QString text;
};

// Labels of a frequency axis from `min` to `max`: the ticks of a 1-2-5 grid in between and,
// when `labelEnds`, both ends too, whatever grid they fall on. A grid tick that would crowd an
// end label (nearer than `endRoom` steps) gives way to it. The X data are single precision, so
// an end's text is the shortest one that reads back to the same float: 14.4, not 14.3999996.
std::vector<AxisLabel> FrequencyAxisLabels(double min, double max, int divisions, bool labelEnds,
                                           double endRoom = 0.3);
// Labels of a frequency axis at the whole steps of `ticks` and, with labels of their own, at the
// frequencies `pinned` (those inside the range), such as the sweep's first and last point; grid
// ticks nearer to one than `room` steps give way.
std::vector<AxisLabel> FrequencyAxisLabels(const AxisTicks &ticks,
                                           const std::vector<double> &pinned, double room);

} // namespace tarvo
