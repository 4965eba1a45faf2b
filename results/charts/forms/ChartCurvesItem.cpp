// A curve's shown state, and the item that paints the lines of a chart of many curves.
#include "results/charts/forms/ChartCurvesItem.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

// The radius of a point's dot against the width of the curve's pen, as the chart draws the points of a
// series.
constexpr double kDotShare = 1.5;

}  // namespace

bool ChartCurve::Shown() const {
    if (Series != nullptr) return Series->isVisible();
    return !Hidden || Index >= Hidden->size() || (*Hidden)[Index] == 0;
}

ChartCurvesItem::ChartCurvesItem(QChart& chart) : QGraphicsItem(&chart), Chart(chart) {
    // Where the chart puts its series: over the grid lines and the 3D box, under the axes' labels, the
    // marks and the legend.
    setZValue(4);
    // The view keeps the painted curves as a picture, painted again only after update(): showing the
    // chart again (an exposed window, a copy, an image) only copies it.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

void ChartCurvesItem::SetAxes(const QValueAxis& x, const QValueAxis& y) {
    X = &x;
    Y = &y;
}

void ChartCurvesItem::SetCurves(std::vector<ChartCurve> curves) {
    prepareGeometryChange();
    Curves = std::move(curves);
    update();
}

void ChartCurvesItem::Refresh() {
    prepareGeometryChange();
    update();
}

QRectF ChartCurvesItem::boundingRect() const {
    if (Curves.empty()) return {};
    // Everything is clipped to the plot, which the clip passes by less than a pixel.
    return Chart.plotArea().adjusted(-1, -1, 1, 1);
}

void ChartCurvesItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (Curves.empty() || X == nullptr || Y == nullptr) return;
    const QRectF plot = Chart.plotArea();
    const double xSpan = X->max() - X->min();
    const double ySpan = Y->max() - Y->min();
    if (!(xSpan > 0.0) || !(ySpan > 0.0) || plot.isEmpty()) return;
    const double toX = plot.width() / xSpan;
    const double toY = plot.height() / ySpan;

    painter->save();
    // Points are placed from the plot's corner, as the chart places a series' points.
    painter->translate(plot.topLeft());
    // The clip reaches half a pixel past the plot's far edges where the plot ends within a pixel, so
    // that a line along an edge is drawn, and never further.
    const double x1 = plot.left() - std::trunc(plot.left());
    const double y1 = plot.top() - std::trunc(plot.top());
    const double x2 = (plot.width() + 0.5) - std::trunc(plot.width() + 0.5);
    const double y2 = (plot.height() + 0.5) - std::trunc(plot.height() + 0.5);
    const QRectF clip =
        QRectF(QPointF(0, 0), plot.size()).adjusted(-x1, -y1, std::max(x1, x2), std::max(y1, y2));

    painter->setClipRect(clip);
    QList<QPointF> line;
    for (const ChartCurve& curve : Curves) {
        if (!curve.Shown() || curve.Values.isEmpty()) continue;
        line.resize(curve.Values.size());
        for (qsizetype k = 0; k < curve.Values.size(); ++k) {
            double x = (curve.Values[k].x() - X->min()) * toX;
            if (X->isReverse()) x = plot.width() - x;
            double y = (curve.Values[k].y() - Y->min()) * toY;
            if (!Y->isReverse()) y = plot.height() - y;
            line[k] = QPointF(x, y);
        }
        const QPen& pen = curve.Pen;
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Each piece on its own, as the chart draws a series' line: pieces that meet overlap rather than
        // join.
        for (qsizetype k = 1; k < line.size(); ++k) painter->drawLine(line[k - 1], line[k]);
        if (curve.Dots) {
            // Clipped as the line is: a point on the plot's edge shows its inner half.
            const double radius = kDotShare * pen.width();
            painter->setPen(Qt::NoPen);
            painter->setBrush(pen.color());
            for (const QPointF& p : line) painter->drawEllipse(p, radius, radius);
        }
    }
    painter->restore();
}

}  // namespace quellix
