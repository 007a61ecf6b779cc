#pragma once

#include <cstdint>

namespace tarvo {

// SWR as the meter arithmetic keeps it: a fixed-point count of 1/10000, so that SWR - 1 and
// SWR + 1 are exact before the reflection coefficient is divided out.
struct SwrFixed {
    static constexpr int64_t Scale = 10000;
    int64_t count = 0;

    static SwrFixed fromDouble(double value); // rounds half to even, clamps to the 64-bit range
    double toDouble() const { return static_cast<double>(count) / Scale; }
    friend bool operator==(SwrFixed a, SwrFixed b) { return a.count == b.count; }
    friend bool operator>(SwrFixed a, SwrFixed b) { return a.count > b.count; }
};

} // namespace tarvo
