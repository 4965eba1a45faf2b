#pragma once

#include "results/charts/ChartRecords.h"

#include <QGraphicsItem>

class QChart;
class QValueAxis;

namespace quellix {

// Paints the cells of a colour grid into the plot area of a chart, placed by its time (horizontal) and
// depth (vertical) axes. Call Refresh after the plot area or the axis ranges change. Owned by the chart.
class ColorGridItem : public QGraphicsItem {
  public:
    explicit ColorGridItem(QChart& chart);

    // Shows grid, placed by the axes x and y.
    void SetGrid(const ColorGridSeries& grid, const QValueAxis& x, const QValueAxis& y);
    void Clear();
    void Refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    QChart& Chart;
    ColorGridSeries Grid;
    const QValueAxis* X = nullptr;
    const QValueAxis* Y = nullptr;
};

}  // namespace quellix
