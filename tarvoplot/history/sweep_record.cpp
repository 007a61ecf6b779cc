/*
 * Turns a sweep record into what is shown of it: the text of its frequency range, the text of its
 * point count, and a trace of its measured points. The functions that take a record ask
 * isTraceOnly() first, since such a record has its points in traceOnly and an empty data set. Data
 * set points are numbered from 1 to PointCount.
 */
#include "tarvoplot/history/sweep_record.h"

#include "tarvoplot/sweep/sweep_number_text.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// At least three decimals, more only where the frequency has them (to the hertz).
QString MhzText(double mhz) {
    QString text = QString::number(mhz, 'f', 6);
    // The 4 is the point and three decimals: "14.100000" is cut to "14.100", while "14.074500"
    // stops at "14.0745".
    while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') > 4)
        text.chop(1);
    return text;
}

QString StepText(double stepMhz) {
    // Rounded to whole hertz before the unit is chosen, so a step such as 0.0125 MHz gives 12500
    // and reads "12.5 kHz" without floating-point residue.
    const double hz = std::round(stepMhz * 1e6);
    if (hz >= 1e6)
        return QStringLiteral("%1 MHz").arg(hz / 1e6, 0, 'g', 10);
    if (hz >= 1e3)
        return QStringLiteral("%1 kHz").arg(hz / 1e3, 0, 'g', 10);
    return QStringLiteral("%1 Hz").arg(hz, 0, 'g', 10);
}

} // namespace

QString RangeText(const SweepDataSet &data) {
    const double first = double(PointFrequencyHz(data, 1)) / 1e6;
    if (data.PointCount <= 1)
        return QStringLiteral("%1 MHz").arg(MhzText(first));
    const double last = double(PointFrequencyHz(data, data.PointCount)) / 1e6;
    return QStringLiteral("%1\u2013%2 MHz, %3")
        .arg(MhzText(first), MhzText(last), StepText(data.StepFreq));
}

QString RecordRangeText(const SweepRecord &record) {
    if (!record.isTraceOnly())
        return RangeText(record.data);
    const std::vector<ReferencePoint> &points = record.traceOnly->points;
    if (points.empty())
        return QString();
    // The points need not be in order of frequency, so both ends are searched for. The list must
    // not be empty here, as the results are dereferenced.
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(),
        [](const ReferencePoint &a, const ReferencePoint &b) { return a.mhz < b.mhz; });
    return QStringLiteral("%1\u2013%2 MHz").arg(MhzText(low->mhz), MhzText(high->mhz));
}

QString RecordPointsText(const SweepRecord &record) {
    if (record.isTraceOnly())
        return QString::number(record.traceOnly->points.size());
    return QStringLiteral("%1 of %2")
        .arg(record.data.MeasuredPointCount())
        .arg(record.data.AttemptedCount());
}

ReferenceSweep ReferenceFromRecord(const SweepRecord &record) {
    if (record.isTraceOnly()) {
        // The trace is shared and const, so a copy takes the record's name, which may have been
        // changed since.
        ReferenceSweep sweep = *record.traceOnly;
        sweep.name = record.name;
        return sweep;
    }
    const SweepDataSet &d = record.data;
    ReferenceSweep sweep{record.name, {}};
    for (int i = 1; i <= d.PointCount; ++i) {
        if (d.Outcome(i) != PointOutcome::Measured)
            continue;
        ReferencePoint p;
        p.mhz = double(PointFrequencyHz(d, i)) / 1e6;
        p.z = d.ZMagnitude[i];
        p.phase = d.ZPhase[i];
        p.r = d.Resistance[i];
        p.x = d.Reactance[i];
        p.swr = d.SwrValues[i];
        p.rho = d.RhoValues[i];
        p.returnLoss = d.ReturnLossValues[i];
        p.power = d.PowerValues[i];
        sweep.points.push_back(p);
    }
    return sweep;
}

} // namespace tarvo
