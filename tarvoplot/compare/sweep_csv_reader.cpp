#include "tarvoplot/compare/sweep_csv_reader.h"

#include "tarvoplot/compare/sweep_file_text.h"
#include "tarvoplot/sweep/sweep_csv.h"

#include <QList>

namespace tarvo {

namespace {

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

} // namespace

SweepFileRead ReadSweepCsv(QByteArrayView text) {
    if (text.size() > MaxSweepFileBytes)
        return SweepFileFailure(0, QStringLiteral("the file is too large for a sweep"));
    const std::vector<TextLine> lines = SplitLines(text);
    size_t first = 0;
    while (first < lines.size() && Trimmed(lines[first].text).isEmpty())
        ++first;
    if (first == lines.size())
        return SweepFileFailure(1, QStringLiteral("the file is empty"));

    const QByteArray header = SweepCsvHeader();
    const QList<QByteArrayView> expected = Fields(header);
    if (Fields(lines[first].text) != expected)
        return SweepFileFailure(lines[first].number,
                                QStringLiteral("the columns are not those of a sweep (%1)")
                                    .arg(QString::fromLatin1(header)));

    SweepFileRead read;
    for (size_t i = first + 1; i < lines.size(); ++i) {
        const TextLine &line = lines[i];
        if (Trimmed(line.text).isEmpty())
            continue;
        const QList<QByteArrayView> fields = Fields(line.text);
        if (fields.size() != expected.size())
            return SweepFileFailure(line.number,
                                    QStringLiteral("%1 values where a sweep line has %2")
                                        .arg(fields.size())
                                        .arg(expected.size()));
        double v[SweepCsvColumns];
        for (qsizetype k = 0; k < fields.size(); ++k) {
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
        read.points.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
    }
    if (read.points.empty())
        return SweepFileFailure(lines.back().number,
                                QStringLiteral("the file holds no sweep points"));
    return read;
}

} // namespace tarvo
