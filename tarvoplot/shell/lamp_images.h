#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace tarvo {

// The 15 x 15 reply lamps and the program's icon, drawn rather than shipped as files.
QPixmap LampImage(const QColor &colour);
QIcon ProgramIcon();

} // namespace tarvo
