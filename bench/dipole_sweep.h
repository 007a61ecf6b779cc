#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <cmath>

// A dipole-like sweep of `points` 1 kHz steps from 14 MHz, every point measured: resistance and
// reactance cross through resonance in the middle, and every parameter has its values.
inline tarvo::SweepDataSet DipoleSweep(int points) {
    tarvo::SweepDataSet data;
    data.SetRange(14.0, 14.0 + 0.001 * (points - 1), 0.001);
    for (int i = 1; i <= data.PointCount; ++i) {
        const double detune = (i - data.PointCount / 2.0) / data.PointCount;
        data.Resistance[i] = 50 + 30 * detune * detune;
        data.Reactance[i] = 120 * detune;
        data.ZMagnitude[i] = std::hypot(data.Resistance[i], data.Reactance[i]);
        data.ZPhase[i] = std::atan2(data.Reactance[i], data.Resistance[i]) * 57.3;
        data.SwrValues[i] = 1 + 4 * std::fabs(detune);
        data.RhoValues[i] = (data.SwrValues[i] - 1) / (data.SwrValues[i] + 1);
        data.ReturnLossValues[i] = -20 * std::log10(data.RhoValues[i] + 1e-6);
    }
    // The charts draw measured points only.
    data.MarkAllMeasured();
    data.MaxSwr = 3;
    return data;
}
