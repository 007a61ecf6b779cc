#include "platform/charts/smith_chart_widget.h"

namespace tarvo {

SmithChartWidget::SmithChartWidget(QWidget *parent) : QWidget(parent) {}

} // namespace tarvo
