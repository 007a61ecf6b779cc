#pragma once

namespace tarvo {

// What became of one point of a sweep.
enum class PointOutcome {
    NotReached, // the sweep ended before its meter read: no row, no trace, not counted
    NoReading,  // attempted, but the meter gave no reply it could take, or no forward power
    Measured,   // a reading of the antenna with the carrier on
};

} // namespace tarvo
