#include "platform/export/widget_export.h"
#include "platform/files/save_file.h"

#include "platform/export/page_painting.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

namespace tarvo {

namespace {

QImage widgetImage(QWidget *widget) {
    // Rendered rather than grabbed from the screen, so a hidden or offscreen chart works too.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// The widget as large as the page allows, its shape kept, in the top left corner.
void paintOnPage(QPainter &painter, QWidget *widget) {
    const QRect page = painter.viewport();
    const double scale =
        std::min(double(page.width()) / widget->width(), double(page.height()) / widget->height());
    const QRectF target(0, 0, widget->width() * scale, widget->height() * scale);
    if (auto *own = dynamic_cast<PagePainting *>(widget)) {
        own->paintOnPage(painter, target);
        return;
    }
    painter.save();
    painter.scale(scale, scale);
    widget->render(&painter);
    painter.restore();
}

bool fail(QString *error, const QString &text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

QStringList WidgetImageFormats() {
    return {"png", "jpg", "jpeg", "bmp", "svg", "pdf"};
}

bool SaveWidgetImage(QWidget *widget, const QString &path, QString *error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!WidgetImageFormats().contains(suffix))
        return fail(error, QStringLiteral("Unknown image format \"%1\": use %2.")
                               .arg(suffix, WidgetImageFormats().join(QStringLiteral(", "))));
    // Every format goes to a temporary file first so a failed export loses nothing.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));

    if (suffix == u"svg") {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(widget->size());
        svg.setViewBox(QRect(QPoint(0, 0), widget->size()));
        svg.setTitle(widget->windowTitle());
        QPainter painter(&svg);
        widget->render(&painter);
        painter.end();
    } else if (suffix == u"pdf") {
        QPdfWriter pdf(&file);
        pdf.setPageOrientation(widget->width() > widget->height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
        QPainter painter(&pdf);
        paintOnPage(painter, widget);
        painter.end();
    } else {
        const QByteArray format = suffix == u"jpg" ? QByteArray("jpeg") : suffix.toLatin1();
        QImageWriter writer(&file, format);
        if (format == "jpeg")
            writer.setQuality(95);
        if (!writer.write(widgetImage(widget).convertToFormat(QImage::Format_RGB32)))
            return fail(error,
                        QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()));
    }
    QString why;
    if (!CommitWholeFile(file, &why))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, why));
    return true;
}

bool PrintWidget(QWidget *widget, QPrinter *printer, QString *error) {
    QPainter painter;
    if (!painter.begin(printer))
        return fail(error, QStringLiteral("The printer could not be started."));
    paintOnPage(painter, widget);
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
