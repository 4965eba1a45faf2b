#pragma once

namespace quellix {

// x rounded away from zero to `figures` significant figures: 1234.5 to 4 is 1235, 0.00012341 to 2 is
// 0.00013, -2.5e-9 to 1 is -3e-9, 99.91 to 3 is 100, 0 is 0. The liner editors and the leakage
// calculators round every velocity they compute to 4 figures.
//
// A value that already has no more than `figures` figures comes back unchanged, although its binary
// form is a little above or below the decimal one (0.07 to 1 figure is 0.07, not 0.08), so rounding
// twice gives the same as rounding once. Fewer than 1 figure counts as 1; from 17 figures on, which is
// all a double holds, x comes back as it is, and so do infinities and NaN.
double RoundUpToFigures(double x, int figures);

}  // namespace quellix
