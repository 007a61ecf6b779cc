// Charts of a known sweep exported to each format, read back as a reader of that format sees
// them: the SVG's texts, the PDF rendered to pixels, the Touchstone file's numbers.
#include "platform/charts/chart_overlay.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/charts/smith_labels.h"
#include "platform/export/export_dialog.h"
#include "platform/export/widget_export.h"
#include "support/window_fixture.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLegend>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <complex>
#include <functional>

using namespace tarvo;

namespace {

// 13.9 to 14.4 MHz in 50 kHz steps: a dipole's resistance and reactance through resonance.
SweepDataSet knownSweep() {
    SweepDataSet data;
    data.SetRange(13.9, 14.4, 0.05);
    for (int i = 1; i <= data.PointCount; ++i) {
        const double detune = (i - 6.0) / 11.0;
        data.Resistance[i] = 55 + 40 * detune * detune + 0.123456789 * i;
        data.Reactance[i] = 150 * detune - 1.0 / 3.0;
        data.ZMagnitude[i] = std::hypot(data.Resistance[i], data.Reactance[i]);
        data.ZPhase[i] = std::atan2(data.Reactance[i], data.Resistance[i]) * 57.3;
        data.SwrValues[i] = 1.1 + 3 * std::fabs(detune);
    }
    data.MaxSwr = 2.6;
    data.MarkAllMeasured();
    return data;
}

// The page of a PDF as pdftoppm draws it.
QImage renderPdf(const QString &pdf) {
    QProcess p;
    const QString prefix = pdf + QStringLiteral("-page");
    p.start(QStringLiteral("pdftoppm"), {"-r", "150", "-png", "-singlefile", pdf, prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// Heights of the words of a PDF that start with `prefix`, in points, as pdftotext measures them.
QList<double> pdfWordHeights(const QString &pdf, const QString &prefix) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<double> heights;
    for (const auto &m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        if (m.captured(5).startsWith(prefix))
            heights << m.captured(4).toDouble() - m.captured(2).toDouble();
    return heights;
}

// Where the chart sits on the rendered page: the box of everything that is not white paper.
QRect drawnBox(const QImage &page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) != QColor(Qt::white))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool hasColour(const QImage &image, const QRect &area, const std::function<bool(QColor)> &wanted) {
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (wanted(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isDarkBlue(QColor c) {
    return c.blue() > 120 && c.red() < 90 && c.green() < 90;
}
bool isDarkRed(QColor c) {
    return c.red() > 120 && c.blue() < 90 && c.green() < 90;
}

// The texts of an SVG drawing, whitespace trimmed.
QStringList svgTexts(const QByteArray &svg) {
    QStringList texts;
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    for (const auto &m : text.globalMatch(QString::fromUtf8(svg)))
        texts << m.captured(1).trimmed();
    return texts;
}

// What a chart shows besides its sweep, as a user sees it after a finished sweep or a zoom.
enum class ChartState { Sweep, OnePoint, Zoomed, Compared };

SweepDataSet onePointSweep() {
    SweepDataSet data;
    data.SetRange(14.123, 14.123, 0.05);
    data.MarkAllMeasured();
    data.Resistance[1] = 47.5;
    data.Reactance[1] = 3.25;
    data.ZMagnitude[1] = std::hypot(47.5, 3.25);
    data.ZPhase[1] = std::atan2(3.25, 47.5) * 57.3;
    data.SwrValues[1] = 1.1;
    data.MaxSwr = 1.1;
    return data;
}

// A saved sweep drawn under the live one: the same curve, moved.
std::vector<ReferenceTrace> referenceFor(const GraphWidget &graph) {
    std::vector<ReferenceTrace> traces;
    const XYData &d = graph.properties().Data;
    for (int s = 0; s < d.subsets(); ++s) {
        ReferenceTrace t;
        t.Label = QStringLiteral("before.s1p");
        t.Color = ReferenceColor(graph.properties().style(s).Color);
        t.Axis = graph.properties().axisOfSubset(s);
        for (int p = 0; p < d.points(); ++p)
            t.Points << QPointF(d.x(s, p) + 0.02, d.y(s, p) * 1.1);
        traces.push_back(t);
    }
    return traces;
}

std::vector<ChartMark> graphMarks() {
    return {{ChartMarkKind::Resonance, 14.15, NAN, 0, QStringLiteral("14.150 MHz  SWR 1.10")},
            {ChartMarkKind::BandEdge, 13.98, NAN, 0, QStringLiteral("2:1 13.980 MHz")},
            {ChartMarkKind::BandEdge, 14.02, NAN, 0, QStringLiteral("2:1 14.020 MHz")}};
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(ChartState)

class TestChartExport : public QObject {
    Q_OBJECT
private:
    SweepDataSet data = knownSweep();
    QTemporaryDir dir;

    SweepDataFiles dataFiles() {
        return {[this] { return SweepCsv(data); }, [this] { return SweepTouchstone(data); }};
    }

private slots:
    void initTestCase() {
        // TARVO_KEEP_EXPORTS=1 leaves the files behind, to look at them as a user would.
        if (qEnvironmentVariableIsSet("TARVO_KEEP_EXPORTS")) {
            dir.setAutoRemove(false);
            qInfo("exports in %s", qPrintable(dir.path()));
        }
    }

    void svgHoldsAxisEndsAndLegend_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("R+jX") << 0 << QStringList{"Resistance", "Reactance"};
        QTest::newRow("Z & Phase") << 1 << QStringList{"Magnitude", "Phase"};
        QTest::newRow("SWR") << 2 << QStringList{"SWR"};
    }
    void svgHoldsAxisEndsAndLegend() {
        QFETCH(int, parameter);
        QFETCH(QStringList, legend);
        GraphWidget graph;
        graph.resize(561, 465);
        ConfigureGraph(graph, data, parameter, false, false);
        const QString path = dir.filePath(QStringLiteral("graph%1.svg").arg(parameter));
        QString error;
        QVERIFY2(SaveWidgetImage(&graph, path, &error), qPrintable(error));
        const QStringList texts = svgTexts(readFile(path));
        for (const QString &wanted : QStringList{"13.9", "14.4", "Frequency - MHz"} + legend)
            QVERIFY2(texts.contains(wanted), qPrintable(wanted + " not in " + texts.join('|')));
    }

    void pdfShowsTheWholeLegend() {
        GraphWidget graph;
        graph.resize(561, 465);
        ConfigureGraph(graph, data, 0, false, false);
        const QString path = dir.filePath(QStringLiteral("graph.pdf"));
        QString error;
        QVERIFY2(SaveWidgetImage(&graph, path, &error), qPrintable(error));
        const QImage page = renderPdf(path);
        QVERIFY2(!page.isNull(), "pdftoppm could not render the PDF");
        const QRect box = drawnBox(page);
        QVERIFY(box.isValid());
        const double scale = double(box.width()) / graph.width();
        // The whole chart, its shape kept (the page's rendering may soften the last rows).
        QVERIFY(std::abs(box.height() / scale - graph.height()) < graph.height() * 0.02);

        // The legend's two line samples, each in its series' colour, where the screen has them.
        const QRectF legend = graph.chart()->legend()->geometry();
        const QRect onPage(box.left() + int(legend.left() * scale),
                           box.top() + int(legend.top() * scale), int(legend.width() * scale),
                           int(legend.height() * scale));
        QVERIFY(hasColour(page, onPage, isDarkBlue));
        QVERIFY(hasColour(page, onPage, isDarkRed));
        // And the curves themselves.
        const QRectF plot = graph.plotAreaRect();
        const QRect plotOnPage(box.left() + int(plot.left() * scale),
                               box.top() + int(plot.top() * scale), int(plot.width() * scale),
                               int(plot.height() * scale));
        QVERIFY(hasColour(page, plotOnPage, isDarkBlue));
        QVERIFY(hasColour(page, plotOnPage, isDarkRed));
    }

    // A mark's label is as large against the rest of the chart on paper as on the screen:
    // a font sized for the screen's 96 dpi is not taken again at the page's 1200.
    void labelsKeepTheirSizeOnEveryDevice_data() {
        QTest::addColumn<bool>("smith");
        QTest::addColumn<QString>("device");
        for (bool smith : {false, true})
            for (const char *device : {"svg", "pdf", "printer"})
                QTest::addRow("%s %s", smith ? "smith" : "graph", device) << smith << device;
    }
    void labelsKeepTheirSizeOnEveryDevice() {
        QFETCH(bool, smith);
        QFETCH(QString, device);
        const QString label = QStringLiteral("14.150 MHz  SWR 1.10");
        GraphWidget graph;
        SmithChartWidget smithChart;
        QWidget *chart = smith ? static_cast<QWidget *>(&smithChart) : &graph;
        chart->resize(540, 445);
        int pixels = 0; // the label's font on the screen
        if (smith) {
            ConfigureSmithChart(smithChart, data);
            smithChart.setChartMarks({{ChartMarkKind::Resonance, 1.0, 0.1, 0, label}});
            pixels =
                QFontInfo(
                    PlaceSmithLabels(smithChart.properties(), smithChart.currentLayout()).markFont)
                    .pixelSize();
        } else {
            ConfigureGraph(graph, data, 2, false, false);
            graph.setChartMarks({{ChartMarkKind::Resonance, 14.15, NAN, 0, label}});
            pixels = QFontInfo(ChartFont(QStringLiteral("Arial"), PEFS_SMALL, ChartText::Legend))
                         .pixelSize();
        }
        QVERIFY(pixels >= 9);

        const QString path = dir.filePath(
            QStringLiteral("size-%1-%2.%3")
                .arg(smith ? "smith" : "graph", device, device == u"svg" ? "svg" : "pdf"));
        QString error;
        if (device == u"printer") {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            QVERIFY2(PrintWidget(chart, &printer, &error), qPrintable(error));
        } else {
            QVERIFY2(SaveWidgetImage(chart, path, &error), qPrintable(error));
        }

        if (device == u"svg") {
            // The SVG is drawn in the widget's pixels: the label's size is its font's.
            static const QRegularExpression text(
                QStringLiteral("<text[^>]*font-size=\"([\\d.]+)\"[^>]*>\\s*([^<]*)</text>"));
            bool found = false;
            for (const auto &m : text.globalMatch(QString::fromUtf8(readFile(path))))
                if (m.captured(2) == label) {
                    found = true;
                    QCOMPARE(m.captured(1).toDouble(), double(pixels));
                }
            QVERIFY(found);
            return;
        }
        // On the page: the word's height against the chart's scale there.
        const QImage page = renderPdf(path);
        QVERIFY2(!page.isNull(), "pdftoppm could not render the PDF");
        const QRect box = drawnBox(page);
        const double pointsPerPixel = box.width() * 72.0 / 150.0 / chart->width();
        const QList<double> heights = pdfWordHeights(path, QStringLiteral("14.150"));
        QCOMPARE(heights.size(), 1);
        const double onScreen = heights[0] / pointsPerPixel;
        QVERIFY2(onScreen > 0.9 * pixels && onScreen < 1.5 * pixels,
                 qPrintable(QString("%1 px for a %2 px font").arg(onScreen).arg(pixels)));
        if (qEnvironmentVariableIsSet("TARVO_KEEP_EXPORTS"))
            page.save(path + QStringLiteral(".png"));
    }

    void smithPdfShowsThePath() {
        SmithChartWidget smith;
        smith.resize(577, 467);
        ConfigureSmithChart(smith, data);
        const QString path = dir.filePath(QStringLiteral("smith.pdf"));
        QString error;
        QVERIFY2(SaveWidgetImage(&smith, path, &error), qPrintable(error));
        const QImage page = renderPdf(path);
        QVERIFY(!page.isNull());
        const QRect box = drawnBox(page);
        const double scale = double(box.width()) / smith.width();
        QVERIFY(std::abs(box.height() / scale - smith.height()) < smith.height() * 0.02);
        // The sweep's red path at its middle point.
        const QPointF at = *smith.pointPosition(0, 5);
        const QPoint onPage = box.topLeft() + (at * scale).toPoint();
        QVERIFY(hasColour(page, QRect(onPage - QPoint(4, 4), QSize(9, 9)), [](QColor c) {
            return c.red() > 180 && c.green() < 110 && c.blue() < 110;
        }));
    }

    // Every parameter at the window's first size and on a large screen, as a user sees it after
    // a sweep, for a single point, zoomed, and with a saved sweep and marks: the frequency
    // axis's labels lie whole inside the chart and clear of each other, the SVG carries every
    // one of them unshortened, and labels on the Smith chart keep clear of its numbers and of
    // each other. TARVO_KEEP_EXPORTS=1 keeps the PNGs to look at.
    void chartsReadAtEverySize_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<ChartState>("state");
        const std::pair<const char *, ChartState> states[] = {{"sweep", ChartState::Sweep},
                                                              {"one point", ChartState::OnePoint},
                                                              {"zoomed", ChartState::Zoomed},
                                                              {"compared", ChartState::Compared}};
        for (QSize size : {QSize(540, 445), QSize(1400, 900)})
            for (int parameter : {0, 1, 2, 3, 4, 5, 6})
                for (const auto &[name, state] : states)
                    QTest::addRow("%d %dx%d %s", parameter, size.width(), size.height(), name)
                        << parameter << size << state;
    }
    void chartsReadAtEverySize() {
        QFETCH(int, parameter);
        QFETCH(QSize, size);
        QFETCH(ChartState, state);
        const SweepDataSet sweep = state == ChartState::OnePoint ? onePointSweep() : data;
        const QString name = QStringLiteral("look-p%1-%2x%3-%4")
                                 .arg(parameter)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(int(state));
        QString error;
        if (parameter == 5) {
            SmithChartWidget smith;
            smith.resize(size);
            ConfigureSmithChart(smith, sweep);
            if (state == ChartState::Compared || state == ChartState::OnePoint)
                // Lowest SWR on the real axis between the 0.5 and 1 numbers, and one just by 1.
                smith.setChartMarks(
                    {{ChartMarkKind::Resonance, 0.9, 0.02, 0,
                      QStringLiteral("14.150 MHz  SWR 1.10")},
                     {ChartMarkKind::BandEdge, 0.52, -0.03, 0, QStringLiteral("2:1 14.020 MHz")}});
            if (state == ChartState::Compared) {
                ReferenceTrace before;
                before.Label = QStringLiteral("before.s1p");
                before.Color = ReferenceColor(QColor(255, 0, 0));
                for (int i = 1; i <= sweep.PointCount; ++i)
                    before.Points << QPointF(sweep.Resistance[i] * 1.3 / 50,
                                             sweep.Reactance[i] * 1.3 / 50);
                smith.setReferenceTraces({before});
            }
            if (state == ChartState::Zoomed)
                smith.zoomToRect(QRect(size.width() / 3, size.height() / 4, size.width() / 3,
                                       size.height() / 3));
            QVERIFY2(SaveWidgetImage(&smith, dir.filePath(name + ".png"), &error),
                     qPrintable(error));
            const SmithLabels labels = PlaceSmithLabels(smith.properties(), smith.currentLayout());
            std::vector<QRectF> placed;
            for (const ChartLabel &l : labels.annotations)
                placed.push_back(l.box);
            for (const ChartLabel &l : labels.marks)
                placed.push_back(l.box);
            QCOMPARE(labels.annotations.size(), size_t(2)); // start and end
            // Zoomed in, a label may have no room left in sight; those that are in sight keep
            // clear as ever.
            const QRectF plot = smith.currentLayout().plotRect;
            auto inSight = [&](const QRectF &r) { return plot.contains(r); };
            for (size_t i = 0; i < placed.size(); ++i) {
                if (state != ChartState::Zoomed)
                    QVERIFY(inSight(placed[i]));
                if (!inSight(placed[i]))
                    continue;
                for (size_t j = i + 1; j < placed.size(); ++j)
                    QVERIFY(!inSight(placed[j]) || !placed[i].intersects(placed[j]));
                for (const ChartLabel &n : labels.numbers)
                    QVERIFY2(!inSight(n.box) || !placed[i].intersects(n.box), qPrintable(n.text));
            }
            return;
        }

        GraphWidget graph;
        graph.resize(size);
        ConfigureGraph(graph, sweep, parameter, false, false);
        if (state == ChartState::Compared) {
            graph.setReferenceTraces(referenceFor(graph));
            graph.setChartMarks(graphMarks());
        }
        graph.syncChart();
        if (state == ChartState::Zoomed) {
            // A drag whose ends fall on no round number.
            const QRectF plot = graph.plotAreaRect();
            graph.zoomToRect(QRectF(plot.left() + plot.width() * 0.237,
                                    plot.top() + plot.height() * 0.19, plot.width() * 0.413,
                                    plot.height() * 0.527)
                                 .toRect());
        }
        QVERIFY2(SaveWidgetImage(&graph, dir.filePath(name + ".png"), &error), qPrintable(error));
        QVERIFY2(SaveWidgetImage(&graph, dir.filePath(name + ".svg"), &error), qPrintable(error));
        const QStringList texts = svgTexts(readFile(dir.filePath(name + ".svg")));
        for (const QString &t : texts)
            QVERIFY2(!t.contains(QChar(0x2026)) && !t.endsWith("..."), qPrintable(t));

        auto *x = qobject_cast<QCategoryAxis *>(graph.xAxis());
        QVERIFY(x);
        const QRectF plot = graph.plotAreaRect();
        const QFontMetricsF fm(x->labelsFont());
        double right = -1e9;
        const QStringList labels = x->categoriesLabels();
        QVERIFY(labels.size() >= 3);
        for (const QString &label : labels) {
            QVERIFY2(texts.contains(label), qPrintable(label + " not in " + texts.join('|')));
            const double at = plot.left() + (x->endValue(label) - x->min()) /
                                                (x->max() - x->min()) * plot.width();
            const double w = fm.horizontalAdvance(label);
            QVERIFY2(at - w / 2 >= 0 && at + w / 2 <= graph.width(), qPrintable(label));
            QVERIFY2(at - w / 2 > right, qPrintable(label + " runs into the one before"));
            right = at + w / 2;
        }
        // Both ends of the axis carry a label: the sweep's own frequencies, or round numbers.
        QCOMPARE(x->endValue(labels.first()), x->min());
        QCOMPARE(x->endValue(labels.last()), x->max());
        if (state == ChartState::OnePoint)
            QVERIFY(labels.contains(QStringLiteral("14.123")));
        if (state == ChartState::Compared) {
            QStringList legend;
            for (const QString &t : texts)
                if (t.startsWith(QStringLiteral("before.s1p")))
                    legend << t;
            QCOMPARE(legend.size(), int(graph.properties().References.size()));
        }
    }

    void touchstoneReadsBackAsTheData() {
        QLabel chart;
        MessageRecorder messages;
        ExportDialog dialog(&chart, dataFiles(), QStringLiteral("Tarvo_Plot"));
        dialog.setDestination(ExportDialog::Destination::DataFile);
        const QString path = dir.filePath(QStringLiteral("dipole.s1p"));
        dialog.setFilePath(path);
        QVERIFY(dialog.exportNow());

        const QList<QByteArray> lines = readFile(path).trimmed().split('\n');
        QCOMPARE(lines.size(), data.PointCount + 1);
        QCOMPARE(lines[0], QByteArray("# HZ S RI R 50"));
        for (int i = 1; i <= data.PointCount; ++i) {
            const QList<QByteArray> f = lines[i].simplified().split(' ');
            QCOMPARE(f.size(), 3);
            QCOMPARE(f[0].toLongLong(), qint64(13900000 + 50000 * (i - 1)));
            const std::complex<double> z(data.Resistance[i], data.Reactance[i]);
            const std::complex<double> gamma = (z - 50.0) / (z + 50.0);
            QVERIFY(std::fabs(f[1].toDouble() - gamma.real()) < 1e-9);
            QVERIFY(std::fabs(f[2].toDouble() - gamma.imag()) < 1e-9);
            // Read as a reader does: Z = 50 (1 + Γ) / (1 - Γ) gives back R and X.
            const std::complex<double> read(f[1].toDouble(), f[2].toDouble());
            const std::complex<double> back = 50.0 * (1.0 + read) / (1.0 - read);
            QVERIFY(std::fabs(back.real() - data.Resistance[i]) < 1e-9);
            QVERIFY(std::fabs(back.imag() - data.Reactance[i]) < 1e-9);
        }
    }
};

QTEST_MAIN(TestChartExport)
#include "test_chart_export.moc"
