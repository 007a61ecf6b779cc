#include "tarvoplot/compare/touchstone_reader.h"

#include "tarvoplot/compare/sweep_file_text.h"

#include <QList>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {

enum class PairForm { RealImaginary, MagnitudeAngle, DecibelAngle };

struct Options {
    double hzPerUnit = 1e9; // GHZ
    PairForm form = PairForm::MagnitudeAngle;
    double referenceOhms = 50;
};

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

bool IsBlank(const std::vector<TextLine> &lines) {
    for (const TextLine &line : lines)
        if (!Trimmed(line.text).isEmpty())
            return false;
    return true;
}

} // namespace

SweepFileRead ReadTouchstone(QByteArrayView text) {
    if (text.size() > MaxSweepFileBytes)
        return SweepFileFailure(0, QStringLiteral("the file is too large for a sweep"));
    const std::vector<TextLine> lines = SplitLines(text);
    Options options;
    bool haveOptions = false;
    double lastHz = -1;
    SweepFileRead read;
    int lastLine = 1;
    for (const TextLine &line : lines) {
        lastLine = line.number;
        QByteArrayView content = line.text;
        if (const qsizetype bang = content.indexOf('!'); bang >= 0)
            content = content.first(bang);
        content = Trimmed(content);
        if (content.isEmpty())
            continue;
        if (content.front() == '#') {
            // Only the first option line counts; a second one changes nothing.
            if (haveOptions)
                continue;
            if (!read.points.empty())
                return SweepFileFailure(
                    line.number, QStringLiteral("the option line comes after the data it is for"));
            if (auto problem = ReadOptions(Tokens(content.sliced(1)), options))
                return SweepFileFailure(line.number, *problem);
            haveOptions = true;
            continue;
        }
        const QList<QByteArrayView> tokens = Tokens(content);
        double v[3];
        for (qsizetype k = 0; k < tokens.size() && k < 3; ++k) {
            const auto number = ParseNumber(tokens[k]);
            if (!number)
                return SweepFileFailure(
                    line.number,
                    QStringLiteral("text where a number belongs (%1)").arg(QuotedToken(tokens[k])));
            v[k] = *number;
        }
        if (tokens.size() != 3)
            return SweepFileFailure(
                line.number, QStringLiteral("%1 values where a one-port line has 3: the frequency "
                                            "and S11")
                                 .arg(tokens.size()));
        const double hz = v[0] * options.hzPerUnit;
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
        std::complex<double> z = options.referenceOhms * (1.0 + s11) / (1.0 - s11);
        if (s11 == 1.0 || !std::isfinite(z.real()) || !std::isfinite(z.imag()))
            z = {std::numeric_limits<double>::quiet_NaN(),
                 std::numeric_limits<double>::quiet_NaN()};
        read.points.push_back(ReferencePointFromImpedance(hz / 1e6, z.real(), z.imag()));
    }
    if (read.points.empty() && IsBlank(lines))
        return SweepFileFailure(1, QStringLiteral("the file is empty"));
    if (read.points.empty())
        return SweepFileFailure(lastLine,
                                QStringLiteral("the file ends before any frequency line"));
    return read;
}

} // namespace tarvo
