#pragma once

#include <QChart>
#include <QPointF>
#include <QValueAxis>

namespace quellix {

// The position in the chart's coordinates of a value pair on the chart's horizontal and vertical value
// axes, reversed axes included (which QChart::mapToPosition does not follow in this Qt version).
inline QPointF MapToPlot(const QChart& chart, const QValueAxis& x, const QValueAxis& y, QPointF value) {
    const QRectF plot = chart.plotArea();
    const double xSpan = x.max() - x.min();
    const double ySpan = y.max() - y.min();
    double fx = xSpan > 0 ? (value.x() - x.min()) / xSpan : 0.5;
    double fy = ySpan > 0 ? (value.y() - y.min()) / ySpan : 0.5;
    if (x.isReverse()) fx = 1.0 - fx;
    if (!y.isReverse()) fy = 1.0 - fy;  // values grow upwards unless the axis is reversed
    return {plot.left() + fx * plot.width(), plot.top() + fy * plot.height()};
}

}  // namespace quellix
