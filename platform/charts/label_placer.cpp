/*
 * Places labels one at a time and darkens their colours until they can be read. Placed boxes join
 * the taken ones, so the order of calls matters: text that must be avoided has to be occupied
 * before the labels are placed.
 */
#include "platform/charts/label_placer.h"

#include <cmath>
#include <limits>

namespace tarvo {

namespace {

double relativeLuminance(const QColor &c) {
    auto channel = [](double v) {
        // Undoes the sRGB curve, because the weights below apply to linear light.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

bool LabelPlacer::isFree(const QRectF &box) const {
    if (!bounds_.contains(box))
        return false;
    for (const QRectF &t : taken_)
        if (t.intersects(box))
            return false;
    return true;
}

double LabelPlacer::overlap(const QRectF &box) const {
    double area = 0;
    for (const QRectF &t : taken_) {
        const QRectF common = t.intersected(box);
        // Boxes that lie apart have an empty intersection and add nothing.
        area += common.width() * common.height();
    }
    return area;
}

QRectF LabelPlacer::place(const std::vector<QRectF> &candidates) {
    if (candidates.empty())
        return {};
    const QRectF *chosen = nullptr;
    for (const QRectF &c : candidates)
        if (isFree(c)) {
            chosen = &c;
            break;
        }
    if (!chosen) {
        double least = std::numeric_limits<double>::infinity();
        // The strict comparison keeps the earlier candidate when two cover equal areas.
        for (const QRectF &c : candidates)
            if (bounds_.contains(c) && overlap(c) < least) {
                least = overlap(c);
                chosen = &c;
            }
    }
    const QRectF box = chosen ? *chosen : candidates.front();
    taken_.push_back(box);
    return box;
}

QColor LegibleOn(const QColor &color, const QColor &background) {
    constexpr double Wanted = 4.5;
    QColor c = color;
    // White on white stops after eight steps, at about 43% brightness; all twenty would leave
    // about 12%.
    for (int i = 0; i < 20 && contrast(c, background) < Wanted; ++i)
        c = QColor::fromHsvF(c.hsvHueF(), c.hsvSaturationF(), c.valueF() * 0.9, c.alphaF());
    return c;
}

} // namespace tarvo
