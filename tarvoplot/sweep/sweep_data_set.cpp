/*
 * Keeps the arithmetic and bookkeeping of one sweep: the range gives the point count, the count
 * sizes the per-point arrays, and readings are stored into them by point number. MeasuredCount is
 * the highest point attempted and the WithoutReading flags mark the gaps below it; the two
 * together decide an outcome. The sign pass depends on those outcomes, so it belongs after the
 * points are stored.
 */
#include "tarvoplot/sweep/sweep_data_set.h"

#include "tarvoplot/meter/numbers.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {
// Degrees per radian, rounded: phases are held in degrees and std::cos takes radians.
constexpr double DegreeDivisor = 57.3;
} // namespace

int16_t PointCountFor(double startFreq, double stopFreq, double stepFreq) {
    // Both ends count: 14.0 to 14.5 in steps of 0.25 gives 0.5 / 0.25 + 1 = 3 points.
    double q = (stopFreq - startFreq) / stepFreq + 1.0;
    double rounded = RoundHalfEven(q);
    // A zero step or a huge range gives a quotient far outside 16 bits (or NaN): clamp first.
    if (std::isnan(rounded))
        return 1;
    // A zero step with Stop above Start divides to infinity and ends here; with Stop equal to
    // Start it is NaN, caught above.
    if (rounded > SweepDataSet::MaxPoints)
        return SweepDataSet::MaxPoints;
    if (rounded < 1)
        return 1;
    return static_cast<int16_t>(rounded);
}

bool RangeIsCut(double startFreq, double stopFreq, double stepFreq) {
    // Uses the count before clamping, since a clamped 500 could not be told from an exact 500,
    // which is not cut. NaN compares false, so it is no cut either.
    const double rounded = RoundHalfEven((stopFreq - startFreq) / stepFreq + 1.0);
    return rounded > SweepDataSet::MaxPoints;
}

std::optional<QString> RangeCutNote(const SweepDataSet &data) {
    if (!RangeIsCut(data.StartFreq, data.StopFreq, data.StepFreq))
        return std::nullopt;
    return QStringLiteral("Sweep limited to %1 points: %2 to %3 MHz")
        .arg(data.PointCount)
        .arg(data.PointFrequency(1), 0, 'f', 3)
        .arg(data.PointFrequency(data.PointCount), 0, 'f', 3);
}

void SweepDataSet::SetRange(double startFreq, double stopFreq, double stepFreq) {
    StartFreq = startFreq;
    StopFreq = stopFreq;
    StepFreq = stepFreq;
    // The arrays need their new size first, because the reset writes up to PointCount.
    AllocateSweep();
    ResetSweep();
}

void SweepDataSet::AllocateSweep() {
    PointCount = PointCountFor(StartFreq, StopFreq, StepFreq);
    MeasuredCount = 0;
    const size_t size = static_cast<size_t>(PointCount) + 1;
    for (auto *array : {&ZMagnitude, &ZPhase, &Resistance, &Reactance, &SwrValues, &RhoValues,
                        &ReturnLossValues, &PowerValues})
        array->assign(size, 0.0);
    WithoutReading.assign(size, false);
}

void SweepDataSet::ResetSweep() {
    MeasuredCount = 0;
    WithoutReading.assign(WithoutReading.size(), false);
    for (int i = 1; i <= PointCount; ++i) {
        ZMagnitude[i] = 50;
        ZPhase[i] = 0;
        Resistance[i] = 50;
        Reactance[i] = 0;
        SwrValues[i] = 1;
        RhoValues[i] = 0;
        ReturnLossValues[i] = 0;
        PowerValues[i] = 0;
    }
}

void SweepDataSet::StorePoint(const MeterValues &meter) {
    const int k = SweepIndex;
    if (k < 1 || k > PointCount)
        return; // the data set was re-created under a running sweep
    ZMagnitude[k] = meter.MeterZ;
    ZPhase[k] = meter.MeterPhase;
    Resistance[k] = meter.MeterR;
    Reactance[k] = meter.MeterX;
    SwrValues[k] = meter.MeterSWR.toDouble();
    RhoValues[k] = meter.MeterRho;
    ReturnLossValues[k] = meter.MeterReturnLoss;
    PowerValues[k] = meter.MeterPowerLevel;
    // Only raised, so storing an earlier point again does not hide later ones.
    MeasuredCount = std::max<int16_t>(MeasuredCount, int16_t(k));
    if (meter.MeterSWR > SwrFixed::fromDouble(MaxSwr))
        MaxSwr = meter.MeterSWR.toDouble();
}

void SweepDataSet::StoreOutcome(int i, PointOutcome outcome, const MeterValues &meter) {
    if (i < 1 || i > PointCount || outcome == PointOutcome::NotReached)
        return;
    if (outcome == PointOutcome::Measured) {
        // StorePoint takes its element from SweepIndex, so the index is set before the call.
        SweepIndex = static_cast<int16_t>(i);
        StorePoint(meter);
        WithoutReading[size_t(i)] = false;
        return;
    }
    WithoutReading[size_t(i)] = true;
    // An attempt without a reading still moves the mark, or Outcome would report the point as not
    // reached.
    MeasuredCount = std::max<int16_t>(MeasuredCount, int16_t(i));
}

PointOutcome SweepDataSet::Outcome(int i) const {
    // With MeasuredCount 4 and only point 3 flagged, point 3 is NoReading, 4 is Measured and 5 is
    // NotReached.
    if (i < 1 || i > MeasuredCount || i > PointCount)
        return PointOutcome::NotReached;
    return WithoutReading[size_t(i)] ? PointOutcome::NoReading : PointOutcome::Measured;
}

void SweepDataSet::MarkAllMeasured() {
    MeasuredCount = PointCount;
    WithoutReading.assign(WithoutReading.size(), false);
}

int SweepDataSet::MeasuredPointCount() const {
    int count = 0;
    for (int i = 1; i <= MeasuredCount && i <= PointCount; ++i)
        count += WithoutReading[size_t(i)] ? 0 : 1;
    return count;
}

void SweepDataSet::SignPass() {
    // Where |Z| falls towards the next point the antenna is below resonance, so the phase is
    // capacitive (negative). The last point follows the sign of the one before it. Only measured
    // points take part: a reset value next to a reading is no neighbour to compare with. A data
    // set with no sweep's outcomes in it (filled from elsewhere) is taken whole.
    std::vector<int> points;
    for (int i = 1; i <= PointCount; ++i)
        if (MeasuredCount == 0 || Outcome(i) == PointOutcome::Measured)
            points.push_back(i);
    for (size_t k = 0; k < points.size(); ++k) {
        const int i = points[k];
        // The last point looks at a phase this loop has already settled: |Z| 60, 50, 40 with
        // phases 10, 5, 8 ends as -10, -5, -8. Equal magnitudes do not flip, nor does a lone
        // point.
        const bool flip = k + 1 < points.size() ? ZMagnitude[points[k + 1]] < ZMagnitude[i]
                                                : k > 0 && ZPhase[points[k - 1]] < 0;
        if (flip) {
            ZPhase[i] = -ZPhase[i];
            Reactance[i] = -Reactance[i];
        }
    }
}

void SweepDataSet::FlipSign(int element) {
    if (element < 1 || element > PointCount)
        return;
    ZPhase[element] = -ZPhase[element];
    Reactance[element] = -Reactance[element];
    // Rebuilt from magnitude and phase: |Z| 50 at 60 degrees gives about 25.
    Resistance[element] =
        std::fabs(std::cos(ZPhase[element] / DegreeDivisor) * ZMagnitude[element]);
}

double SweepDataSet::PointFrequency(int i) const {
    // Regrouping these steps could change the last bits, and TunedFrequency compares the result
    // with StartFreq exactly.
    double product = i * StepFreq;
    double difference = StartFreq - StepFreq;
    return product + difference;
}

double SweepDataSet::TunedFrequency(int i, bool bandEdgeCorrection) const {
    double f = PointFrequency(i);
    if (bandEdgeCorrection) {
        if (f == StartFreq)
            f = StartFreq + 0.001;
        // Also catches a last point beyond Stop: 14.0 to 14.4 by 0.25 rounds 2.6 up to 3 points,
        // and the third, 14.5, is tuned to 14.399.
        if (f >= StopFreq)
            f = StopFreq - 0.001;
    }
    return f;
}

} // namespace tarvo
