/*
 * Lays a meter reading out as one fixed-column reply. formatReply() starts from blanks and
 * overwrites each column range with text that formatField() has made exactly that wide, so no
 * field can shift another.
 */
#include "tools/stationsim/reply_format.h"

#include <cmath>
#include <cstdio>

namespace tarvo::stationsim {

namespace {

QByteArray fixedPoint(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    QByteArray out(text);
    // A negative value that rounds to zero would read "-0.0".
    if (out.startsWith('-') && out.count('0') + out.count('.') == out.size() - 1)
        out.remove(0, 1);
    return out;
}

// Writes a field into the reply at 1-based columns first..last.
void place(QByteArray &reply, int first, int last, double value, int decimals) {
    const int width = last - first + 1;
    reply.replace(first - 1, width, formatField(value, width, decimals));
}

} // namespace

QByteArray formatField(double value, int width, int decimals) {
    if (std::isnan(value))
        value = 0;
    // The limit also keeps the text within fixedPoint()'s buffer, since a double can run to over
    // 300 digits.
    if (std::isfinite(value) && std::fabs(value) < 1e100) {
        // For example, 12345.67 in width 5 with one decimal gives "12345.7", too long, then
        // "12346", which fits.
        for (int d = decimals; d >= 0; --d) {
            const QByteArray text = fixedPoint(value, d);
            if (text.size() <= width)
                return text.rightJustified(width, ' ');
        }
    }
    // The minus sign takes one of the columns.
    return value > 0 ? QByteArray(width, '9') : '-' + QByteArray(width - 1, '9');
}

QByteArray formatReply(const MeterReading &r) {
    QByteArray reply(kReplyLength, ' ');
    reply[0] = ';';
    place(reply, 2, 8, r.powerWatts, 1);
    place(reply, 10, 14, r.impedanceOhms, 1);
    place(reply, 16, 20, r.phaseDegrees, 1);
    place(reply, 22, 26, r.resistanceOhms, 1);
    place(reply, 28, 33, r.reactanceOhms, 1);
    place(reply, 35, 38, r.powerLevelDbm, 1);
    place(reply, 40, 43, r.swr, 2);
    return reply;
}

} // namespace tarvo::stationsim
