/*
 * Decides how a restored window opens: which mode its stored height and check marks point to, and
 * where its frame goes on the given screens. Placement first picks the screen the frame overlaps
 * most, then limits the frame's size by that screen, and moves the frame only if it was shrunk or
 * its title strip cannot be reached.
 */
#include "tarvoplot/shell/window_placement.h"

#include <algorithm>

namespace tarvo {

namespace {

// The strip at the top of a frame where the title bar lies, and how much of its width must be
// on a screen for the user to take hold of the window.
constexpr int TitleStripHeight = 24;
constexpr int MinGrabWidth = 100;

bool reachable(const QRect &frame, const QList<QRect> &available) {
    const int grab = std::min(MinGrabWidth, frame.width());
    for (const QRect &area : available) {
        if (frame.top() < area.top() || frame.top() + TitleStripHeight - 1 > area.bottom())
            continue;
        // QRect's right edge is its last pixel, hence the + 1: columns 0 to 99 and 60 to 159 share
        // 40.
        const int overlap =
            std::min(frame.right(), area.right()) - std::max(frame.left(), area.left()) + 1;
        if (overlap >= grab)
            return true;
    }
    return false;
}

qint64 overlapArea(const QRect &a, const QRect &b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

bool StoredModeIsSetup(std::optional<double> heightTwips, bool normalChecked, bool diagChecked,
                       bool current) {
    // An empty optional compares unequal to a number, so a missing height falls through both
    // tests.
    if (heightTwips == NormalHeightTwips)
        return false;
    if (heightTwips == SetupHeightTwips)
        return true;
    if (normalChecked != diagChecked)
        return diagChecked;
    // The midpoint is 9452.5 twips: 9400 gives Normal, 9500 gives Setup.
    if (heightTwips)
        return *heightTwips >= (NormalHeightTwips + SetupHeightTwips) / 2;
    return current;
}

QRect PlaceOnScreens(const QRect &frame, const QList<QRect> &available, int tallestOwnHeight,
                     int designWidth) {
    if (available.isEmpty())
        return frame;
    QRect area = available.first();
    qint64 best = 0;
    for (const QRect &candidate : available) {
        const qint64 overlap = overlapArea(frame, candidate);
        if (overlap > best) {
            best = overlap;
            area = candidate;
        }
    }

    QRect placed = frame;
    const int tallest = std::max(area.height(), tallestOwnHeight);
    const int widest = std::max(area.width(), designWidth);
    const bool shortened = placed.height() > tallest || placed.width() > widest;
    if (placed.height() > tallest)
        placed.setHeight(tallest);
    if (placed.width() > widest)
        placed.setWidth(widest);
    if (!shortened && reachable(placed, available))
        return placed;

    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a window wider than the area then starts at its left edge.
    const int left = std::clamp(placed.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - placed.width()));
    const int top = std::clamp(placed.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - placed.height()));
    placed.moveTo(left, top);
    return placed;
}

} // namespace tarvo
