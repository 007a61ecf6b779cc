/*
 * Checks the request, opens a temporary file and draws the charts into it by one of three routes:
 * an SVG painter, a PDF writer with a page for each chart, or a raster image that is encoded
 * afterwards. SVG and raster share the positions from LayOut and the drawing in PaintGrid, while
 * PDF pages go through PaintWidgetOnPage. The target is replaced only by the commit at the end, so
 * a return before it leaves an old file untouched.
 */
#include "platform/export/chart_grid_export.h"

#include "platform/export/widget_export.h"
#include "platform/files/save_file.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>
#include <algorithm>

namespace tarvo {

namespace {

// Pixels between neighbouring charts of a picture.
constexpr int ChartGap = 4;

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

// Where each chart goes in the picture: rows of `columns`, each column as wide as its widest
// chart and each row as high as its highest, the charts at the top left of their cells.
struct GridLayout {
    std::vector<QPoint> places;
    QSize size;
};

GridLayout LayOut(const std::vector<QWidget *> &charts, int columns) {
    const int count = int(charts.size());
    // Rounds up so that a part-filled last row counts: 5 charts in 2 columns give (5 + 1) / 2 = 3
    // rows. The caller has ruled out columns below 1, which could divide by zero.
    const int rows = (count + columns - 1) / columns;
    std::vector<int> widths(size_t(columns), 0), heights(size_t(rows), 0);
    for (int i = 0; i < count; ++i) {
        int &w = widths[size_t(i % columns)];
        int &h = heights[size_t(i / columns)];
        w = std::max(w, charts[size_t(i)]->width());
        h = std::max(h, charts[size_t(i)]->height());
    }
    GridLayout layout;
    for (int i = 0; i < count; ++i) {
        // Sums the columns to the left and the rows above, with a gap after each: if the first two
        // columns are 300 and 200 wide, a chart in the third starts at 300 + 4 + 200 + 4 = 508.
        int x = 0, y = 0;
        for (int c = 0; c < i % columns; ++c)
            x += widths[size_t(c)] + ChartGap;
        for (int r = 0; r < i / columns; ++r)
            y += heights[size_t(r)] + ChartGap;
        layout.places.emplace_back(x, y);
    }
    // Columns without a chart must not add their gaps: 2 charts in 3 columns have one gap between
    // them, not two.
    const int usedColumns = std::min(count, columns);
    int width = ChartGap * (usedColumns - 1), height = ChartGap * (rows - 1);
    for (int c = 0; c < usedColumns; ++c)
        width += widths[size_t(c)];
    for (const int h : heights)
        height += h;
    layout.size = QSize(width, height);
    return layout;
}

void PaintGrid(QPainter &painter, const std::vector<QWidget *> &charts, const GridLayout &layout) {
    // A new raster image has undefined pixels, so this fill is what makes the gaps and the space
    // around smaller charts white.
    painter.fillRect(QRect(QPoint(0, 0), layout.size), Qt::white);
    for (size_t i = 0; i < charts.size(); ++i)
        charts[i]->render(&painter, layout.places[i]);
}

} // namespace

bool SaveChartGrid(const std::vector<QWidget *> &charts, int columns, const QString &path,
                   QString *error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!WidgetImageFormats().contains(suffix))
        return fail(error, QStringLiteral("Unknown image format \"%1\": use %2.")
                               .arg(suffix, WidgetImageFormats().join(QStringLiteral(", "))));
    // A null entry is refused here because layout and painting dereference each chart.
    if (charts.empty() || std::count(charts.begin(), charts.end(), nullptr) > 0)
        return fail(error, QStringLiteral("There is no chart to save."));
    if (columns < 1)
        return fail(error, QStringLiteral("The charts need at least one column."));
    // Every format goes to a temporary file first so a failed export loses nothing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    const GridLayout layout = LayOut(charts, columns);
    if (suffix == u"svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(layout.size);
        svg.setViewBox(QRect(QPoint(0, 0), layout.size));
        svg.setTitle(charts.front()->windowTitle());
        QPainter painter(&svg);
        PaintGrid(painter, charts, layout);
        // The SVG generator writes its document to the file when the painter ends, so this has to
        // come before the commit.
        painter.end();
    } else if (suffix == u"pdf") {
        QPdfWriter pdf(&file);
        QPainter painter;
        for (size_t i = 0; i < charts.size(); ++i) {
            // Each page turned to its chart's shape; a new layout applies from the next page.
            pdf.setPageOrientation(charts[i]->width() > charts[i]->height()
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
            // begin() opens the first page itself, so newPage() is called only from the second
            // chart on.
            if (i == 0 ? !painter.begin(&pdf) : !pdf.newPage())
                return fail(error, QStringLiteral("Cannot write %1: the PDF writer refused a "
                                                  "page.")
                                       .arg(path));
            PaintWidgetOnPage(painter, charts[i]);
        }
        painter.end();
    } else {
        QImage image(layout.size, QImage::Format_ARGB32_Premultiplied);
        {
            // The inner scope ends the painter before the image is converted and encoded.
            QPainter painter(&image);
            PaintGrid(painter, charts, layout);
        }
        const QByteArray format = suffix == u"jpg" ? QByteArray("jpeg") : suffix.toLatin1();
        QImageWriter writer(&file, format);
        if (format == "jpeg")
            writer.setQuality(95);
        if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
            return fail(error,
                        QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()));
    }
    QString why;
    if (!CommitWholeFile(file, &why))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, why));
    return true;
}

} // namespace tarvo
