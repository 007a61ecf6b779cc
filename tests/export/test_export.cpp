// Export of a chart and of the sweep data: every format is what it claims, failures lose nothing.
#include "platform/export/export_dialog.h"
#include "platform/export/widget_export.h"
#include "support/window_fixture.h"
#include "tarvoplot/sweep/sweep_csv.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {
QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestExport : public QObject {
    Q_OBJECT
private:
    QLabel chart{QStringLiteral("Standing Wave Ratio")};
    SweepDataSet data;

private slots:
    void initTestCase() {
        chart.resize(200, 120);
        data.SetRange(14.0, 14.1, 0.05);
        data.ZMagnitude[2] = 61.25;
        data.SwrValues[2] = 1.2345;
    }

    void imageFormats_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("magic");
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
        QVERIFY(!QFile::exists(dir.filePath("chart.gif")));
    }

    void csvText() {
        const QList<QByteArray> lines = SweepCsv(data).split('\n');
        QCOMPARE(lines.size(), 5); // header, three points, the empty rest after the last line end
        QCOMPARE(lines[0], QByteArray("freq_mhz,z,phase,r,x,swr,rho,return_loss,power"));
        QCOMPARE(lines[1], QByteArray("14,50,0,50,0,1,0,0,0"));
        // The nominal frequency exactly as the sweep computes it: 2 x 0.05 + (14 - 0.05).
        QCOMPARE(lines[2], QByteArray("14.049999999999999,61.25,0,50,0,1.2345,0,0,0"));
        QCOMPARE(lines[2].split(',')[0].toDouble(), 2 * 0.05 + (14.0 - 0.05));
        QVERIFY(lines[4].isEmpty());
    }

    void dialogWritesEachDestination() {
        QTemporaryDir dir;
        MessageRecorder messages;
        ExportDialog dialog(
            &chart, [this] { return SweepCsv(data); }, QStringLiteral("Tarvo_Plot"));

        dialog.setDestination(ExportDialog::Destination::ImageFile);
        dialog.setFilePath(dir.filePath("sweep.png"));
        dialog.setImageFormat("pdf"); // the ending follows the format
        QVERIFY(dialog.exportNow());
        QVERIFY(readFile(dir.filePath("sweep.pdf")).startsWith("%PDF"));

        dialog.setDestination(ExportDialog::Destination::DataText);
        QCOMPARE(QFileInfo(dialog.filePath()).suffix(), QStringLiteral("csv"));
        QVERIFY(dialog.exportNow());
        QCOMPARE(readFile(dir.filePath("sweep.csv")), SweepCsv(data));

        dialog.setDestination(ExportDialog::Destination::Clipboard);
        QVERIFY(dialog.exportNow());
        QCOMPARE(QApplication::clipboard()->image().size(), chart.size());
        QVERIFY(messages.texts.isEmpty());
    }

    void failedExportSaysWhyAndLosesNothing() {
        QTemporaryDir dir;
        const QString existing = dir.filePath("keep.csv");
        QVERIFY(SaveTextFile(existing, "old data\n", nullptr));
        MessageRecorder messages;
        ExportDialog dialog(
            &chart, [this] { return SweepCsv(data); }, QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::DataText);
        dialog.setFilePath(dir.filePath("no/such/folder/out.csv"));
        QVERIFY(!dialog.exportNow());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains("out.csv"));
        QCOMPARE(messages.titles[0], QStringLiteral("Tarvo_Plot"));
        QCOMPARE(readFile(existing), QByteArray("old data\n"));
        dialog.setFilePath(QString());
        QVERIFY(!dialog.exportNow());
        QCOMPARE(messages.texts.size(), 2);
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
