/*
 * Turns CSV text back into sweep points and tells whether a text is such a CSV. ReadSweepCsv steps
 * over blank and comment lines to the column header, then takes each later line that is not blank
 * as a point, as a frequency without a reading, or as an error that ends the read. Fields cuts the
 * header and the point lines alike, so blanks around a value do not matter. Its results are views,
 * so the bytes they were cut from must outlive them.
 */
#include "tarvoplot/compare/sweep_csv_reader.h"

#include "tarvoplot/compare/sweep_file_text.h"
#include "tarvoplot/sweep/sweep_csv.h"

#include <QList>
#include <limits>

namespace tarvo {

namespace {

// Splits at every comma, even inside quotes. There is one field more than there are commas:
// "a,,b," gives four, two of them empty, and an empty line gives one.
QList<QByteArrayView> Fields(QByteArrayView line) {
    QList<QByteArrayView> fields;
    for (;;) {
        const qsizetype comma = line.indexOf(',');
        fields << Trimmed(comma < 0 ? line : line.first(comma));
        if (comma < 0)
            return fields;
        line = line.sliced(comma + 1);
    }
}

// Eight empty values after the frequency: a point attempted without a reading.
bool WithoutValues(const QList<QByteArrayView> &fields) {
    for (qsizetype k = 1; k < fields.size(); ++k)
        if (!fields[k].isEmpty())
            return false;
    return true;
}

constexpr qsizetype PowerColumn = SweepCsvColumns - 1;

} // namespace

bool IsCsvCommentLine(QByteArrayView line) {
    const QByteArrayView content = Trimmed(line);
    return content.startsWith('#') || content.startsWith("\"#");
}

bool IsSweepCsvHeaderLine(QByteArrayView line) {
    return Fields(line) == Fields(SweepCsvHeader());
}

bool StartsLikeSweepCsv(QByteArrayView text) {
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // Line by line, without splitting the whole file: the header is at most a few lines.
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        // The first line that is neither blank nor a comment decides the answer; nothing after it
        // is looked at.
        if (!Trimmed(line).isEmpty() && !IsCsvCommentLine(line))
            return IsSweepCsvHeaderLine(line);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
    return false;
}

SweepFileRead ReadSweepCsv(QByteArrayView text) {
    if (text.size() > MaxSweepFileBytes)
        return SweepFileFailure(0, QStringLiteral("the file is too large for a sweep"));
    const std::vector<TextLine> lines = SplitLines(text);
    size_t first = 0;
    while (first < lines.size() &&
           (Trimmed(lines[first].text).isEmpty() || IsCsvCommentLine(lines[first].text)))
        ++first;
    if (first == lines.size())
        return SweepFileFailure(1, QStringLiteral("the file is empty"));

    // Held in a variable because the views in expected point into these bytes.
    const QByteArray header = SweepCsvHeader();
    const QList<QByteArrayView> expected = Fields(header);
    if (!IsSweepCsvHeaderLine(lines[first].text))
        return SweepFileFailure(lines[first].number,
                                QStringLiteral("the columns are not those of a sweep (%1)")
                                    .arg(QString::fromLatin1(header)));

    SweepFileRead read;
    // Comment lines are skipped only before the header. After it, a line starting with "#" is
    // checked as a point and ends the read with an error.
    for (size_t i = first + 1; i < lines.size(); ++i) {
        const TextLine &line = lines[i];
        if (Trimmed(line.text).isEmpty())
            continue;
        const QList<QByteArrayView> fields = Fields(line.text);
        // Blank fields count, so a short line is refused here rather than read with its values
        // shifted.
        if (fields.size() != expected.size())
            return SweepFileFailure(line.number,
                                    QStringLiteral("%1 values where a sweep line has %2")
                                        .arg(fields.size())
                                        .arg(expected.size()));
        // Must come before the loop below, which would refuse the first empty value.
        // "14.1,,,,,,,," lands here: a frequency and eight empty fields.
        if (const auto mhz = ParseNumber(fields[0]); mhz && WithoutValues(fields)) {
            // Points without a reading have a limit of their own, counted apart from those with
            // one.
            if (read.unreadMhz.size() == MaxReferencePoints)
                return SweepFileFailure(
                    line.number,
                    QStringLiteral("more than %1 points are no sweep").arg(MaxReferencePoints));
            read.unreadMhz.push_back(*mhz);
            continue;
        }
        double v[SweepCsvColumns];
        for (qsizetype k = 0; k < fields.size(); ++k) {
            // A sweep opened from a file without power (Touchstone) leaves it empty: unknown.
            if (k == PowerColumn && fields[k].isEmpty()) {
                v[k] = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            const auto number = ParseNumber(fields[k]);
            if (!number)
                return SweepFileFailure(
                    line.number,
                    QStringLiteral("text where a number belongs (%1)").arg(QuotedToken(fields[k])));
            v[k] = *number;
        }
        if (read.points.size() == MaxReferencePoints)
            return SweepFileFailure(
                line.number,
                QStringLiteral("more than %1 points are no sweep").arg(MaxReferencePoints));
        // The columns fill ReferencePoint's members in their declared order, from mhz to power.
        // Reordering the struct would put values under the wrong names and still compile. The
        // values are kept as the file gives them, not worked out again from R and X.
        read.points.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    }
    if (read.points.empty())
        return SweepFileFailure(lines.back().number,
                                read.unreadMhz.empty()
                                    ? QStringLiteral("the file holds no sweep points")
                                    : QStringLiteral("no point of the file has a reading"));
    return read;
}

} // namespace tarvo
