#pragma once

#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

namespace tarvo {

// Saves a picture of a widget as it is drawn on screen. The format follows the file's ending:
// .png, .jpg/.jpeg, .bmp (pixels), .svg, .pdf (vector, scaled to the page).
bool SaveWidgetImage(QWidget *widget, const QString &path, QString *error);
// The image file endings SaveWidgetImage understands, lower case.
QStringList WidgetImageFormats();

// Draws the widget on the painter's page (a PDF, a printer) as large as the page allows, its
// shape kept, in the top left corner; in lines and text where the widget can draw itself so.
void PaintWidgetOnPage(QPainter &painter, QWidget *widget);

// Prints the widget on one page of a printer the caller has set up, as large as the page allows.
bool PrintWidget(QWidget *widget, QPrinter *printer, QString *error);

// Puts a picture of the widget on the clipboard.
void CopyWidgetToClipboard(QWidget *widget);

// Writes text to a file through a temporary file, so a failure leaves nothing half written.
bool SaveTextFile(const QString &path, const QByteArray &content, QString *error);

} // namespace tarvo
