#include "tarvoplot/meter/swr_fixed.h"

#include "tarvoplot/meter/numbers.h"

#include <cmath>

namespace tarvo {

SwrFixed SwrFixed::fromDouble(double value) {
    double scaled = RoundHalfEven(value * Scale);
    // A garbled field such as "9E99" must not overflow the count.
    constexpr double limit = 9.2e18;
    if (std::isnan(scaled))
        scaled = 0;
    if (scaled > limit)
        scaled = limit;
    if (scaled < -limit)
        scaled = -limit;
    return SwrFixed{static_cast<int64_t>(scaled)};
}

} // namespace tarvo
