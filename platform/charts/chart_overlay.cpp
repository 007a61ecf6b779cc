#include "platform/charts/chart_overlay.h"

namespace tarvo {

QColor MarkColor(ChartMarkKind kind) {
    return kind == ChartMarkKind::Resonance ? QColor(0, 128, 0) : QColor(200, 110, 0);
}

QColor ReferenceColor(const QColor &seriesColor) {
    // Part way to white keeps the hue, so each reference still reads as its own series.
    auto paler = [](int c) { return c + (255 - c) * 11 / 20; };
    return QColor(paler(seriesColor.red()), paler(seriesColor.green()), paler(seriesColor.blue()));
}

} // namespace tarvo
