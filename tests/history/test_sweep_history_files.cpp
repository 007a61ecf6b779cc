// Saving a sweep with its header and opening it again as the current data.
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/history/sweep_file_header.h"
#include "tarvoplot/history/sweep_file_open.h"
#include "tarvoplot/history/sweep_file_save.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_number_text.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace tarvo;

namespace {

// Holds what could break a one-line header field: a comma, quotes, a line break, a backslash, a
// non-ASCII letter, a formula and a comment mark.
const QString AwkwardNote = QStringLiteral("Tuner at 3 o'clock, \"wet\" feed line\nΩ after rain \\ "
                                           "=SUM(A1) ! not a comment");

// A sweep of 8 points, each a different impedance; point 4 attempted without a reading and
// the last point not reached, as when a sweep is stopped.
SweepRecord knownRecord() {
    SweepRecord record;
    record.id = 7;
    record.taken = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::UTC);
    record.controlPath = QStringLiteral("Hamlib");
    record.name = QStringLiteral("Beam, \"north\" Ω\nsecond line");
    record.note = AwkwardNote;
    SweepDataSet &data = record.data;
    // From 14.0 to 14.35 in steps of 0.05 makes 8 points, numbered from 1. The loop stops before
    // PointCount, so 7 are attempted and, without point 4, 6 are measured. Many counts in the
    // tests below rest on these three numbers.
    data.SetRange(14.0, 14.35, 0.05);
    for (int i = 1; i < data.PointCount; ++i) {
        MeterValues meter;
        // R and X differ at each point, so a row read into the wrong place shows up. X also
        // changes sign, from -7 at point 4 to 6.25 at point 5.
        meter.MeterR = 20 + 9.5 * i;
        meter.MeterX = -60 + 13.25 * i;
        meter.MeterZ = std::hypot(meter.MeterR, meter.MeterX);
        meter.MeterPhase = std::atan2(meter.MeterX, meter.MeterR) * 57.3;
        // SWR, rho and return loss are simple ramps that do not follow from R and X or from each
        // other. A CSV reader that worked one out from another would fail the exact comparisons in
        // roundTrip.
        meter.MeterSWR = SwrFixed::fromDouble(1 + 0.1 * i);
        meter.MeterRho = 0.01 * i;
        meter.MeterReturnLoss = 30 - i;
        meter.MeterPowerLevel = 40 + 0.1 * i;
        // Point 4 is handed a full set of values as well; its outcome alone marks it as having no
        // reading.
        data.StoreOutcome(i, i == 4 ? PointOutcome::NoReading : PointOutcome::Measured, meter);
    }
    return record;
}

// Writes the exact bytes and stops the whole run if that fails, since a test on a half-written
// file would mean nothing. The QFile closes on return, so the contents are on disk before a caller
// opens the path.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestSweepHistoryFiles : public QObject {
    Q_OBJECT
private slots:
    // The file name alone selects the format: .s1p in either case is Touchstone, and an unfamiliar
    // ending such as .txt falls back to CSV.
    void roundTrip_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("hasPower");
        QTest::newRow("CSV") << "beam.csv" << true;
        QTest::newRow("Touchstone") << "beam.s1p" << false;
        QTest::newRow("Touchstone, upper case") << "BEAM.S1P" << false;
        QTest::newRow("CSV by another name") << "beam.txt" << true;
    }
    void roundTrip() {
        QFETCH(QString, fileName);
        QFETCH(bool, hasPower);
        QTemporaryDir dir;
        const SweepRecord saved = knownRecord();
        const QString path = dir.filePath(fileName);
        QString error;
        QVERIFY2(SaveSweepFile(path, saved, &error), qPrintable(error));

        QString message;
        const auto opened = OpenSweepFile(path, &message);
        QVERIFY2(opened, qPrintable(message));
        // OpenSweepFile also uses the message for warnings when it succeeds, as corruptHeaderLines
        // shows, so a clean round trip has to leave it empty.
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(opened->taken, saved.taken);
        QCOMPARE(opened->controlPath, saved.controlPath);
        QCOMPARE(opened->name, saved.name);
        QCOMPARE(opened->note, saved.note);
        QCOMPARE(opened->sourceFile, path);

        const SweepDataSet &a = saved.data;
        const SweepDataSet &b = opened->data;
        // The file ends at the last point attempted.
        QCOMPARE(b.PointCount, a.AttemptedCount());
        QCOMPARE(b.AttemptedCount(), a.AttemptedCount());
        QCOMPARE(b.MeasuredPointCount(), a.MeasuredPointCount());
        // The range follows from the rows read and ends at 14.300, though the sweep was set up to
        // 14.350.
        QCOMPARE(RangeText(b), QStringLiteral("14.000–14.300 MHz, 50 kHz"));
        for (int i = 1; i <= b.PointCount; ++i) {
            QCOMPARE(b.Outcome(i), a.Outcome(i));
            QCOMPARE(PointFrequencyHz(b, i), PointFrequencyHz(a, i));
            // Point 4 has no reading, so only its outcome and frequency are compared.
            if (a.Outcome(i) != PointOutcome::Measured)
                continue;
            // The tolerance serves both formats; exact equality is asked only of the further CSV
            // columns below.
            QVERIFY(qAbs(b.Resistance[i] - a.Resistance[i]) < 1e-9);
            QVERIFY(qAbs(b.Reactance[i] - a.Reactance[i]) < 1e-9);
            if (hasPower) {
                // Our CSV gives every value back exactly.
                QCOMPARE(b.ZMagnitude[i], a.ZMagnitude[i]);
                QCOMPARE(b.ZPhase[i], a.ZPhase[i]);
                QCOMPARE(b.SwrValues[i], a.SwrValues[i]);
                QCOMPARE(b.RhoValues[i], a.RhoValues[i]);
                QCOMPARE(b.ReturnLossValues[i], a.ReturnLossValues[i]);
                QCOMPARE(b.PowerValues[i], a.PowerValues[i]);
            } else {
                // Missing power has to be NaN, not 0, which would pass for a reading. NaN does not
                // equal itself, hence isnan and not QCOMPARE.
                QVERIFY2(std::isnan(b.PowerValues[i]), "a Touchstone file has no power");
            }
        }
        // The summary value must be filled in on opening too; the highest SWR saved is 1.7, at
        // point 7.
        QVERIFY(b.MaxSwr > 1);
    }

    // A sweep opened from a Touchstone file, saved as CSV, keeps its power unknown.
    void unknownPowerSurvivesCsv() {
        QTemporaryDir dir;
        QString message;
        const QString s1p = dir.filePath(QStringLiteral("a.s1p"));
        // The record starts with power values of 40.1 and up. Passing through Touchstone drops
        // them, which gives the next save something unknown to write.
        QVERIFY(SaveSweepFile(s1p, knownRecord(), &message));
        const auto fromTouchstone = OpenSweepFile(s1p, &message);
        QVERIFY(fromTouchstone);
        const QString csv = dir.filePath(QStringLiteral("a.csv"));
        QVERIFY(SaveSweepFile(csv, *fromTouchstone, &message));
        const auto again = OpenSweepFile(csv, &message);
        QVERIFY2(again, qPrintable(message));
        // A point whose power is unknown must still count as measured after the CSV is read, so
        // all 6 remain.
        QCOMPARE(again->data.MeasuredPointCount(), fromTouchstone->data.MeasuredPointCount());
        // Point 4 passes by its outcome; the six measured points have to pass by NaN.
        for (int i = 1; i <= again->data.PointCount; ++i)
            QVERIFY(std::isnan(again->data.PowerValues[i]) ||
                    again->data.Outcome(i) != PointOutcome::Measured);
        // Compare with... still reads the same file.
        const auto reference = LoadReferenceSweep(csv, &message);
        QVERIFY2(reference, qPrintable(message));
        // A reference keeps measured points only, so its size matches the measured count of 6 and
        // not PointCount, which is 7.
        QCOMPARE(reference->points.size(), size_t(again->data.MeasuredPointCount()));
    }

    // The header is comments to the readers: Compare with... reads a saved file as before.
    void savedFilesStillCompare_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("CSV") << "x.csv";
        // A name with no ending is taken as CSV, both when saving and when reading.
        QTest::newRow("CSV without an ending") << "x";
        QTest::newRow("Touchstone") << "x.s1p";
    }
    void savedFilesStillCompare() {
        QFETCH(QString, fileName);
        const SweepRecord record = knownRecord();
        // Writer and reader both work on bytes in memory and get their format from the same name,
        // so no file is needed here.
        const QByteArray text = SavedSweepText(record, SweepFileKindForName(fileName));
        QVERIFY(
            text.startsWith(SweepFileKindForName(fileName) == SweepFileKind::Csv ? "# " : "! "));
        const SweepFileRead read = ReadSweepText(fileName, text);
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        // Neither the header lines nor point 4 may turn into points: 6 are expected.
        QCOMPARE(read.points.size(), size_t(record.data.MeasuredPointCount()));
    }

    // Each header line stays on its line, and a CSV line with a comma or quote is one quoted
    // field starting with "#", so a spreadsheet shows it as text in one cell.
    void headerLinesAreSafeForSpreadsheets() {
        const QByteArray text = SavedSweepText(knownRecord(), SweepFileKind::Csv);
        const QList<QByteArray> lines = text.split('\n');
        const qsizetype header = lines.indexOf(SweepCsvHeader());
        // Six header lines come before the column names. A line break left raw in the name or the
        // note would push this index up.
        QCOMPARE(header, 6);
        for (qsizetype k = 0; k < header; ++k) {
            const QByteArray &line = lines[k];
            QVERIFY2(line.startsWith("# ") || (line.startsWith("\"# ") && line.endsWith('"')),
                     line.constData());
            // Inside the outer quotes each quote must be doubled. Taking out the pairs must leave
            // none, as a single one would end the field early and spill the rest into other cells.
            // An unquoted line may hold neither comma nor quote.
            if (line.startsWith('"'))
                QVERIFY(!line.mid(1, line.size() - 2).replace("\"\"", "").contains('"'));
            else
                QVERIFY(!line.contains(',') && !line.contains('"'));
        }
        QVERIFY(text.contains("# Date: 2026-03-14T15:09:26Z\n"));
        QVERIFY(text.contains("# Control: Hamlib\n"));
        // The header states the range as it was set, up to 14.350, although the rows stop at
        // 14.300. This line is quoted because of its comma.
        QVERIFY(text.contains("\"# Range: 14.000–14.350 MHz, 50 kHz\"\n"));
        // The note's single backslash is written as two, so that it cannot be confused with the
        // start of an escape.
        QVERIFY(text.contains("Ω after rain \\\\ =SUM(A1)"));
        // The line break in the note is written as a backslash and the letter n, two characters on
        // the same line.
        QVERIFY(text.contains("feed line\\nΩ"));
        QVERIFY(text.contains(SweepCsv(knownRecord().data)));
        // The header is only put in front: what follows it is byte for byte the plain CSV.
        QVERIFY(text.endsWith(SweepCsv(knownRecord().data)));

        const QByteArray s1p = SavedSweepText(knownRecord(), SweepFileKind::Touchstone);
        QVERIFY(s1p.endsWith(SweepTouchstone(knownRecord().data)));
        // In Touchstone the quotes stay single and the line is not wrapped in quotes, but line
        // breaks are still escaped.
        QVERIFY(s1p.contains("! Note: Tuner at 3 o'clock, \"wet\" feed line\\nΩ"));
    }

    void filesWithoutHeader_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("measured");
        SweepDataSet data = knownRecord().data;
        // The CSV keeps a row for point 4, so 7 points are read, 6 of them measured.
        QTest::newRow("our plain CSV") << "plain.csv" << SweepCsv(data) << 7 << 6;
        // Here point 4 has no row, which leaves 100 kHz between 14.10 and 14.20 where the other
        // gaps are 50 kHz. Opening has to put 14.15 back as a point without a reading, giving 7
        // and 6 again.
        QTest::newRow("our plain s1p (a gap for the point without a reading)")
            << "plain.s1p" << SweepTouchstone(data) << 7 << 6;
        QTest::newRow("an analyser's s1p with comments")
            << "plain.s1p"
            << QByteArray("! VNA export\n# MHZ S RI R 50\n7.0 0 0\n7.1 0.2 0.1\n7.2 0.3 -0.1\n")
            << 3 << 3;
        // A single row has no neighbour to take a step from, yet it must open as a sweep of one
        // point.
        QTest::newRow("one point")
            << "one.s1p" << QByteArray("# MHZ S RI R 50\n7.05 0 0\n") << 1 << 1;
        // A reflection of 1 gives Z = 50 * (1 + 1) / (1 - 1), a division by zero. The point keeps
        // its place on the grid but does not count as measured, hence 2 and 1.
        QTest::newRow("an open circuit has no impedance")
            << "open.s1p" << QByteArray("# MHZ S RI R 50\n7.0 1 0\n7.1 0 0\n") << 2 << 1;
        // "# Colour: blue" has the shape of a header line but is not one of ours, so the name and
        // time must still come from the file itself.
        QTest::newRow("comments of another program in a CSV")
            << "other.csv"
            << "# made elsewhere\n# Colour: blue\n" + SweepCsv(data) << 7 << 6;
    }
    void filesWithoutHeader() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(int, points);
        QFETCH(int, measured);
        QTemporaryDir dir;
        const QString path = write(dir, fileName, text);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With no date in the text, the sweep takes the file's modification time. Setting a fixed
        // one makes that fallback comparable; setFileTime needs the file to be open.
        const QDateTime modified(QDate(2025, 11, 2), QTime(8, 30, 0), Qt::UTC);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QString message;
        const auto opened = OpenSweepFile(path, &message);
        QVERIFY2(opened, qPrintable(message));
        QCOMPARE(opened->name, QFileInfo(fileName).completeBaseName());
        // Without a header there is no control path to restore, so the sweep is marked as coming
        // from a file.
        QCOMPARE(opened->controlPath, QStringLiteral("File"));
        QCOMPARE(opened->taken, modified);
        QVERIFY(opened->note.isEmpty());
        QCOMPARE(int(opened->data.PointCount), points);
        QCOMPARE(opened->data.MeasuredPointCount(), measured);
    }

    void refusedFiles_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const QByteArray header = SweepCsvHeader() + "\n";
        // The gaps are 100 and 150 kHz, and the wider is not a whole multiple of the smaller.
        // Compare the plain s1p above, where a gap of exactly two steps is accepted and filled.
        QTest::newRow("uneven")
            << "uneven.s1p" << QByteArray("# MHZ S RI R 50\n14.0 0 0\n14.1 0 0\n14.25 0 0\n")
            << "the frequencies are not evenly spaced: 14.100000 MHz is off every even step "
               "from 14.000000 to 14.250000 MHz";
        QByteArray many = "# MHZ S RI R 50\n";
        // i runs from 0 to 500, which makes 501 rows, one more than a sweep can hold.
        for (int i = 0; i < 501; ++i)
            many += QByteArray::number(7 + i * 0.001, 'f', 3) + " 0 0\n";
        QTest::newRow("501 points")
            << "many.s1p" << many << "it holds 501 points, more than the 500 of a sweep";
        // The limit applies to the grid, not to the rows: three rows with a smallest gap of 0.001
        // MHz over 29 MHz need 29 / 0.001 + 1 = 29001 points.
        QTest::newRow("a grid wider than 500 points")
            << "wide.s1p" << QByteArray("# MHZ S RI R 50\n1.0 0 0\n1.001 0 0\n30.0 0 0\n")
            << "its frequencies need 29001 points on an even grid";
        // Equal frequencies leave a step of zero, so no grid can be laid through them.
        QTest::newRow("the same frequency twice")
            << "twice.csv" << header + "14.0,50,0,50,0,1,0,50,40\n14.0,50,0,50,0,1,0,50,40\n"
            << "two points share 14.000000 MHz";
        // Its only point is an open circuit, which would leave a sweep with nothing measured.
        QTest::newRow("no impedance at all")
            << "open.s1p" << QByteArray("# MHZ S RI R 50\n7.0 1 0\n")
            << "no point of it has an impedance";
    }
    void refusedFiles() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString message;
        QVERIFY(!OpenSweepFile(write(dir, fileName, text), &message));
        // The message starts with the bare file name, without the temporary folder, so the whole
        // beginning can be compared.
        QVERIFY2(message.startsWith(fileName + " cannot be opened as a sweep: " + reason),
                 qPrintable(message));
        QVERIFY2(message.endsWith("\"Compare with...\" draws it under a sweep instead."),
                 qPrintable(message));
        // What cannot be opened as a sweep can still be compared.
        QVERIFY2(LoadReferenceSweep(dir.filePath(fileName), &message) ||
                     reason.contains("impedance") || reason.contains("share"),
                 qPrintable(message));
    }

    void unreadableFilesNameTheFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray()
                               << "bad.csv is not a sweep: line 1: the file is empty.";
        QTest::newRow("only points without a reading")
            << SweepCsvHeader() + "\n14.0,,,,,,,,\n"
            << "bad.csv is not a sweep: line 2: no point of the file has a reading.";
        QTest::newRow("a stray line in the header")
            << "# Name: x\nNote: lost its mark\n" + SweepCsvHeader() + "\n14.0,1,0,1,0,1,0,1,1\n"
            << "bad.csv is not a sweep: line 2: the columns are not those of a sweep";
        QTest::newRow("a CSV header, then Touchstone")
            << QByteArray("# Name: x\n# MHZ S RI R 50\n14 0 0\n")
            << "bad.csv is not a sweep: line 3: the columns are not those of a sweep";
    }
    void unreadableFilesNameTheFile() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString got;
        QVERIFY(!OpenSweepFile(write(dir, QStringLiteral("bad.csv"), text), &got));
        QVERIFY2(got.startsWith(message), qPrintable(got));
        // A file that does not exist gets a different message from one that can be read but makes
        // no sense.
        QVERIFY(!OpenSweepFile(dir.filePath(QStringLiteral("gone.csv")), &got));
        QVERIFY2(got.startsWith(QStringLiteral("Cannot open gone.csv")), qPrintable(got));
    }

    // A header line that cannot be read is passed over, said so, and costs no point.
    void corruptHeaderLines_data() {
        // In each row the first line is damaged and the second is a good name, so the test can
        // tell that reading goes on after the bad line.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("told");
        QTest::newRow("a date that is no date")
            << QByteArray("# Date: the day before yesterday\n# Name: Loop\n")
            << "line 1: the date cannot be read (\"the day before yesterday\")";
        QTest::newRow("a quoted line without its closing quote")
            << QByteArray("\"# Note: a, b\n# Name: Loop\n")
            << "line 1: a quoted comment without its closing quote";
        // A quote inside a quoted field has to be doubled. This one is single, so it closes the
        // field too soon and is reported like a missing closing quote, although the line does end
        // with one.
        QTest::newRow("a stray quote inside")
            << QByteArray("\"# Note: a \" b\"\n# Name: Loop\n")
            << "line 1: a quoted comment without its closing quote";
    }
    void corruptHeaderLines() {
        QFETCH(QByteArray, header);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path =
            write(dir, QStringLiteral("loop.csv"), header + SweepCsv(knownRecord().data));
        QString message;
        const auto opened = OpenSweepFile(path, &message);
        QVERIFY2(opened, qPrintable(message));
        // Opening succeeds and still fills the message, so a caller has to look at it in both
        // cases.
        QVERIFY2(message.contains(told), qPrintable(message));
        QCOMPARE(opened->name, QStringLiteral("Loop"));
        QCOMPARE(opened->data.MeasuredPointCount(), knownRecord().data.MeasuredPointCount());
        QVERIFY(opened->taken.isValid()); // the file's time in place of the lost date
    }

    void headerEscapes_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Dipole";
        // An empty value must still be written as a line, since the test expects the same number
        // of lines for each value.
        QTest::newRow("empty") << "";
        // The carriage return must survive as well; turning "\r\n" into "\n" would change the
        // value.
        QTest::newRow("line breaks") << "a\nb\r\nc\n";
        // The value contains a real backslash followed by n. Unless backslashes are escaped too,
        // it would come back as a line break.
        QTest::newRow("backslashes") << "C:\\antennas\\n\\\\";
        QTest::newRow("quotes and commas") << "\"\",,\"x, \"y\"";
        QTest::newRow("non-ASCII") << "Ω µH 日本 😀";
        // Shows that the reader may not trim a value, only take off what the writer put in front
        // of it.
        QTest::newRow("spaces at the ends") << "  padded  ";
        QTest::newRow("comment marks") << "# ! [Version] 2.0";
    }
    void headerEscapes() {
        QFETCH(QString, value);
        for (const SweepFileKind kind : {SweepFileKind::Csv, SweepFileKind::Touchstone}) {
            SweepFileHeader header;
            header.name = value;
            header.note = value;
            header.taken = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
            const QByteArray text = SweepHeaderText(header, kind);
            // The count is the same for any value. The three line breaks of "a\nb\r\nc\n", left
            // raw in both name and note, would make it 12.
            QCOMPARE(text.count('\n'), 6);
            // The added line stands for the start of the data and has to end the header without
            // being reported as ignored.
            const SweepHeaderRead read = ReadSweepHeader(text + "data\n", kind);
            QVERIFY(read.found);
            QVERIFY(read.ignored.isEmpty());
            QCOMPARE(read.header.name, value);
            QCOMPARE(read.header.note, value);
            QCOMPARE(read.header.taken, header.taken);
        }
    }

    void savingFailsWithoutLosingTheOldFile() {
        QTemporaryDir dir;
        QString error;
        // A missing folder is not created: saving fails and has to give a reason.
        QVERIFY(!SaveSweepFile(dir.filePath(QStringLiteral("no/such/folder/x.csv")), knownRecord(),
                               &error));
        QVERIFY(!error.isEmpty());
        const QString path = write(dir, QStringLiteral("old.csv"), "old contents");
        // Both the file and its folder are made read-only, so the save can neither write into the
        // old file nor put a new one in its place.
        QFile(path).setPermissions(QFileDevice::ReadOwner);
        QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool saved = SaveSweepFile(path, knownRecord(), &error);
        // Write permission comes back before any check can leave the function; otherwise
        // QTemporaryDir could not delete its contents.
        QFile(dir.path())
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        // Root is not held back by permission bits, so there the save succeeds and the test has
        // nothing to show.
        if (saved)
            QSKIP("this user writes anywhere (root)");
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // After the failed save the old bytes must be whole, neither emptied nor partly
        // overwritten.
        QCOMPARE(old.readAll(), QByteArray("old contents"));
    }
};

QTEST_APPLESS_MAIN(TestSweepHistoryFiles)
#include "test_sweep_history_files.moc"
