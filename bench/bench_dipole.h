#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <cmath>

// A dipole-like sweep from 14.0 MHz in 1 kHz steps: resistance and reactance cross through
// resonance in the middle.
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
    }
    data.MaxSwr = 3;
    return data;
}
