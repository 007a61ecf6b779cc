#include "platform/charts/graph_chart.h"

#include "platform/charts/axis_scale.h"
#include "platform/charts/best_fit.h"
#include "platform/charts/graph_overlay.h"
#include "platform/charts/series_style.h"
#include "platform/charts/trace_reduction.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QSplineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {

constexpr int FitSamples = 200;
constexpr int DefaultBestFitDegree = 2;
// Room asked for a grid step: six across and five up at the design size, more on a larger
// chart. The 1-2-5 grid rounds the step up, so the steps drawn are never narrower than this.
constexpr double PixelsPerXStep = 90;
constexpr double PixelsPerYStep = 89;
const QColor GridColor(160, 160, 160);

void setupAxis(QValueAxis *axis) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setGridLinePen(QPen(GridColor, 1, Qt::DotLine));
    axis->setMinorGridLineVisible(false);
}

void setTicks(QValueAxis *axis, const AxisTicks &ticks) {
    axis->setRange(ticks.min, ticks.max);
    axis->setTickAnchor(FirstTick(ticks.min, ticks.step));
    axis->setTickInterval(ticks.step);
}

// Qt Charts lays a chart out anew, text items included, on many settings even when the value
// stays the same; a rebuild after every measured point sets only what changed.
template <typename T, typename Get, typename Set>
void setIfChanged(const T &wanted, Get get, Set set) {
    if (!(get() == wanted))
        set(wanted);
}

int bestFitDegree(const GraphAxisProperties &axis) {
    bool ok = false;
    const int degree = axis.dispatch(BestFitDegreeId).toInt(&ok);
    return ok && degree > 0 ? degree : DefaultBestFitDegree;
}

} // namespace

GraphChart::GraphChart(QChart *chart)
    : chart_(chart), xAxis_(new QCategoryAxis), dotsItem_(new GraphDotsItem(chart)) {
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart_->setPlotAreaBackgroundVisible(true);
    xAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis_->setGridLinePen(QPen(GridColor, 1, Qt::DotLine));
    xAxis_->setMinorGridLineVisible(false);
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    for (int a = 0; a < GraphProperties::MaxAxes; ++a) {
        yAxes_[size_t(a)] = new QValueAxis;
        setupAxis(yAxes_[size_t(a)]);
        chart_->addAxis(yAxes_[size_t(a)], a == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
}

QXYSeries *GraphChart::dotSeries(int subset) const {
    return subset >= 0 && size_t(subset) < subsets_.size() ? subsets_[size_t(subset)].dots
                                                           : nullptr;
}

int GraphChart::visibleSeriesCount() const {
    int count = 0;
    for (QAbstractSeries *series : chart_->series())
        count += series->isVisible() ? 1 : 0;
    return count;
}

void GraphChart::apply(const GraphProperties &props, const GraphZoom &zoom, QSizeF viewSize) {
    viewSize_ = viewSize;
    textScale_ = ChartTextScale(viewSize);
    applyTexts(props);
    applyAxes(props, zoom);
    const int count = props.Data.subsets();
    if (subsets_.size() < size_t(count))
        subsets_.resize(size_t(count));
    std::vector<GraphDotsItem::Dots> dots;
    for (int s = 0; s < int(subsets_.size()); ++s)
        applySubset(props, s, subsets_[size_t(s)], dots);
    dotsItem_->setDots(std::move(dots));
    layOut();
}

void GraphChart::layOut() {
    // Now rather than at the next turn of the event loop, so that a render straight after
    // shows the new picture, every legend entry included.
    if (QGraphicsLayout *layout = chart_->legend()->layout())
        layout->activate();
    if (QGraphicsLayout *layout = chart_->layout())
        layout->activate();
    if (QGraphicsLayout *layout = chart_->legend()->layout())
        layout->activate();
}

int GraphChart::plotColumns() const {
    const double width = chart_->plotArea().width();
    // Before its first layout the chart has no plot area yet: the view's width is the most
    // it can be.
    return int(std::ceil(width > 1 ? width : viewSize_.width()));
}

void GraphChart::applyTexts(const GraphProperties &props) {
    QString title = props.MainTitle;
    if (!props.SubTitle.isEmpty())
        title += QLatin1Char('\n') + props.SubTitle;
    QChart *c = chart_;
    setIfChanged(
        title, [c] { return c->title(); }, [c](const QString &t) { c->setTitle(t); });
    setIfChanged(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Title, props.MainTitleBold,
                  textScale_),
        [c] { return c->titleFont(); }, [c](const QFont &f) { c->setTitleFont(f); });
    setIfChanged(
        QBrush(props.TextColor), [c] { return c->titleBrush(); },
        [c](const QBrush &b) { c->setTitleBrush(b); });

    setIfChanged(
        QBrush(props.DeskColor), [c] { return c->backgroundBrush(); },
        [c](const QBrush &b) { c->setBackgroundBrush(b); });
    setIfChanged(
        QPen(Qt::NoPen), [c] { return c->backgroundPen(); },
        [c](const QPen &p) { c->setBackgroundPen(p); });
    const GraphAxisProperties &first = props.Axes[0];
    QBrush plotArea(first.GraphGradientStart);
    if (props.BitmapGradientMode) {
        // The gradient runs down the plot area; its stops follow the area's bounding box.
        QLinearGradient gradient(0, 0, 0, 1);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, first.GraphGradientStart);
        gradient.setColorAt(1, first.GraphGradientEnd);
        plotArea = QBrush(gradient);
    }
    setIfChanged(
        plotArea, [c] { return c->plotAreaBackgroundBrush(); },
        [c](const QBrush &b) { c->setPlotAreaBackgroundBrush(b); });

    QLegend *legend = chart_->legend();
    legend->setVisible(true);
    setIfChanged(
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Legend, false, textScale_),
        [legend] { return legend->font(); }, [legend](const QFont &f) { legend->setFont(f); });
    setIfChanged(
        props.TextColor, [legend] { return legend->labelColor(); },
        [legend](const QColor &color) { legend->setLabelColor(color); });
}

// Series stay in the chart once added and are only shown or hidden: a series removed from a
// QChart leaves its drawing item to a deferred delete, and a paint before that would touch it.
void GraphChart::show(QXYSeries *series, QValueAxis *y, bool wanted) {
    if (!series->chart()) {
        chart_->addSeries(series);
        series->attachAxis(xAxis_);
        series->attachAxis(y);
    } else if (wanted && !series->attachedAxes().contains(y)) {
        for (QAbstractAxis *axis : series->attachedAxes())
            if (axis != xAxis_)
                series->detachAxis(axis);
        series->attachAxis(y);
    }
    series->setVisible(wanted);
    for (QLegendMarker *marker : chart_->legend()->markers(series))
        marker->setVisible(wanted);
}

void GraphChart::applySubset(const GraphProperties &props, int subset, SubsetSeries &s,
                             std::vector<GraphDotsItem::Dots> &dots) {
    if (!s.line) {
        s.line = new QLineSeries;
        s.spline = new QSplineSeries;
        s.fit = new QLineSeries;
    }
    const bool shown = subset < props.Data.subsets();
    const int axis = props.axisOfSubset(subset);
    QValueAxis *y = yAxes_[size_t(axis)];
    const int method = props.Axes[size_t(axis)].PlottingMethod;
    const bool spline = shown && method == GraphMethodSpline;
    const bool bestFit = shown && method == GraphMethodBestFit;
    const bool line = shown && !spline && !bestFit;

    show(s.line, y, line);
    show(s.spline, y, spline);
    show(s.fit, y, bestFit);
    QXYSeries *drawn = spline ? static_cast<QXYSeries *>(s.spline) : bestFit ? s.fit : s.line;
    s.dots = shown ? drawn : nullptr;
    if (!shown)
        return;

    const int points = props.Data.points();
    buffer_.resize(points);
    for (int p = 0; p < points; ++p)
        buffer_[p] = QPointF(props.Data.x(subset, p), props.Data.y(subset, p));

    const SubsetStyle style = props.style(subset);
    const QPen pen = SeriesPen(style);
    const double marker = MarkerDiameter(style, 0);
    // The best-fit series carries the fitted curve; the measured values show as its dots. A
    // line with more points than the plot has pixel columns is drawn from its extremes per
    // column; a spline has to pass through every point.
    if (bestFit)
        s.dots->replace(BestFitCurve(buffer_, bestFitDegree(props.Axes[size_t(axis)]), FitSamples));
    else if (line)
        s.dots->replace(ReduceToColumns(buffer_, xAxis_->min(), xAxis_->max(), plotColumns()));
    else
        s.dots->replace(buffer_);
    QXYSeries *series = s.dots;
    setIfChanged(
        style.Label, [series] { return series->name(); },
        [series](const QString &name) { series->setName(name); });
    setIfChanged(
        pen, [series] { return series->pen(); }, [series](const QPen &p) { series->setPen(p); });
    s.dots->setPointsVisible(false); // the markers are drawn by the dots item
    if (marker > 0)
        dots.push_back({s.dots, style.Color, marker, buffer_});
}

void GraphChart::setFrequencyLabels(double min, double max, std::vector<AxisLabel> labels) {
    const bool same = labels.size() == xLabels_.size() &&
                      std::equal(labels.begin(), labels.end(), xLabels_.begin(),
                                 [](const AxisLabel &a, const AxisLabel &b) {
                                     return a.value == b.value && a.text == b.text;
                                 });
    xAxis_->setRange(min, max);
    if (same) // most rebuilds of a sweep keep the range: leave the axis items alone
        return;
    xLabels_ = std::move(labels);
    for (const QString &label : xAxis_->categoriesLabels())
        xAxis_->remove(label);
    xAxis_->setStartValue(min - (max - min)); // the first label's category ends on `min`
    for (const AxisLabel &label : xLabels_)
        xAxis_->append(label.text, label.value);
}

void GraphChart::applyFrequencyAxis(double dataMin, double dataMax, const GraphZoom &zoom,
                                    const QFont &labelFont) {
    const int divisions = std::clamp(int(std::lround(viewSize_.width() / PixelsPerXStep)), 3, 16);
    AxisTicks ticks;
    std::vector<double> pinned;
    if (zoom.active) {
        // Whole steps at both ends, so the ends are labelled with round numbers too.
        ticks = CleanTicks(zoom.xMin, zoom.xMax, divisions);
    } else if (!(dataMax >= dataMin)) {
        ticks = CleanTicks(0, 1, divisions);
    } else if (dataMax == dataMin) {
        // A single point: a little room each side, to whole steps, and the point's own label.
        const double pad = std::max(std::fabs(dataMin) * 1e-3, 1e-3);
        ticks = CleanTicks(dataMin - pad, dataMax + pad, divisions);
        pinned = {dataMin};
    } else {
        // The sweep's first and last frequency exactly, each with its own label.
        ticks = {dataMin, dataMax, NiceStep(dataMax - dataMin, divisions)};
        pinned = {dataMin, dataMax};
    }
    // A grid label gives way to a pinned one it would run into.
    const QFontMetricsF fm(labelFont);
    const double pixelsPerStep = plotColumns() * ticks.step / (ticks.max - ticks.min);
    const double room =
        std::max(0.3, (fm.horizontalAdvance(QStringLiteral("14.0000")) + fm.averageCharWidth()) /
                          std::max(1.0, pixelsPerStep));
    setFrequencyLabels(ticks.min, ticks.max, FrequencyAxisLabels(ticks, pinned, room));
}

void GraphChart::applyAxes(const GraphProperties &props, const GraphZoom &zoom) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double xMin = inf, xMax = -inf;
    std::array<double, GraphProperties::MaxAxes> yMin, yMax;
    yMin.fill(inf);
    yMax.fill(-inf);
    std::array<bool, GraphProperties::MaxAxes> used{};
    for (int s = 0; s < props.Data.subsets(); ++s) {
        const size_t a = size_t(props.axisOfSubset(s));
        used[a] = true;
        for (int p = 0; p < props.Data.points(); ++p) {
            const double x = props.Data.x(s, p);
            const double y = props.Data.y(s, p);
            if (std::isfinite(x)) {
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
            if (std::isfinite(y)) {
                yMin[a] = std::min(yMin[a], y);
                yMax[a] = std::max(yMax[a], y);
            }
        }
    }
    if (props.FrequencySpanMin <= props.FrequencySpanMax) {
        xMin = std::min(xMin, props.FrequencySpanMin);
        xMax = std::max(xMax, props.FrequencySpanMax);
    }
    WidenForReferences(props, xMin, xMax, plotColumns(), referenceExtents_, yMin, yMax);
    used[0] = true; // an empty graph still shows its frame

    const QFont labelFont =
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label, false, textScale_);
    const QFont titleFont =
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::AxisTitle, false, textScale_);
    const QBrush textBrush(props.TextColor);
    auto style = [&](QValueAxis *axis, const QString &title) {
        setIfChanged(
            title, [axis] { return axis->titleText(); },
            [axis](const QString &t) { axis->setTitleText(t); });
        setIfChanged(
            titleFont, [axis] { return axis->titleFont(); },
            [axis](const QFont &f) { axis->setTitleFont(f); });
        setIfChanged(
            textBrush, [axis] { return axis->titleBrush(); },
            [axis](const QBrush &b) { axis->setTitleBrush(b); });
        setIfChanged(
            labelFont, [axis] { return axis->labelsFont(); },
            [axis](const QFont &f) { axis->setLabelsFont(f); });
        setIfChanged(
            textBrush, [axis] { return axis->labelsBrush(); },
            [axis](const QBrush &b) { axis->setLabelsBrush(b); });
    };

    // The frequency axis spans the data exactly; a single point gets a little room each side.
    applyFrequencyAxis(xMin, xMax, zoom, labelFont);
    style(xAxis_, props.XAxisLabel);
    const int grid = props.GridLineControl;
    xAxis_->setGridLineVisible(grid == PEGLC_BOTH || grid == 2);

    const int yDivisions = std::clamp(int(std::lround(viewSize_.height() / PixelsPerYStep)), 3, 12);
    for (int a = 0; a < GraphProperties::MaxAxes; ++a) {
        QValueAxis *axis = yAxes_[size_t(a)];
        const GraphAxisProperties &ap = props.Axes[size_t(a)];
        axis->setVisible(used[size_t(a)]);
        if (!used[size_t(a)])
            continue;
        const AxisRange full = ScaleRange(yMin[size_t(a)], yMax[size_t(a)], ap.ManualScaleControlY,
                                          ap.ManualMinY, ap.ManualMaxY);
        const int rule = ap.ManualScaleControlY;
        const bool fixedBottom = rule == PEMSC_MIN || rule == PEMSC_MINMAX;
        const bool fixedTop = rule == PEMSC_MAX || rule == PEMSC_MINMAX;
        setTicks(axis, zoom.active
                           ? CleanTicks(zoom.yMin[size_t(a)], zoom.yMax[size_t(a)], yDivisions)
                           : CleanTicks(full.min, full.max, yDivisions, fixedBottom, fixedTop));
        style(axis, ap.YAxisLabel);
        // Only the first axis draws grid lines; two grids over each other would not line up.
        axis->setGridLineVisible(a == 0 && (grid == PEGLC_BOTH || grid == 1));
    }

    // The last frequency's label is centred on the plot's right edge. Without a second Y
    // axis there, half of it stands beyond the plot: the margin makes room for it.
    const int margin = int(std::lround(4 * textScale_));
    int right = margin;
    if (!used[1] && !xLabels_.empty() && xLabels_.back().value >= xAxis_->max()) {
        const double half = QFontMetricsF(labelFont).horizontalAdvance(xLabels_.back().text) / 2;
        right = std::max(margin, int(std::ceil(half)) + 2);
    }
    setIfChanged(
        QMargins(margin, margin, right, margin), [this] { return chart_->margins(); },
        [this](const QMargins &m) { chart_->setMargins(m); });
}

} // namespace tarvo
