#pragma once

#include <QList>
#include <QRect>

namespace tarvo {

// Where a window restored from stored figures goes, in pixels. `frame` is the window with its
// frame as the stored position and height put it; `available` holds each screen's available
// area, the primary screen first; `tallestOwnHeight` is the frame height of the program's own
// tallest mode, which is never shortened even on a screen smaller than it.
//
// A window whose title strip can be reached on some screen keeps its place. One that cannot be
// reached, or that is taller than the screen it lies on (and than its tallest mode), is
// shortened to that screen's available height and moved onto its available area; a window on
// no screen at all goes to the primary screen.
QRect PlaceOnScreens(const QRect &frame, const QList<QRect> &available, int tallestOwnHeight);

} // namespace tarvo
