#pragma once

#include "platform/charts/chart_overlay.h"
#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_summary.h"

#include <vector>

// What the charts draw over the sweep: the marks of a finished sweep and the reference trace
// of a saved one, worked out from the data without any widget.
namespace tarvo {

// The value a reference point gives series 0 or 1 of a graph parameter; NaN when it has none.
double ReferenceValue(const ReferencePoint &point, int parameterIndex, int series);

// Reference traces for the graph of a parameter: one per series the parameter shows, the
// first in `color`, the second in its lighter form; named by the file, and where there are two
// series by the series too ("before.s1p R", "before.s1p X").
std::vector<ReferenceTrace> GraphReferenceTraces(const ReferenceSweep &reference,
                                                 int parameterIndex, const QColor &color);
// The reference on the Smith chart in `color`, normalised to 50 ohms.
std::vector<ReferenceTrace> SmithReferenceTraces(const ReferenceSweep &reference,
                                                 const QColor &color);

// Marks on the graph of a parameter: the lowest SWR at its frequency (ringed on series 0),
// each resonance where X = 0 (ringed on the zero of X or the phase, where the graph has one),
// and on the SWR graph each 2.0 crossing the sweep reached. A resonance near the lowest SWR
// shares its label, so that the two are not drawn over each other.
std::vector<ChartMark> GraphMarks(const SwrSummary &summary, const SweepDataSet &data,
                                  int parameterIndex,
                                  const std::vector<ZeroReactance> &zeroReactance = {});
// The lowest SWR and each resonance ringed on the Smith chart.
std::vector<ChartMark> SmithMarks(const SwrSummary &summary, const SweepDataSet &data,
                                  const std::vector<ZeroReactance> &zeroReactance = {});

// The label of the lowest-SWR mark: "14.150 MHz  SWR 1.05".
QString ResonanceLabel(const SwrMinimum &minimum);
// The label of a resonance mark: "X = 0 at 14.150 MHz, R 45.2 Ω".
QString ZeroReactanceLabel(const ZeroReactance &zero);

} // namespace tarvo
