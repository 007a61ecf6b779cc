#include "platform/charts/graph_widget.h"

#include "platform/charts/graph_chart.h"
#include "platform/charts/graph_overlay.h"
#include "platform/charts/hot_spot.h"

#include <QChart>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValueAxis>
#include <QXYSeries>
#include <algorithm>
#include <limits>

namespace tarvo {

GraphWidget::GraphWidget(QWidget *parent)
    : QChartView(new QChart, parent), hover_(viewport()), pointer_(viewport()) {
    graph_ = std::make_unique<GraphChart>(chart());
    overlay_ = std::make_unique<GraphOverlay>(chart(), graph_->xAxis(),
                                              std::array{graph_->yAxis(0), graph_->yAxis(1)});
    viewport()->setMouseTracking(true); // for the readout under the pointer
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand); // zoom is ours, so that it outlives rebuilds
    setMinimumSize(120, 100);
    setFocusPolicy(Qt::ClickFocus); // Delete removes the selected marker
    propertiesChanged();
}

GraphWidget::~GraphWidget() = default;

void GraphWidget::setXAxisLabel(const QString &label) {
    props_.XAxisLabel = label;
    propertiesChanged();
}

void GraphWidget::setFrequencySpan(double min, double max) {
    if (props_.FrequencySpanMin == min && props_.FrequencySpanMax == max)
        return;
    props_.FrequencySpanMin = min;
    props_.FrequencySpanMax = max;
    propertiesChanged();
}

void GraphWidget::setAxisSubsetCount(int axis, int count) {
    if (axis < 0 || axis >= GraphProperties::MaxAxes)
        return;
    props_.Axes[size_t(axis)].SubsetCount = count;
    propertiesChanged();
}

void GraphWidget::setWorkingAxis(int axis) {
    if (axis >= 0 && axis < GraphProperties::MaxAxes)
        props_.WorkingAxis = axis;
}

void GraphWidget::setYAxisLabel(const QString &label) {
    workingAxis().YAxisLabel = label;
    propertiesChanged();
}

void GraphWidget::setManualScaleControlY(int rule) {
    workingAxis().ManualScaleControlY = rule;
    propertiesChanged();
}

void GraphWidget::setManualMinY(double value) {
    workingAxis().ManualMinY = value;
    propertiesChanged();
}

void GraphWidget::setManualMaxY(double value) {
    workingAxis().ManualMaxY = value;
    propertiesChanged();
}

void GraphWidget::setPlottingMethod(int method) {
    workingAxis().PlottingMethod = method;
    propertiesChanged();
}

void GraphWidget::setGraphGradientStart(const QColor &color) {
    workingAxis().GraphGradientStart = color;
    propertiesChanged();
}

void GraphWidget::setGraphGradientEnd(const QColor &color) {
    workingAxis().GraphGradientEnd = color;
    propertiesChanged();
}

void GraphWidget::setGridLineControl(int value) {
    props_.GridLineControl = value;
    propertiesChanged();
}

void GraphWidget::setDispatchProperty(int id, const QVariant &value) {
    props_.Dispatch[id] = value;
    workingAxis().Dispatch[id] = value;
    propertiesChanged();
}

void GraphWidget::setPEactions(int action) {
    props_.PEactions = action;
    switch (action) {
    case UNDO_ZOOM:
        zoom_ = GraphZoom{};
        propertiesChanged();
        break;
    case LAUNCH_EXPORT_DIALOG:
        emit exportRequested();
        break;
    case RESET_IMAGE:
        propertiesChanged();
        break;
    default:
        break;
    }
}

void GraphWidget::propertiesChanged() {
    stale_ = true;
    if (syncQueued_)
        return;
    // One rebuild for a whole batch of settings, when control returns to the event loop.
    syncQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            syncQueued_ = false;
            if (isVisible()) // a hidden graph catches up when it is next painted
                syncIfStale();
        },
        Qt::QueuedConnection);
}

void GraphWidget::syncIfStale() {
    if (stale_)
        syncChart();
}

void GraphWidget::syncChart() {
    stale_ = false;
    graph_->apply(props_, zoom_, QSizeF(size()));
    overlay_->apply(props_, graph_->plotColumns(), graph_->textScale());
    graph_->layOut();     // the reference traces' legend entries too
    if (hover_.isShown()) // the point under the pointer may have new values or a new place
        hoverAt(hover_.pointer());
}

void GraphWidget::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    propertiesChanged(); // text, margins, grid steps and line detail follow the size
}

void GraphWidget::paintEvent(QPaintEvent *event) {
    syncIfStale(); // grab() and render() paint without returning to the event loop first
    QChartView::paintEvent(event);
}

void GraphWidget::paintOnPage(QPainter &painter, const QRectF &target) {
    // A graph never shown (a batch run's) has not laid its chart out at its size yet. Drawing
    // one pixel of it the ordinary way gets the view through its pending resize and layout.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    QWidget::render(&pixel, QPoint(), QRegion(0, 0, 1, 1));
    syncIfStale();
    // The view maps the scene straight into the target, so every item keeps its own clip.
    render(&painter, target, viewport()->rect(), Qt::KeepAspectRatio);
}

QValueAxis *GraphWidget::yAxis(int axis) const {
    return axis >= 0 && axis < GraphProperties::MaxAxes ? graph_->yAxis(axis) : nullptr;
}

QValueAxis *GraphWidget::xAxis() const {
    return graph_->xAxis();
}

int GraphWidget::visibleSeriesCount() const {
    return graph_->visibleSeriesCount();
}

QRectF GraphWidget::plotAreaRect() {
    syncIfStale();
    return mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
}

std::optional<QPointF> GraphWidget::pointPosition(int subset, int point) {
    syncIfStale();
    QXYSeries *series = graph_->dotSeries(subset);
    if (!series || !props_.Data.contains(subset, point))
        return std::nullopt;
    const QPointF value(props_.Data.x(subset, point), props_.Data.y(subset, point));
    const QPointF scene = chart()->mapToScene(chart()->mapToPosition(value, series));
    return QPointF(mapFromScene(scene));
}

DataPointHit GraphWidget::hotSpotAt(QPointF at) {
    const QRectF area = plotAreaRect().adjusted(-2, -2, 2, 2);
    auto locate = [&](int subset, int point) -> std::optional<QPointF> {
        auto pos = pointPosition(subset, point);
        return pos && area.contains(*pos) ? pos : std::nullopt; // zoomed out of view
    };
    return NearestDataPoint(props_.Data.subsets(), props_.Data.points(), locate, at,
                            HotSpotRadius(props_.HotSpotSize));
}

void GraphWidget::zoomToRect(const QRect &pixels) {
    const QRectF area = plotAreaRect();
    const QRectF r = QRectF(pixels).intersected(area);
    if (r.width() < 1 || r.height() < 1 || props_.AllowZooming == 0)
        return;
    // The values under the rectangle now, read off the axes as they are drawn.
    auto along = [](const QValueAxis *axis, double fraction) {
        return axis->min() + (axis->max() - axis->min()) * fraction;
    };
    GraphZoom zoom;
    zoom.active = true;
    zoom.xMin = along(xAxis(), (r.left() - area.left()) / area.width());
    zoom.xMax = along(xAxis(), (r.right() - area.left()) / area.width());
    for (int a = 0; a < GraphProperties::MaxAxes; ++a) {
        zoom.yMin[size_t(a)] = along(yAxis(a), (area.bottom() - r.bottom()) / area.height());
        zoom.yMax[size_t(a)] = along(yAxis(a), (area.bottom() - r.top()) / area.height());
    }
    zoom_ = zoom;
    syncChart();
}

void GraphWidget::setUserMarkers(std::vector<UserMarker> markers) {
    props_.UserMarkers = std::move(markers);
    overlay_->setUserMarkers(props_.UserMarkers);
}

double GraphWidget::frequencyAt(double x) {
    const QRectF area = plotAreaRect();
    if (area.width() <= 0)
        return xAxis()->min();
    return xAxis()->min() + (x - area.left()) / area.width() * (xAxis()->max() - xAxis()->min());
}

MarkerHit GraphWidget::markerAt(QPointF at) {
    syncIfStale();
    return overlay_->userMarkerAt(chart()->mapFromScene(mapToScene(at.toPoint())));
}

void GraphWidget::mousePressEvent(QMouseEvent *event) {
    emit mouseDown(event->button());
    const PointerPress press = pointer_.press(event, props_,
                                              {[this](QPointF at) { return hotSpotAt(at); },
                                               [this](QPointF at) { return markerAt(at); }});
    if (press.dataPoint.found())
        emit dataHotSpot(press.dataPoint.subset, press.dataPoint.point);
    if (press.markerId != 0) {
        hover_.hide();
        draggedToMhz_ = std::numeric_limits<double>::quiet_NaN();
        emit markerSelected(press.markerId);
    }
}

void GraphWidget::mouseMoveEvent(QMouseEvent *event) {
    if (const auto to = pointer_.move(event)) {
        // A marker dragged past either end of the plot stays at that end.
        const double mhz = std::clamp(frequencyAt(to->x()), xAxis()->min(), xAxis()->max());
        if (mhz != draggedToMhz_) {
            draggedToMhz_ = mhz;
            emit markerMoveRequested(pointer_.draggedMarker(), mhz);
        }
    }
    if (event->buttons() == Qt::NoButton) {
        hoverAt(event->position());
        // A marker under the pointer shows that it can be taken and moved.
        if (markerAt(event->position()).found())
            viewport()->setCursor(Qt::SizeHorCursor);
        else
            viewport()->unsetCursor();
    } else {
        hover_.hide();
    }
}

void GraphWidget::hoverAt(QPointF at) {
    const DataPointHit hit = hotSpotAt(at);
    hover_.showAt(at, hit, hit.found() ? pointPosition(hit.subset, hit.point) : std::nullopt);
}

void GraphWidget::leaveEvent(QEvent *event) {
    hover_.hide();
    QChartView::leaveEvent(event);
}

void GraphWidget::mouseReleaseEvent(QMouseEvent *event) {
    const PointerRelease release = pointer_.release(event);
    if (release.zoom)
        zoomToRect(*release.zoom);
    if (release.click && plotAreaRect().contains(*release.click))
        emit markerPlaceRequested(frequencyAt(release.click->x()));
}

void GraphWidget::keyPressEvent(QKeyEvent *event) {
    if (const int id = MarkerDeletedBy(event, props_.UserMarkers)) {
        emit markerDeleteRequested(id);
        return;
    }
    QChartView::keyPressEvent(event);
}

// The second press of a double click counts as a press of its own.
void GraphWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

// The wheel would scroll the scene out from under the chart.
void GraphWidget::wheelEvent(QWheelEvent *event) {
    event->ignore();
}

} // namespace tarvo
