/*
 * Checks what reading a sweep file gave, and builds sweeps out of raw fuzz bytes. A check returns
 * silently when its rules hold and otherwise ends in Fail, which aborts, so later conditions can
 * rely on earlier ones. SweepFromBytes draws its numbers in a fixed order through ByteReader, so
 * equal inputs give equal sweeps.
 */
#include "fuzz/sweep_file_checks.h"

#include "fuzz/fuzz_input.h"

#include <cmath>
#include <cstring>

namespace tarvo::fuzz {

namespace {

// Lines as a text editor counts them: a last line without a line end counts too.
qsizetype LineCount(const QByteArray &text) {
    if (text.isEmpty())
        return 0;
    // "a\nb" has one line feed and an open last line, so 1 + 1 = 2; "a\nb\n" gives 2 + 0.
    return text.count('\n') + (text.endsWith('\n') ? 0 : 1);
}

// Hands out the bytes of an input as numbers; zeros once the input is used up.
class ByteReader {
public:
    ByteReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    template <typename T> T next() {
        T value{};
        // With 3 bytes left, a uint32_t takes those 3 and keeps its last byte zero. used_ never
        // passes size_, so the subtraction cannot wrap.
        const size_t n = std::min(sizeof value, size_ - used_);
        if (n)
            std::memcpy(&value, data_ + used_, n);
        used_ += n;
        return value;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t used_ = 0;
};

// Every point takes the same path through writer and reader; a full 500-point sweep per input
// would only slow the campaign down.
constexpr int RoundTripMaxPoints = 40;

double Folded(double raw) {
    // fmod keeps the sign and the fraction: -250000.5 becomes -50000.5.
    return std::isfinite(raw) ? std::fmod(raw, 1e5) : 0.0;
}

bool SamePoint(const ReferencePoint &a, const ReferencePoint &b) {
    // Compares bytes, so in a floating-point field 0.0 and -0.0 count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void CheckReadShape(const SweepFileRead &read, const QByteArray &text) {
    if (!read.ok()) {
        const int line = read.error->line;
        if (read.error->message.isEmpty())
            Fail("a refused file has no message", text);
        if (!read.points.empty())
            Fail("a refused file still gave points", text);
        if (line < 0 || line > std::max<qsizetype>(1, LineCount(text)))
            Fail("the error names a line the file does not have",
                 text + " -> line " + QByteArray::number(line));
        if ((line == 0) != (text.size() > MaxSweepFileBytes))
            Fail("line 0 is only for a file too large", text);
        return;
    }
    if (read.points.empty())
        Fail("a file read as a sweep has no points", text);
    if (read.points.size() > MaxReferencePoints)
        Fail("more points than a sweep may have", text);
    if (qsizetype(read.points.size()) > LineCount(text))
        Fail("more points than the file has lines", text);
}

void CheckSameRead(const SweepFileRead &a, const SweepFileRead &b, const QByteArray &text,
                   const char *what) {
    // The error lines are reached only when both reads failed, so both errors exist to be
    // compared.
    if (a.ok() != b.ok() || (!a.ok() && a.error->line != b.error->line) ||
        a.points.size() != b.points.size())
        Fail(what, text);
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!SamePoint(a.points[i], b.points[i]))
            Fail(what, text);
}

SweepDataSet SweepFromBytes(const uint8_t *data, size_t size) {
    ByteReader bytes(data, size);
    const double startMhz = 0.001 + (bytes.next<uint32_t>() % 1'000'000) * 0.001;
    const double stepMhz = 0.001 * (1 + bytes.next<uint16_t>() % 10'000);
    const int points = 1 + bytes.next<uint16_t>() % RoundTripMaxPoints;
    SweepDataSet sweep;
    // The end lies one step fewer than the points: 3 points from 14.0 by 0.01 end at 14.02.
    sweep.SetRange(startMhz, startMhz + stepMhz * (points - 1), stepMhz);
    // Values are stored from index 1, up to the count the sweep holds after SetRange.
    for (int i = 1; i <= sweep.PointCount; ++i) {
        sweep.ZMagnitude[i] = Folded(bytes.next<double>());
        sweep.ZPhase[i] = Folded(bytes.next<double>());
        sweep.Resistance[i] = std::fabs(Folded(bytes.next<double>()));
        sweep.Reactance[i] = Folded(bytes.next<double>());
        sweep.SwrValues[i] = Folded(bytes.next<double>());
        sweep.RhoValues[i] = Folded(bytes.next<double>());
        sweep.ReturnLossValues[i] = Folded(bytes.next<double>());
        sweep.PowerValues[i] = Folded(bytes.next<double>());
    }
    sweep.MarkAllMeasured();
    return sweep;
}

} // namespace tarvo::fuzz
