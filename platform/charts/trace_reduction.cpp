#include "platform/charts/trace_reduction.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace tarvo {

namespace {

// One column's run of points: where it starts, and which of its points are kept.
struct Run {
    long long column = 0;
    int first = -1, lowest = -1, highest = -1, last = -1;
    bool inside = true; // beyond the ends only the first and last points matter
};

void flush(const Run &run, const QList<QPointF> &points, QList<QPointF> &out) {
    if (run.first < 0)
        return;
    // In view, the lowest and highest point are what the column shows; beyond the ends, the
    // first and last are what joins the line to the edge.
    std::array<int, 2> keep = run.inside ? std::array<int, 2>{run.lowest, run.highest}
                                         : std::array<int, 2>{run.first, run.last};
    std::sort(keep.begin(), keep.end());
    out << points[keep[0]];
    if (keep[1] != keep[0])
        out << points[keep[1]];
}

} // namespace

QList<QPointF> ReduceToColumns(const QList<QPointF> &points, double xMin, double xMax,
                               int columns) {
    QList<QPointF> finite;
    auto isFinite = [](const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    const qsizetype count = std::count_if(points.begin(), points.end(), isFinite);
    if (count <= columns || columns < 1 || !(xMax > xMin) || !std::isfinite(xMax - xMin)) {
        finite.reserve(count);
        std::copy_if(points.begin(), points.end(), std::back_inserter(finite), isFinite);
        return finite;
    }

    QList<QPointF> out;
    out.reserve(std::min<qsizetype>(count, 2 * qsizetype(columns) + 8));
    const double perColumn = columns / (xMax - xMin);
    Run run;
    int firstFinite = -1, lastFinite = -1;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF &p = points[i];
        if (!isFinite(p))
            continue;
        if (firstFinite < 0)
            firstFinite = i;
        lastFinite = i;
        const bool inside = p.x() >= xMin && p.x() <= xMax;
        const long long column =
            p.x() < xMin ? -1
            : p.x() > xMax
                ? columns
                : std::min<long long>(columns - 1, (long long)((p.x() - xMin) * perColumn));
        if (run.first < 0 || column != run.column) {
            flush(run, points, out);
            run = Run{column, i, i, i, i, inside};
            continue;
        }
        if (p.y() < points[run.lowest].y())
            run.lowest = i;
        if (p.y() > points[run.highest].y())
            run.highest = i;
        run.last = i;
    }
    flush(run, points, out);
    // The line starts and ends where the trace does, not a pixel off.
    if (out.first() != points[firstFinite])
        out.prepend(points[firstFinite]);
    if (out.last() != points[lastFinite])
        out.append(points[lastFinite]);
    return out;
}

bool ColumnReducedTrace::update(const QList<QPointF> &points, double xMin, double xMax,
                                int columns) {
    // Lists that share their data compare equal at once; others point by point, which still
    // costs far less than reducing them again.
    if (columns == columns_ && xMin == xMin_ && xMax == xMax_ && points == source_)
        return false;
    source_ = points;
    xMin_ = xMin;
    xMax_ = xMax;
    columns_ = columns;
    reduced_ = ReduceToColumns(points, xMin, xMax, columns);
    return true;
}

QPolygonF DropSamePixel(const QPolygonF &path) {
    QPolygonF out;
    out.reserve(path.size());
    constexpr double Far = 1e9; // beyond any screen; such a point is kept as it is
    QPoint cell(INT_MIN, INT_MIN);
    for (int i = 0; i < path.size(); ++i) {
        const QPointF &p = path[i];
        if (!(std::fabs(p.x()) < Far && std::fabs(p.y()) < Far)) {
            out << p;
            cell = QPoint(INT_MIN, INT_MIN);
            continue;
        }
        const QPoint here(int(std::floor(p.x())), int(std::floor(p.y())));
        // The last point is kept whatever its pixel, so that the path ends where it did.
        if (here != cell || i == path.size() - 1) {
            out << path[i];
            cell = here;
        }
    }
    return out;
}

} // namespace tarvo
