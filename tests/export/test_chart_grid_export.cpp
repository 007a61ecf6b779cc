// Several charts in one file: a grid picture with the charts where they belong, or a PDF with a
// page for each; a file it cannot write is refused with the reason.
#include "platform/export/chart_grid_export.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

using namespace tarvo;

namespace {

// A stand-in chart: a plain area of one colour, at a size of its own.
std::unique_ptr<QWidget> colouredChart(QColor colour, QSize size) {
    // The background is filled from the palette's Window role, so the colour goes into a copy of
    // the palette that is then set back on the widget.
    auto w = std::make_unique<QWidget>();
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->resize(size);
    return w;
}

// Entry i here belongs to entry i of sizes. None of the colours is white, so a chart pixel can't
// be mistaken for a gap.
const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
// All widths and heights differ, so a wrong maximum or a swapped chart shows up in the expected
// numbers.
const QList<QSize> sizes{{300, 200}, {250, 220}, {280, 180}, {200, 150}};

// The raw pointers in widgets are the form SaveChartGrid takes; owned keeps those widgets alive.
// The widgets are on the heap, so the pointers stay valid when the struct is moved or the vector
// grows.
struct Charts {
    std::vector<std::unique_ptr<QWidget>> owned;
    std::vector<QWidget *> widgets;
};

// count must be 0 to 4, the length of the two lists above. Zero gives empty lists, which the "no
// chart" case uses.
Charts firstCharts(int count) {
    Charts charts;
    for (int i = 0; i < count; ++i) {
        charts.owned.push_back(colouredChart(colours[i], sizes[i]));
        charts.widgets.push_back(charts.owned.back().get());
    }
    return charts;
}

// Returns what the program printed on standard output, or an empty string if it did not start or
// finish within 30 seconds. The caller's pattern then finds nothing and its check fails.
QString run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestChartGridExport : public QObject {
    Q_OBJECT
private:
    // Shared by the tests that succeed; each row of picture writes over the grid.png of the row
    // before.
    QTemporaryDir dir;

private slots:
    // Columns as wide as their widest chart, rows as high as their highest, 4 pixels apart;
    // each chart at the top left of its cell, white around it.
    void picture_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::newRow("one chart alone") << 1 << 1 << QSize(300, 200) << QList<QPoint>{{0, 0}};
        // Column widths are max(300, 280) = 300 and max(250, 200) = 250; row heights are max(200,
        // 220) = 220 and max(180, 150) = 180. The second column therefore starts at 300 + 4 and
        // the second row at 220 + 4.
        QTest::newRow("two by two") << 4 << 2 << QSize(300 + 4 + 250, 220 + 4 + 180)
                                    << QList<QPoint>{{0, 0}, {304, 0}, {0, 224}, {304, 224}};
        // The empty fourth cell doesn't shrink the picture: the second column keeps the 250 of the
        // chart above it.
        QTest::newRow("three in two columns")
            << 3 << 2 << QSize(554, 404) << QList<QPoint>{{0, 0}, {304, 0}, {0, 224}};
        QTest::newRow("three in a row") << 3 << 3 << QSize(300 + 4 + 250 + 4 + 280, 220)
                                        << QList<QPoint>{{0, 0}, {304, 0}, {558, 0}};
        // Columns without a chart add neither width nor gap: 300 + 4 + 250 = 554.
        QTest::newRow("more columns than charts")
            << 2 << 4 << QSize(554, 220) << QList<QPoint>{{0, 0}, {304, 0}};
    }
    void picture() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, places);
        const Charts charts = firstCharts(count);
        const QString path = dir.filePath(QStringLiteral("grid.png"));
        QString error;
        QVERIFY2(SaveChartGrid(charts.widgets, columns, path, &error), qPrintable(error));
        // A file that can't be loaded gives a null image, which the size check catches.
        const QImage image(path);
        QCOMPARE(image.size(), size);
        for (int i = 0; i < count; ++i) {
            // A QRect's right and bottom are its last pixels inside: the first chart ends at (299,
            // 199), and (300, 0) is already beyond it.
            const QRect chart(places[i], sizes[i]);
            QCOMPARE(image.pixelColor(chart.topLeft()), colours[i]);
            QCOMPARE(image.pixelColor(chart.bottomRight()), colours[i]);
            // Just beyond its right and bottom edges: a gap or the rest of its cell, white.
            for (const QPoint beyond :
                 {chart.topRight() + QPoint(1, 0), chart.bottomLeft() + QPoint(0, 1)})
                if (image.rect().contains(beyond))
                    QCOMPARE(image.pixelColor(beyond), QColor(Qt::white));
        }
    }

    void svgIsOnePicture() {
        const Charts charts = firstCharts(4);
        const QString path = dir.filePath(QStringLiteral("grid.svg"));
        QString error;
        QVERIFY2(SaveChartGrid(charts.widgets, 2, path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // Reading to the end makes the parser see the whole document, so a fault late in it is
        // found too.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, 554, 404));
        // Drawn, each chart is in its own place, as in the pixel picture.
        QImage drawn(svg.viewBox().size(), QImage::Format_ARGB32);
        // The image starts transparent, so the white checked in the gap below must come from the
        // SVG itself.
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        const QList<QPoint> places{{0, 0}, {304, 0}, {0, 224}, {304, 224}};
        for (int i = 0; i < 4; ++i) {
            const QRect chart(places[i], sizes[i]);
            QCOMPARE(drawn.pixelColor(chart.center()), colours[i]);
            // One pixel in from the corner, where a blended edge can't change the colour.
            QCOMPARE(drawn.pixelColor(chart.bottomRight() - QPoint(1, 1)), colours[i]);
        }
        QCOMPARE(drawn.pixelColor(302, 10), QColor(Qt::white)); // the gap between the columns
    }

    // A page for each chart, turned to its shape.
    void pdfHasAPagePerChart() {
        Charts charts = firstCharts(3);
        // It stands between two wide charts, so one orientation for the whole document would fail.
        charts.widgets[1]->resize(200, 300); // an upright chart
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        QString error;
        QVERIFY2(SaveChartGrid(charts.widgets, 2, path, &error), qPrintable(error));
        // With -f and -l pdfinfo prints a size line for each page in that range, which the pattern
        // below relies on.
        const QString info = run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "3", path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))),
                 qPrintable(info));
        QList<bool> landscape;
        const QRegularExpression pageSize(
            QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))"));
        for (const auto &m : pageSize.globalMatch(info))
            landscape << (m.captured(1).toDouble() > m.captured(2).toDouble());
        // The list must also have exactly three entries, so a size line that was not matched fails
        // here.
        QCOMPARE(landscape, (QList<bool>{true, false, true}));
    }

    void refused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown ending") << "grid.gif" << 2 << 2 << "Unknown image format \"gif\"";
        QTest::newRow("no ending") << "grid" << 2 << 2 << "Unknown image format";
        QTest::newRow("no chart") << "grid.png" << 0 << 2 << "no chart";
        QTest::newRow("no column") << "grid.png" << 2 << 0 << "column";
        QTest::newRow("no such folder") << "missing/grid.png" << 2 << 2 << "Cannot write";
    }
    void refused() {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QString, message);
        // A new folder for each row, so that the last check sees only what this call left behind.
        QTemporaryDir out;
        const Charts charts = firstCharts(count);
        QString error;
        QVERIFY(!SaveChartGrid(charts.widgets, columns, out.filePath(name), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates before the test object.
QTEST_MAIN(TestChartGridExport)
#include "test_chart_grid_export.moc"
