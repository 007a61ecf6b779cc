#include "tarvoplot/charts/chart_overlays.h"

#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/charts/smith_model.h"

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

std::vector<ReferenceTrace> GraphReferenceTraces(const ReferenceSweep &reference,
                                                 int parameterIndex) {
    std::vector<ReferenceTrace> traces;
    if (!IsGraphParameter(parameterIndex))
        return traces;
    const int series = parameterIndex < 2 ? 2 : 1;
    for (int s = 0; s < series; ++s) {
        ReferenceTrace trace;
        trace.Axis = s;
        trace.Color = ReferenceColor(GraphSeriesColor(s));
        for (const ReferencePoint &p : reference.points) {
            const double v = ReferenceValue(p, parameterIndex, s);
            if (std::isfinite(v))
                trace.Points << QPointF(p.mhz, v);
        }
        if (trace.Points.isEmpty())
            continue; // nothing of this quantity in the file (power, from a Touchstone file)
        // With two series, each reference trace says which one it goes with.
        trace.Label = series == 2 ? QStringLiteral("%1 (%2)").arg(
                                        reference.name, GraphSeriesLabel(parameterIndex, s).value())
                                  : reference.name;
        traces.push_back(std::move(trace));
    }
    return traces;
}

std::vector<ReferenceTrace> SmithReferenceTraces(const ReferenceSweep &reference) {
    ReferenceTrace trace;
    trace.Label = reference.name;
    trace.Color = ReferenceColor(SmithSweepColor());
    for (const ReferencePoint &p : reference.points)
        trace.Points << QPointF(p.r / ReferenceImpedance, p.x / ReferenceImpedance);
    return {trace};
}

QString ResonanceLabel(const SwrReading &minimum) {
    return QStringLiteral("%1 MHz  SWR %2")
        .arg(QString::number(minimum.mhz, 'f', 3), QString::number(minimum.swr, 'f', 2));
}

std::vector<ChartMark> GraphMarks(const SwrSummary &summary, const SweepDataSet &data,
                                  int parameterIndex) {
    std::vector<ChartMark> marks;
    const std::vector<double> *first = GraphSeriesArray(data, parameterIndex, 0);
    if (!first)
        return marks;
    const int k = summary.minimum.element - 1;
    ChartMark resonance;
    resonance.Kind = ChartMarkKind::Resonance;
    resonance.X = GraphXValue(data, k); // where the graph draws that point
    resonance.Y = (*first)[size_t(summary.minimum.element)];
    resonance.Text = ResonanceLabel(summary.minimum);
    marks.push_back(resonance);
    if (parameterIndex != SwrParameterIndex)
        return marks;
    for (const auto &edge : {summary.lower, summary.upper}) {
        if (!edge || edge->beyondSweep)
            continue; // the sweep ends below 2.0 there: nothing was crossed
        ChartMark mark;
        mark.Kind = ChartMarkKind::BandEdge;
        mark.X = edge->mhz;
        mark.Y = UsableSwr;
        mark.Text = QStringLiteral("SWR 2.0 at %1").arg(QString::number(edge->mhz, 'f', 3));
        marks.push_back(mark);
    }
    return marks;
}

std::vector<ChartMark> SmithMarks(const SwrSummary &summary, const SweepDataSet &data) {
    const auto i = size_t(summary.minimum.element);
    ChartMark mark;
    mark.Kind = ChartMarkKind::Resonance;
    mark.X = data.Resistance[i] / ReferenceImpedance;
    mark.Y = data.Reactance[i] / ReferenceImpedance;
    mark.Text = ResonanceLabel(summary.minimum);
    return {mark};
}

} // namespace tarvo
