/*
 * Paints a Smith chart from back to front: the background, then, clipped to the plot area, the
 * grid, reference traces, series and marks with the annotations under or over them, and last the
 * title and legend with the clip removed. Positions come from the layout and from labels placed
 * once per paint, while series points go through SmithPointPosition, which turns a stored
 * resistance and reactance into pixels or into nothing. The helpers set the pen, brush and font
 * they need and do not put them back, so none may count on what the one before left.
 */
#include "platform/charts/smith_painter.h"

#include "platform/charts/dot_image.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_geometry.h"
#include "platform/charts/smith_labels.h"
#include "platform/charts/smith_overlay_painter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tarvo {

namespace {

const QColor GridColor(150, 150, 150);
const QColor RimColor(70, 70, 70);
const QColor TextWash(255, 255, 255, 170);
const QColor SwrCircleColor(0, 150, 0);
const QColor ShadowColor(0, 0, 0, 60);
constexpr double ShadowOffset = 1.5;
// Any PlottingMethod other than these two draws both the line and the points.
constexpr int PlotLineOnly = 0;
constexpr int PlotPointsOnly = 1;

void paintBackground(QPainter &p, const SmithProperties &props, const QRectF &all) {
    // The gradient needs both settings; with either one off, the desk is a single flat colour.
    if (props.DeskGradientStyle != PEGS_NO_GRADIENT && props.BitmapGradientMode) {
        QLinearGradient g(all.topLeft(), all.bottomLeft());
        g.setColorAt(0, props.DeskGradientStart);
        g.setColorAt(1, props.DeskGradientEnd);
        p.fillRect(all, g);
    } else {
        p.fillRect(all, props.DeskColor);
    }
    if (props.QuickStyle != 0) { // an inset edge, darker at the top left
        // Half a unit inwards puts the one-unit pens on the centres of the edge pixels when the
        // frame has whole coordinates; on the edge itself antialiasing would smear each line over
        // two pixels.
        const QRectF r = all.adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(props.DeskColor.darker(150), 1));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QPen(props.DeskColor.lighter(130), 1));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void paintGrid(QPainter &p, const SmithProperties &props, const SmithLayout &layout) {
    if (props.BitmapGradientMode) {
        QLinearGradient g(layout.plotRect.topLeft(), layout.plotRect.bottomLeft());
        g.setColorAt(0, props.GraphGradientStart);
        g.setColorAt(1, props.GraphGradientEnd);
        p.fillRect(layout.plotRect, g);
    }
    const QPointF centre = layout.map(QPointF(0, 0));
    const double radius = layout.unitRadius();
    p.setPen(Qt::NoPen);
    // The disc is filled flat with the start colour even in gradient mode, so with an opaque
    // colour the gradient shows only outside the rim.
    p.setBrush(props.GraphGradientStart);
    p.drawEllipse(centre, radius, radius);

    // On a screen or an image a one-pixel grid is drawn fastest as a cosmetic line; on a page
    // that would be a hairline of the printer's dot.
    QPen gridPen(GridColor, 1);
    gridPen.setCosmetic(PaintsPixels(p));
    p.setPen(gridPen);
    p.setBrush(Qt::NoBrush);
    // The path is mapped to pixels before it is drawn, not through the painter's transform, which
    // would scale the pen width along with the shape.
    p.drawPath(layout.toPixels.map(SmithGridPath()));
    p.setPen(QPen(RimColor, 1.5));
    p.drawEllipse(centre, radius, radius);

    // SWR 2: inside this circle the match is what most transmitters accept.
    const double swr2 = ReflectionOfSwr(2.0) * radius;
    // The reflection magnitude at SWR s is (s - 1) / (s + 1), so SWR 2 gives 1/3: with a rim
    // radius of 300 the circle has a radius of 100.
    p.setPen(QPen(SwrCircleColor, 1, Qt::DashLine));
    p.drawEllipse(centre, swr2, swr2);
}

void drawLabels(QPainter &p, const QFont &font, const std::vector<ChartLabel> &labels) {
    p.setFont(font);
    for (const ChartLabel &label : labels) {
        p.setPen(label.color);
        p.drawText(label.box, Qt::AlignCenter, label.text);
    }
}

void paintGridNumbers(QPainter &p, const SmithLabels &labels) {
    drawLabels(p, labels.numberFont, labels.numbers);
    drawLabels(p, labels.numberFont, {labels.swr2});
}

void paintAnnotations(QPainter &p, const SmithLabels &labels) {
    // A pale wash under each text, so that it reads over the grid and the path alike.
    p.setPen(Qt::NoPen);
    p.setBrush(TextWash);
    // All washes go down before the first text, so where boxes overlap, no wash pales a
    // neighbour's text.
    for (const ChartLabel &label : labels.annotations)
        p.drawRect(label.box);
    drawLabels(p, labels.annotationFont, labels.annotations);
}

// Collects each series' points in one pass, into a path for the line and a list for the markers,
// then draws shadow, line and markers in that order. A later series therefore covers an earlier
// one.
void paintSeries(QPainter &p, const SmithProperties &props, const SmithLayout &layout) {
    const int points = props.Data.points();
    QList<QPointF> run;
    run.reserve(points);
    for (int s = 0; s < props.Data.subsets(); ++s) {
        const SubsetStyle style = props.style(s);
        const bool lines = props.PlottingMethod != PlotPointsOnly;
        const bool dots = props.PlottingMethod != PlotLineOnly;
        const double diameter = MarkerDiameter(style, props.PointSize);

        // A null point breaks the line; the runs between nulls are drawn as polylines.
        QPainterPath path;
        QList<QPointF> markers;
        markers.reserve(points);
        for (int i = 0; i < points; ++i) {
            const auto at = SmithPointPosition(props, layout, s, i);
            if (!at) {
                // A lone point between nulls makes no line and shows only as a marker. For A, B,
                // null, C, null, D, E the path holds A-B and D-E, while the markers are all five
                // points.
                if (run.size() > 1)
                    path.addPolygon(QPolygonF(run));
                run.clear();
                continue;
            }
            run << *at;
            markers << *at;
        }
        if (run.size() > 1)
            path.addPolygon(QPolygonF(run));
        // The buffer is shared by all series; left filled, it would join this one's end to the
        // start of the next.
        run.clear();

        if (lines) {
            p.setBrush(Qt::NoBrush);
            if (props.DataShadows != PEDS_NONE) {
                p.setPen(QPen(ShadowColor, 2));
                p.drawPath(path.translated(ShadowOffset, ShadowOffset));
            }
            p.setPen(SeriesPen(style));
            p.drawPath(path);
        }
        if (dots && diameter > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(style.Color);
            if (PaintsPixels(p)) {
                const qreal ratio = p.device()->devicePixelRatioF();
                const QImage &dot = DotImage(style.Color, diameter, ratio);
                // The image size is in device pixels, so dividing by the ratio gives painter
                // units: a dot 12 pixels wide at ratio 2 is 6 units wide, and half of that is 3.
                const QPointF half(dot.width() / ratio / 2.0, dot.height() / ratio / 2.0);
                for (const QPointF &m : markers)
                    p.drawImage(m - half, dot);
            } else {
                // Off the pixel devices the markers stay vector shapes, sharp at the page's own
                // resolution.
                for (const QPointF &m : markers)
                    p.drawEllipse(m, diameter / 2, diameter / 2);
            }
        }
    }
}

void paintTitleAndLegend(QPainter &p, const SmithProperties &props, const SmithLayout &layout) {
    p.setPen(props.TextColor);
    const double k = layout.textScale;
    QFont title = ChartFont(props.MainTitleFont, props.FontSize, ChartText::Title,
                            props.MainTitleBold || props.TextShadows == PETS_BOLD_TEXT, k);
    p.setFont(title);
    const double line = QFontMetricsF(title).height();
    QRectF r = layout.titleRect;
    if (!props.MainTitle.isEmpty()) {
        p.drawText(QRectF(r.left(), r.top() + 2, r.width(), line), Qt::AlignCenter,
                   props.MainTitle);
        // Moves the subtitle below the main title: with a line height of 20 the title spans 2 to
        // 22 and the subtitle starts at 24. Without a main title the subtitle takes the top
        // itself.
        r.setTop(r.top() + line + 4);
    }
    if (!props.SubTitle.isEmpty()) {
        title.setBold(props.SubTitleBold);
        p.setFont(title);
        p.drawText(QRectF(r.left(), r.top(), r.width(), line), Qt::AlignCenter, props.SubTitle);
    }

    // One line: a sample of each named series, then its name. The reference traces have a
    // box of their own in a corner, where several of them fit.
    std::vector<SubsetStyle> entries;
    for (int s = 0; s < props.Data.subsets(); ++s)
        if (!props.style(s).Label.isEmpty())
            entries.push_back(props.style(s));
    const QFont font = ChartFont(props.MainTitleFont, props.FontSize, ChartText::Legend, false, k);
    const QFontMetricsF fm(font);
    const double sample = 22 * k;
    // Measures the whole line first so that it can be centred. The steps must match those x takes
    // in the drawing loop: at k = 1, names 30 and 50 wide take 68 and 88, so the line starts 78
    // left of the centre.
    double width = 0;
    for (const SubsetStyle &style : entries)
        width += sample + 4 + fm.horizontalAdvance(style.Label) + 12;
    double x = layout.legendRect.center().x() - width / 2;
    const double y = std::floor(layout.legendRect.center().y()) + 0.5; // sample lines crisp
    p.setFont(font);
    for (const SubsetStyle &style : entries) {
        p.setPen(SeriesPen(style));
        p.drawLine(QPointF(x, y), QPointF(x + sample, y));
        const double d = MarkerDiameter(style, props.PointSize);
        if (d > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(style.Color);
            p.drawEllipse(QPointF(x + sample / 2, y), d / 2, d / 2);
        }
        x += sample + 4;
        p.setPen(props.TextColor);
        const double w = fm.horizontalAdvance(style.Label);
        p.drawText(QRectF(x, layout.legendRect.top(), w + 2, layout.legendRect.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, style.Label);
        x += w + 12;
    }
    PaintSmithReferenceLegend(p, props, PlaceSmithReferenceLegend(props, layout, font, width / 2),
                              font);
}

} // namespace

std::optional<QPointF> SmithPointPosition(const SmithProperties &props, const SmithLayout &layout,
                                          int subset, int point) {
    // Checked first because XYData reads 0 outside its counts, which would pass here for a real
    // point at r = 0, x = 0.
    if (!props.Data.contains(subset, point))
        return std::nullopt;
    const double r = props.Data.x(subset, point);
    const double x = props.Data.y(subset, point);
    // One matching coordinate is enough to make the point null. The default NaN equals nothing, so
    // it hides no point. The data is single precision, so a null value has to be one that a float
    // holds exactly, such as -9999.
    if (r == props.NullDataValueX || x == props.NullDataValueY)
        return std::nullopt;
    const auto g = ReflectionCoefficient(r, x);
    if (!g)
        return std::nullopt;
    return layout.map(*g);
}

void PaintSmithChart(QPainter &painter, const SmithProperties &props, const SmithLayout &layout,
                     SmithReferencePaths &references) {
    const QRectF all = layout.frame;
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, props, all);

    // Placed once, before any drawing, so that the grid numbers, annotations and marks all work
    // from the same placement.
    const SmithLabels labels = PlaceSmithLabels(props, layout);
    painter.save();
    painter.setClipRect(layout.plotRect);
    paintGrid(painter, props, layout);
    paintGridNumbers(painter, labels);
    if (!props.AnnotationsInFront)
        paintAnnotations(painter, labels);
    PaintSmithReferences(painter, props, layout, references);
    paintSeries(painter, props, layout);
    PaintSmithMarks(painter, props, layout, labels);
    PaintSmithUserMarkers(painter, props, layout, labels.markFont);
    if (props.AnnotationsInFront)
        paintAnnotations(painter, labels);
    // Drops the clip, which would otherwise cut off a title or legend lying outside the plot area.
    // Antialiasing was set before the save and stays on.
    painter.restore();

    paintTitleAndLegend(painter, props, layout);
}

} // namespace tarvo
