#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <limits>

namespace tarvo {

// A saved sweep drawn under the live one for comparison. On the graph the points are
// (frequency, value) against Y axis `Axis`; on the Smith chart (normalised r, x).
struct ReferenceTrace {
    QString Label;
    QColor Color;
    int Axis = 0;
    QList<QPointF> Points; // non-finite points break the line
    // The graph's legend: what it says for the trace (Label when empty), or nothing at all for
    // a trace that the one before it names, such as a sweep's X beside its R.
    QString LegendText;
    bool OutOfLegend = false;
};

enum class ChartMarkKind {
    Resonance, // the point of lowest SWR
    BandEdge,  // where the SWR crosses 2.0
};

// A marked place on the chart with its label. On the graph X is a frequency, drawn as a
// vertical line, and Y (when finite) a value on axis `Axis` that gets a ring; on the Smith
// chart (X, Y) is the normalised impedance r + jx.
struct ChartMark {
    ChartMarkKind Kind = ChartMarkKind::Resonance;
    double X = 0;
    double Y = std::numeric_limits<double>::quiet_NaN();
    int Axis = 0;
    QString Text;
};

// A marker the user placed, drawn on every chart in its own colour.
struct UserMarker {
    int Id = 0;     // 1..6; the chart labels it with this number
    double Mhz = 0; // graph: a vertical line at this frequency
    // Smith chart: normalised impedance r + jx at that frequency; not drawn there while either
    // is NaN.
    double SmithR = std::numeric_limits<double>::quiet_NaN();
    double SmithX = std::numeric_limits<double>::quiet_NaN();
    QColor Color;
    bool Selected = false; // drawn heavier; Delete removes it
};

// Width of a user marker's line or ring: heavier when it is the selected one.
inline double MarkerPenWidth(const UserMarker &marker) {
    return marker.Selected ? 3 : 2;
}

// Colours the overlays are drawn in, the same on both charts.
QColor MarkColor(ChartMarkKind kind);
// A paler form of a series colour for its reference trace.
QColor ReferenceColor(const QColor &seriesColor);

} // namespace tarvo
