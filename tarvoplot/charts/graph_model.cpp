/*
 * Works out from a parameter index and the sweep what a graph has to draw, keeping no state of its
 * own. Two numberings meet here: data set elements run from 1 to PointCount, while chart points
 * count from 0 over the measured elements, and DrawnElements and DrawnElement lead from points to
 * elements. The switches for titles, series names and arrays have to agree on their indexes,
 * because callers look up all three with the same number.
 */
#include "tarvoplot/charts/graph_model.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

bool IsGraphParameter(int parameterIndex) {
    return parameterIndex >= 0 && parameterIndex <= 6 && parameterIndex != SmithParameterIndex;
}

std::optional<QString> GraphTitle(int parameterIndex) {
    switch (parameterIndex) {
    case 0:
        return QStringLiteral("R + jX");
    case 1:
        return QStringLiteral("Z Magnitude & Phase");
    case 2:
        return QStringLiteral("Standing Wave Ratio");
    case 3:
        return QStringLiteral("Reflection Coefficient");
    case 4:
        return QStringLiteral("Return Loss");
    case 6:
        return QStringLiteral("Power");
    default:
        return std::nullopt;
    }
}

std::optional<QString> GraphSeriesLabel(int parameterIndex, int series) {
    if (series == 1) {
        switch (parameterIndex) {
        case 0:
            return QStringLiteral("Reactance");
        case 1:
            return QStringLiteral("Phase");
        default:
            return std::nullopt;
        }
    }
    if (series != 0)
        return std::nullopt;
    switch (parameterIndex) {
    case 0:
        return QStringLiteral("Resistance");
    case 1:
        return QStringLiteral("Magnitude");
    case 2:
        return QStringLiteral("SWR");
    case 3:
        return QStringLiteral("Rho");
    case 4:
        return QStringLiteral("Return Loss");
    case 6:
        return QStringLiteral("Power");
    default:
        return std::nullopt;
    }
}

// The pointer leads into `data`, which keeps ownership, so it must not be used after the data set
// is gone.
const std::vector<double> *GraphSeriesArray(const SweepDataSet &data, int parameterIndex,
                                            int series) {
    if (series == 1) {
        switch (parameterIndex) {
        case 0:
            return &data.Reactance;
        case 1:
            return &data.ZPhase;
        default:
            return nullptr;
        }
    }
    if (series != 0)
        return nullptr;
    switch (parameterIndex) {
    case 0:
        return &data.Resistance;
    case 1:
        return &data.ZMagnitude;
    case 2:
        return &data.SwrValues;
    case 3:
        return &data.RhoValues;
    case 4:
        return &data.ReturnLossValues;
    case 6:
        return &data.PowerValues;
    default:
        return nullptr;
    }
}

std::vector<int> DrawnElements(const SweepDataSet &data) {
    std::vector<int> elements;
    for (int i = 1; i <= data.PointCount; ++i)
        if (data.Outcome(i) == PointOutcome::Measured)
            elements.push_back(i);
    return elements;
}

int DrawnElement(const SweepDataSet &data, int k) {
    int seen = 0;
    // The count goes up on measured elements only, as && stops before seen++ on the others. With
    // elements 2, 3 and 5 measured, k = 1 passes 2 and returns 3.
    for (int i = 1; i <= data.PointCount; ++i)
        if (data.Outcome(i) == PointOutcome::Measured && seen++ == k)
            return i;
    return 0;
}

bool GraphValuesKnown(const SweepDataSet &data, int parameterIndex) {
    const std::vector<double> *values = GraphSeriesArray(data, parameterIndex, 0);
    if (!values)
        return false;
    const std::vector<int> drawn = DrawnElements(data);
    // With nothing measured yet the values count as known, so an empty sweep is not taken for one
    // that lacks the parameter. After that one finite value is enough.
    return drawn.empty() || std::any_of(drawn.begin(), drawn.end(), [values](int i) {
               return std::isfinite((*values)[size_t(i)]);
           });
}

double GraphXValue(const SweepDataSet &data, int k) {
    // k is one less than the element number: from 14.0 with a step of 0.05, element 4 has k = 3
    // and lies at 14.15.
    return data.StartFreq + data.StepFreq * k;
}

// The limits belong to the lower scale: 1.5 gives 2 and 3 gives 3. Anything above 5 gives 10, even
// an SWR beyond 10.
double SwrScaleTop(double maxSwr) {
    if (maxSwr > 5)
        return 10;
    if (maxSwr > 3)
        return 5;
    if (maxSwr > 1.5)
        return 3;
    return 2;
}

} // namespace tarvo
