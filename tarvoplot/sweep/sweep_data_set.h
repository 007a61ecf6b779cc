#pragma once

#include "tarvoplot/meter/meter_values.h"
#include "tarvoplot/sweep/point_outcome.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvo {

// The range the window starts with.
constexpr double DefaultStartMHz = 14.1;
constexpr double DefaultStopMHz = 14.35;
constexpr double DefaultStepMHz = 0.05;

// One frequency sweep: the range, the point count and eight values per point. The arrays are
// indexed 1..PointCount as the sweep and the charts count points; element 0 is unused.
struct SweepDataSet {
    static constexpr int16_t MaxPoints = 500;

    double StartFreq = 0; // MHz
    double StopFreq = 0;  // MHz
    double StepFreq = 0;  // MHz
    int16_t PointCount = 1;
    double MaxSwr = 0;
    int16_t SweepIndex = 0;
    // Points 1..MeasuredCount were attempted by the current sweep (measured or without a
    // reading); the points after it were not reached. Every point but a measured one keeps its
    // reset values.
    int16_t MeasuredCount = 0;

    std::vector<double> ZMagnitude;
    std::vector<double> ZPhase;
    std::vector<double> Resistance;
    std::vector<double> Reactance;
    std::vector<double> SwrValues;
    std::vector<double> RhoValues;
    std::vector<double> ReturnLossValues;
    std::vector<double> PowerValues;
    // Attempted points without a reading: the meter gave no reply it could take, or the carrier
    // was not on. They keep their reset values.
    std::vector<bool> WithoutReading;

    SweepDataSet() { AllocateSweep(); }

    // A new range: the point count follows it and every point is back to its reset value.
    void SetRange(double startFreq, double stopFreq, double stepFreq);
    // Recomputes PointCount from the range and re-creates the arrays, every element 0.
    void AllocateSweep();
    // Every point back to a matched 50-ohm load: R = |Z| = 50, SWR 1, everything else 0.
    void ResetSweep();
    // Copies the meter's current values into element SweepIndex and updates MaxSwr.
    void StorePoint(const MeterValues &meter);
    // Records point i's outcome: a measured point stores the meter's values as StorePoint does;
    // one without a reading keeps its reset values; a point not reached changes nothing.
    void StoreOutcome(int i, PointOutcome outcome, const MeterValues &meter);
    PointOutcome Outcome(int i) const;
    // Points attempted, and of those measured, by the current sweep.
    int AttemptedCount() const { return MeasuredCount; }
    int MeasuredPointCount() const;
    // Every point counts as measured: a data set filled from elsewhere than a sweep.
    void MarkAllMeasured();
    // Negates ZPhase and Reactance where |Z| falls towards the next point (see the .cpp).
    void SignPass();
    // Mirrors one point across the real axis: phase and reactance change sign.
    void FlipSign(int element);

    // Nominal frequency of point i (1-based), in the order the sweep has always computed it.
    double PointFrequency(int i) const;
    // The frequency the radio is tuned to for point i, pulled 1 kHz inside the band edges
    // when band-edge correction is on.
    double TunedFrequency(int i, bool bandEdgeCorrection) const;
};

// (Stop - Start) / Step + 1, rounded half to even and held within 1..500.
int16_t PointCountFor(double startFreq, double stopFreq, double stepFreq);
// True when the range holds more points than a sweep takes, so it ends short of Stop.
bool RangeIsCut(double startFreq, double stopFreq, double stepFreq);

// "Sweep limited to 500 points: 14.000 to 14.499 MHz" for a range that is cut; nothing
// otherwise.
std::optional<QString> RangeCutNote(const SweepDataSet &data);

} // namespace tarvo
