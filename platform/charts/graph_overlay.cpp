#include "platform/charts/graph_overlay.h"

#include "platform/charts/graph_marker_lines.h"
#include "platform/charts/label_placer.h"
#include "platform/charts/series_style.h"
#include "platform/charts/trace_reduction.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <cmath>

namespace tarvo {

namespace {
constexpr qreal MarksZValue = 90; // over the lines, under the point markers
constexpr double RingRadius = 6;
} // namespace

// The marks of a finished sweep: a dashed line at each marked frequency with its label, and a
// ring where the mark has a value. Values are mapped through the axes at paint time, so the
// marks stay in place through zooms and resizes.
class GraphMarksItem : public QGraphicsItem {
public:
    GraphMarksItem(QChart *chart, QValueAxis *xAxis,
                   std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes)
        : QGraphicsItem(chart), chart_(chart), xAxis_(xAxis), yAxes_(yAxes) {
        setZValue(MarksZValue);
        setAcceptedMouseButtons(Qt::NoButton);
    }

    // The user's marker tags, which the marks' labels keep clear of.
    void setMarkerTags(const GraphMarkerLines *tags) { tags_ = tags; }

    void setMarks(const std::vector<ChartMark> &marks, const QFont &font) {
        prepareGeometryChange();
        marks_ = marks;
        font_ = font;
        update();
    }

    QRectF boundingRect() const override { return chart_->rect(); }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
        const QRectF area = chart_->plotArea();
        if (marks_.empty() || area.isEmpty())
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setClipRect(area.adjusted(-RingRadius, -1, RingRadius, 1));
        p->setFont(font_);
        const QFontMetricsF fm(font_);
        LabelPlacer placer(area);
        if (tags_)
            for (const QRectF &tag : tags_->tagRects())
                placer.occupy(tag.adjusted(-2, 0, 2, 1));
        for (const ChartMark &mark : marks_) {
            const double x = map(mark.X, xAxis_->min(), xAxis_->max(), area.left(), area.right());
            if (!std::isfinite(x) || x < area.left() - 0.5 || x > area.right() + 0.5)
                continue;
            const QColor color = MarkColor(mark.Kind);
            p->setPen(QPen(color, 1.2, Qt::DashLine));
            const double lineX = std::floor(x) + 0.5; // on a pixel column, crisp on screen
            p->drawLine(QPointF(lineX, area.top()), QPointF(lineX, area.bottom()));
            QValueAxis *y = mark.Axis >= 0 && mark.Axis < GraphProperties::MaxAxes
                                ? yAxes_[size_t(mark.Axis)]
                                : nullptr;
            if (y && y->isVisible() && std::isfinite(mark.Y)) {
                const double py = map(mark.Y, y->min(), y->max(), area.bottom(), area.top());
                p->setPen(QPen(color, 2));
                p->setBrush(Qt::NoBrush);
                p->drawEllipse(QPointF(x, py), RingRadius, RingRadius);
            }
            if (mark.Text.isEmpty())
                continue;
            // Resonance labels along the top, band edges along the bottom, each a row further
            // in where an earlier label has the place.
            const QSizeF size(fm.horizontalAdvance(mark.Text) + 8, fm.height() + 2);
            const double left =
                std::clamp(x - size.width() / 2, area.left() + 1,
                           std::max(area.left() + 1, area.right() - size.width() - 1));
            const bool top = mark.Kind == ChartMarkKind::Resonance;
            std::vector<QRectF> rows;
            for (int row = 0; row < 4; ++row) {
                const double shift = row * (size.height() + 2);
                rows.push_back(
                    QRectF(QPointF(left, top ? area.top() + 2 + shift
                                             : area.bottom() - size.height() - 2 - shift),
                           size));
            }
            const QRectF box = placer.place(rows);
            p->setPen(QPen(color, 1));
            p->setBrush(QColor(255, 255, 255, 220));
            p->drawRect(box);
            p->setPen(LegibleOn(color.darker(130)));
            p->drawText(box, Qt::AlignCenter, mark.Text);
        }
        p->restore();
    }

private:
    static double map(double v, double min, double max, double from, double to) {
        return max > min ? from + (v - min) / (max - min) * (to - from) : NAN;
    }

    QChart *chart_;
    QValueAxis *xAxis_;
    std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes_;
    std::vector<ChartMark> marks_;
    QFont font_;
    const GraphMarkerLines *tags_ = nullptr;
};

GraphOverlay::GraphOverlay(QChart *chart, QValueAxis *xAxis,
                           std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes)
    : chart_(chart), xAxis_(xAxis), yAxes_(yAxes), marks_(new GraphMarksItem(chart, xAxis, yAxes)),
      userMarkers_(new GraphMarkerLines(chart, xAxis)) {
    marks_->setMarkerTags(userMarkers_);
    QObject::connect(chart_, &QChart::plotAreaChanged, chart_, [this] {
        marks_->update();
        userMarkers_->update();
    });
}

GraphOverlay::~GraphOverlay() = default;

void GraphOverlay::apply(const GraphProperties &props, int columns, double textScale) {
    const auto &refs = props.References;
    while (references_.size() < refs.size()) {
        auto *series = new QLineSeries;
        chart_->addSeries(series);
        series->attachAxis(xAxis_);
        series->attachAxis(yAxes_[0]);
        references_.push_back({series, {}, false});
    }
    // Extra series stay in the chart, hidden, as the graph's own do.
    for (size_t i = 0; i < references_.size(); ++i) {
        Reference &r = references_[i];
        QLineSeries *series = r.series;
        const bool shown = i < refs.size() && refs[i].Axis >= 0 &&
                           refs[i].Axis < GraphProperties::MaxAxes &&
                           yAxes_[size_t(refs[i].Axis)]->isVisible();
        if (shown) {
            QValueAxis *y = yAxes_[size_t(refs[i].Axis)];
            if (!series->attachedAxes().contains(y)) {
                for (QAbstractAxis *axis : series->attachedAxes())
                    if (axis != xAxis_)
                        series->detachAxis(axis);
                series->attachAxis(y);
            }
            // A trace of a hundred thousand points costs no more than the plot's pixels, and
            // nothing at all while it and the view stay as they were.
            if (r.drawn.update(refs[i].Points, xAxis_->min(), xAxis_->max(), columns) || !r.filled)
                series->replace(r.drawn.points());
            r.filled = true;
            const QString &name = refs[i].LegendText.isEmpty() ? refs[i].Label : refs[i].LegendText;
            if (series->name() != name)
                series->setName(name);
            // Two pixels: a smoothed single one of a pale colour fades into the background.
            const QPen pen(refs[i].Color, 2);
            if (series->pen() != pen)
                series->setPen(pen);
        } else if (r.filled) {
            series->clear();
            r.filled = false;
        }
        series->setVisible(shown);
        const bool inLegend = shown && !refs[i].OutOfLegend;
        for (QLegendMarker *marker : chart_->legend()->markers(series))
            marker->setVisible(inLegend);
    }
    const QFont labelFont =
        ChartFont(props.MainTitleFont, props.FontSize, ChartText::Legend, false, textScale);
    marks_->setMarks(props.Marks, labelFont);
    userMarkers_->setFont(labelFont);
    userMarkers_->setMarkers(props.UserMarkers);
    marks_->update();
}

void GraphOverlay::setUserMarkers(const std::vector<UserMarker> &markers) {
    userMarkers_->setMarkers(markers);
    marks_->update(); // their labels make way for the tags
}

MarkerHit GraphOverlay::userMarkerAt(QPointF at) const {
    return userMarkers_->hitAt(at);
}

void WidenForReferences(const GraphProperties &props, double xMin, double xMax, int columns,
                        std::vector<ColumnReducedTrace> &reduced,
                        std::array<double, GraphProperties::MaxAxes> &yMin,
                        std::array<double, GraphProperties::MaxAxes> &yMax) {
    if (reduced.size() < props.References.size())
        reduced.resize(props.References.size());
    for (size_t i = 0; i < props.References.size(); ++i) {
        const ReferenceTrace &trace = props.References[i];
        if (trace.Axis < 0 || trace.Axis >= GraphProperties::MaxAxes)
            continue;
        // The reduction keeps each column's lowest and highest value, so its extremes over
        // the sweep's frequencies are the trace's own.
        reduced[i].update(trace.Points, xMin, xMax, columns);
        const size_t a = size_t(trace.Axis);
        for (const QPointF &pt : reduced[i].points()) {
            if (!std::isfinite(pt.y()) || !(pt.x() >= xMin && pt.x() <= xMax))
                continue;
            yMin[a] = std::min(yMin[a], pt.y());
            yMax[a] = std::max(yMax[a], pt.y());
        }
    }
}

} // namespace tarvo
