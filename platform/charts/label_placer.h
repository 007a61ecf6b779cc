#pragma once

#include <QColor>
#include <QRectF>
#include <vector>

namespace tarvo {

// Puts labels on a chart one after another, each in the first of its candidate places that
// lies inside the bounds and covers no text placed before it (axis numbers, other labels).
class LabelPlacer {
public:
    explicit LabelPlacer(const QRectF &bounds) : bounds_(bounds) {}

    // Text already on the chart that later labels keep clear of.
    void occupy(const QRectF &box) { taken_.push_back(box); }
    // The chosen place, now occupied. When every candidate is blocked, the first inside the
    // bounds that covers the least text; when none is inside, the first one.
    QRectF place(const std::vector<QRectF> &candidates);

    bool isFree(const QRectF &box) const;

private:
    double overlap(const QRectF &box) const;

    QRectF bounds_;
    std::vector<QRectF> taken_;
};

// `color`, darkened as far as needed to read against `background`: a contrast of at least
// 4.5 to 1 (the common rule for small text), its hue kept.
QColor LegibleOn(const QColor &color, const QColor &background = QColor(255, 255, 255));

} // namespace tarvo
