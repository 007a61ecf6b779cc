#pragma once

#include <QProxyStyle>

namespace tarvo {

// The window was laid out for small check-box glyphs close to their captions. Fusion's larger
// indicator and spacing would clip captions such as "Band Edge Correction" in their boxes.
class ClassicMetricsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

} // namespace tarvo
