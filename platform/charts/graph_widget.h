#pragma once

#include <QWidget>

namespace tarvo {

// XY graph control: series over a frequency axis with one or two Y axes. Keeps every
// property the program sets so that it can be read back.
class GraphWidget : public QWidget {
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr);
};

} // namespace tarvo
