#pragma once

#include "platform/charts/chart_hover.h"
#include "platform/charts/chart_pointer.h"
#include "platform/charts/chart_property_setters.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_overlay_painter.h"
#include "platform/charts/smith_properties.h"
#include "platform/charts/zoom_window.h"
#include "platform/export/page_painting.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace tarvo {

// Impedance Smith chart control drawn with QPainter: the grid, the path of each series at
// Γ = (z - 1) / (z + 1) of its points z = XData + j YData joined in index order, and text
// annotations at chart coordinates. It keeps every property the program sets (properties()
// reads them back) and repaints once after a batch of settings.
//
// Mouse: a left press on a data point raises dataHotSpot; a left press on a user marker's ring
// selects it (markerSelected) and a drag moves it along the path (markerMoveRequested, the
// frequency of the point nearest the pointer); a left click elsewhere, or with Shift on a data
// point, asks for a marker at the frequency of the path point nearest the click when one is
// close (markerPlaceRequested); a left drag elsewhere zooms into the dragged square; every
// press raises mouseDown. Delete or Backspace asks to remove the marker drawn selected
// (markerDeleteRequested). The chart never changes its markers itself: its owner answers these
// with setUserMarkers. Frequencies come from setPointFrequencySource. UNDO_ZOOM through
// setPEactions returns to the full view, RESET_IMAGE redraws, LAUNCH_EXPORT_DIALOG raises
// exportRequested. With the pointer over or near a data point and no button down, a readout of that
// point follows it.
class SmithChartWidget : public QWidget,
                         public ChartPropertySetters<SmithProperties>,
                         public PagePainting {
    Q_OBJECT
public:
    explicit SmithChartWidget(QWidget *parent = nullptr);

    void setSmithChart(int mode);
    void setPlottingMethod(int method);
    void setPointSize(int size);
    void setNullDataValueX(double value);
    void setNullDataValueY(double value);
    void setSubTitleBold(bool bold);
    void setLabelBold(bool bold);
    void setFontSizeGNCntl(double scale);
    void setFixedFonts(bool fixed);
    void setTextShadows(int value);
    void setLineShadows(bool value);
    void setSimplePointLegend(bool value);
    void setAllowCustomization(bool value);
    void setZoomStyle(int value);
    void setCacheBmp(bool value);
    void setFocalRect(bool value);
    void setGraphGradientStart(const QColor &color);
    void setGraphGradientEnd(const QColor &color);
    void setImageAdjustLeft(int twips);
    void setImageAdjustRight(int twips);
    void setImageAdjustBottom(int twips);

    void setShowAnnotations(bool show);
    void setAnnotationsInFront(bool front);
    void setGraphAnnotationTextSize(int percent);
    // Annotation lists, by index. Writing index -1 of any of them empties all of them; a
    // higher index than any so far extends them with empty annotations.
    void setGraphAnnotationX(int index, double x);
    void setGraphAnnotationY(int index, double y);
    void setGraphAnnotationText(int index, const QString &text);
    void setGraphAnnotationType(int index, int type);
    void setGraphAnnotationColor(int index, const QColor &color);
    // Beside its position the text keeps to the given side, unless the plot ends there.
    void setGraphAnnotationSide(int index, AnnotationSide side);

    void setPEactions(int action);

    bool isZoomed() const { return !zoom_.isFull(); }
    // Zooms into a rectangle given in widget pixels, as a drag of the rubber band does.
    void zoomToRect(const QRect &pixels);
    // The layout at the current size and zoom: plot square and Γ-to-pixel mapping.
    SmithLayout currentLayout() const;
    // Where a data point is drawn, in widget pixels; nothing for null points.
    std::optional<QPointF> pointPosition(int subset, int point) const;
    // Draws the chart scaled into `target` of a page painter (PDF, printer), in lines and text.
    void paintOnPage(QPainter &painter, const QRectF &target) override;

    void setReadoutSource(ReadoutSource source) { hover_.setSource(std::move(source)); }
    const ChartHover &hover() const { return hover_; }

    // The user's markers, each a ring at its r + jx with its number.
    void setUserMarkers(std::vector<UserMarker> markers);
    // The frequency in MHz of a data point, for placing and dragging markers along the path;
    // NaN when the point has none.
    using PointFrequencySource = std::function<double(int subset, int point)>;
    void setPointFrequencySource(PointFrequencySource source) {
        pointFrequency_ = std::move(source);
    }
    // The frequency of the data point nearest `at` within `reach` pixels, among those with one.
    std::optional<double> frequencyNear(QPointF at, double reach) const;

signals:
    void dataHotSpot(int subset, int point);
    void markerPlaceRequested(double mhz);
    void markerMoveRequested(int id, double mhz);
    void markerSelected(int id);
    void markerDeleteRequested(int id);
    void mouseDown(Qt::MouseButton button);
    void exportRequested();

protected:
    void propertiesChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    GraphAnnotation *annotationForWrite(int index);
    DataPointHit hotSpotAt(QPointF at) const;
    MarkerHit markerAt(QPointF at) const;
    void hoverAt(QPointF at);

    ChartHover hover_;
    bool hoverRefreshQueued_ = false;

    ChartPointer pointer_;
    ZoomWindow zoom_;
    SmithReferencePaths referencePaths_;
    PointFrequencySource pointFrequency_;
    double draggedToMhz_ = 0; // the last move asked for
};

} // namespace tarvo
