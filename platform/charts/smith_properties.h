#pragma once

#include "platform/charts/chart_properties.h"

#include <limits>

namespace tarvo {

// Where an annotation's text sits against its position: centred on it, or beside it with its
// near edge a few pixels away, so that a point at the position leaves every digit readable.
enum class AnnotationSide { Centred, Left, Right };

// A text placed on the chart at chart coordinates (normalised resistance, reactance).
struct GraphAnnotation {
    double X = 0;
    double Y = 0;
    QString Text;
    int Type = PEGAT_NOSYMBOL;
    QColor Color = QColor(0, 0, 0);
    AnnotationSide Side = AnnotationSide::Centred;
};

// What the Smith chart keeps beyond the shared properties. XData is the normalised
// resistance r and YData the normalised reactance x of each point.
struct SmithProperties : ChartProperties {
    int SmithChart = PESC_SMITHMODE;
    int PlottingMethod = PGPM_POINTSPLUSLINE;
    int PointSize = PEPS_SMALL;
    // A point whose X or Y equals these is not drawn. Until set, every value is drawn.
    double NullDataValueX = std::numeric_limits<double>::quiet_NaN();
    double NullDataValueY = std::numeric_limits<double>::quiet_NaN();

    bool SubTitleBold = false;
    bool LabelBold = false;
    double FontSizeGNCntl = 1.0; // scale of the grid numbers
    bool FixedFonts = false;
    int TextShadows = 0;
    bool LineShadows = false;
    bool SimplePointLegend = false;
    bool AllowCustomization = false;
    int ZoomStyle = 0;
    bool CacheBmp = false;
    bool FocalRect = false;
    QColor GraphGradientStart = QColor(255, 255, 255);
    QColor GraphGradientEnd = QColor(255, 255, 255);
    int ImageAdjustLeft = 0; // extra margins, in twips
    int ImageAdjustRight = 0;
    int ImageAdjustBottom = 0;

    bool ShowAnnotations = false;
    bool AnnotationsInFront = false;
    int GraphAnnotationTextSize = 100; // percent of the label size
    std::vector<GraphAnnotation> Annotations;

    GraphAnnotation annotation(int i) const {
        return i >= 0 && size_t(i) < Annotations.size() ? Annotations[size_t(i)]
                                                        : GraphAnnotation{};
    }
};

} // namespace tarvo
