#pragma once

#include <QWidget>

namespace tarvo {

// Impedance Smith chart control drawn with QPainter. Keeps every property the program sets
// so that it can be read back.
class SmithChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit SmithChartWidget(QWidget *parent = nullptr);
};

} // namespace tarvo
