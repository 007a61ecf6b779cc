// Charts of a known sweep exported to each format, read back as a reader of that format sees
// them: the SVG's texts, the PDF rendered to pixels, the Touchstone file's numbers.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/export_dialog.h"
#include "platform/export/widget_export.h"
#include "support/window_fixture.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QChart>
#include <QLabel>
#include <QLegend>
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

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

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
