/*
 * Fills the graph widget with one parameter of the sweep and sets its look. ConfigureGraph is the
 * full rebuild: it loads the data through LoadGraphData, then sets the general appearance, the
 * first axis and, for parameters below 2, a second axis with its own series. LoadGraphData can
 * also run alone to refresh the values without touching the styles. The widget holds the state
 * between calls, so a setting that differs between parameters has to be set again on a rebuild or
 * the earlier one stays. Axis settings go to the axis chosen last with setWorkingAxis.
 */
#include "tarvoplot/charts/graph_view.h"

#include "platform/charts/chart_codes.h"
#include "platform/charts/graph_widget.h"
#include "tarvoplot/charts/graph_model.h"

namespace tarvo {

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);
const QColor DeskGrey(212, 208, 200);

// Spline is tested first, so it wins if both flags are set.
void setPlottingMethod(GraphWidget &graph, bool spline, bool bestFit) {
    if (spline) {
        graph.setPlottingMethod(GraphMethodSpline);
    } else if (bestFit) {
        graph.setDispatchProperty(BestFitDegreeId, 2);
        graph.setPlottingMethod(GraphMethodBestFit);
    } else {
        graph.setPlottingMethod(GraphMethodLine);
    }
}

void setGraphGradient(GraphWidget &graph) {
    graph.setGraphGradientEnd(Grey);
    graph.setGraphGradientStart(White);
}

// Axis-level settings the graph control knows by identifier only.
void setAxisIdentifiers(GraphWidget &graph) {
    graph.setDispatchProperty(210, 2);
    graph.setDispatchProperty(343, 4);
}

void applyParameterScale(GraphWidget &graph, const SweepDataSet &data, int p) {
    if (const auto label = GraphSeriesLabel(p, 0))
        graph.setSubsetLabels(0, *label);
    switch (p) {
    case 0:
    case 1:
        // Resistance, reactance, magnitude and phase get no fixed limits. The mode is still set,
        // to lift the limits a parameter such as SWR left on the widget.
        graph.setManualScaleControlY(PEMSC_NONE);
        break;
    case 2:
        graph.setYAxisLabel(QString());
        graph.setManualScaleControlY(PEMSC_MINMAX);
        graph.setManualMinY(1.0);
        // SWR cannot be below 1, so the axis starts there, and its top moves in steps: a largest
        // SWR of 2.4 gives an axis from 1 to 3.
        graph.setManualMaxY(SwrScaleTop(data.MaxSwr));
        break;
    case 3:
        graph.setYAxisLabel(QString());
        graph.setManualScaleControlY(PEMSC_MINMAX);
        graph.setManualMinY(0.0);
        graph.setManualMaxY(1.0);
        break;
    case 4:
        graph.setYAxisLabel(QStringLiteral("dB"));
        // Only the bottom is fixed, at 0; the top is left to the graph.
        graph.setManualScaleControlY(PEMSC_MIN);
        graph.setManualMinY(0.0);
        break;
    case 6:
        // The meter's power level is in dBm; "dB" would read as a ratio.
        graph.setYAxisLabel(QStringLiteral("dBm"));
        graph.setManualScaleControlY(PEMSC_MIN);
        graph.setManualMinY(0.0);
        break;
    default:
        break;
    }
}

void applyAppearance(GraphWidget &graph) {
    graph.setDispatchProperty(205, 0.8);
    graph.setSubTitle(QString());
    graph.setXAxisLabel(QStringLiteral("Frequency - MHz"));
    graph.setDispatchProperty(215, 0);
    graph.setDispatchProperty(203, false);
    graph.setPrepareImages(false);
    graph.setDispatchProperty(264, false);
    graph.setGridLineControl(PEGLC_BOTH);
    setAxisIdentifiers(graph);
    graph.setDispatchProperty(391, true);
    graph.setSimpleLineLegend(true);
    graph.setDispatchProperty(348, 3);
    graph.setLegendStyle(PELS_1_LINE);
    graph.setBitmapGradientMode(true);
    graph.setQuickStyle(PEQS_MEDIUM_INSET);
    setGraphGradient(graph);
    graph.setDeskBmpStyle(PEBS_NO_BMP);
    graph.setDeskGradientStyle(PEGS_NO_GRADIENT);
    graph.setDeskColor(DeskGrey);
    graph.setDeskGradientEnd(White);
    graph.setDeskGradientStart(Grey);
    graph.setDispatchProperty(533, 0);
    graph.setMainTitleBold(true);
    graph.setFontSize(PEFS_SMALL);
    graph.setTextColor(Black);
}

} // namespace

// Any series other than 0 gets the second colour.
QColor GraphSeriesColor(int series) {
    return series == 0 ? QColor(0, 0, 192) : QColor(192, 0, 0);
}

void LoadGraphData(GraphWidget &PesgoLite1, const SweepDataSet &data, int parameterIndex) {
    const int p = parameterIndex;
    const std::vector<int> drawn = DrawnElements(data);
    // The axis shows the whole range, so a sweep's points land where they belong as they come
    // (at the precision the graph holds them). A one-point range is the point's own affair.
    if (data.PointCount > 1)
        PesgoLite1.setFrequencySpan(float(GraphXValue(data, 0)),
                                    float(GraphXValue(data, data.PointCount - 1)));
    else
        PesgoLite1.setFrequencySpan(1, 0);
    // R + jX (0) and Z & Phase (1) have two series, the others one.
    PesgoLite1.setSubsets(p < 2 ? 2 : 1);
    const std::vector<double> *first = GraphSeriesArray(data, p, 0);
    // A sweep opened from a file that does not give the value (power, from a Touchstone file)
    // draws no points rather than a made-up line.
    const bool unknown = first && !GraphValuesKnown(data, p);
    // The point count is that of the measured elements, not PointCount, so gaps in a sweep take up
    // no chart points.
    PesgoLite1.setPoints(unknown ? 0 : static_cast<int>(drawn.size()));
    // The counts are already set at this point, and the return keeps the loop from reading through
    // a null array.
    if (!first || unknown)
        return;
    const std::vector<double> *second = GraphSeriesArray(data, p, 1);
    for (int k = 0; k < static_cast<int>(drawn.size()); ++k) {
        const size_t i = size_t(drawn[size_t(k)]);
        // X comes from the element number, not from k, so a missing point leaves its gap. From
        // 14.0 with a step of 0.1 and elements 1, 2 and 4 measured, the points lie at 14.0, 14.1
        // and 14.3.
        const float x = static_cast<float>(GraphXValue(data, int(i) - 1));
        PesgoLite1.setXData(0, k, x);
        PesgoLite1.setYData(0, k, static_cast<float>((*first)[i]));
        // Null for parameters with one series, where the graph has no series 1 to fill.
        if (second) {
            PesgoLite1.setXData(1, k, x);
            PesgoLite1.setYData(1, k, static_cast<float>((*second)[i]));
        }
    }
}

void ConfigureGraph(GraphWidget &PesgoLite1, const SweepDataSet &data, int parameterIndex,
                    bool spline, bool bestFit) {
    const int p = parameterIndex;
    GraphWidget &graph = PesgoLite1;
    LoadGraphData(graph, data, p);

    graph.setAllowDataHotSpots(true);
    graph.setHotSpotSize(PEHSS_LARGE);
    graph.setAllowExporting(true);
    graph.setDispatchProperty(298, 10);
    graph.setDispatchProperty(98, 2);
    graph.setDataShadows(PEDS_NONE);
    graph.setMainTitleFont(QStringLiteral("Arial"));
    if (const auto title = GraphTitle(p))
        graph.setMainTitle(*title);
    applyAppearance(graph);

    graph.setAxisSubsetCount(0, 1);
    // The second axis takes series 1 where there is one; a count of 0 removes the axis an earlier
    // parameter used.
    graph.setAxisSubsetCount(1, p < 2 ? 1 : 0);

    graph.setWorkingAxis(0);
    // A starting label that suits parameters 0 and 1. applyParameterScale replaces it for SWR,
    // Rho, return loss and power, so it has to run later.
    graph.setYAxisLabel(QStringLiteral("Ohms"));
    graph.setSubsetColors(0, GraphSeriesColor(0));
    setGraphGradient(graph);
    graph.setSubsetLineTypes(0, PELT_MEDIUM_THIN_SOLID);
    graph.setSubsetPointTypes(0, PEPT_DOTSOLID);
    setPlottingMethod(graph, spline, bestFit);
    applyParameterScale(graph, data, p);

    // The second axis also exists with no parameter chosen (index -1), two series being
    // loaded then; it only gets no label and no series name.
    if (p < 2) {
        // From here the axis settings go to the second axis, which is why the plotting method,
        // gradient and identifiers are set once more.
        graph.setWorkingAxis(1);
        if (p == 0)
            graph.setYAxisLabel(QStringLiteral("Ohms"));
        else if (p == 1)
            graph.setYAxisLabel(QStringLiteral("Degrees"));
        graph.setSubsetColors(1, GraphSeriesColor(1));
        setPlottingMethod(graph, spline, bestFit);
        setGraphGradient(graph);
        graph.setSubsetLineTypes(1, PELT_MEDIUM_THIN_SOLID);
        graph.setSubsetPointTypes(1, PEPT_DOTSOLID);
        if (const auto label = GraphSeriesLabel(p, 1))
            graph.setSubsetLabels(1, *label);
        setAxisIdentifiers(graph);
    }
}

} // namespace tarvo
