/*
 * Keeps the chart's settings, paints from them and turns mouse and key events into signals for the
 * owner. Setters write to props_ and ask for a repaint, while painting and hit tests each work out
 * the layout from the current size, settings and zoom, so a click is tested against the same
 * geometry that is drawn. Mouse events pass through pointer_, which reports a press, a marker
 * drag, a click or a zoom rectangle, and the methods here turn that into a point, a marker or a
 * frequency. Markers change only when the owner calls setUserMarkers.
 */
#include "platform/charts/smith_chart_widget.h"

#include "platform/charts/hot_spot.h"
#include "platform/charts/smith_geometry.h"
#include "platform/charts/smith_labels.h"
#include "platform/charts/smith_painter.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {
constexpr int MaxAnnotations = 10000; // far above the two the program writes
constexpr double PlaceReach = 25;     // a click further from the path places no marker
} // namespace

SmithChartWidget::SmithChartWidget(QWidget *parent)
    : QWidget(parent), hover_(this), pointer_(this) {
    setMinimumSize(120, 100);
    // Qt no longer clears the background before a paint, so PaintSmithChart has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);         // for the readout under the pointer
    setFocusPolicy(Qt::ClickFocus); // Delete removes the selected marker
}

void SmithChartWidget::propertiesChanged() {
    // The flag stays set until the queued call below has run, so a batch of settings leads to one
    // new look-up, however many setters are called.
    update(); // coalesced: one repaint for however many settings
    if (!hover_.isShown() || hoverRefreshQueued_)
        return;
    // The point under the pointer may have moved or changed; look again once the batch of
    // settings is complete.
    hoverRefreshQueued_ = true;
    // With the widget as context object, Qt drops the queued call if the widget is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            hoverRefreshQueued_ = false;
            // The readout may have been hidden between queueing and running.
            if (hover_.isShown())
                hoverAt(hover_.pointer());
        },
        Qt::QueuedConnection);
}

#define TARVO_SMITH_SETTER(Name, Type)                                                             \
    void SmithChartWidget::set##Name(Type value) {                                                 \
        props_.Name = value;                                                                       \
        propertiesChanged();                                                                       \
    }
// Each of these setters stores its value as given, without a range check, and reports the change
// even when the value is the same as before.
TARVO_SMITH_SETTER(SmithChart, int)
TARVO_SMITH_SETTER(PlottingMethod, int)
TARVO_SMITH_SETTER(PointSize, int)
TARVO_SMITH_SETTER(NullDataValueX, double)
TARVO_SMITH_SETTER(NullDataValueY, double)
TARVO_SMITH_SETTER(SubTitleBold, bool)
TARVO_SMITH_SETTER(LabelBold, bool)
TARVO_SMITH_SETTER(FontSizeGNCntl, double)
TARVO_SMITH_SETTER(FixedFonts, bool)
TARVO_SMITH_SETTER(TextShadows, int)
TARVO_SMITH_SETTER(LineShadows, bool)
TARVO_SMITH_SETTER(SimplePointLegend, bool)
TARVO_SMITH_SETTER(AllowCustomization, bool)
TARVO_SMITH_SETTER(ZoomStyle, int)
TARVO_SMITH_SETTER(CacheBmp, bool)
TARVO_SMITH_SETTER(FocalRect, bool)
TARVO_SMITH_SETTER(GraphGradientStart, const QColor &)
TARVO_SMITH_SETTER(GraphGradientEnd, const QColor &)
TARVO_SMITH_SETTER(ImageAdjustLeft, int)
TARVO_SMITH_SETTER(ImageAdjustRight, int)
TARVO_SMITH_SETTER(ImageAdjustBottom, int)
TARVO_SMITH_SETTER(ShowAnnotations, bool)
TARVO_SMITH_SETTER(AnnotationsInFront, bool)
TARVO_SMITH_SETTER(GraphAnnotationTextSize, int)
#undef TARVO_SMITH_SETTER

GraphAnnotation *SmithChartWidget::annotationForWrite(int index) {
    // This clears the whole list and returns null, so the calling setter has nothing left to
    // write.
    if (index == -1) {
        props_.Annotations.clear();
        propertiesChanged();
        return nullptr;
    }
    if (index < 0 || index >= MaxAnnotations)
        return nullptr;
    // Writing index 4 into an empty list creates five annotations. Growing may move the existing
    // ones in memory, so a returned pointer must be used before the next call.
    if (size_t(index) >= props_.Annotations.size())
        props_.Annotations.resize(size_t(index) + 1);
    // The caller writes its value only after this. That works because both the repaint and the
    // readout check run later from the event loop, when the value is in place.
    propertiesChanged();
    return &props_.Annotations[size_t(index)];
}

void SmithChartWidget::setGraphAnnotationX(int index, double x) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->X = x;
}

void SmithChartWidget::setGraphAnnotationY(int index, double y) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->Y = y;
}

void SmithChartWidget::setGraphAnnotationText(int index, const QString &text) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->Text = text;
}

void SmithChartWidget::setGraphAnnotationType(int index, int type) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->Type = type;
}

void SmithChartWidget::setGraphAnnotationColor(int index, const QColor &color) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->Color = color;
}

void SmithChartWidget::setGraphAnnotationSide(int index, AnnotationSide side) {
    if (GraphAnnotation *a = annotationForWrite(index))
        a->Side = side;
}

void SmithChartWidget::setPEactions(int action) {
    props_.PEactions = action;
    switch (action) {
    case UNDO_ZOOM:
        // A fresh window is the full view. Going through propertiesChanged rather than update also
        // looks up a shown readout again, since the points move with the zoom.
        zoom_ = ZoomWindow{};
        propertiesChanged();
        break;
    case RESET_IMAGE:
        update();
        break;
    case LAUNCH_EXPORT_DIALOG:
        emit exportRequested();
        break;
    default:
        break;
    }
}

SmithLayout SmithChartWidget::currentLayout() const {
    return LayoutSmithChart(size(), props_, zoom_);
}

std::optional<QPointF> SmithChartWidget::pointPosition(int subset, int point) const {
    return SmithPointPosition(props_, currentLayout(), subset, point);
}

void SmithChartWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    PaintSmithChart(painter, props_, currentLayout(), referencePaths_);
}

void SmithChartWidget::paintOnPage(QPainter &painter, const QRectF &target) {
    // QWidget::render would hand a printer a bitmap of the screen's resolution.
    painter.save();
    painter.translate(target.topLeft());
    // The layout stays that of the widget, current zoom included, and only the painter is scaled:
    // a widget 600 pixels wide on a target 3000 units wide is drawn five times larger. The two
    // directions scale separately, so circles stay round only if the target has the widget's
    // proportions.
    painter.scale(target.width() / width(), target.height() / height());
    painter.setClipRect(rect(), Qt::IntersectClip);
    PaintSmithChart(painter, props_, currentLayout(), referencePaths_);
    painter.restore();
}

void SmithChartWidget::zoomToRect(const QRect &pixels) {
    if (props_.AllowZooming == 0)
        return;
    const SmithLayout layout = currentLayout();
    const QRectF plot = layout.plotRect;
    // Only the part of the drag inside the plot counts; one wholly outside leaves nothing and is
    // dropped by the next check.
    QRectF r = QRectF(pixels).intersected(plot);
    if (r.width() < 1 || r.height() < 1)
        return;
    // Circles must stay circles: widen the shorter side to make the dragged rectangle square.
    const double side = std::max(r.width(), r.height());
    // The square keeps the centre of the clipped drag: 100 x 40 pixels becomes 100 x 100, with 30
    // more above and below.
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    // The window is given in fractions of the plot as now shown, so a zoom within a zoom narrows
    // the current one. The vertical start is measured up from the bottom edge, because pixel Y
    // grows downwards. In a plot 400 pixels wide, a square of side 100 that starts 100 from the
    // left gives 0.25 for both start and width.
    zoom_ = zoom_.narrowedTo((r.left() - plot.left()) / plot.width(),
                             (plot.bottom() - r.bottom()) / plot.height(), side / plot.width(),
                             side / plot.height());
    update();
}

DataPointHit SmithChartWidget::hotSpotAt(QPointF at) const {
    // Taken once for the whole scan; calling pointPosition instead would work out the layout again
    // for each point.
    const SmithLayout layout = currentLayout();
    auto locate = [&](int subset, int point) -> std::optional<QPointF> {
        auto pos = SmithPointPosition(props_, layout, subset, point);
        // When zoomed in, points outside the plot still have a position but must not be hit.
        return pos && layout.plotRect.contains(*pos) ? pos : std::nullopt;
    };
    return NearestDataPoint(props_.Data.subsets(), props_.Data.points(), locate, at,
                            HotSpotRadius(props_.HotSpotSize));
}

void SmithChartWidget::setUserMarkers(std::vector<UserMarker> markers) {
    props_.UserMarkers = std::move(markers);
    // A plain repaint is enough, as markers do not move the data points a readout refers to.
    update();
}

MarkerHit SmithChartWidget::markerAt(QPointF at) const {
    const SmithLayout layout = currentLayout();
    MarkerHit best;
    for (const UserMarker &m : props_.UserMarkers) {
        const auto centre = SmithUserMarkerPosition(m, layout);
        if (!centre)
            continue;
        const double fromCentre = QLineF(*centre, at).length();
        // The whole disc inside the ring can be grabbed, plus a margin outside it.
        if (fromCentre > SmithMarkRingRadius + MarkerGrabDistance)
            continue;
        // Where markers overlap, the nearest ring wins, not the nearest centre. With a ring radius
        // of 8, a press 3 pixels from one centre and 7 from another is 5 and 1 from their rings,
        // so the second is taken. On a tie the earlier marker stays.
        const double fromRing = std::fabs(fromCentre - SmithMarkRingRadius);
        if (!best.found() || fromRing < best.distance)
            best = {m.Id, fromRing};
    }
    return best;
}

std::optional<double> SmithChartWidget::frequencyNear(QPointF at, double reach) const {
    if (!pointFrequency_)
        return std::nullopt;
    const SmithLayout layout = currentLayout();
    auto locate = [&](int subset, int point) -> std::optional<QPointF> {
        auto pos = SmithPointPosition(props_, layout, subset, point);
        // Points without a finite frequency are left out of the search itself, so a nearer one
        // cannot hide a usable one further away.
        if (!pos || !layout.plotRect.contains(*pos) ||
            !std::isfinite(pointFrequency_(subset, point)))
            return std::nullopt;
        return pos;
    };
    const DataPointHit hit =
        NearestDataPoint(props_.Data.subsets(), props_.Data.points(), locate, at, reach);
    if (!hit.found())
        return std::nullopt;
    return pointFrequency_(hit.subset, hit.point);
}

void SmithChartWidget::mousePressEvent(QMouseEvent *event) {
    // Sent before the press is interpreted, so the owner hears of it ahead of dataHotSpot or
    // markerSelected.
    emit mouseDown(event->button());
    const PointerPress press = pointer_.press(event, props_,
                                              {[this](QPointF at) { return hotSpotAt(at); },
                                               [this](QPointF at) { return markerAt(at); }});
    if (press.dataPoint.found())
        emit dataHotSpot(press.dataPoint.subset, press.dataPoint.point);
    if (press.markerId != 0) {
        hover_.hide();
        // NaN differs from every number, so the first frequency found in a new drag is sent even
        // if it equals the last one of the drag before.
        draggedToMhz_ = std::numeric_limits<double>::quiet_NaN();
        emit markerSelected(press.markerId);
    }
}

void SmithChartWidget::mouseMoveEvent(QMouseEvent *event) {
    if (const auto to = pointer_.move(event)) {
        // Along the path: the point nearest the pointer, however far off the path it wanders.
        const auto mhz = frequencyNear(*to, std::numeric_limits<double>::infinity());
        // Moves that stay nearest to the same point give the same frequency and send nothing more.
        if (mhz && *mhz != draggedToMhz_) {
            draggedToMhz_ = *mhz;
            emit markerMoveRequested(pointer_.draggedMarker(), *mhz);
        }
    }
    if (event->buttons() == Qt::NoButton) {
        hoverAt(event->position());
        // A marker under the pointer shows that it can be taken and moved.
        if (markerAt(event->position()).found())
            this->setCursor(Qt::SizeAllCursor);
        else
            this->unsetCursor();
    } else {
        hover_.hide();
    }
}

void SmithChartWidget::hoverAt(QPointF at) {
    const DataPointHit hit = hotSpotAt(at);
    // The hit carries only indices and a distance, so the point's drawn position is looked up
    // separately; a miss is passed on without one.
    hover_.showAt(at, hit, hit.found() ? pointPosition(hit.subset, hit.point) : std::nullopt);
}

void SmithChartWidget::leaveEvent(QEvent *event) {
    hover_.hide();
    QWidget::leaveEvent(event);
}

void SmithChartWidget::mouseReleaseEvent(QMouseEvent *event) {
    const PointerRelease release = pointer_.release(event);
    if (release.zoom)
        zoomToRect(*release.zoom);
    // Clicks on the margins around the plot are ignored, even when a path point lies within reach.
    if (release.click && currentLayout().plotRect.contains(*release.click))
        if (const auto mhz = frequencyNear(*release.click, PlaceReach))
            emit markerPlaceRequested(*mhz);
}

void SmithChartWidget::keyPressEvent(QKeyEvent *event) {
    // An id of 0 means the key deletes no marker; the event then goes on to QWidget, which lets
    // the parent handle it.
    if (const int id = MarkerDeletedBy(event, props_.UserMarkers)) {
        emit markerDeleteRequested(id);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The second press of a double click counts as a press of its own.
void SmithChartWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

} // namespace tarvo
