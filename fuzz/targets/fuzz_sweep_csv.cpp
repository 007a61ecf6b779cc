// A saved sweep loaded for comparison as our CSV. The bytes are read as a file: ReadSweepCsv
// either refuses it at a line it has or gives finite values, one point per data line. The
// same bytes also make a sweep that our CSV export writes and ReadSweepCsv reads back to the
// very same numbers, as ReadSweepText does for a file named .csv that starts like ours.

#include "fuzz/fuzz_input.h"
#include "fuzz/sweep_file_checks.h"
#include "tarvoplot/compare/sweep_csv_reader.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_number_text.h"

#include <cmath>

using namespace tarvo;
using tarvo::fuzz::Fail;

namespace {

void checkFile(const QByteArray &text) {
    const SweepFileRead read = ReadSweepCsv(text);
    fuzz::CheckReadShape(read, text);
    for (const ReferencePoint &p : read.points)
        for (double v : {p.mhz, p.z, p.phase, p.r, p.x, p.swr, p.rho, p.returnLoss})
            if (!std::isfinite(v))
                Fail("a CSV value is not finite", text);
    // An empty power field is an unknown power; any other power is a finite number.
    for (const ReferencePoint &p : read.points)
        if (std::isinf(p.power))
            Fail("a CSV power is infinite", text);
    if (read.ok() && read.points.size() > size_t(text.count('\n')))
        Fail("a point without a header line before it", text);
}

void checkRoundTrip(const SweepDataSet &sweep, const QByteArray &input) {
    const QByteArray csv = SweepCsv(sweep);
    const SweepFileRead read = ReadSweepCsv(csv);
    if (!read.ok())
        Fail("our own CSV is refused", csv + " <- " + input);
    fuzz::CheckSameRead(read, ReadSweepText(QStringLiteral("sweep.csv"), csv), csv,
                        "ReadSweepText reads our CSV differently");
    if (read.points.size() != size_t(sweep.PointCount))
        Fail("our own CSV reads back with another number of points", csv);
    for (int i = 1; i <= sweep.PointCount; ++i) {
        const ReferencePoint &p = read.points[size_t(i - 1)];
        const double written[] = {double(PointFrequencyHz(sweep, i)) / 1e6,
                                  sweep.ZMagnitude[i],
                                  sweep.ZPhase[i],
                                  sweep.Resistance[i],
                                  sweep.Reactance[i],
                                  sweep.SwrValues[i],
                                  sweep.RhoValues[i],
                                  sweep.ReturnLossValues[i],
                                  sweep.PowerValues[i]};
        const double back[] = {p.mhz, p.z, p.phase, p.r, p.x, p.swr, p.rho, p.returnLoss, p.power};
        for (size_t k = 0; k < std::size(written); ++k)
            if (back[k] != written[k])
                Fail("a value of our own CSV reads back changed",
                     csv + " column " + QByteArray::number(qulonglong(k)) + " point " +
                         QByteArray::number(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = fuzz::Bytes(data, size);
    checkFile(text);
    // Most mutations break the header: also read the bytes as lines under our header.
    checkFile(SweepCsvHeader() + '\n' + text);
    checkRoundTrip(fuzz::SweepFromBytes(data, size), text);
    return 0;
}
