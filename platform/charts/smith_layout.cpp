#include "platform/charts/smith_layout.h"

#include "platform/charts/series_style.h"

#include <QFontMetricsF>
#include <algorithm>

namespace tarvo {

namespace {
constexpr double PixelsPerTwip = 1.0 / 15.0;
constexpr double Border = 4; // the inset frame and a little air
} // namespace

SmithLayout LayoutSmithChart(QSize size, const SmithProperties &props, const ZoomWindow &zoom) {
    SmithLayout layout;
    layout.textScale = ChartTextScale(QSizeF(size));
    const double k = layout.textScale;
    layout.frame = QRectF(QPointF(0, 0), QSizeF(size));
    QRectF area = layout.frame;
    const double border = Border * k, perTwip = PixelsPerTwip * k;
    area.adjust(border + props.ImageAdjustLeft * perTwip, border,
                -(border + props.ImageAdjustRight * perTwip),
                -(border + props.ImageAdjustBottom * perTwip));

    const QFontMetricsF title(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Title, props.MainTitleBold, k));
    const QFontMetricsF legend(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Legend, false, k));
    const QFontMetricsF numbers(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label, false, k));

    double titleHeight = 0;
    if (!props.MainTitle.isEmpty())
        titleHeight += title.height() + 4;
    if (!props.SubTitle.isEmpty())
        titleHeight += title.height();
    layout.titleRect = QRectF(area.left(), area.top(), area.width(), titleHeight);
    const double legendHeight = legend.height() + 6;
    layout.legendRect =
        QRectF(area.left(), area.bottom() - legendHeight, area.width(), legendHeight);

    const QRectF rest(area.left(), layout.titleRect.bottom(), area.width(),
                      std::max(0.0, layout.legendRect.top() - layout.titleRect.bottom()));
    const double side = std::max(10.0, std::min(rest.width(), rest.height()));
    layout.plotRect =
        QRectF(rest.center().x() - side / 2, rest.center().y() - side / 2, side, side);

    // The reactance numbers sit outside the rim: leave them a ring of about two digits' width.
    const double ring = std::min(side / 4, numbers.height() * props.FontSizeGNCntl * 1.8);
    const double radius = std::max(1.0, side / 2 - ring);
    const double extent = side / (2 * radius); // half the Γ range shown at full view

    // The zoom window is a part of the full square; its left and bottom become the plot's.
    const double gx0 = -extent + 2 * extent * zoom.x0;
    const double gy0 = -extent + 2 * extent * zoom.y0;
    const double scale = side / (2 * extent * std::max(zoom.w, 1e-9));
    layout.toPixels = QTransform(scale, 0, 0, -scale, layout.plotRect.left() - gx0 * scale,
                                 layout.plotRect.bottom() + gy0 * scale);
    layout.outerRadius = scale * extent;
    return layout;
}

} // namespace tarvo
