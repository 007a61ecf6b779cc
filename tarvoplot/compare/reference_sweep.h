#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tarvo {

// One point of a saved sweep, in the units the program keeps: MHz, ohms, degrees, dB. A value
// the file cannot give (power, from a Touchstone file) is NaN.
struct ReferencePoint {
    double mhz = 0;
    double z = 0;
    double phase = 0;
    double r = 0;
    double x = 0;
    double swr = 0;
    double rho = 0;
    double returnLoss = 0;
    double power = 0;
};

// A saved sweep loaded for comparison, named by its file.
struct ReferenceSweep {
    QString name;
    std::vector<ReferencePoint> points;
};

// Why a file is not a sweep. Line 0 means the file as a whole (its size, say).
struct SweepFileError {
    int line = 0;
    QString message;
};

// What a reader made of a file: the points, or the first thing wrong with it.
struct SweepFileRead {
    std::vector<ReferencePoint> points;
    // Frequencies (MHz) of the lines of points the sweep attempted without a reading: they
    // hold no value to draw, only the place of the point.
    std::vector<double> unreadMhz;
    std::optional<SweepFileError> error;
    bool ok() const { return !error.has_value(); }
};

// A read that failed at `line` for the reason given.
SweepFileRead SweepFileFailure(int line, const QString &message);

// Files above this size are no sweep: ours are a few tens of kilobytes, an analyser's 10001-point
// Touchstone file under a megabyte, a long logged sweep of 100 001 points a few megabytes.
constexpr qsizetype MaxSweepFileBytes = 32 * 1024 * 1024;
// More points than this are no sweep either; the charts draw any number per pixel column.
constexpr size_t MaxReferencePoints = 400000;

// A point from its impedance R + jX: |Z|, phase, and the SWR, rho and return loss against
// 50 ohms, as the meter would have read them (return loss 50 dB for a perfect match).
ReferencePoint ReferencePointFromImpedance(double mhz, double r, double x);

} // namespace tarvo

namespace tarvo {

// What to tell the user when a comparison lies wholly outside lowMhz to highMhz, the
// frequencies the chart shows: its trace would draw nothing there. Nothing when it reaches in.
std::optional<QString> OutsideRangeNote(const ReferenceSweep &reference, double lowMhz,
                                        double highMhz);

} // namespace tarvo
