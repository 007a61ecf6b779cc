/*
 * Turns a widget into a file, a printed page or a clipboard image, and writes plain data files. A
 * picture of one widget goes through SaveChartGrid as a grid of one, whose PDF branch comes back
 * here for PaintWidgetOnPage, the same routine the printer uses.
 */
#include "platform/export/widget_export.h"
#include "platform/files/save_file.h"

#include "platform/export/chart_grid_export.h"
#include "platform/export/page_painting.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace tarvo {

namespace {

QImage widgetImage(QWidget *widget) {
    // Rendered rather than grabbed from the screen, so a hidden or offscreen chart works too.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would show wherever the widget paints nothing.
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

void PaintWidgetOnPage(QPainter &painter, QWidget *widget) {
    const QRect page = painter.viewport();
    // The smaller ratio keeps the shape and fits both ways: an 800 by 400 widget on a 4000 by 3000
    // page gets min(5, 7.5) = 5, a target of 4000 by 2000.
    const double scale =
        std::min(double(page.width()) / widget->width(), double(page.height()) / widget->height());
    const QRectF target(0, 0, widget->width() * scale, widget->height() * scale);
    if (auto *own = dynamic_cast<PagePainting *>(widget)) {
        own->paintOnPage(painter, target);
        return;
    }
    // One painter draws all pages of a PDF, so the scale must not carry over to the next chart.
    painter.save();
    painter.scale(scale, scale);
    widget->render(&painter);
    painter.restore();
}

QStringList WidgetImageFormats() {
    return {"png", "jpg", "jpeg", "bmp", "svg", "pdf"};
}

bool SaveWidgetImage(QWidget *widget, const QString &path, QString *error) {
    return SaveChartGrid({widget}, 1, path, error);
}

bool PrintWidget(QWidget *widget, QPrinter *printer, QString *error) {
    QPainter painter;
    if (!painter.begin(printer))
        return fail(error, QStringLiteral("The printer could not be started."));
    PaintWidgetOnPage(painter, widget);
    // A print job can still fail when it is finished, so the result of end() counts too.
    return painter.end() || fail(error, QStringLiteral("The printer did not take the page."));
}

void CopyWidgetToClipboard(QWidget *widget) {
    QApplication::clipboard()->setImage(widgetImage(widget));
}

bool SaveTextFile(const QString &path, const QByteArray &content, QString *error) {
    QString why;
    if (!WriteWholeFile(path, content, &why))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, why));
    return true;
}

} // namespace tarvo
