#pragma once

#include "platform/charts/chart_overlay.h"
#include "platform/charts/chart_pointer.h"

#include <QFont>
#include <QGraphicsItem>
#include <QRectF>
#include <vector>

class QChart;
class QValueAxis;

namespace tarvo {

// Where a user marker goes on the graph: its line's X and its numbered tag, in the plot
// area's coordinates.
struct GraphMarkerPlace {
    const UserMarker *marker = nullptr;
    double x = 0;
    QRectF tag;
};

// The markers inside the frequencies `xMin` .. `xMax` shown across `area`; tags that would
// cover one another step down a row.
std::vector<GraphMarkerPlace> PlaceGraphMarkers(const std::vector<UserMarker> &markers,
                                                const QRectF &area, double xMin, double xMax,
                                                const QFont &font);

// The user's markers on the graph: a vertical line at each one's frequency in its colour,
// with a tag holding its number at the top of the plot area. Over the series, clipped to the
// plot area, mapped through the frequency axis at paint time so they follow zooms.
class GraphMarkerLines : public QGraphicsItem {
public:
    GraphMarkerLines(QChart *chart, QValueAxis *xAxis);

    void setMarkers(const std::vector<UserMarker> &markers);
    void setFont(const QFont &font);
    // The marker whose line or tag is within grab distance of `at`, in chart coordinates.
    MarkerHit hitAt(QPointF at) const;
    // Where the markers' number tags are drawn now, in chart coordinates.
    std::vector<QRectF> tagRects() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    std::vector<GraphMarkerPlace> places() const;

    QChart *chart_;
    QValueAxis *xAxis_;
    std::vector<UserMarker> markers_;
    QFont font_;
};

} // namespace tarvo
