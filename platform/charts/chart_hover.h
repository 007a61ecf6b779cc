#pragma once

#include "platform/charts/hot_spot.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace tarvo {

// The text shown for a data point under the pointer; empty shows nothing.
using ReadoutSource = std::function<QString(int subset, int point)>;

// Where the readout goes: beside the pointer, inside `bounds`, and never over the point itself
// (nor within `clearance` pixels of it).
QRectF PlaceReadout(QSizeF size, QPointF pointer, QPointF point, double clearance,
                    const QRectF &bounds);

// The small readout that follows the pointer over a chart's data points.
class ChartHover {
public:
    explicit ChartHover(QWidget *surface);

    void setSource(ReadoutSource source) { source_ = std::move(source); }
    // Shows the readout of the point the pointer is over, or hides it when there is none.
    void showAt(QPointF pointer, DataPointHit hit, std::optional<QPointF> pointAt);
    void hide();
    bool isShown() const { return shown_; }
    QPointF pointer() const { return pointer_; }
    const QLabel *label() const { return label_; }

private:
    QWidget *surface_;
    QLabel *label_; // owned by the surface
    ReadoutSource source_;
    QPointF pointer_;
    bool shown_ = false;
};

} // namespace tarvo
