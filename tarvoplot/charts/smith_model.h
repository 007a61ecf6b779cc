#pragma once

#include <QString>

// Numbers the Smith chart view hands to the chart, computed without any window.
namespace tarvo {

// The chart is normalised to a fixed 50-ohm reference; there is no setting for it.
constexpr double ReferenceImpedance = 50.0;

// A frequency label: the plain conversion of a double to text, at most 15 significant
// digits, no trailing zeros, the system's decimal separator and no digit grouping (14.35).
QString FrequencyText(double mhz);

} // namespace tarvo
