/*
 * Reads a one-port Touchstone file, of the older kind or version 2, into impedance points.
 * ReadTouchstone goes through the lines once: it cuts off comments, gives keyword lines to
 * ApplyKeyword and the first option line to ReadOptions, and turns the S11 of a data line into R
 * and X. Options and Version2 carry what earlier lines have settled, so a setting acts on the data
 * lines after it. The first problem ends the read with its line number, and checks that need the
 * whole file come after the loop.
 */
#include "tarvoplot/compare/touchstone_reader.h"

#include "tarvoplot/compare/sweep_file_text.h"

#include <QList>
#include <QRegularExpression>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <utility>

namespace tarvo {

namespace {

// How the two numbers after the frequency make up S11.
enum class PairForm { RealImaginary, MagnitudeAngle, DecibelAngle };

// The starting values hold when there is no option line, and for any field it leaves out: GHz,
// magnitude and angle, 50 ohms.
struct Options {
    double hzPerUnit = 1e9; // GHZ
    PairForm form = PairForm::MagnitudeAngle;
    double referenceOhms = 50;
};

// A run of blanks and tabs counts as one separator, so no token is empty and an empty line gives
// an empty list.
QList<QByteArrayView> Tokens(QByteArrayView line) {
    QList<QByteArrayView> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            tokens << line.sliced(start, i - start);
    }
    return tokens;
}

// Reads the option line's fields; an error text for anything this program cannot use.
std::optional<QString> ReadOptions(const QList<QByteArrayView> &tokens, Options &options) {
    // Fields may come in any order and in either case, and a repeated one replaces the earlier. "#
    // MHz S RI R 75" gives 1e6 Hz per unit, real and imaginary parts, and 75 ohms.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray t = tokens[i].toByteArray().toUpper();
        if (t == "HZ")
            options.hzPerUnit = 1;
        else if (t == "KHZ")
            options.hzPerUnit = 1e3;
        else if (t == "MHZ")
            options.hzPerUnit = 1e6;
        else if (t == "GHZ")
            options.hzPerUnit = 1e9;
        else if (t == "S")
            continue;
        else if (t == "Y" || t == "Z" || t == "G" || t == "H")
            return QStringLiteral("the option line gives %1 parameters; only S parameters can be "
                                  "read")
                .arg(QString::fromLatin1(t));
        else if (t == "RI")
            options.form = PairForm::RealImaginary;
        else if (t == "MA")
            options.form = PairForm::MagnitudeAngle;
        else if (t == "DB")
            options.form = PairForm::DecibelAngle;
        else if (t == "R") {
            // R takes the next token as its value. The extra step of i below keeps that number
            // from being read as a field of its own, which would be refused.
            const auto ohms = i + 1 < tokens.size() ? ParseNumber(tokens[i + 1]) : std::nullopt;
            if (!ohms || *ohms <= 0)
                return QStringLiteral("the option line's R needs a resistance above 0 ohms");
            options.referenceOhms = *ohms;
            ++i;
        } else
            return QStringLiteral("the option line cannot be read at %1")
                .arg(QuotedToken(tokens[i]));
    }
    return std::nullopt;
}

// In the two angle forms b is in degrees; in the other it is the imaginary part. The decibel form
// uses 20 dB per factor of ten: -6.02 dB gives 10^(-0.301), a magnitude of 0.5.
std::complex<double> Reflection(double a, double b, PairForm form) {
    const double radians = b * std::numbers::pi / 180.0;
    switch (form) {
    case PairForm::RealImaginary:
        return {a, b};
    case PairForm::MagnitudeAngle:
        return std::polar(a, radians);
    case PairForm::DecibelAngle:
        return std::polar(std::pow(10.0, a / 20.0), radians);
    }
    return {};
}

// Comments count as content here, so a file that holds nothing else is not reported as empty.
bool IsBlank(const std::vector<TextLine> &lines) {
    for (const TextLine &line : lines)
        if (!Trimmed(line.text).isEmpty())
            return false;
    return true;
}

QString OnlyOnePort(int ports) {
    return QStringLiteral("a %1-port file: only one-port sweeps can be compared").arg(ports);
}

// A keyword line "[Name] rest": the name in upper case with single blanks, and the rest.
struct Keyword {
    QByteArray name;
    // A view into the file's text, in its own letter case; the name is a separate copy.
    QByteArrayView rest;
};

// The content must not be empty, because its first character is read at once. ReadTouchstone has
// skipped empty lines by then.
std::optional<Keyword> ReadKeyword(QByteArrayView content) {
    if (content.front() != '[')
        return std::nullopt;
    const qsizetype close = content.indexOf(']');
    // Without a closing bracket the whole line becomes the name. It still starts with "[", so it
    // matches no known keyword.
    if (close < 0)
        return Keyword{content.toByteArray().toUpper(), {}};
    // "[number  of ports] 1" gives the name "NUMBER OF PORTS" and the rest "1".
    return Keyword{content.sliced(1, close - 1).toByteArray().simplified().toUpper(),
                   Trimmed(content.sliced(close + 1))};
}

// A whole number of ports or frequencies after its keyword; nothing when it is not one.
std::optional<int> Count(QByteArrayView rest) {
    const auto n = ParseNumber(rest);
    // The upper limit keeps the conversion to int in range. "1.0" and "1e1" pass as 1 and 10;
    // "1.5" does not.
    if (!n || *n < 1 || *n > 1e9 || std::floor(*n) != *n)
        return std::nullopt;
    return int(*n);
}

// Where the reader is in a Touchstone 2 file: which keywords it has met.
struct Version2 {
    // [Version] 2.x was the first line with content
    bool active = false;
    bool ports = false;             // [Number of Ports] 1 was read
    std::optional<int> frequencies; // [Number of Frequencies]
    bool inInformation = false;     // between [Begin Information] and [End Information]
    bool referencePending = false;  // [Reference] without its value on the same line
    bool inData = false;            // after [Network Data]
    bool ended = false;             // [End] was read
};

// Handles one keyword line of a Touchstone 2 file; an error text when the file is not for us.
std::optional<QString> ApplyKeyword(const Keyword &k, Version2 &v2, Options &options) {
    const QByteArray &name = k.name;
    // Tested before the name is looked at: the value was due on the next line with content, so any
    // keyword there means it is missing.
    if (v2.referencePending)
        return QStringLiteral("[Reference] needs one resistance above 0 ohms");
    // ReadTouchstone handles the opening [Version] itself, so one that gets here is a repeat.
    if (name == "VERSION")
        return QStringLiteral("[Version] comes more than once");
    // Must come before the test that ignores everything in the information block, or the block
    // could not be closed.
    if (name == "END INFORMATION") {
        v2.inInformation = false;
        return std::nullopt;
    }
    if (v2.inInformation)
        return std::nullopt;
    if (name == "BEGIN INFORMATION") {
        v2.inInformation = true;
    } else if (name == "NUMBER OF PORTS") {
        const auto ports = Count(k.rest);
        if (!ports)
            return QStringLiteral("[Number of Ports] needs a whole number above 0");
        if (*ports != 1)
            return OnlyOnePort(*ports);
        v2.ports = true;
    } else if (name == "TWO-PORT DATA ORDER" || name == "NUMBER OF NOISE FREQUENCIES" ||
               name == "NOISE DATA") {
        return OnlyOnePort(2); // keywords that only a two-port file may hold
    } else if (name == "MIXED-MODE ORDER") {
        return QStringLiteral("mixed-mode parameters: only one-port sweeps can be compared");
    } else if (name == "NUMBER OF FREQUENCIES") {
        // Not used while reading; ReadTouchstone compares it with the number of points after the
        // last line.
        v2.frequencies = Count(k.rest);
        if (!v2.frequencies)
            return QStringLiteral("[Number of Frequencies] needs a whole number above 0");
    } else if (name == "REFERENCE") {
        if (k.rest.isEmpty()) {
            v2.referencePending = true; // the value is on the next line
            return std::nullopt;
        }
        // The rest is trimmed and not empty here, so there is at least one token and front() is
        // valid.
        const QList<QByteArrayView> values = Tokens(k.rest);
        const auto ohms = ParseNumber(values.front());
        if (values.size() != 1 || !ohms || *ohms <= 0)
            return QStringLiteral("[Reference] needs one resistance above 0 ohms");
        options.referenceOhms = *ohms;
    } else if (name == "NETWORK DATA") {
        // The test for lines of 9 or 7 values is left out for version 2 files, so the port count
        // has to be accepted before any data is read.
        if (!v2.ports)
            return QStringLiteral("[Network Data] comes before [Number of Ports]");
        v2.inData = true;
    } else if (name == "END") {
        v2.ended = true;
    }
    // [Matrix Format] means nothing for a single value; keywords of later versions that this
    // reader does not know describe the data without changing it.
    return std::nullopt;
}

} // namespace

std::optional<int> TouchstonePortsFromName(const QString &fileName) {
    // Built once and reused. It matches ".s1p", ".S2P" or ".s12p" at the end of the name; at most
    // three digits are captured, so toInt cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("\\.s(\\d{1,3})p$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

SweepFileRead ReadTouchstone(QByteArrayView text) {
    if (text.size() > MaxSweepFileBytes)
        return SweepFileFailure(0, QStringLiteral("the file is too large for a sweep"));
    const std::vector<TextLine> lines = SplitLines(text);
    Options options;
    bool haveOptions = false;
    bool first = true;
    Version2 v2;
    // Below any frequency allowed, so that a first point at 0 Hz passes the test for rising
    // frequencies.
    double lastHz = -1;
    SweepFileRead read;
    int lastLine = 1;
    for (const TextLine &line : lines) {
        lastLine = line.number;
        QByteArrayView content = line.text;
        // Cut before anything else is decided, so a comment may follow data, options or a keyword:
        // "14.1 0.5 30 ! note" still has three values.
        if (const qsizetype bang = content.indexOf('!'); bang >= 0)
            content = content.first(bang);
        content = Trimmed(content);
        if (content.isEmpty())
            continue;
        // Reads the flag and clears it in one step. Blank and comment lines have been skipped
        // already, so [Version] may follow them but nothing else.
        const bool isFirst = std::exchange(first, false);
        if (const auto keyword = ReadKeyword(content)) {
            if (isFirst && keyword->name == "VERSION") {
                // "2.0" and "2.1" pass; "1.0" is refused, and so is a [Version] with nothing after
                // it.
                if (!keyword->rest.startsWith("2."))
                    return SweepFileFailure(line.number,
                                            QStringLiteral("Touchstone version %1 cannot be read")
                                                .arg(QuotedToken(keyword->rest)));
                v2.active = true;
                continue;
            }
            if (!v2.active)
                return SweepFileFailure(
                    line.number, QStringLiteral("the keyword %1 belongs to Touchstone 2 files, "
                                                "which begin with [Version] 2.0")
                                     .arg(QuotedToken(content)));
            if (auto problem = ApplyKeyword(*keyword, v2, options))
                return SweepFileFailure(line.number, *problem);
            if (v2.ended)
                break; // anything after [End] is not part of the file's data
            continue;
        }
        // Comes after the keyword test, so that [End Information] is still seen, and before the
        // option and data tests, so that free text in the block is read as neither.
        if (v2.inInformation)
            continue;
        if (content.front() == '#') {
            // Only the first option line counts; a second one changes nothing.
            if (haveOptions)
                continue;
            // An older file may start its data without an option line. Those points were converted
            // with the default unit, form and resistance, so a later option line could no longer
            // apply to them.
            if (!read.points.empty())
                return SweepFileFailure(
                    line.number, QStringLiteral("the option line comes after the data it is for"));
            if (auto problem = ReadOptions(Tokens(content.sliced(1)), options))
                return SweepFileFailure(line.number, *problem);
            haveOptions = true;
            continue;
        }
        if (v2.referencePending) {
            // [Reference] may give its resistance on the line after it.
            const auto ohms = ParseNumber(content);
            if (!ohms || *ohms <= 0)
                return SweepFileFailure(
                    line.number, QStringLiteral("[Reference] needs one resistance above 0 ohms"));
            options.referenceOhms = *ohms;
            v2.referencePending = false;
            continue;
        }
        if (v2.active && !v2.inData)
            return SweepFileFailure(line.number, QStringLiteral("data before [Network Data]"));
        const QList<QByteArrayView> tokens = Tokens(content);
        double v[3];
        // At most three values are stored, which keeps k inside v. With fewer than three tokens
        // part of v stays unset, and with more the extra ones are not parsed; the count test below
        // refuses both before v is used.
        for (qsizetype k = 0; k < tokens.size() && k < 3; ++k) {
            const auto number = ParseNumber(tokens[k]);
            if (!number)
                return SweepFileFailure(
                    line.number,
                    QStringLiteral("text where a number belongs (%1)").arg(QuotedToken(tokens[k])));
            v[k] = *number;
        }
        // A first line of 9 values is a two-port file's; 7 begin a three-port file's matrix.
        if (read.points.empty() && !v2.active && (tokens.size() == 9 || tokens.size() == 7))
            return SweepFileFailure(line.number, OnlyOnePort(tokens.size() == 9 ? 2 : 3));
        if (tokens.size() != 3)
            return SweepFileFailure(
                line.number, QStringLiteral("%1 values where a one-port line has 3: the frequency "
                                            "and S11")
                                 .arg(tokens.size()));
        // Frequencies are compared in Hz and stored in MHz: 14.1 on a MHz line becomes 1.41e7 Hz
        // here and 14.1 again in the point.
        const double hz = v[0] * options.hzPerUnit;
        // Two finite numbers can still overflow when multiplied, hence the test for a finite
        // result. A frequency equal to the one before is refused as well as a lower one.
        if (!std::isfinite(hz) || hz < 0 || hz <= lastHz)
            return SweepFileFailure(
                line.number, QStringLiteral("the frequency does not rise from the line before"));
        lastHz = hz;
        if (read.points.size() == MaxReferencePoints)
            return SweepFileFailure(
                line.number,
                QStringLiteral("more than %1 points are no sweep").arg(MaxReferencePoints));
        // Z = R0 (1 + S11) / (1 - S11). An S11 of exactly 1 is an open circuit, and one too
        // large or too close to 1 gives no finite Z either: then R and X are both unknown,
        // rather than one of them made up.
        const std::complex<double> s11 = Reflection(v[1], v[2], options.form);
        // An S11 of 0.5 at 0 degrees gives 50 x 1.5 / 0.5 = 150 ohms, or 225 ohms with a reference
        // of 75. The point's rho is then worked out against 50 ohms, so with another reference it
        // differs from the file's magnitude: 175 / 275 = 0.636 in the second case.
        std::complex<double> z = options.referenceOhms * (1.0 + s11) / (1.0 - s11);
        if (s11 == 1.0 || !std::isfinite(z.real()) || !std::isfinite(z.imag()))
            z = {std::numeric_limits<double>::quiet_NaN(),
                 std::numeric_limits<double>::quiet_NaN()};
        read.points.push_back(ReferencePointFromImpedance(hz / 1e6, z.real(), z.imag()));
    }
    // The order of these checks picks the most useful message. A version 2 file cut short may also
    // lack points or hold too few, so the missing [End] is reported before either of those.
    if (read.points.empty() && IsBlank(lines))
        return SweepFileFailure(1, QStringLiteral("the file is empty"));
    if (v2.active && !v2.ended)
        return SweepFileFailure(lastLine, QStringLiteral("the file ends before [End]: it may "
                                                         "have been cut short"));
    if (read.points.empty())
        return SweepFileFailure(lastLine,
                                QStringLiteral("the file ends before any frequency line"));
    // Count lets nothing below 1 through, so the cast to an unsigned type keeps the value.
    if (v2.frequencies && size_t(*v2.frequencies) != read.points.size())
        return SweepFileFailure(lastLine,
                                QStringLiteral("[Number of Frequencies] says %1, the file holds %2")
                                    .arg(*v2.frequencies)
                                    .arg(read.points.size()));
    return read;
}

} // namespace tarvo
