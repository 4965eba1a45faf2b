#pragma once

#include <QString>

#include <utility>

namespace quellix {

// The range an axis shows for the extent [min, max] of its data: a point or a non-finite extent gets a
// width of its own, so the chart never draws a degenerate axis.
std::pair<double, double> AxisRange(double min, double max);

// The printf format of the labels of ticks `step` apart on an axis from low to high: fixed-point with the
// decimals the step needs, or the exponent form where fixed-point would need more than 15 digits before
// the point (a very deep column) or after it, which a double does not hold and the axis has no room for.
QString LabelFormat(double low, double high, double step);

}  // namespace quellix
