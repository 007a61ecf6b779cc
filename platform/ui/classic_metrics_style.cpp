/*
 * Fixes check-box indicators at 13 by 13 and their label gap at 4, and leaves other metrics to the
 * base style.
 */
#include "platform/ui/classic_metrics_style.h"

namespace tarvo {

int ClassicMetricsStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                     const QWidget *widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 13;
    case PM_CheckBoxLabelSpacing:
        return 4;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace tarvo
