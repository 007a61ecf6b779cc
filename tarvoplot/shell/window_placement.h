#pragma once

#include <QList>
#include <QRect>
#include <optional>

namespace tarvo {

// The window as designed, in twips: the outer heights the two modes set and the client area.
constexpr double NormalHeightTwips = 8780;
constexpr double SetupHeightTwips = 10125;
constexpr double DesignClientWidthTwips = 8670;
constexpr double DesignClientHeightTwips = 9435;

// Whether a window restored from config.ini opens in Setup mode. A stored height that is one
// of the two modes' own heights says which mode showed. Otherwise (the user sized the window)
// the two check marks tell when they differ; failing that, a height nearer Setup's than
// Normal's means Setup. Without any of these the window stays in `current`.
bool StoredModeIsSetup(std::optional<double> heightTwips, bool normalChecked, bool diagChecked,
                       bool current);

// Where a window restored from stored figures goes, in pixels. `frame` is the window with its
// frame as the stored position and height put it; `available` holds each screen's available
// area, the primary screen first; `tallestOwnHeight` is the frame height of the program's own
// tallest mode, which is never shortened even on a screen smaller than it.
//
// A window whose title strip can be reached on some screen keeps its place. One that cannot be
// reached, or that is taller than the screen it lies on (and than its tallest mode), is
// shortened to that screen's available height and moved onto its available area; a window on
// no screen at all goes to the primary screen. A window wider than that screen is narrowed to
// it, but never below `designWidth`.
QRect PlaceOnScreens(const QRect &frame, const QList<QRect> &available, int tallestOwnHeight,
                     int designWidth = 0);

} // namespace tarvo
