// A saved sweep loaded for comparison as a one-port Touchstone file. The bytes are read as a
// file: ReadTouchstone either refuses it at a line it has, or gives points at rising
// frequencies whose R and X are both finite (or both NaN: an S11 with no finite impedance,
// such as an open circuit), with |Z|, SWR and return loss consistent with them. The same bytes
// also make a sweep that our Touchstone export writes and the reader reads back to the same
// R and X, to within what the reflection coefficient's rounding allows.

#include "fuzz/fuzz_input.h"
#include "fuzz/sweep_file_checks.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/compare/touchstone_reader.h"
#include "tarvoplot/sweep/sweep_number_text.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <cfloat>
#include <cmath>

using namespace tarvo;
using tarvo::fuzz::Fail;

namespace {

void checkPoint(const ReferencePoint &p, const QByteArray &text) {
    if (!std::isfinite(p.mhz) || p.mhz < 0)
        Fail("a frequency is not finite or below 0", text);
    if (!std::isnan(p.power))
        Fail("a Touchstone point has a power", text);
    if (std::isnan(p.r) && std::isnan(p.x))
        return;
    if (!std::isfinite(p.r) || !std::isfinite(p.x))
        Fail("R and X are neither both finite nor both NaN", text);
    const double z = std::hypot(p.r, p.x);
    if (!(std::fabs(p.z - z) <= 1e-12 * z))
        Fail("|Z| is not that of R and X", text);
    if (!(p.rho >= 0) || !(p.swr >= 1) || std::isnan(p.returnLoss))
        Fail("rho, SWR or return loss out of range", text);
    if (p.r >= 0 && !(p.rho <= 1 + 1e-12))
        Fail("a load with R >= 0 reflects more than it receives", text);
}

void checkFile(const QByteArray &text) {
    const SweepFileRead read = ReadTouchstone(text);
    fuzz::CheckReadShape(read, text);
    for (size_t i = 0; i < read.points.size(); ++i) {
        checkPoint(read.points[i], text);
        // Rising in hertz; dividing by 1e6 can only merge two frequencies among denormals.
        if (i > 0 && !(read.points[i].mhz > read.points[i - 1].mhz) &&
            !(read.points[i].mhz == read.points[i - 1].mhz && read.points[i].mhz < 1e-290))
            Fail("the frequencies do not rise", text);
    }
    fuzz::CheckSameRead(read, ReadSweepText(QStringLiteral("antenna.s1p"), text), text,
                        "ReadSweepText reads a .s1p file differently");
}

void checkRoundTrip(const SweepDataSet &sweep, const QByteArray &input) {
    const QByteArray s1p = SweepTouchstone(sweep);
    const SweepFileRead read = ReadSweepText(QStringLiteral("sweep.s1p"), s1p);
    if (!read.ok())
        Fail("our own Touchstone file is refused", s1p + " <- " + input);
    if (read.points.size() != size_t(sweep.PointCount))
        Fail("our own Touchstone file reads back with another number of points", s1p);
    for (int i = 1; i <= sweep.PointCount; ++i) {
        const ReferencePoint &p = read.points[size_t(i - 1)];
        if (p.mhz != double(PointFrequencyHz(sweep, i)) / 1e6)
            Fail("a frequency of our own Touchstone file reads back changed", s1p);
        // Z -> S11 -> Z loses digits as S11 nears 1: the error grows with |Z + 50|^2.
        const double r = sweep.Resistance[i], x = sweep.Reactance[i];
        const double sum = std::hypot(r + 50, x);
        const double tolerance = 1e-12 * sum * (1 + sum / 100);
        if (!(std::fabs(p.r - r) <= tolerance && std::fabs(p.x - x) <= tolerance))
            Fail("R or X of our own Touchstone file reads back changed",
                 s1p + " point " + QByteArray::number(i) + ": " + QByteArray::number(p.r, 'g', 17) +
                     " " + QByteArray::number(p.x, 'g', 17));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = fuzz::Bytes(data, size);
    checkFile(text);
    checkRoundTrip(fuzz::SweepFromBytes(data, size), text);
    return 0;
}
