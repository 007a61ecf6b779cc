/*
 * Cuts the raw bytes of a file into numbered lines and reads single numbers strictly. SplitLines
 * and Trimmed return views into the caller's bytes, which must therefore outlive the results.
 * ParseNumber does not trim, so callers pass it a token already free of blanks.
 */
#include "tarvoplot/compare/sweep_file_text.h"

#include <charconv>
#include <cmath>

namespace tarvo {

namespace {
constexpr qsizetype QuotedMax = 24;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<TextLine> SplitLines(QByteArrayView text) {
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    std::vector<TextLine> lines;
    int number = 1;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines are kept and counted, so that messages name the right line: "a", an empty
        // line and "b" are 1, 2 and 3. A line end at the very end adds no further line.
        lines.push_back({number++, line});
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
    return lines;
}

QByteArrayView Trimmed(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

std::optional<double> ParseNumber(QByteArrayView token) {
    // from_chars accepts no leading plus, so one is taken off; a second is refused below.
    if (token.startsWith('+'))
        token = token.sliced(1);
    if (token.isEmpty() || token.front() == '+')
        return std::nullopt;
    // from_chars reads "inf" and "nan" too; a sweep value must start like a number.
    const char first = token.front() == '-' && token.size() > 1 ? token[1] : token.front();
    if (!(first == '.' || (first >= '0' && first <= '9')))
        return std::nullopt;
    double value = 0;
    const char *begin = token.data();
    const char *end = begin + token.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole token must be used up: "14.1MHz" stops at the M and gives nothing. "1e999" is out
    // of range and gives nothing either.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString QuotedToken(QByteArrayView token) {
    QString text;
    for (qsizetype i = 0; i < token.size() && i < QuotedMax; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        text += c >= 0x20 && c < 0x7F ? QChar(c) : QChar(u'?');
    }
    if (token.size() > QuotedMax)
        text += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(text);
}

} // namespace tarvo
