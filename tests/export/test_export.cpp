// Export of a chart and of the sweep data: every format is what it claims, failures lose nothing.
#include "platform/export/export_dialog.h"
#include "platform/export/widget_export.h"
#include "platform/ui/message_box.h"
#include "support/window_fixture.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {
// A file that can't be opened reads as empty, so a check of its content fails instead of needing a
// separate test for existence.
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestExport : public QObject {
    Q_OBJECT
private:
    // A member widget is possible because QTEST_MAIN creates the QApplication before the test
    // object.
    QLabel chart{QStringLiteral("Standing Wave Ratio")};
    SweepDataSet data;

    // The two functions hold this and read data when they are called, not when the dialog is made,
    // so the test object must outlive the dialog.
    SweepDataFiles dataFiles() {
        return {[this] { return SweepCsv(data); }, [this] { return SweepTouchstone(data); }};
    }

private slots:
    // Runs once before the other tests. They share chart and data and only read them, so a test
    // that needs other values makes its own data set, as touchstoneText does.
    void initTestCase() {
        chart.resize(200, 120);
        // Three points: 14.0, 14.05 and 14.1 MHz. The arrays count points from 1, so index 2 below
        // is the middle one.
        data.SetRange(14.0, 14.1, 0.05);
        data.MarkAllMeasured();
        data.ZMagnitude[2] = 61.25;
        data.SwrValues[2] = 1.2345;
    }

    void imageFormats_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("magic");
        // The hex escape ends before the P, which is no hex digit, so the literal needs no
        // splitting.
        QTest::newRow("png") << "png" << QByteArray("\x89PNG");
        QTest::newRow("jpg") << "jpg" << QByteArray("\xff\xd8\xff");
        QTest::newRow("jpeg") << "jpeg" << QByteArray("\xff\xd8\xff");
        QTest::newRow("bmp") << "bmp" << QByteArray("BM");
        QTest::newRow("svg") << "svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "pdf" << QByteArray("%PDF");
    }
    void imageFormats() {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        const QString path = dir.filePath("chart." + suffix);
        QString error;
        QVERIFY2(SaveWidgetImage(&chart, path, &error), qPrintable(error));
        const QByteArray content = readFile(path);
        QVERIFY(content.startsWith(magic));
        if (suffix == "svg")
            QVERIFY(content.contains("<svg"));
        // Only the pixel formats are loaded again; they must come back at the widget's own 200 x
        // 120.
        if (suffix != "svg" && suffix != "pdf") {
            QImage image(path);
            QCOMPARE(image.size(), chart.size());
        }
    }

    void unknownFormatIsRefused() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SaveWidgetImage(&chart, dir.filePath("chart.gif"), &error));
        QVERIFY(error.contains("gif"));
        // Refusing must not leave an empty file behind.
        QVERIFY(!QFile::exists(dir.filePath("chart.gif")));
    }

    void csvText() {
        // Only z and swr of the middle point were changed, so its line shows 61.25 and 1.2345
        // while r stays 50: each column comes from its own array and nothing is recalculated.
        const QList<QByteArray> lines = SweepCsv(data).split('\n');
        QCOMPARE(lines.size(), 5); // header, three points, the empty rest after the last line end
        QCOMPARE(lines[0], QByteArray("freq_mhz,z,phase,r,x,swr,rho,return_loss,power"));
        QCOMPARE(lines[1], QByteArray("14,50,0,50,0,1,0,0,0"));
        // The nominal frequency 2 x 0.05 + (14 - 0.05) = 14.049999999999999, rounded to 1 Hz.
        QCOMPARE(lines[2], QByteArray("14.05,61.25,0,50,0,1.2345,0,0,0"));
        QCOMPARE(lines[3], QByteArray("14.1,50,0,50,0,1,0,0,0"));
        QVERIFY(lines[4].isEmpty());
    }

    void csvFrequenciesAreWholeHertz() {
        // 500 points of 1 kHz from 14.0: every sum of doubles lands near, not on, its decimal.
        SweepDataSet wide;
        // At this step the range would hold 1001 points, but the data set is expected to stop at
        // 500, with 14.499 the last.
        wide.SetRange(14.0, 15.0, 0.001);
        wide.MarkAllMeasured();
        const QList<QByteArray> lines = SweepCsv(wide).split('\n');
        // The header, 500 points and the empty rest after the last line end.
        QCOMPARE(lines.size(), 502);
        for (int i = 1; i <= wide.PointCount; ++i) {
            const QByteArray freq = lines[i].split(',')[0];
            // The expected text is built from whole kHz, free of rounding: for i = 124, 14000 +
            // 123 = 14123 becomes "14.123".
            const QByteArray wanted = QByteArray::number(14000 + (i - 1)).insert(2, '.');
            QCOMPARE(freq.toDouble(), wanted.toDouble()); // 14.123, never 14.122999999999999
            // QCOMPARE allows doubles a small difference, so 14.122999999999999 would pass the
            // line above. The length catches it: two digits, the point and at most three decimals.
            QVERIFY2(freq.size() <= 6, freq.constData());
        }
    }

    void touchstoneText() {
        SweepDataSet s;
        s.SetRange(14.0, 14.1, 0.05);
        s.MarkAllMeasured();
        // Only resistance and reactance are set, for the second and third points; the expected
        // reflection coefficients follow from these two arrays as (Z - 50) / (Z + 50).
        s.Resistance[2] = 25;
        s.Reactance[2] = 25;
        s.Resistance[3] = 100;
        s.Reactance[3] = -50;
        const QList<QByteArray> lines = SweepTouchstone(s).split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QByteArray("# HZ S RI R 50"));
        QCOMPARE(lines[1], QByteArray("14000000 0 0")); // a matched 50-ohm load
        // (25 + j25 - 50) / (25 + j25 + 50) = (-25 + j25) / (75 + j25) = -0.2 + j0.4
        const QList<QByteArray> second = lines[2].split(' ');
        QCOMPARE(second[0], QByteArray("14050000"));
        // The quotient need not be exactly the double nearest to -0.2, so a tiny difference is
        // allowed. The limit still demands nearly all the digits of a double in the text.
        QVERIFY(std::fabs(second[1].toDouble() + 0.2) < 1e-15);
        QVERIFY(std::fabs(second[2].toDouble() - 0.4) < 1e-15);
        // (50 - j50) / (150 - j50) = 0.4 - j0.2
        const QList<QByteArray> third = lines[3].split(' ');
        QCOMPARE(third[0], QByteArray("14100000"));
        QVERIFY(std::fabs(third[1].toDouble() - 0.4) < 1e-15);
        QVERIFY(std::fabs(third[2].toDouble() + 0.2) < 1e-15);
        QVERIFY(lines[4].isEmpty());
    }

    void dialogWritesEachDestination() {
        QTemporaryDir dir;
        // Collects the messages shown during the test; the check at the end that it is empty
        // covers all the exports above it.
        MessageRecorder messages;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));

        dialog.setDestination(ExportDialog::Destination::ImageFile);
        // The path comes before the format here, because setFormat has to find an ending to
        // replace.
        dialog.setFilePath(dir.filePath("sweep.png"));
        dialog.setFormat("pdf"); // the ending follows a chosen format
        QCOMPARE(QFileInfo(dialog.filePath()).fileName(), QStringLiteral("sweep.pdf"));
        QVERIFY(dialog.exportNow());
        QVERIFY(readFile(dir.filePath("sweep.pdf")).startsWith("%PDF"));

        dialog.setDestination(ExportDialog::Destination::DataFile);
        // Changing the destination changes the ending too and keeps the name, so sweep.pdf becomes
        // sweep.csv without a new path.
        QCOMPARE(QFileInfo(dialog.filePath()).suffix(), QStringLiteral("csv"));
        QVERIFY(dialog.exportNow());
        QCOMPARE(readFile(dir.filePath("sweep.csv")), SweepCsv(data));
        dialog.setFormat("s1p");
        QVERIFY(dialog.exportNow());
        QCOMPARE(readFile(dir.filePath("sweep.s1p")), SweepTouchstone(data));

        dialog.setDestination(ExportDialog::Destination::Clipboard);
        QVERIFY(dialog.exportNow());
        // The clipboard gets a picture in the widget's own pixel size, not scaled.
        QCOMPARE(QApplication::clipboard()->image().size(), chart.size());
        QVERIFY(messages.texts.isEmpty());
    }

    // OK on a file that exists asks first; No keeps the file and the dialog. Where nobody can
    // answer (only messages are recorded) the answer is No.
    void replacingAFileAsksFirst_data() {
        QTest::addColumn<int>("answer"); // -1: nobody answers
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << 1 << true;
        QTest::newRow("no") << 0 << false;
        QTest::newRow("nobody to answer") << -1 << false;
    }
    void replacingAFileAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString existing = dir.filePath("keep.csv");
        // The old content differs from anything SweepCsv gives, so reading the file later tells
        // whether it was replaced.
        QVERIFY(SaveTextFile(existing, "old data\n", nullptr));
        MessageRecorder messages;
        QStringList questions;
        // The handler refers to local variables of this test, so the previous one must be back
        // before they go. No QVERIFY or QCOMPARE may stand between here and the restoring call,
        // since a failing one returns at once and would leave the handler set.
        const QuestionHandler previous =
            answer < 0 ? SetQuestionHandler({})
                       : SetQuestionHandler([&](QWidget *, const QString &, const QString &text) {
                             questions << text;
                             return answer == 1;
                         });
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::DataFile);
        dialog.setFilePath(existing);
        // open() shows the dialog without waiting for it, so accept() can stand in for the OK
        // button on the next line.
        dialog.open();
        dialog.accept();
        SetQuestionHandler(previous);
        // With no handler set, the question itself arrives as a recorded message. Either way it
        // must be put exactly once and name the file.
        const QStringList &asked = answer < 0 ? messages.texts : questions;
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QDir::toNativeSeparators(existing)), qPrintable(asked[0]));
        QCOMPARE(readFile(existing) == SweepCsv(data), replaced);
        // The dialog closes only when the file was written; after a No it stays open for another
        // name.
        QCOMPARE(dialog.isVisible(), !replaced);
        if (!replaced)
            QCOMPARE(readFile(existing), QByteArray("old data\n"));
    }

    // The next dialog opens in the folder of the last export.
    void opensInTheFolderLastUsed() {
        QTemporaryDir dir;
        {
            // The inner block destroys this dialog before the next is made, so the folder has to
            // be remembered outside the dialog object.
            ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
            dialog.setDestination(ExportDialog::Destination::DataFile);
            dialog.setFilePath(dir.filePath("antenna.csv"));
            QVERIFY(dialog.exportNow());
        }
        // No path is set on this one: the folder checked below is the dialog's own suggestion.
        ExportDialog next(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        QCOMPARE(QFileInfo(next.filePath()).absolutePath(),
                 QFileInfo(dir.path()).absoluteFilePath());
    }

    void failedExportSaysWhyAndLosesNothing() {
        QTemporaryDir dir;
        const QString existing = dir.filePath("keep.csv");
        QVERIFY(SaveTextFile(existing, "old data\n", nullptr));
        MessageRecorder messages;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::DataFile);
        // The folders are not created for the user: a path into a missing one fails.
        dialog.setFilePath(dir.filePath("no/such/folder/out.csv"));
        QVERIFY(!dialog.exportNow());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains("out.csv"));
        // The title is the name given to the dialog's constructor.
        QCOMPARE(messages.titles[0], QStringLiteral("Tarvo_Plot"));
        QCOMPARE(readFile(existing), QByteArray("old data\n"));
        // An empty path is refused like one that can't be written, with a message of its own,
        // which makes two.
        dialog.setFilePath(QString());
        QVERIFY(!dialog.exportNow());
        QCOMPARE(messages.texts.size(), 2);
    }

    void typedEndingWins_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("svg typed, png selected") << "png"
                                                 << "chart.svg" << QByteArray("<?xml");
        QTest::newRow("pdf typed, svg selected") << "svg"
                                                 << "chart.pdf" << QByteArray("%PDF");
        QTest::newRow("jpeg typed") << "png"
                                    << "chart.jpeg" << QByteArray("\xff\xd8\xff");
        // Without a typed ending the selected format decides, here bmp although the name says
        // nothing.
        QTest::newRow("no ending takes the selected") << "bmp"
                                                      << "chart" << QByteArray("BM");
    }
    void typedEndingWins() {
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        MessageRecorder messages;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::ImageFile);
        // The format must be set before the path. The other way round, setFormat would replace the
        // typed ending and there would be no conflict left to test.
        dialog.setFormat(selected);
        dialog.setFilePath(dir.filePath(typed));
        QVERIFY(dialog.exportNow());
        QVERIFY(messages.texts.isEmpty());
        // Asked after the export, because the dialog may have completed the name.
        const QString written = dialog.filePath();
        QVERIFY(readFile(written).startsWith(magic));
        // A typed ending must survive unchanged, .jpeg included; for a name without one only the
        // content is checked.
        if (!QFileInfo(typed).suffix().isEmpty())
            QCOMPARE(written, dir.filePath(typed));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // nothing else written
    }

    void dataEndingPicksTheDataFormat() {
        QTemporaryDir dir;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::DataFile); // CSV selected
        dialog.setFilePath(dir.filePath("antenna.s1p"));
        QVERIFY(dialog.exportNow());
        QCOMPARE(readFile(dir.filePath("antenna.s1p")), SweepTouchstone(data));
        // The selected format has followed the ending, so the dialog shows what it wrote.
        QCOMPARE(dialog.format(), QStringLiteral("s1p"));
    }

    void endingItCannotWriteKeepsTheDialogOpen_data() {
        // The destination passes through the table as an int and is cast back in the test.
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("typed");
        QTest::newRow("gif picture") << int(ExportDialog::Destination::ImageFile) << "chart.gif";
        // The ending is judged for the chosen destination: csv is good for data but not for a
        // picture, and png the other way round.
        QTest::newRow("csv as a picture") << int(ExportDialog::Destination::ImageFile) << "a.csv";
        QTest::newRow("png as data") << int(ExportDialog::Destination::DataFile) << "sweep.png";
    }
    void endingItCannotWriteKeepsTheDialogOpen() {
        QFETCH(int, destination);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        MessageRecorder messages;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination(destination));
        dialog.setFilePath(dir.filePath(typed));
        dialog.open();
        dialog.accept();
        QVERIFY(dialog.isVisible()); // still open, the path as typed
        QCOMPARE(dialog.filePath(), dir.filePath(typed));
        QCOMPARE(messages.texts.size(), 1);
        // The message has to name the ending that was refused.
        QVERIFY2(messages.texts[0].contains(QFileInfo(typed).suffix()),
                 qPrintable(messages.texts[0]));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        // Closes the dialog that the refused OK left open.
        dialog.reject();
    }

    void fileLabelHasItsShortcut() {
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        auto *path = dialog.findChild<QLineEdit *>("path");
        QLabel *label = nullptr;
        // The label is found by its buddy, the field that its shortcut moves to, so this also
        // proves that the two are connected.
        for (QLabel *l : dialog.findChildren<QLabel *>())
            if (l->buddy() == path)
                label = l;
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("&File:")); // shown as "File:", Alt+F
        dialog.show();
        // Shortcuts work only in the active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Puts the focus elsewhere first; otherwise the path field might have it already and the
        // key would prove nothing.
        dialog.findChild<QComboBox *>("format")->setFocus();
        QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
        // Tries again until the focus arrives or the time is up, as it may take a turn of the
        // event loop.
        QTRY_VERIFY(path->hasFocus());
    }
};

// The full macro, not the one without a GUI: the dialogs and the clipboard need a QApplication.
QTEST_MAIN(TestExport)
#include "test_export.moc"
