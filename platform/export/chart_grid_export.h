#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace tarvo {

// Saves several charts in one file. The ending chooses the format, as for SaveWidgetImage:
// a picture (.png, .jpg, .bmp in pixels, .svg in lines and text) holds the charts in rows of
// `columns`, each at its widget size, a few pixels apart on white; a .pdf has a page for each
// chart, drawn in lines and text as large as the page allows. The file is written through a
// temporary one, so a failure leaves an old file as it was. False, with the reason, when the
// ending names no format or the file cannot be written.
bool SaveChartGrid(const std::vector<QWidget *> &charts, int columns, const QString &path,
                   QString *error);

} // namespace tarvo
