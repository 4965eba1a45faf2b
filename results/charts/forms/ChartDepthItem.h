#pragma once

#include "results/charts/forms/ChartCurvesItem.h"

#include <QColor>
#include <QGraphicsItem>

#include <vector>

class QChart;
class QValueAxis;

namespace quellix {

// The 3D view of a line chart. The plot area is the front of a box that recedes up and to the right by
// its depth, a tenth of the plot area's smaller side: its floor and left wall show as strips along the
// bottom and the left of the plot area, its back wall fills the rest, and the grid lines of the axes'
// ticks run over them (the chart's own grid lines are switched off meanwhile). Every visible curve is
// drawn as a ribbon from its line on the front back to the back wall; the curves themselves are drawn
// over their ribbons (by the chart or by ChartCurvesItem), on the axes at the front edges. Everything stays
// inside the plot area. Call Refresh after the plot area, the axis ranges or the curves change. Owned by the
// chart.
class ChartDepthItem : public QGraphicsItem {
  public:
    // A tenth of the smaller side of the plot area.
    static constexpr double kDepthShare = 0.1;

    explicit ChartDepthItem(QChart& chart);

    // The axes every curve is drawn on with the colour of their grid lines, and the curves in drawing
    // order.
    void SetAxes(const QValueAxis& x, const QValueAxis& y, const QColor& grid);
    void SetCurves(std::vector<ChartCurve> curves);
    // On for the 3D view, off for the flat one (nothing is painted).
    void SetShown(bool shown);
    // The depth in pixels for the present plot area; 0 when the view is flat.
    double Depth() const;
    void Refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    void PaintWalls(QPainter& painter, const QRectF& front, double depth) const;
    void PaintRibbons(QPainter& painter, double depth) const;

    QChart& Chart;
    const QValueAxis* X = nullptr;
    const QValueAxis* Y = nullptr;
    QColor GridColor;
    std::vector<ChartCurve> Curves;
};

}  // namespace quellix
