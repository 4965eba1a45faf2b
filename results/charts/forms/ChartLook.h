#pragma once

#include <QFont>
#include <QPen>

namespace quellix {

struct ChartSeries;
struct SPrefFont;

// A preference font as Qt's. The size follows the Windows font height it is stored as: a negative
// height is a point size (as the Preferences dialog stores it), a positive one the font's cell height in
// pixels (as the built-in defaults are).
QFont ToQFont(const SPrefFont& pref);

// A curve's pen: a chart series' own in the curve's colour, 2 pixels wide.
QPen CurvePen(const ChartSeries& desc);

}  // namespace quellix
