#include "modelwindow/dialogs/DecayRules.h"

#include <algorithm>

namespace quellix {

void SetDecayRangeCount(CountedList<SDecayGrp>& ranges, int count, const std::string& uDepth) {
    count = std::max(count, 0);
    if (count == 0) {
        ranges.SetCount(0);
        return;
    }
    // Range 1 first: a hidden range 1 comes back as it was; only a list that never held one gets an
    // empty one in the model's units. New ranges beyond take its units.
    if (ranges.Count() == 0) {
        SDecayGrp first;
        first.uTopDepth = uDepth;
        first.uBottomDepth = uDepth;
        first.uHalfLife = "yr";
        ranges.SetCount(1, first);
    }
    SDecayGrp added;
    added.uTopDepth = ranges[0].uTopDepth;
    added.uBottomDepth = ranges[0].uBottomDepth;
    added.uHalfLife = ranges[0].uHalfLife;
    ranges.SetCount(count, added);
}

int NavigableDecayRanges(int numRanges, const CountedList<SDecayGrp>& ranges) {
    return std::clamp(numRanges, 0, ranges.Count());
}

std::optional<double> TopDepthAfterNext(const CountedList<SDecayGrp>& ranges, int index, double shownTop) {
    if (shownTop != 0.0 || index < 1 || index > ranges.Count()) return std::nullopt;
    return ranges[index - 1].BottomDepth;
}

}  // namespace quellix
