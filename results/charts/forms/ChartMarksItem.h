#pragma once

#include "results/charts/forms/ChartCurvesItem.h"

#include <QGraphicsItem>
#include <QString>

#include <cstddef>
#include <vector>

class QChart;
class QValueAxis;

namespace quellix {

// Paints the marks of a chart's curves: at every point of a curve whose marks are shown, a small framed
// label with the point's text just above it. Call Refresh after the plot area or the axis ranges change.
// Owned by the chart.
class ChartMarksItem : public QGraphicsItem {
  public:
    explicit ChartMarksItem(QChart& chart);

    // The axes every marked curve is drawn on.
    void SetAxes(const QValueAxis& x, const QValueAxis& y);
    // The labels of curve `index` of the chart, one per point in point order.
    void AddCurve(std::size_t index, ChartCurve curve, std::vector<QString> labels);
    void Clear();
    void Refresh();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  private:
    struct Marked {
        std::size_t Index = 0;
        ChartCurve Curve;
        std::vector<QString> Labels;
    };

    QChart& Chart;
    const QValueAxis* X = nullptr;
    const QValueAxis* Y = nullptr;
    std::vector<Marked> Curves;
};

}  // namespace quellix
