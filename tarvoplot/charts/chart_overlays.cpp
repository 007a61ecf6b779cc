#include "tarvoplot/charts/chart_overlays.h"

#include "tarvoplot/charts/chart_layers.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/smith_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

double ReferenceValue(const ReferencePoint &point, int parameterIndex, int series) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    if (series == 1)
        return parameterIndex == 0 ? point.x : parameterIndex == 1 ? point.phase : none;
    if (series != 0)
        return none;
    switch (parameterIndex) {
    case 0:
        return point.r;
    case 1:
        return point.z;
    case 2:
        return point.swr;
    case 3:
        return point.rho;
    case 4:
        return point.returnLoss;
    case 6:
        return point.power;
    default:
        return none;
    }
}

namespace {

// The short name of series 0 or 1 of a two-series parameter, after the file's in the legend.
QString ShortSeriesName(int parameterIndex, int series) {
    if (parameterIndex == 0)
        return series == 0 ? QStringLiteral("R") : QStringLiteral("X");
    return series == 0 ? QStringLiteral("|Z|") : QStringLiteral("phase");
}

} // namespace

std::vector<ReferenceTrace> GraphReferenceTraces(const ReferenceSweep &reference,
                                                 int parameterIndex, const QColor &color) {
    std::vector<ReferenceTrace> traces;
    if (!IsGraphParameter(parameterIndex))
        return traces;
    const int series = parameterIndex < 2 ? 2 : 1;
    for (int s = 0; s < series; ++s) {
        ReferenceTrace trace;
        trace.Axis = s;
        trace.Color = s == 0 ? color : OverlaySecondSeriesColor(color);
        for (const ReferencePoint &p : reference.points) {
            const double v = ReferenceValue(p, parameterIndex, s);
            if (std::isfinite(v))
                trace.Points << QPointF(p.mhz, v);
        }
        if (trace.Points.isEmpty())
            continue; // nothing of this quantity in the file (power, from a Touchstone file)
        // With two series, each reference trace says which one it goes with; the legend names
        // the sweep once, its lighter second trace beside the first.
        trace.Label = series == 2 ? QStringLiteral("%1 %2").arg(reference.name,
                                                                ShortSeriesName(parameterIndex, s))
                                  : reference.name;
        if (series == 2) {
            trace.LegendText = reference.name;
            trace.OutOfLegend = s == 1;
        }
        traces.push_back(std::move(trace));
    }
    return traces;
}

std::vector<ReferenceTrace> SmithReferenceTraces(const ReferenceSweep &reference,
                                                 const QColor &color) {
    ReferenceTrace trace;
    trace.Label = reference.name;
    trace.Color = color;
    for (const ReferencePoint &p : reference.points)
        trace.Points << QPointF(p.r / ReferenceImpedance, p.x / ReferenceImpedance);
    return {trace};
}

QString ResonanceLabel(const SwrMinimum &minimum) {
    return QStringLiteral("%1 MHz  SWR %2")
        .arg(QString::number(minimum.mhz, 'f', 3), QString::number(minimum.swr, 'f', 2));
}

QString ZeroReactanceLabel(const ZeroReactance &zero) {
    return QStringLiteral("X = 0 at %1 MHz, R %2 \u03a9")
        .arg(QString::number(zero.mhz, 'f', 3), QString::number(zero.r, 'f', 1));
}

namespace {

// A series value of the data set at a frequency between two of its points, on a straight line
// between them, as the graph draws it.
double ValueAt(const SweepDataSet &data, const std::vector<double> &series, double mhz) {
    const int count = std::min<int>(data.MeasuredCount, data.PointCount);
    if (count < 1 || data.StepFreq == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double k = std::clamp((mhz - data.StartFreq) / data.StepFreq, 0.0, double(count - 1));
    const int below = int(std::floor(k));
    const int above = std::min(below + 1, count - 1);
    const double t = k - below;
    return series[size_t(below + 1)] * (1 - t) + series[size_t(above + 1)] * t;
}

// Labels of marks this close, as a share of the sweep, would be drawn over each other.
constexpr double SharedLabelShare = 0.4;

// The resonance that shares the lowest-SWR mark's label, if one lies that close to it.
const ZeroReactance *NearLowest(const SwrSummary &summary, const SweepDataSet &data,
                                const std::vector<ZeroReactance> &zeros) {
    const double span = std::fabs(data.StepFreq) * std::max(1, data.PointCount - 1);
    const ZeroReactance *nearest = nullptr;
    for (const ZeroReactance &zero : zeros) {
        const double apart = std::fabs(zero.mhz - summary.minimum.mhz);
        if (apart <= SharedLabelShare * span &&
            (!nearest || apart < std::fabs(nearest->mhz - summary.minimum.mhz)))
            nearest = &zero;
    }
    return nearest;
}

// "14.150 MHz  SWR 1.14  ·  X = 0, R 57.0 Ω", or with the resonance's own frequency where it
// differs. The Smith chart shows R by the ring's place and has less room beside it: no R there.
QString SharedLabel(const SwrMinimum &minimum, const ZeroReactance &zero, bool withResistance) {
    const QString at = QString::number(zero.mhz, 'f', 3);
    const QString where = at == QString::number(minimum.mhz, 'f', 3)
                              ? QString()
                              : QStringLiteral(" at %1 MHz").arg(at);
    const QString resistance =
        withResistance ? QStringLiteral(", R %1 \u03a9").arg(QString::number(zero.r, 'f', 1))
                       : QString();
    return QStringLiteral("%1  \u00b7  X = 0%2%3").arg(ResonanceLabel(minimum), where, resistance);
}

} // namespace

std::vector<ChartMark> GraphMarks(const SwrSummary &summary, const SweepDataSet &data,
                                  int parameterIndex,
                                  const std::vector<ZeroReactance> &zeroReactance) {
    std::vector<ChartMark> marks;
    const std::vector<double> *first = GraphSeriesArray(data, parameterIndex, 0);
    if (!first)
        return marks;
    ChartMark lowest;
    lowest.Kind = ChartMarkKind::Resonance;
    lowest.X = summary.minimum.mhz;
    lowest.Y = parameterIndex == SwrParameterIndex ? summary.minimum.swr
                                                   : ValueAt(data, *first, summary.minimum.mhz);
    const ZeroReactance *shared = NearLowest(summary, data, zeroReactance);
    lowest.Text =
        shared ? SharedLabel(summary.minimum, *shared, true) : ResonanceLabel(summary.minimum);
    marks.push_back(lowest);
    // On R+jX and Z & Phase the second series (X, or the phase) is 0 there.
    const bool zeroOnSecond = GraphSeriesArray(data, parameterIndex, 1) != nullptr;
    for (const ZeroReactance &zero : zeroReactance) {
        ChartMark mark;
        mark.Kind = ChartMarkKind::Resonance;
        mark.X = zero.mhz;
        mark.Axis = zeroOnSecond ? 1 : 0;
        mark.Y = zeroOnSecond ? 0.0 : std::numeric_limits<double>::quiet_NaN();
        mark.Text = &zero == shared ? QString() : ZeroReactanceLabel(zero);
        marks.push_back(mark);
    }
    if (parameterIndex != SwrParameterIndex)
        return marks;
    for (const auto &edge : {summary.lower, summary.upper}) {
        if (!edge || edge->beyondSweep)
            continue; // the sweep ends below 2.0 there: nothing was crossed
        ChartMark mark;
        mark.Kind = ChartMarkKind::BandEdge;
        mark.X = edge->mhz;
        mark.Y = UsableSwr;
        mark.Text = QStringLiteral("SWR 2.0 at %1 MHz").arg(QString::number(edge->mhz, 'f', 3));
        marks.push_back(mark);
    }
    return marks;
}

std::vector<ChartMark> SmithMarks(const SwrSummary &summary, const SweepDataSet &data,
                                  const std::vector<ZeroReactance> &zeroReactance) {
    std::vector<ChartMark> marks;
    ChartMark lowest;
    lowest.Kind = ChartMarkKind::Resonance;
    lowest.X = ValueAt(data, data.Resistance, summary.minimum.mhz) / ReferenceImpedance;
    lowest.Y = ValueAt(data, data.Reactance, summary.minimum.mhz) / ReferenceImpedance;
    const ZeroReactance *shared = NearLowest(summary, data, zeroReactance);
    lowest.Text =
        shared ? SharedLabel(summary.minimum, *shared, false) : ResonanceLabel(summary.minimum);
    marks.push_back(lowest);
    for (const ZeroReactance &zero : zeroReactance) {
        ChartMark mark;
        mark.Kind = ChartMarkKind::Resonance;
        mark.X = zero.r / ReferenceImpedance;
        mark.Y = 0;
        mark.Text = &zero == shared ? QString() : ZeroReactanceLabel(zero);
        marks.push_back(mark);
    }
    return marks;
}

} // namespace tarvo
