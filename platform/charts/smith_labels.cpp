/*
 * Works out where each text of the Smith chart goes before anything is painted. The fonts are set
 * first, because every box is measured with one of them; then the grid's numbers and the SWR 2
 * name get fixed boxes. Those boxes are registered with a placer, which chooses among ordered
 * candidate boxes for the annotations and then for the marks, so earlier texts take precedence.
 * Points are turned into reflection coefficients and mapped to pixels, where y grows downwards.
 */
#include "platform/charts/smith_labels.h"

#include "platform/charts/label_placer.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_geometry.h"

#include <QFontMetricsF>
#include <cmath>

namespace tarvo {

namespace {

const QColor NumberColor(60, 60, 60);
const QColor SwrCircleColor(0, 150, 0);
constexpr double AnnotationGap = 3; // pixels between a point's dot and a text beside it

QString number(double v) {
    // Three significant digits without trailing zeros: 1.0 gives "1" and 0.2 gives "0.2".
    return QString::number(v, 'g', 3);
}

QSizeF textSize(const QFontMetricsF &fm, const QString &text, double pad = 2) {
    return {fm.horizontalAdvance(text) + pad, fm.height()};
}

QRectF centredAt(QPointF at, QSizeF size) {
    return {at - QPointF(size.width() / 2, size.height() / 2), size};
}

void placeGridNumbers(SmithLabels &labels, const SmithLayout &layout) {
    const QFontMetricsF fm(labels.numberFont);
    // Resistance numbers above the real axis, left of where each circle crosses it.
    for (double r : GridResistances) {
        // The circle's left crossing, as all of them meet again at Γ = 1: r = 0.2 gives -0.667 and
        // r = 1 the chart's centre.
        const QPointF at = layout.map(QPointF((r - 1) / (r + 1), 0));
        const QString text = number(r);
        const QSizeF size = textSize(fm, text, 0);
        // The top lies one ascent plus 3 pixels above the axis, so a baseline one ascent below it
        // clears the axis line by 3 pixels.
        labels.numbers.push_back(
            {QRectF(QPointF(at.x() - size.width() - 2, at.y() - 3 - fm.ascent()), size), text,
             NumberColor});
    }
    // Reactance numbers just outside the rim, where each arc meets it.
    const QPointF centre = layout.map(QPointF(0, 0));
    for (double magnitude : GridReactances) {
        for (double x : {magnitude, -magnitude}) {
            // With r = 0 the denominator is 1 + jx, which is never zero, so the result can be
            // dereferenced for every grid reactance.
            const QPointF rim = layout.map(*ReflectionCoefficient(0, x));
            const QPointF dir = rim - centre;
            const double len = std::hypot(dir.x(), dir.y());
            const QString text =
                (x > 0 ? QStringLiteral("+j") : QStringLiteral("-j")) + number(magnitude);
            const QSizeF size = textSize(fm, text, 0);
            // Pushed outwards by half the text's width, so that a wide number at the chart's side
            // still starts 4 pixels off the rim.
            labels.numbers.push_back(
                {centredAt(rim + dir / len * (size.width() / 2 + 4), size), text, NumberColor});
        }
    }
    // SWR 2 gives |Γ| = 1/3, so the circle's top is a third of the unit radius above the centre,
    // hence the minus sign below.
    const double swr2 = ReflectionOfSwr(2.0) * layout.unitRadius();
    const QString name = QStringLiteral("SWR 2");
    labels.swr2 = {QRectF(centre + QPointF(3, -swr2 - 3 - fm.ascent()), textSize(fm, name, 0)),
                   name, SwrCircleColor};
}

// Places around a point, in order of preference: beside it on the wanted side, on the other
// side, then above and below those.
std::vector<QRectF> besidePoint(QPointF at, QSizeF size, double gap, AnnotationSide side) {
    const QRectF centred = centredAt(at, size);
    const double dx = size.width() / 2 + gap, dy = size.height() / 2 + gap;
    const QRectF left = centred.translated(-dx, 0), right = centred.translated(dx, 0);
    const QRectF first = side == AnnotationSide::Right ? right : left;
    const QRectF second = side == AnnotationSide::Right ? left : right;
    std::vector<QRectF> places;
    // A centred text tries the point itself first; after that it goes left before right, as its
    // side is not Right.
    if (side == AnnotationSide::Centred)
        places.push_back(centred);
    for (const QRectF &r : {first, second})
        places.insert(places.end(), {r, r.translated(0, -dy), r.translated(0, dy)});
    // Half a height further out than the side places: with height 12 and gap 5 the box's near edge
    // is 11 pixels from the point, not 5.
    places.insert(places.end(), {centred.translated(0, -dy - size.height() / 2),
                                 centred.translated(0, dy + size.height() / 2)});
    return places;
}

// Places around a mark's ring: towards the chart's centre line across and away from the real
// axis (where the resistance numbers are) first, then the other corners, then straight above,
// below and to either side.
std::vector<QRectF> aroundRing(QPointF at, QSizeF size, double ring, bool leftHalf,
                               bool upperHalf) {
    const double in = leftHalf ? 1 : -1;    // towards the centre line
    const double away = upperHalf ? -1 : 1; // away from the real axis, in pixels (y down)
    // The box touches a corner of the square of half-width `ring` around the point, and extends
    // outwards from there.
    auto corner = [&](double sx, double sy) {
        const double x = sx > 0 ? at.x() + ring : at.x() - ring - size.width();
        const double y = sy > 0 ? at.y() + ring : at.y() - ring - size.height();
        return QRectF(QPointF(x, y), size);
    };
    const QRectF centred = centredAt(at, size);
    const double dx = ring + size.width() / 2 + 2, dy = ring + size.height() / 2 + 2;
    return {corner(in, away),
            corner(-in, away),
            corner(in, -away),
            corner(-in, -away),
            centred.translated(0, away * dy),
            centred.translated(0, -away * dy),
            centred.translated(in * dx, 0),
            centred.translated(-in * dx, 0)};
}

} // namespace

SmithLabels PlaceSmithLabels(const SmithProperties &props, const SmithLayout &layout) {
    SmithLabels labels;
    const double k = layout.textScale;
    labels.numberFont = ScaledFont(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label, props.LabelBold, k),
        props.FontSizeGNCntl);
    // The size is a percentage with a floor of 10, so a setting of 0 still gives a tenth of the
    // label size.
    labels.annotationFont = ScaledFont(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label, props.LabelBold, k),
        std::max(props.GraphAnnotationTextSize, 10) / 100.0);
    labels.markFont = ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label, false, k);
    placeGridNumbers(labels, layout);

    LabelPlacer placer(layout.plotRect);
    // The fixed boxes must be registered before the first place() call, or labels could land on
    // them.
    for (const ChartLabel &n : labels.numbers)
        placer.occupy(n.box);
    placer.occupy(labels.swr2.box);

    if (props.ShowAnnotations) {
        const QFontMetricsF fm(labels.annotationFont);
        const double gap = AnnotationGap + MarkerDiameter(props.style(0), props.PointSize) / 2;
        for (const GraphAnnotation &a : props.Annotations) {
            // Entries without a text or a coefficient are skipped, so indices here need not match
            // those of props.Annotations.
            const auto g = a.Text.isEmpty() ? std::nullopt : ReflectionCoefficient(a.X, a.Y);
            if (!g)
                continue;
            const QSizeF size = textSize(fm, a.Text);
            const QRectF box = placer.place(besidePoint(layout.map(*g), size, gap, a.Side));
            labels.annotations.push_back({box, a.Text, LegibleOn(a.Color)});
        }
    }

    const QFontMetricsF fm(labels.markFont);
    const QPointF centre = layout.map(QPointF(0, 0));
    for (const ChartMark &mark : props.Marks) {
        const auto g = mark.Text.isEmpty() ? std::nullopt : ReflectionCoefficient(mark.X, mark.Y);
        if (!g)
            continue;
        const QPointF at = layout.map(*g);
        const QSizeF size(fm.horizontalAdvance(mark.Text) + 8, fm.height() + 2);
        // The side is judged in pixels against the mapped centre, the half by Γ's imaginary part,
        // which points up; a mark exactly at the centre counts as left and upper.
        const QRectF box = placer.place(
            aroundRing(at, size, SmithMarkRingRadius + 2, at.x() <= centre.x(), g->y() >= 0));
        labels.marks.push_back({box, mark.Text, MarkColor(mark.Kind)});
    }
    return labels;
}

} // namespace tarvo
