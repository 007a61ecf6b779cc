#include "platform/charts/axis_scale.h"

#include "platform/charts/chart_codes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

namespace {
constexpr int AutoDivisions = 5;

// Widens a range that is empty or not finite so that an axis can still be drawn.
AxisRange openedUp(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max))
        return {0, 1};
    if (max < min)
        std::swap(min, max);
    if (max == min) {
        const double pad = min == 0 ? 1.0 : std::fabs(min) * 0.1;
        return {min - pad, max + pad};
    }
    return {min, max};
}
} // namespace

double NiceStep(double span, int divisions) {
    if (!(span > 0) || !std::isfinite(span) || divisions < 1)
        return 1;
    const double rough = span / divisions;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double m = rough / power;
    const double nice = m <= 1 ? 1 : m <= 2 ? 2 : m <= 5 ? 5 : 10;
    return nice * power;
}

AxisRange ScaleRange(double dataMin, double dataMax, int scaleControl, double manualMin,
                     double manualMax) {
    const bool fixedMin = scaleControl == PEMSC_MIN || scaleControl == PEMSC_MINMAX;
    const bool fixedMax = scaleControl == PEMSC_MAX || scaleControl == PEMSC_MINMAX;
    if (fixedMin && fixedMax)
        return openedUp(manualMin, manualMax);

    AxisRange data = openedUp(dataMin, dataMax);
    if (!fixedMin && !fixedMax) {
        // The meter reads to a tenth of an ohm or a degree: a span of a few hundredths would
        // blow its rounding up into a jagged curve. Show at least a tenth of the magnitude.
        const double least = 0.1 * std::max(std::fabs(data.min), std::fabs(data.max));
        if (data.max - data.min < least) {
            const double centre = (data.max + data.min) / 2;
            data = {centre - least / 2, centre + least / 2};
        }
    }
    if (fixedMin)
        data.min = manualMin;
    if (fixedMax)
        data.max = manualMax;
    if (!(data.max > data.min)) // the data lie wholly beyond the fixed end
        data = fixedMin ? AxisRange{data.min, data.min + NiceStep(std::fabs(data.min) + 1, 1)}
                        : AxisRange{data.max - NiceStep(std::fabs(data.max) + 1, 1), data.max};
    // A little headroom, so that values on a round number are not drawn on the frame.
    const double headroom = (data.max - data.min) * 0.02;
    if (!fixedMin)
        data.min -= headroom;
    if (!fixedMax)
        data.max += headroom;
    const double step = NiceStep(data.max - data.min, AutoDivisions);
    if (!fixedMin)
        data.min = std::floor(data.min / step) * step;
    if (!fixedMax)
        data.max = std::ceil(data.max / step) * step;
    return data;
}

double FirstTick(double min, double step) {
    if (!(step > 0))
        return min;
    // A tiny tolerance keeps a tick that sits on the end despite rounding in the division.
    return std::ceil(min / step - 1e-9) * step;
}

} // namespace tarvo
