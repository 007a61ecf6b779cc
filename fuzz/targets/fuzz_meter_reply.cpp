// The wattmeter's reply: whatever bytes the port delivers within the wait. Checks the accept
// rule, that the derived values stay finite and consistent, and that the six readouts show
// what they hold.

#include "fuzz/fuzz_input.h"
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/meter/meter_values.h"
#include "tarvoplot/meter/numbers.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <cmath>

using namespace tarvo;
using tarvo::fuzz::Fail;

namespace {

void checkReadout(double value, const char *pattern, int places, const QByteArray &reply) {
    const QString shown = FormatPattern(value, QString::fromLatin1(pattern));
    if (shown.isEmpty())
        Fail("a readout is empty", reply);
    // What the box shows reads back as the value, to within the rounding of its places.
    const double back = LeadingNumber(shown);
    const double tolerance = 0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(value) * 1e-13;
    if (!(std::fabs(back - value) <= tolerance))
        Fail("a readout does not show its value", reply + " -> " + shown.toLatin1());
}

void checkDerived(const MeterValues &m, const QByteArray &reply) {
    for (double v : {m.MeterPower, m.MeterZ, m.MeterPhase, m.MeterPowerLevel, m.MeterR, m.MeterX,
                     m.MeterRho, m.MeterReturnLoss})
        if (!std::isfinite(v))
            Fail("a meter value is not finite", reply);
    if (m.MeterR < 0)
        Fail("R is negative", reply);
    checkReadout(m.MeterPower, "####.0", 1, reply);
    checkReadout(m.MeterZ, "###.0", 1, reply);
    checkReadout(m.MeterPhase, "###.0", 1, reply);
    checkReadout(m.MeterR, "###.0", 1, reply);
    checkReadout(m.MeterX, "###.0", 1, reply);
    checkReadout(m.MeterSWR.toDouble(), "#.00", 2, reply);
}

void takeOne(MeterValues &values, SweepDataSet &sweep, const QByteArray &reply) {
    const MeterValues before = values;
    const bool accepted = TakeReply(values, reply);
    const bool framed = reply.size() == MeterReplyLength && reply.startsWith(';');
    if (accepted && !framed)
        Fail("a reply that is not 43 characters with ';' was accepted", reply);
    if (accepted != (framed && HasMeterNumberShapes(reply)))
        Fail(accepted ? "a reply with a field that is no number was accepted"
                      : "a framed reply of numbers was refused",
             reply);
    if (!accepted) {
        if (!values.LastReply.isEmpty() || values.MeterZ != before.MeterZ ||
            values.MeterSWR.count != before.MeterSWR.count)
            Fail("a refused reply changed the meter values", reply);
        return;
    }
    if (values.LastReply != QString::fromLatin1(reply))
        Fail("LastReply is not the reply", reply);
    if (values.MeterSWR.count == 10000 && values.MeterReturnLoss != 50.0)
        Fail("an SWR of 1.00 does not give 50 dB", reply);
    checkDerived(values, reply);
    // The sweep stores what the reading left, as it does at every point.
    sweep.SweepIndex = 1;
    sweep.StorePoint(values);
    if (!std::isfinite(sweep.MaxSwr))
        Fail("MaxSwr is not finite", reply);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray raw = tarvo::fuzz::Bytes(data, size);
    MeterValues values;
    SweepDataSet sweep;
    sweep.SetRange(14.0, 14.0, 0.01);
    takeOne(values, sweep, raw);
    // Most inputs are not 43 characters: also read them as a reply the meter could have sent.
    QByteArray framed = ';' + raw.left(MeterReplyLength - 1);
    framed.append(MeterReplyLength - framed.size(), ' ');
    takeOne(values, sweep, framed);
    return 0;
}
