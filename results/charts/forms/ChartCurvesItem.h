#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>

#include <cstddef>
#include <memory>
#include <vector>

class QChart;
class QValueAxis;
class QXYSeries;

namespace quellix {

// One curve of a chart as the chart's items paint it: its points in axis values, its pen (whose colour is
// the curve's), whether a dot marks each point, and whether it is shown (a click on its legend entry
// hides it). Where the chart draws the curve as a chart series of its own, that series' shown state is
// the curve's. A curve of a chart of many curves has none: its legend entry is one of a few that stand
// for the curves the legend shows, and entry `Index` of `Hidden` (the chart panel's) says whether it is
// hidden.
struct ChartCurve {
    const QXYSeries* Series = nullptr;
    QPen Pen;
    bool Dots = false;
    QList<QPointF> Values;
    std::shared_ptr<const std::vector<char>> Hidden;
    std::size_t Index = 0;

    bool Shown() const;
};

// Paints the curves of a chart of many curves in one item, as the chart would paint each of them as a
// series of its own: the line through the points in the curve's pen and, where the curve shows its
// points, a dot at each, all clipped to the plot area. A chart series costs more to make, to fill and to
// paint than its line does, so the chart panel keeps such charts' series empty and off the axes (legend
// entries only) and leaves the lines to this item. Call Refresh after the plot area or the axis ranges
// change. Owned by the chart.
class ChartCurvesItem : public QGraphicsItem {
  public:
    explicit ChartCurvesItem(QChart& chart);

    // The axes every curve is drawn on.
    void SetAxes(const QValueAxis& x, const QValueAxis& y);
    // The curves in drawing order (each later one over those before); none leaves the item empty.
    void SetCurves(std::vector<ChartCurve> curves);
    void Refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    QChart& Chart;
    const QValueAxis* X = nullptr;
    const QValueAxis* Y = nullptr;
    std::vector<ChartCurve> Curves;
};

}  // namespace quellix
