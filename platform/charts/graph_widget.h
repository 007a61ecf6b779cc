#pragma once

#include "platform/charts/chart_hover.h"
#include "platform/charts/chart_pointer.h"
#include "platform/charts/chart_property_setters.h"
#include "platform/charts/graph_properties.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/zoom_window.h"
#include "platform/export/page_painting.h"

#include <QChartView>
#include <memory>
#include <optional>

class QValueAxis;

namespace tarvo {

class GraphChart;
class GraphOverlay;

// XY graph control: one or two series over a frequency axis, each Y axis with its own label
// and scale rule. It keeps every property the program sets (properties() reads them back) and
// redraws once after a batch of settings, never per value.
//
// Mouse: a left press on a data point raises dataHotSpot; a left press on a user marker's line
// or tag selects it (markerSelected) and a drag moves it (markerMoveRequested); a left click
// elsewhere in the plot area, or with Shift on a data point, asks for a marker at the frequency
// under the pointer (markerPlaceRequested); a left drag elsewhere zooms into the dragged
// rectangle; every press raises mouseDown. Delete or Backspace asks to remove the marker drawn
// selected (markerDeleteRequested). The graph never changes its markers itself: its owner
// answers these with setUserMarkers. UNDO_ZOOM through setPEactions returns to
// the full view, LAUNCH_EXPORT_DIALOG raises exportRequested. With the pointer over or near a
// data point and no button down, a readout of that point (from setReadoutSource) follows it.
class GraphWidget : public QChartView,
                    public ChartPropertySetters<GraphProperties>,
                    public PagePainting {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr);
    ~GraphWidget() override;

    void setXAxisLabel(const QString &label);
    // The axis spans at least min to max; min > max lets the data alone decide.
    void setFrequencySpan(double min, double max);
    // Number of series on an axis: axis 0 takes the first ones, axis 1 the next.
    void setAxisSubsetCount(int axis, int count);
    // Selects the axis the following Y label, scale rule, plotting method, graph-area gradient
    // and per-axis identifiers apply to.
    void setWorkingAxis(int axis);
    void setYAxisLabel(const QString &label);
    void setManualScaleControlY(int rule);
    void setManualMinY(double value);
    void setManualMaxY(double value);
    void setPlottingMethod(int method);
    void setGraphGradientStart(const QColor &color);
    void setGraphGradientEnd(const QColor &color);
    void setGridLineControl(int value);
    // A setting given by the control's dispatch identifier; kept for the working axis too.
    void setDispatchProperty(int id, const QVariant &value);
    void setPEactions(int action);

    bool isZoomed() const { return zoom_.active; }
    // Zooms into a rectangle given in widget pixels, as a drag of the rubber band does.
    void zoomToRect(const QRect &pixels);
    // Brings the drawn chart in line with the properties now instead of at the next paint.
    void syncChart();
    // Where a data point is drawn, in widget pixels; null when the series is not drawn.
    std::optional<QPointF> pointPosition(int subset, int point);
    QRectF plotAreaRect();
    QValueAxis *yAxis(int axis) const;
    QValueAxis *xAxis() const;
    int visibleSeriesCount() const;
    // Draws the chart scaled into `target` of a page painter (PDF, printer).
    void paintOnPage(QPainter &painter, const QRectF &target) override;

    void setReadoutSource(ReadoutSource source) { hover_.setSource(std::move(source)); }
    const ChartHover &hover() const { return hover_; }

    // The user's markers, drawn over the series; redraws without rebuilding the chart.
    void setUserMarkers(std::vector<UserMarker> markers);
    // The frequency drawn at a widget X; not clamped to the plot area.
    double frequencyAt(double x);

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
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    GraphAxisProperties &workingAxis() { return props_.Axes[size_t(props_.WorkingAxis)]; }
    DataPointHit hotSpotAt(QPointF at);
    MarkerHit markerAt(QPointF at);
    void syncIfStale();
    void hoverAt(QPointF at);

    std::unique_ptr<GraphChart> graph_;
    std::unique_ptr<GraphOverlay> overlay_;
    ChartHover hover_;
    ChartPointer pointer_;
    GraphZoom zoom_;
    double draggedToMhz_ = 0; // the last move asked for, so a move up or down asks nothing
    bool stale_ = true;
    bool syncQueued_ = false;
};

} // namespace tarvo
