#pragma once

#include "platform/charts/smith_labels.h"
#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_properties.h"

#include <QLineF>
#include <QPainterPath>
#include <QTransform>
#include <optional>
#include <vector>

class QPainter;

namespace tarvo {

// The reference traces' paths in pixels, kept from one paint to the next and worked out again
// only when a trace or the chart's mapping changes: a saved sweep of a hundred thousand points
// is drawn after every measured point.
class SmithReferencePaths {
public:
    const QPainterPath &path(size_t index, const ReferenceTrace &trace, const SmithLayout &layout);

private:
    struct Entry {
        QList<QPointF> source;
        QTransform transform;
        double plotWidth = -1;
        QPainterPath path;
    };
    std::vector<Entry> entries_;
};

// The reference traces, drawn under the sweep's own path.
void PaintSmithReferences(QPainter &painter, const SmithProperties &props,
                          const SmithLayout &layout, SmithReferencePaths &paths);
// The marks of a finished sweep: a ring on the marked point and its label where `labels` put it.
void PaintSmithMarks(QPainter &painter, const SmithProperties &props, const SmithLayout &layout,
                     const SmithLabels &labels);
// The user's markers: a ring at each one's r + jx in its colour, its number beside it.
void PaintSmithUserMarkers(QPainter &painter, const SmithProperties &props,
                           const SmithLayout &layout, const QFont &font);
// Where a user marker's ring is drawn, in pixels; nothing while its r or x is unknown or the
// place is zoomed out of view.
std::optional<QPointF> SmithUserMarkerPosition(const UserMarker &marker, const SmithLayout &layout);
// Legend entries of the reference traces: their names beside a sample of their line.
std::vector<SubsetStyle> SmithReferenceLegend(const SmithProperties &props);
// The box the reference traces' legend goes in: the first corner of the chart clear of the
// circle (bottom left, bottom right, top left, top right), or the one least in its way. It
// keeps `bottomLineHalfWidth` either side of the bottom centre free for the series' legend.
// Long names are shortened; when the chart is too low for every entry, the last row says how
// many more there are.
struct SmithLegendRow {
    SubsetStyle style; // its label shortened to fit
    QLineF sample;
    QRectF text;
};
struct SmithLegendBox {
    QRectF box;
    std::vector<SmithLegendRow> rows;
    QString more; // "+3 more", or empty
    QRectF moreText;
};
SmithLegendBox PlaceSmithReferenceLegend(const SmithProperties &props, const SmithLayout &layout,
                                         const QFont &font, double bottomLineHalfWidth);
void PaintSmithReferenceLegend(QPainter &painter, const SmithProperties &props,
                               const SmithLegendBox &legend, const QFont &font);

} // namespace tarvo
