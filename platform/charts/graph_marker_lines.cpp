/*
 * Lays out the user's markers across the plot area, draws them as lines with numbered tags and
 * finds the one under a point. Painting, hit testing and tagRects() all go through places(), which
 * works the layout out again from the current plot area, axis range and font. Nothing is cached,
 * so the setters only store their value and ask for a repaint.
 */
#include "platform/charts/graph_marker_lines.h"

#include "platform/charts/label_placer.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QValueAxis>
#include <cmath>

namespace tarvo {

namespace {
constexpr qreal MarkerLinesZValue = 110; // over the series and their points
constexpr int TagRows = 3;
} // namespace

// Each place points into `markers`, so the result is valid only while that vector is alive and
// unchanged.
std::vector<GraphMarkerPlace> PlaceGraphMarkers(const std::vector<UserMarker> &markers,
                                                const QRectF &area, double xMin, double xMax,
                                                const QFont &font) {
    std::vector<GraphMarkerPlace> places;
    // Written as a negation so that a NaN limit is turned away along with an empty range.
    if (area.isEmpty() || !(xMax > xMin))
        return places;
    const QFontMetricsF fm(font);
    LabelPlacer placer(area);
    for (const UserMarker &m : markers) {
        // With the area from 50 to 450 and 100 to 300 MHz shown, a marker at 150 lands at 50 +
        // 0.25 * 400 = 150.
        const double x = area.left() + (m.Mhz - xMin) / (xMax - xMin) * area.width();
        if (!std::isfinite(x) || x < area.left() - 0.5 || x > area.right() + 0.5)
            continue; // zoomed out of view
        const QString text = QString::number(m.Id);
        const QSizeF size(std::max(fm.horizontalAdvance(text) + 6, fm.height()), fm.height());
        // The inner max keeps the upper bound from dropping below the lower one when the tag is
        // wider than the area, which std::clamp does not allow.
        const double left = std::clamp(x - size.width() / 2, area.left(),
                                       std::max(area.left(), area.right() - size.width()));
        std::vector<QRectF> rows;
        for (int row = 0; row < TagRows; ++row)
            rows.push_back(QRectF(QPointF(left, area.top() + row * (size.height() + 1)), size));
        places.push_back({&m, x, placer.place(rows)});
    }
    return places;
}

GraphMarkerLines::GraphMarkerLines(QChart *chart, QValueAxis *xAxis)
    : QGraphicsItem(chart), chart_(chart), xAxis_(xAxis) {
    setZValue(MarkerLinesZValue);
    setAcceptedMouseButtons(Qt::NoButton); // the view reads the mouse
}

void GraphMarkerLines::setMarkers(const std::vector<UserMarker> &markers) {
    markers_ = markers;
    update();
}

void GraphMarkerLines::setFont(const QFont &font) {
    if (font_ == font)
        return;
    font_ = font;
    update();
}

std::vector<QRectF> GraphMarkerLines::tagRects() const {
    std::vector<QRectF> rects;
    for (const GraphMarkerPlace &place : places())
        rects.push_back(place.tag);
    return rects;
}

std::vector<GraphMarkerPlace> GraphMarkerLines::places() const {
    return PlaceGraphMarkers(markers_, chart_->plotArea(), xAxis_->min(), xAxis_->max(), font_);
}

MarkerHit GraphMarkerLines::hitAt(QPointF at) const {
    const QRectF area = chart_->plotArea();
    // Widened sideways only, so a marker at either end of the axis can also be grabbed from just
    // outside the plot.
    if (!area.adjusted(-MarkerGrabDistance, 0, MarkerGrabDistance, 0).contains(at))
        return {};
    MarkerHit best;
    for (const GraphMarkerPlace &place : places()) {
        // A point on a tag counts as distance 0, even where clamping moved the tag off its line.
        // On a tie the earlier marker wins.
        const double distance = place.tag.contains(at) ? 0.0 : std::fabs(at.x() - place.x);
        if (distance <= MarkerGrabDistance && (!best.found() || distance < best.distance))
            best = {place.marker->Id, distance};
    }
    return best;
}

QRectF GraphMarkerLines::boundingRect() const {
    return chart_->rect();
}

void GraphMarkerLines::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF area = chart_->plotArea();
    const std::vector<GraphMarkerPlace> placed = places();
    if (placed.empty())
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setClipRect(area);
    p->setFont(font_);
    for (const GraphMarkerPlace &place : placed) {
        const UserMarker &m = *place.marker;
        p->setPen(QPen(m.Color, MarkerPenWidth(m), Qt::SolidLine, Qt::FlatCap));
        p->drawLine(QPointF(place.x, area.top()), QPointF(place.x, area.bottom()));
        p->setPen(Qt::NoPen);
        p->setBrush(m.Color);
        p->drawRect(place.tag);
        // Pure blue has lightness 0.5 and gets white digits; a pale pink near 0.88 gets black.
        p->setPen(m.Color.lightnessF() < 0.6 ? Qt::white : Qt::black);
        p->drawText(place.tag, Qt::AlignCenter, QString::number(m.Id));
    }
    p->restore();
}

} // namespace tarvo
