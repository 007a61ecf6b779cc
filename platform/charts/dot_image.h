#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace tarvo {

// A filled, antialiased dot ready to stamp, made once per colour, size and pixel ratio. Both
// charts redraw hundreds of point markers after every measured point; stamping a prepared dot
// costs a fraction of filling a circle each time.
const QImage &DotImage(const QColor &color, double diameter, qreal pixelRatio);

// Whether a painter draws into pixels, where stamping a dot looks the same as filling a
// circle; a vector device (SVG, PDF, printer) gets real circles.
bool PaintsPixels(const QPainter &painter);

} // namespace tarvo
