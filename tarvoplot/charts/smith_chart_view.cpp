#include "tarvoplot/charts/smith_chart_view.h"

#include "platform/charts/chart_codes.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/smith_model.h"

namespace tarvo {

namespace {

const QColor LabelGreen(100, 255, 100);
const QColor SwrGreen(0, 255, 0);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);
const QColor DeskGrey(212, 208, 200);
constexpr double NullValue = -99999;
constexpr int ImageAdjust = 100;

// A frequency label beside point k of the chart, at the position the chart itself holds: the
// start label to the left of its point and the end label to the right, so that the two stay
// apart when the path ends where it began (or has a single point).
void setFrequencyLabel(SmithChartWidget &chart, int index, int k, double mhz, AnnotationSide side) {
    chart.setGraphAnnotationX(index, chart.xData(0, k));
    chart.setGraphAnnotationY(index, chart.yData(0, k));
    chart.setGraphAnnotationType(index, PEGAT_NOSYMBOL);
    chart.setGraphAnnotationColor(index, LabelGreen);
    chart.setGraphAnnotationText(index, FrequencyText(mhz));
    chart.setGraphAnnotationSide(index, side);
}

void setSeriesStyles(SmithChartWidget &chart) {
    chart.setSubsetLineTypes(0, PELT_MEDIUM_THIN_SOLID);
    chart.setSubsetLineTypes(1, PELT_MEDIUM_THIN_SOLID);
    chart.setSubsetColors(0, SmithSweepColor());
    chart.setSubsetColors(1, SwrGreen);
    chart.setSubsetPointTypes(0, PEPT_DOTSOLID);
    chart.setSubsetPointTypes(1, PEPT_DOTSOLID);
    chart.setSubsetLabels(0, QStringLiteral("Sweep"));
    chart.setSubsetLabels(1, QStringLiteral("SWR=2")); // styled, but never given points
}

void setBackground(SmithChartWidget &chart) {
    chart.setNullDataValueX(NullValue);
    chart.setNullDataValueY(NullValue);
    chart.setDeskColor(DeskGrey);
    chart.setFixedFonts(true);
    chart.setBitmapGradientMode(true);
    chart.setQuickStyle(PEQS_LIGHT_INSET);
    chart.setGraphGradientEnd(Grey);
    chart.setGraphGradientStart(White);
    chart.setDeskBmpStyle(PEBS_NO_BMP);
    chart.setDeskGradientStyle(PEGS_NO_GRADIENT);
    chart.setDeskColor(DeskGrey);
    chart.setDeskGradientEnd(White);
    chart.setDeskGradientStart(Grey);
}

void setTextAndLegend(SmithChartWidget &chart) {
    chart.setSimpleLineLegend(true);
    chart.setSimplePointLegend(true);
    chart.setLegendStyle(PELS_1_LINE);
    chart.setZoomStyle(PEZS_RO2_NOT);
    chart.setPointSize(PEPS_SMALL);
    chart.setTextShadows(PETS_BOLD_TEXT);
    chart.setMainTitleBold(true);
    chart.setSubTitleBold(true);
    chart.setLabelBold(true);
    chart.setLineShadows(true);
    chart.setFontSize(PEFS_LARGE);
    chart.setDataShadows(PEDS_SHADOWS);
    chart.setFontSizeGNCntl(1.2);
}

} // namespace

QColor SmithSweepColor() {
    return QColor(255, 0, 0);
}

void ConfigureSmithChart(SmithChartWidget &PepsoLite1, const SweepDataSet &data) {
    SmithChartWidget &chart = PepsoLite1;
    const std::vector<int> drawn = DrawnElements(data);
    const int points = static_cast<int>(drawn.size());
    chart.setSubsets(1);
    chart.setPoints(points);
    for (int k = 0; k < points; ++k) {
        const size_t i = size_t(drawn[size_t(k)]);
        chart.setXData(0, k, static_cast<float>(data.Resistance[i] / ReferenceImpedance));
        chart.setYData(0, k, static_cast<float>(data.Reactance[i] / ReferenceImpedance));
    }

    chart.setAllowDataHotSpots(true);
    chart.setHotSpotSize(PEHSS_LARGE);
    chart.setAllowExporting(true);
    chart.setAllowCustomization(false);
    chart.setShowAnnotations(true);
    chart.setAnnotationsInFront(true); // over the path: no dot may cover a digit
    chart.setGraphAnnotationTextSize(80);

    // Index -1 empties the annotation lists, so no label of an earlier, longer sweep remains.
    chart.setGraphAnnotationX(-1, 0);
    chart.setGraphAnnotationY(-1, 0);
    chart.setGraphAnnotationText(-1, FrequencyText(0));
    if (points > 0) {
        // The range's ends where the path reaches them; otherwise the frequencies of the first
        // and last points measured, so a sweep cut short is not labelled as if complete.
        const double startMHz =
            drawn.front() == 1 ? data.StartFreq : GraphXValue(data, drawn.front() - 1);
        const double stopMHz =
            drawn.back() == data.PointCount ? data.StopFreq : GraphXValue(data, drawn.back() - 1);
        setFrequencyLabel(chart, 0, 0, startMHz, AnnotationSide::Left);
        setFrequencyLabel(chart, points, points - 1, stopMHz, AnnotationSide::Right);
    }

    chart.setSmithChart(PESC_SMITHMODE);
    chart.setMainTitle(QString());
    chart.setSubTitle(QString());
    chart.setDataShadows(PEDS_NONE);
    chart.setMainTitleFont(QStringLiteral("Arial"));
    chart.setAllowZooming(PEAZ_HORIZONTAL);
    chart.setPrepareImages(false);
    chart.setCacheBmp(false);
    chart.setFocalRect(false);
    chart.setPlottingMethod(PGPM_POINTSPLUSLINE);

    setSeriesStyles(chart);
    setBackground(chart);
    setTextAndLegend(chart);

    chart.setSmithChart(PESC_SMITHMODE);
    chart.setMainTitle(QStringLiteral("Smith Chart"));
    chart.setImageAdjustLeft(ImageAdjust);
    chart.setImageAdjustRight(ImageAdjust);
    chart.setImageAdjustBottom(ImageAdjust);
}

} // namespace tarvo
