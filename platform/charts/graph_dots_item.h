#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <vector>

class QChart;
class QXYSeries;

namespace tarvo {

// Draws the point markers of the graph's series. Qt Charts would flatten an antialiased
// circle per point on every paint; stamping one prepared dot per colour is many times faster,
// and the graph is redrawn after every measured point of a sweep.
class GraphDotsItem : public QGraphicsObject {
    Q_OBJECT
public:
    struct Dots {
        QXYSeries *series = nullptr; // gives the axes the values are mapped by
        QColor color;
        double diameter = 0;
        QList<QPointF> values;
    };

    explicit GraphDotsItem(QChart *chart);

    void setDots(std::vector<Dots> dots);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QChart *chart_;
    std::vector<Dots> dots_;
};

} // namespace tarvo
