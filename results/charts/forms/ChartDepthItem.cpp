#include "results/charts/forms/ChartDepthItem.h"

#include "results/charts/forms/ChartMapping.h"

#include <QChart>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

const QColor kBackWall(255, 255, 255, 150);
const QColor kSideWall(205, 205, 205, 150);
const QColor kFloor(170, 170, 170, 150);
const QColor kEdges(128, 128, 128);
constexpr int kRibbonAlpha = 60;
constexpr int kBackEdgeAlpha = 150;

// The values of an axis's ticks, lowest first: tickCount of them from min to max.
std::vector<double> TickValues(const QValueAxis& axis) {
    std::vector<double> values;
    const int count = std::max(2, axis.tickCount());
    for (int k = 0; k < count; ++k)
        values.push_back(axis.min() + (axis.max() - axis.min()) * k / (count - 1));
    return values;
}

}  // namespace

ChartDepthItem::ChartDepthItem(QChart& chart) : QGraphicsItem(&chart), Chart(chart) {
    // Above the chart's background, below its axes and curves.
    setZValue(1.5);
    setVisible(false);
    // The ribbons of many curves take as long to paint as the curves themselves: the view keeps them as a
    // picture, painted again only after update(), so that showing the chart again (a copy, an image, an
    // exposed window) only copies it.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

void ChartDepthItem::SetAxes(const QValueAxis& x, const QValueAxis& y, const QColor& grid) {
    X = &x;
    Y = &y;
    GridColor = grid;
}

void ChartDepthItem::SetCurves(std::vector<ChartCurve> curves) {
    Curves = std::move(curves);
    update();
}

void ChartDepthItem::SetShown(bool shown) {
    setVisible(shown);
    update();
}

double ChartDepthItem::Depth() const {
    if (!isVisible()) return 0.0;
    const QRectF front = Chart.plotArea();
    return std::round(kDepthShare * std::min(front.width(), front.height()));
}

void ChartDepthItem::Refresh() {
    prepareGeometryChange();
    update();
}

QRectF ChartDepthItem::boundingRect() const {
    return Chart.plotArea();
}

void ChartDepthItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const double depth = Depth();
    if (depth < 1.0 || X == nullptr || Y == nullptr) return;
    const QRectF front = Chart.plotArea();
    painter->save();
    painter->setClipRect(front);
    painter->setRenderHint(QPainter::Antialiasing, true);
    PaintWalls(*painter, front, depth);
    PaintRibbons(*painter, depth);
    painter->restore();
}

void ChartDepthItem::PaintWalls(QPainter& painter, const QRectF& front, double depth) const {
    const QPointF back(depth, -depth);
    const QRectF wall = front.translated(back);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBackWall);
    painter.drawRect(wall);
    painter.setBrush(kSideWall);
    painter.drawPolygon(QPolygonF{front.topLeft(), wall.topLeft(), wall.bottomLeft(), front.bottomLeft()});
    painter.setBrush(kFloor);
    painter.drawPolygon(
        QPolygonF{front.bottomLeft(), wall.bottomLeft(), wall.bottomRight(), front.bottomRight()});

    // The grid lines of the ticks: over the floor (the horizontal axis's ticks) or the left wall (the
    // vertical axis's) from the front edge back, and on across the back wall.
    QPen grid(GridColor, 1);
    grid.setCosmetic(true);
    painter.setPen(grid);
    for (double value : TickValues(*X)) {
        const double x = MapToPlot(Chart, *X, *Y, QPointF(value, Y->min())).x();
        painter.drawLine(QPointF(x, front.bottom()), QPointF(x + depth, wall.bottom()));
        painter.drawLine(QPointF(x + depth, wall.bottom()), QPointF(x + depth, wall.top()));
    }
    for (double value : TickValues(*Y)) {
        const double y = MapToPlot(Chart, *X, *Y, QPointF(X->min(), value)).y();
        painter.drawLine(QPointF(front.left(), y), QPointF(wall.left(), y - depth));
        painter.drawLine(QPointF(wall.left(), y - depth), QPointF(wall.right(), y - depth));
    }

    // The edges where the walls meet.
    QPen edges(kEdges, 1);
    edges.setCosmetic(true);
    painter.setPen(edges);
    painter.drawLine(front.bottomLeft(), wall.bottomLeft());
    painter.drawLine(wall.bottomLeft(), wall.topLeft());
    painter.drawLine(wall.bottomLeft(), wall.bottomRight());
}

void ChartDepthItem::PaintRibbons(QPainter& painter, double depth) const {
    const QPointF back(depth, -depth);
    for (const ChartCurve& curve : Curves) {
        if (!curve.Shown() || curve.Values.size() < 2) continue;
        const QList<QPointF>& values = curve.Values;
        QPolygonF line;
        line.reserve(values.size());
        for (const QPointF& v : values) line << MapToPlot(Chart, *X, *Y, v);
        // The ribbon in pieces along which the line keeps turning the same way against the depth: each
        // piece, the line there and its copy at the back, is a simple polygon and is filled at once.
        // Filled without antialiasing, pieces that meet share their edge pixels exactly.
        QColor fill = curve.Pen.color();
        fill.setAlpha(kRibbonAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const auto turn = [&](qsizetype k) {
            const QPointF d = line[k] - line[k - 1];
            const double t = d.x() * back.y() - d.y() * back.x();
            return t > 0.0 ? 1 : t < 0.0 ? -1 : 0;
        };
        qsizetype start = 0;
        while (start + 1 < line.size()) {
            qsizetype end = start + 1;
            const int way = turn(end);
            while (end + 1 < line.size() && turn(end + 1) == way) ++end;
            if (way != 0) {
                QPolygonF piece;
                for (qsizetype k = start; k <= end; ++k) piece << line[k];
                for (qsizetype k = end; k >= start; --k) piece << line[k] + back;
                painter.drawPolygon(piece);
            }
            start = end;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        QColor edge = curve.Pen.color();
        edge.setAlpha(kBackEdgeAlpha);
        QPen pen(edge, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPolyline(line.translated(back));
    }
}

}  // namespace quellix
