#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>
#include <optional>
#include <vector>

// What the graph shows for each entry of the Parameters list, computed without any window.
namespace tarvo {

// Index of "SWR" in the Parameters list; its graph carries the 2.0 marks and a fixed scale.
constexpr int SwrParameterIndex = 2;
// Index of "Smith" in the Parameters list; it has a chart of its own.
constexpr int SmithParameterIndex = 5;

// The graph parameters 0 to 4 and 6 ("R+jX" ... "Power"); "Smith" and anything else are not.
bool IsGraphParameter(int parameterIndex);

// The main title of a graph parameter; nothing for other indexes.
std::optional<QString> GraphTitle(int parameterIndex);

// The legend name of series 0 or 1 of a graph parameter; nothing when it has no such series.
std::optional<QString> GraphSeriesLabel(int parameterIndex, int series);

// The data set array that series 0 or 1 of a graph parameter shows, or null when that
// parameter has no such series.
const std::vector<double> *GraphSeriesArray(const SweepDataSet &data, int parameterIndex,
                                            int series);

// The data set elements the charts draw, in order: the measured points only. A point the sweep
// has not reached, or reached without a reading, holds no value to draw or to scale to.
std::vector<int> DrawnElements(const SweepDataSet &data);
// The element drawn as chart point k (counted from 0); 0 when there is none.
int DrawnElement(const SweepDataSet &data, int k);

// False when the data set has measured points but none with a value for the parameter (a
// sweep opened from a Touchstone file has no power): its graph then draws no points.
bool GraphValuesKnown(const SweepDataSet &data, int parameterIndex);

// Frequency of point k (counted from 0) on the graph, in MHz: taken from the range, never
// from the sweep, so band-edge correction never moves a point.
double GraphXValue(const SweepDataSet &data, int k);

// Top of the SWR axis for the largest SWR of the sweep: 2, 3, 5 or 10.
double SwrScaleTop(double maxSwr);

} // namespace tarvo
