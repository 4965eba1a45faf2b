/*
 * Paints a colour grid's cells into a chart's plot area as filled rectangles, with optional cell
 * outlines and centred labels, placing each cell by two value axes. It stays hidden and paints
 * nothing until SetGrid hands it a grid and axes; Clear drops both again.
 */
#include "results/charts/forms/ColorGridItem.h"

#include "controls/forms/QtPen.h"
#include "results/charts/forms/ChartMapping.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>

namespace quellix {

ColorGridItem::ColorGridItem(QChart& chart) : QGraphicsItem(&chart), Chart(chart) {
    // Above the plot area's background and grid lines, below the axes, the curves and the legend.
    setZValue(2.5);
    // Hidden until SetGrid gives it a grid to paint.
    setVisible(false);
}

void ColorGridItem::SetGrid(const ColorGridSeries& grid, const QValueAxis& x, const QValueAxis& y) {
    prepareGeometryChange();
    Grid = grid;
    X = &x;
    Y = &y;
    setVisible(true);
    update();
}

void ColorGridItem::Clear() {
    prepareGeometryChange();
    Grid = {};
    X = nullptr;
    Y = nullptr;
    setVisible(false);
}

// boundingRect reads the plot area live, so announcing a geometry change lets the scene pick up a
// resized plot area.
void ColorGridItem::Refresh() {
    prepareGeometryChange();
    update();
}

QRectF ColorGridItem::boundingRect() const {
    return Chart.plotArea();
}

void ColorGridItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // No axes means no grid has been set since construction or the last Clear.
    if (X == nullptr || Y == nullptr) return;
    const auto map = [this](double time, double depth) {
        return MapToPlot(Chart, *X, *Y, QPointF(time, depth));
    };
    const QRectF plot = Chart.plotArea();
    painter->save();
    painter->setClipRect(plot);
    painter->setRenderHint(QPainter::Antialiasing, false);

    QPen gridPen(Qt::NoPen);
    if (Grid.PenVisible) {
        // At least 1 pixel wide; cosmetic keeps that width in pixels whatever transform the
        // painter has.
        gridPen = QPen(ToQColor(Grid.Pen.Color), std::max(1, Grid.Pen.Width), ToQtPenStyle(Grid.Pen.Style));
        gridPen.setCosmetic(true);
    }
    for (const ColorGridCell& cell : Grid.Cells) {
        const QPointF a = map(cell.Left, cell.Top);
        const QPointF b = map(cell.Right, cell.Bottom);
        // On a reversed axis the mapped top-left corner can fall right of or below the other, and
        // normalizing swaps the corners so the rectangle has a positive size.
        const QRectF r = QRectF(a, b).normalized();
        // Cells wholly off the plot are skipped; the clip rectangle trims those that are only
        // partly in it.
        if (!r.intersects(plot)) continue;
        painter->fillRect(r, ToQColor(cell.Color));
    }
    if (Grid.PenVisible) {
        painter->setPen(gridPen);
        painter->setBrush(Qt::NoBrush);
        for (const ColorGridCell& cell : Grid.Cells) {
            const QPointF a = map(cell.Left, cell.Top);
            const QPointF b = map(cell.Right, cell.Bottom);
            painter->drawRect(QRectF(a, b).normalized());
        }
    }
    if (Grid.MarksVisible) {
        painter->setPen(Qt::black);
        QFont font = painter->font();
        font.setPointSizeF(7.0);
        painter->setFont(font);
        for (const ColorGridCell& cell : Grid.Cells) {
            const QPointF p = map(cell.Time, cell.Depth);
            // A label is drawn only when its cell's Time/Depth point lies inside the plot area.
            if (!plot.contains(p)) continue;
            const QString text = QString::fromStdString(cell.Label);
            QRectF box = painter->fontMetrics().boundingRect(text);
            box.moveCenter(p);
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }
    painter->restore();
}

}  // namespace quellix
