#pragma once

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

} // namespace tarvo
