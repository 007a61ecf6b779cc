#include "platform/charts/axis_scale.h"

#include "platform/charts/chart_codes.h"

#include <algorithm>
#include <charconv>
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
// Whether `value` lies on the grid of `step`, allowing for rounding.
bool onGrid(double value, double step) {
    const double q = value / step;
    return std::fabs(q - std::round(q)) < 1e-6;
}

// The next finer step of the 1-2-5 ladder: 10 -> 5 -> 2 -> 1.
double finerStep(double step) {
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = std::round(step / power);
    return m >= 5 ? 2 * power : m >= 2 ? power : power / 2;
}

QString tickText(double value, double step) {
    const int decimals = std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString floatText(double value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    return QString::fromLatin1(buf, result.ptr - buf);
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

double StepThroughBottom(double min, double max, int divisions) {
    const double step = NiceStep(max - min, divisions);
    if (!std::isfinite(min) || onGrid(min, step))
        return step;
    double finer = step;
    for (int i = 0; i < 2; ++i) {
        finer = finerStep(finer);
        if (onGrid(min, finer) && (max - min) / finer <= 5.0 * divisions)
            return finer;
    }
    return step;
}

AxisTicks CleanTicks(double min, double max, int divisions, bool fixedMin, bool fixedMax) {
    if (!std::isfinite(min) || !std::isfinite(max))
        return {};
    if (!(max > min))
        max = min + 1;
    const double step =
        fixedMin ? StepThroughBottom(min, max, divisions) : NiceStep(max - min, divisions);
    // The step of the range asked for, not of the wider one: rounding the ends out adds at
    // most a step at each, where a coarser step could double the range. An end a hair past a
    // tick (a drag that overshot by a pixel) goes back to it rather than out a whole step.
    constexpr double Hair = 0.02;
    return {fixedMin ? min : std::floor(min / step + Hair) * step,
            fixedMax ? max : std::ceil(max / step - Hair) * step, step};
}

std::vector<AxisLabel> FrequencyAxisLabels(double min, double max, int divisions, bool labelEnds,
                                           double endRoom) {
    const AxisTicks ticks{min, max, NiceStep(max - min, divisions)};
    if (labelEnds)
        return FrequencyAxisLabels(ticks, std::vector<double>{min, max}, endRoom);
    return FrequencyAxisLabels(ticks, std::vector<double>{}, 0);
}

std::vector<AxisLabel> FrequencyAxisLabels(const AxisTicks &ticks,
                                           const std::vector<double> &pinned, double room) {
    std::vector<AxisLabel> labels;
    const double min = ticks.min, max = ticks.max, step = ticks.step;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min) || !(step > 0))
        return labels;
    std::vector<double> own;
    for (double f : pinned)
        if (f >= min && f <= max && std::find(own.begin(), own.end(), f) == own.end())
            own.push_back(f);
    auto crowds = [&](double tick) {
        return std::any_of(own.begin(), own.end(), [&](double f) {
            return std::fabs(tick - f) < std::max(room * step, step * 1e-6);
        });
    };
    // Whole multiples of the step, so that no tick drifts off its round value.
    for (double k = std::ceil(min / step - 1e-6); k * step <= max + step * 1e-6; ++k) {
        const double tick = k * step;
        if (!crowds(tick))
            labels.push_back({tick, tickText(tick, step)});
    }
    for (double f : own)
        labels.push_back({f, floatText(f)});
    std::sort(labels.begin(), labels.end(),
              [](const AxisLabel &a, const AxisLabel &b) { return a.value < b.value; });
    return labels;
}

} // namespace tarvo
