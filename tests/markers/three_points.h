#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

// 14.0 .. 14.2 MHz in three measured points: 40 - j20, 50 + j0, 60 + j30 ohms.
inline tarvo::SweepDataSet threePoints() {
    tarvo::SweepDataSet data;
    data.SetRange(14.0, 14.2, 0.1);
    const double r[] = {40, 50, 60}, x[] = {-20, 0, 30};
    for (int i = 1; i <= 3; ++i) {
        data.Resistance[size_t(i)] = r[i - 1];
        data.Reactance[size_t(i)] = x[i - 1];
    }
    data.MarkAllMeasured();
    return data;
}
