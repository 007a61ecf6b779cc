#include "platform/charts/series_style.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

QPen SeriesPen(const SubsetStyle &style) {
    // Medium-thin reads well at the charts' size; other line types get a plain thin line.
    const double width = style.LineType == PELT_MEDIUM_THIN_SOLID ? 1.5 : 1.0;
    // Bevelled joins look the same at this width, and unlike round ones they cost no curve per
    // point: the charts redraw hundreds of points after every measurement.
    QPen pen(style.Color, width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    return pen;
}

double MarkerDiameter(const SubsetStyle &style, int pointSize) {
    if (style.PointType != PEPT_DOTSOLID)
        return 0;
    return 5.0 + 2.0 * std::clamp(pointSize, 0, 3);
}

double ChartTextScale(QSizeF size) {
    constexpr double DesignWidth = 540, DesignHeight = 445;
    const double fit = std::min(size.width() / DesignWidth, size.height() / DesignHeight);
    if (!(fit > 0))
        return 1.0;
    return std::clamp(std::sqrt(fit), 0.85, 1.5);
}

QFont ChartFont(const QString &family, int fontSize, ChartText role, bool bold, double scale) {
    // Point sizes for large, medium and small; titles a step up from labels.
    static constexpr double labelSizes[] = {9.0, 8.0, 7.5};
    double size = labelSizes[std::clamp(fontSize, 0, 2)];
    switch (role) {
    case ChartText::Title:
        size += 3;
        break;
    case ChartText::AxisTitle:
        size += 1;
        break;
    case ChartText::Label:
    case ChartText::Legend:
        break;
    }
    // The charts are laid out in pixels of a 96 dpi screen. A size in points would be taken
    // at each device's own resolution instead: twelve times too large on a 1200 dpi page that
    // the chart has already been scaled onto.
    constexpr double PixelsPerPoint = 96.0 / 72.0;
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    font.setPixelSize(std::max(1, int(std::lround(size * PixelsPerPoint * scale))));
    font.setBold(bold);
    return font;
}

QFont ScaledFont(QFont font, double factor) {
    font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    return font;
}

} // namespace tarvo
