#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace tarvo {

// The points of a trace as they are drawn across `columns` pixel columns spanning xMin to
// xMax, so that drawing costs what the pixels do rather than what the points do. A trace with
// no more finite points than columns comes back whole (less its non-finite points). A longer
// one keeps, of each run of points in one column, the lowest and the highest, in their order:
// every peak and dip stays where it was, and the line covers the same pixels within a pixel.
// Its first and last point stay too. Points beyond either end keep only what joins the line to
// the edge.
QList<QPointF> ReduceToColumns(const QList<QPointF> &points, double xMin, double xMax, int columns);

// A trace kept reduced to pixel columns (ReduceToColumns) until the trace, the range or the
// width changes: a chart rebuilt after every measured point then pays for a long trace once.
// Traces handed over again as copies of the same lists are recognised at no cost.
class ColumnReducedTrace {
public:
    // Brings the reduction in line; true when it changed.
    bool update(const QList<QPointF> &points, double xMin, double xMax, int columns);
    const QList<QPointF> &points() const { return reduced_; }

private:
    QList<QPointF> source_;
    double xMin_ = 0, xMax_ = 0;
    int columns_ = -1;
    QList<QPointF> reduced_;
};

// A path already in pixels without the points that land in the pixel of the point before:
// they cannot change what is drawn by more than that pixel.
QPolygonF DropSamePixel(const QPolygonF &path);

} // namespace tarvo
