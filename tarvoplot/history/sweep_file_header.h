#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo {

// The comment lines at the top of a saved sweep that say what it is: which program wrote it,
// when the sweep was taken, its range, the control path, its name and the user's note.
struct SweepFileHeader {
    QString program;
    QDateTime taken; // UTC
    QString range;
    QString controlPath;
    QString name;
    QString note;
};

enum class SweepFileKind { Csv, Touchstone };

// The header as comment lines, each "Key: value" and ended by a line feed. A Touchstone file's
// comments start with "!". A CSV file's start with "#", which numeric tools skip as a comment
// (pandas comment="#", numpy, R); a line holding a comma or a quote is written as one quoted
// field, so that a spreadsheet keeps it in one cell as text and never splits it into cells
// that could start a formula or a quoted field. Backslashes and line breaks in a value are
// written \\, \n and \r, so every value stays on its line.
QByteArray SweepHeaderText(const SweepFileHeader &header, SweepFileKind kind);

// What the comment lines at the start of a file say. `found` when at least one line was a
// header line of ours; `ignored` describes lines that looked like one but could not be read
// (a date that is no date, a quoted line without its closing quote). Other comments (another
// program's) are passed over.
struct SweepHeaderRead {
    SweepFileHeader header;
    bool found = false;
    QStringList ignored;
};
SweepHeaderRead ReadSweepHeader(QByteArrayView text, SweepFileKind kind);

// The program line's text: "Tarvo Plot" and the application's version when it has one.
QString SweepFileProgram();

} // namespace tarvo
