#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace tarvo {

// The points of a trace as they are drawn across `columns` pixel columns spanning xMin to
// xMax, so that drawing costs what the pixels do rather than what the points do. A trace with
// no more finite points than columns comes back whole (less its non-finite points). A longer
// one keeps, of each run of points in one column, the first, the lowest, the highest and the
// last, in their order: every peak and dip stays where it was, and the line still joins the
// columns as the full trace would. Points beyond either end keep only what joins the line to
// the edge.
QList<QPointF> ReduceToColumns(const QList<QPointF> &points, double xMin, double xMax, int columns);

// A path already in pixels without the points that land in the pixel of the point before:
// they cannot change what is drawn by more than that pixel.
QPolygonF DropSamePixel(const QPolygonF &path);

} // namespace tarvo
