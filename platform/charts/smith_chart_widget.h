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
#include <optional>

namespace tarvo {

// Impedance Smith chart control drawn with QPainter: the grid, the path of each series at
// Γ = (z - 1) / (z + 1) of its points z = XData + j YData joined in index order, and text
// annotations at chart coordinates. It keeps every property the program sets (properties()
// reads them back) and repaints once after a batch of settings.
//
// Mouse: a left press on a data point raises dataHotSpot; a left drag elsewhere zooms into the
// dragged square; every press raises mouseDown. UNDO_ZOOM through setPEactions returns to the
// full view, RESET_IMAGE redraws, LAUNCH_EXPORT_DIALOG raises exportRequested. With the pointer
// over or near a data point and no button down, a readout of that point follows it.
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

signals:
    void dataHotSpot(int subset, int point);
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

private:
    GraphAnnotation *annotationForWrite(int index);
    DataPointHit hotSpotAt(QPointF at) const;
    void hoverAt(QPointF at);

    ChartHover hover_;
    bool hoverRefreshQueued_ = false;

    ChartPointer pointer_;
    ZoomWindow zoom_;
    SmithReferencePaths referencePaths_;
};

} // namespace tarvo
