/*
 * Turns a SweepFileHeader into comment lines and back. Writing walks the Keys table, gets each
 * field's text through Value and Escaped, and puts the file kind's comment mark in front. Reading
 * goes line by line from the top: CommentText strips the mark, the same table finds the key, and
 * Apply stores the unescaped value. It stops at the first line that is neither blank nor a
 * comment, so the header has to stand before the data.
 */
#include "tarvoplot/history/sweep_file_header.h"

#include "tarvoplot/compare/sweep_csv_reader.h"
#include "tarvoplot/compare/sweep_file_text.h"

#include <QCoreApplication>
#include <array>

namespace tarvo {

namespace {

enum class Key { Program, Date, Range, Control, Name, Note };

struct KeyName {
    Key key;
    QByteArrayView text;
};

// Writer and reader share this table: its order is the order of the written lines, and the reader
// matches its texts with their letter case. If a text is changed, lines saved under the old one
// are passed over like foreign comments.
constexpr std::array<KeyName, 6> Keys{{{Key::Program, "Program"},
                                       {Key::Date, "Date"},
                                       {Key::Range, "Range"},
                                       {Key::Control, "Control"},
                                       {Key::Name, "Name"},
                                       {Key::Note, "Note"}}};

// The backslash is escaped along with the line breaks, because a value that holds a backslash
// followed by n would otherwise come back as a line feed.
QString Escaped(const QString &value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// The value back from its escaped form; a backslash before anything else stays as it is.
QString Unescaped(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // At the last character next is a null QChar, which matches no escape, so a lone backslash
        // at the end is kept.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'\\' && (next == u'\\' || next == u'n' || next == u'r')) {
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
            // The pair is consumed whole. In \\n the two backslashes give one and the n stays a
            // letter; without the skip the second backslash would join the n into a line feed.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString Value(const SweepFileHeader &h, Key key) {
    switch (key) {
    case Key::Program:
        return h.program;
    case Key::Date:
        // The text is in UTC and exact to the second; fractions of a second are not written.
        return h.taken.toUTC().toString(Qt::ISODate);
    case Key::Range:
        return h.range;
    case Key::Control:
        return h.controlPath;
    case Key::Name:
        return h.name;
    case Key::Note:
        return h.note;
    }
    return {};
}

QByteArray CsvComment(const QByteArray &line) {
    const QByteArray comment = "# " + line;
    // With a comma or a quote inside, the line becomes one CSV field with its quotes doubled:
    // Note: 5" mast, north is written as "# Note: 5"" mast, north".
    if (!comment.contains(',') && !comment.contains('"'))
        return comment;
    QByteArray quoted = comment;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

// The text of a comment line without its comment mark; nothing when the line is no comment,
// `broken` when it is one that cannot be read.
std::optional<QByteArray> CommentText(QByteArrayView line, SweepFileKind kind, bool *broken) {
    const QByteArrayView content = Trimmed(line);
    if (kind == SweepFileKind::Touchstone) {
        if (!content.startsWith('!'))
            return std::nullopt;
        // The trimmed content only decides what the line is. The text is cut from the untrimmed
        // line, so spaces at the end of a value are not trimmed here.
        return line.sliced(line.indexOf('!') + 1).toByteArray();
    }
    if (!IsCsvCommentLine(line))
        return std::nullopt;
    if (content.startsWith('#'))
        return line.sliced(line.indexOf('#') + 1).toByteArray();
    // A quoted field: "# ... ""quoted"" ..."
    if (content.size() < 3 || !content.endsWith('"')) {
        *broken = true;
        // An empty text and not nullopt, because ReadSweepHeader takes nullopt for the end of the
        // header and would drop the lines after this one.
        return QByteArray();
    }
    // The first two characters are the opening quote and the #, the last is the closing quote; the
    // size check above keeps this length from going negative. Once the doubled quotes are taken
    // out, a quote that is left means the field closed before the end of the line. The replace
    // changes inner, so the result is cut from content again.
    QByteArray inner = content.sliced(2, content.size() - 3).toByteArray();
    if (inner.replace("\"\"", "").contains('"')) {
        *broken = true;
        return QByteArray();
    }
    return content.sliced(2, content.size() - 3).toByteArray().replace("\"\"", "\"");
}

void Apply(SweepFileHeader &h, Key key, const QString &value) {
    switch (key) {
    case Key::Program:
        h.program = value;
        break;
    case Key::Date:
        // A text with an offset is converted to UTC; one without is read as local time first.
        // ReadSweepHeader has already turned away texts that are no date.
        h.taken = QDateTime::fromString(value, Qt::ISODate).toUTC();
        break;
    case Key::Range:
        h.range = value;
        break;
    case Key::Control:
        h.controlPath = value;
        break;
    case Key::Name:
        h.name = value;
        break;
    case Key::Note:
        h.note = value;
        break;
    }
}

} // namespace

QString SweepFileProgram() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("Tarvo Plot")
                             : QStringLiteral("Tarvo Plot %1").arg(version);
}

QByteArray SweepHeaderText(const SweepFileHeader &header, SweepFileKind kind) {
    QByteArray out;
    // A key with an empty value gets its line too.
    for (const KeyName &k : Keys) {
        const QByteArray line =
            k.text.toByteArray() + ": " + Escaped(Value(header, k.key)).toUtf8();
        out += kind == SweepFileKind::Touchstone ? "! " + line : CsvComment(line);
        out += '\n';
    }
    return out;
}

SweepHeaderRead ReadSweepHeader(QByteArrayView text, SweepFileKind kind) {
    SweepHeaderRead read;
    for (const TextLine &line : SplitLines(text)) {
        if (Trimmed(line.text).isEmpty())
            continue;
        bool broken = false;
        const std::optional<QByteArray> comment = CommentText(line.text, kind, &broken);
        if (!comment)
            break; // the header ends where the data (or the option line) begins
        if (broken) {
            read.ignored << QStringLiteral("line %1: a quoted comment without its closing quote")
                                .arg(line.number);
            continue;
        }
        // Removes just the one space the writer puts after the mark. A line indented further
        // matches no key.
        const QByteArrayView body = comment->startsWith(' ') ? QByteArrayView(*comment).sliced(1)
                                                             : QByteArrayView(*comment);
        for (const KeyName &k : Keys) {
            // The colon has to follow the key at once, so "Names: x" is not taken for Name. If a
            // key comes twice, the later line wins.
            if (!body.startsWith(k.text) || !body.sliced(k.text.size()).startsWith(':'))
                continue;
            QByteArrayView raw = body.sliced(k.text.size() + 1);
            // Again one space only, so that spaces a value itself begins with survive.
            if (raw.startsWith(' '))
                raw = raw.sliced(1);
            const QString value = Unescaped(QString::fromUtf8(raw));
            if (k.key == Key::Date && !QDateTime::fromString(value, Qt::ISODate).isValid()) {
                read.ignored << QStringLiteral("line %1: the date cannot be read (%2)")
                                    .arg(line.number)
                                    .arg(QuotedToken(raw));
                // Leaves taken invalid, or as an earlier date line set it, and does not set found.
                break;
            }
            Apply(read.header, k.key, value);
            read.found = true;
            break;
        }
    }
    return read;
}

} // namespace tarvo
