#include "platform/charts/graph_widget.h"

namespace tarvo {

GraphWidget::GraphWidget(QWidget *parent) : QWidget(parent) {}

} // namespace tarvo
