#include "modelwindow/dialogs/SublayerCheck.h"

#include <cmath>
#include <limits>

namespace quellix {

double EffectiveMaxThickness(double maxThickness) {
    return maxThickness == 0.0 ? kDefaultMaxThickness : maxThickness;
}

SublayerVerdict CheckSublayers(double thickness, int nSubLayers, double maximum, int mostSublayers) {
    SublayerVerdict verdict;
    if (!(maximum > 0.0)) return verdict;
    const double sublayer = thickness / static_cast<double>(nSubLayers < 1 ? 1 : nSubLayers);
    if (!(sublayer > maximum)) return verdict;
    verdict.TooThick = true;
    // Too thick means thickness / maximum > 1, so the count is at least 1; a thickness beyond any
    // sensible number of sublayers is held at the largest count an int takes.
    const double count = std::trunc(thickness / maximum + 0.9);
    constexpr double kLargest = static_cast<double>(std::numeric_limits<int>::max());
    verdict.AdjustedCount = count >= kLargest ? std::numeric_limits<int>::max() : static_cast<int>(count);
    verdict.BeyondLimit = verdict.AdjustedCount > mostSublayers;
    return verdict;
}

}  // namespace quellix
