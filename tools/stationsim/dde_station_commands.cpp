/*
 * Reads one execute string in either program's dialect into a StationRequest and changes nothing
 * else, so acting on the result is left to the caller. Both parsers begin with an invalid request
 * and return it as soon as something cannot be read; valid is set only once a command is
 * understood. Frequencies leave here in Hz whichever unit came in.
 */
#include "tools/stationsim/dde_station_commands.h"

#include <QHash>
#include <cmath>

namespace tarvo::stationsim {

namespace {

constexpr qint64 kHighestHz = 1'000'000'000'000; // well above any radio, below overflow

// Plain decimal digits only, as both programs write them.
bool wholeNumber(const QString &text, qint64 *value) {
    // Thirteen digits is the width of kHighestHz itself. The limit keeps toLongLong from
    // overflowing and lets a caller multiply kHz by 1000 before comparing it with the ceiling.
    if (text.isEmpty() || text.size() > 13)
        return false;
    // toLongLong alone would also take a sign or surrounding blanks.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    *value = text.toLongLong();
    return true;
}

// The "<name:length>data" fields after a Commander command name. False when they do not parse.
bool commanderFields(QStringView rest, QHash<QString, QString> *fields) {
    while (!rest.isEmpty()) {
        if (rest.front() != u'<')
            return false;
        const qsizetype colon = rest.indexOf(u':');
        const qsizetype close = rest.indexOf(u'>');
        // A missing colon gives -1 and an empty name gives 1, so both fail the first test; a
        // missing '>' gives -1 and fails the second.
        if (colon < 2 || close < colon)
            return false;
        qint64 length = 0;
        if (!wholeNumber(rest.mid(colon + 1, close - colon - 1).toString(), &length) ||
            length > rest.size() - close - 1)
            return false;
        // For "<xcvrfreq:5>14035" the colon is at 9 and the '>' at 11, so the data is the 5
        // characters from 12 and the next field starts at 17. A repeated name overwrites the
        // earlier value.
        fields->insert(rest.mid(1, colon - 1).toString().toLower(),
                       rest.mid(close + 1, length).toString());
        rest = rest.mid(close + 1 + length);
    }
    return true;
}

} // namespace

StationRequest parseCommanderCommand(const QString &command) {
    StationRequest request;
    if (!command.startsWith(QStringLiteral("000")))
        return request;
    const QStringView body = QStringView(command).mid(3);
    const qsizetype fieldsStart = body.indexOf(u'<');
    const QString name = (fieldsStart < 0 ? body : body.left(fieldsStart)).toString().toLower();
    QHash<QString, QString> fields;
    if (fieldsStart >= 0 && !commanderFields(body.mid(fieldsStart), &fields))
        return request;

    if (name == u"transmit" && fields.isEmpty()) {
        request.transmit = request.valid = true;
    } else if (name == u"receive" && fields.isEmpty()) {
        request.receive = request.valid = true;
    } else if (name == u"xcvrfreqmode") {
        qint64 kHz = 0;
        // A missing xcvrfreq reads as empty and is refused, so this command cannot set the mode
        // alone. A missing xcvrmode just leaves the mode as it is.
        if (!wholeNumber(fields.value(QStringLiteral("xcvrfreq")), &kHz) || kHz == 0 ||
            kHz * 1000 > kHighestHz)
            return request;
        request.frequencyHz = kHz * 1000;
        request.mode = fields.value(QStringLiteral("xcvrmode"));
        request.valid = true;
    }
    return request;
}

StationRequest parseHrdCommand(const QString &command) {
    StationRequest request;
    const QString text = command.trimmed();
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return request;
    const QString keyword = text.left(space).toLower();
    const QString argument = text.mid(space + 1).trimmed();
    if (keyword == u"freq") {
        qint64 hz = 0;
        if (!wholeNumber(argument, &hz) || hz == 0 || hz > kHighestHz)
            return request;
        request.frequencyHz = hz;
        request.valid = true;
    } else if (keyword == u"mode" && !argument.isEmpty()) {
        request.mode = argument;
        request.valid = true;
    } else if (keyword == u"butn") {
        const QString button = argument.toLower();
        // Any other button text leaves both flags false, and the request stays invalid.
        request.transmit = button == u"tx=on";
        request.receive = button == u"tx=off";
        request.valid = request.transmit || request.receive;
    }
    return request;
}

} // namespace tarvo::stationsim
