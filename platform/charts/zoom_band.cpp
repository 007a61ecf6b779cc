#include "platform/charts/zoom_band.h"

#include <QRubberBand>

namespace tarvo {

namespace {
constexpr int MinimumDrag = 5; // pixels each way; less is a click, not a zoom
} // namespace

ZoomBand::ZoomBand(QWidget *surface) : surface_(surface) {}

// The band is a child of the surface and goes with it.
ZoomBand::~ZoomBand() = default;

void ZoomBand::begin(QPoint at) {
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, surface_);
    origin_ = at;
    active_ = true;
    band_->setGeometry(QRect(origin_, QSize()));
    band_->show();
}

void ZoomBand::extendTo(QPoint at) {
    if (active_)
        band_->setGeometry(QRect(origin_, at).normalized());
}

std::optional<QRect> ZoomBand::finish(QPoint at) {
    if (!active_)
        return std::nullopt;
    active_ = false;
    band_->hide();
    QRect r = QRect(origin_, at).normalized();
    if (r.width() < MinimumDrag || r.height() < MinimumDrag)
        return std::nullopt;
    return r;
}

} // namespace tarvo
