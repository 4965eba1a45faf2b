#pragma once

#include <QString>

#include <utility>

namespace quellix {

// The range an axis shows for the extent [min, max] of its data: a point, an extent too narrow for the
// chart library (1e-11 or less) or a non-finite extent gets a width of its own, so the chart never draws
// a degenerate axis.
std::pair<double, double> AxisRange(double min, double max);

// The chart library takes a span of 1e-12 or less for no span at all and then draws its curves where
// the chart before had them. An axis whose data lie that close to 0 is handed to it in units of a power
// of ten: AxisExponent is that power, the exponent of the largest magnitude of [min, max] where it is
// below 1e-6, else 0 (and 0 for an extent that is not finite or all 0).
int AxisExponent(double min, double max);
// value / 10^exponent, for every exponent a double's range needs (-324 to 308).
double ScaleDown(double value, int exponent);
// The format of the labels of ticks `step` apart from low to high on an axis in units of 10^exponent
// (low, high and step in those units): LabelFormat followed by "e" and the exponent, so that a label
// reads as the value it stands for ("2.5e-14"); LabelFormat itself where the exponent is 0.
QString AxisLabelFormat(double low, double high, double step, int exponent);

// The printf format of the labels of ticks `step` apart on an axis from low to high: fixed-point with the
// decimals the step needs, or the exponent form where fixed-point would need more than 15 digits before
// the point (a very deep column) or after it, which a double does not hold and the axis has no room for.
QString LabelFormat(double low, double high, double step);

}  // namespace quellix
