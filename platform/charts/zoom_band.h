#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

class QRubberBand;
class QWidget;

namespace tarvo {

// The rectangle the user drags out with the left button to zoom a chart.
class ZoomBand {
public:
    explicit ZoomBand(QWidget *surface);
    ~ZoomBand();
    ZoomBand(const ZoomBand &) = delete;
    ZoomBand &operator=(const ZoomBand &) = delete;

    bool active() const { return active_; }
    void begin(QPoint at);
    void extendTo(QPoint at);
    // The dragged rectangle, or nothing when it is too small to mean a zoom (a click).
    std::optional<QRect> finish(QPoint at);

private:
    QWidget *surface_;
    QRubberBand *band_ = nullptr;
    QPoint origin_;
    bool active_ = false;
};

} // namespace tarvo
