/*
 * Builds and grows the Monte Carlo dialog's lists of variables and general-distribution points,
 * and maps the radio group items to the controls the variable sheet shows. New variables come from
 * FirstMonteVariable when the list is empty and from AddedMonteVariable of entry 0 otherwise;
 * SetMonteVariableCount and HoldMonteVariable both go through that rule. Point lists only grow.
 * The navigation counts clamp a stored count to what the lists actually hold.
 */
#include "modelwindow/dialogs/MonteCarloSimulationRules.h"

#include <algorithm>

namespace quellix {

SMonteVar FirstMonteVariable() {
    SMonteVar first;
    first.Code = 0;
    first.Distr = 1;
    first.TimeGroup = 1;
    first.LayerNo = 1;
    return first;
}

SMonteVar AddedMonteVariable(const SMonteVar& first) {
    SMonteVar added = first;
    added.LayerNo = 1;
    added.Points.clear();
    return added;
}

void SetMonteVariableCount(CountedList<SMonteVar>& list, int count) {
    if (count <= 0) return;
    const SMonteVar filler = list.Count() == 0 ? FirstMonteVariable() : AddedMonteVariable(list[0]);
    list.SetCount(count, filler);
}

void HoldMonteVariable(CountedList<SMonteVar>& list, int index) {
    // An index the list already holds changes nothing. For example, with 3 entries, index 2
    // returns at once and index 4 grows the list to 5 entries.
    if (index < 0 || index < list.Count()) return;
    SetMonteVariableCount(list, index + 1);
}

void ExtendGeneralPoints(std::vector<SMonteGenPoints>& points, int count) {
    if (count <= static_cast<int>(points.size())) return;
    const SMonteGenPoints filler = points.empty() ? SMonteGenPoints{} : points.front();
    points.resize(static_cast<std::size_t>(count), filler);
}

int NavigablePointCount(int numPoints, const std::vector<SMonteGenPoints>& points) {
    return std::clamp(numPoints, 0, static_cast<int>(points.size()));
}

DistributionControls DistributionControlsOf(int item) {
    switch (item) {
        case 0:
            return {true, false, false, "Minimum:", "Maximum:"};
        case 1:
            return {true, true, false, "Minimum:", "Maximum:"};
        case 2:
            return {false, false, true, "", ""};
        case 3:
        case 4:
            // Normal and log-normal keep the mean in Minimum and the standard deviation in Maximum.
            return {true, false, false, "Mean:", "Standard Deviation:"};
        default:
            return {};
    }
}

LayerNumberControl LayerNumberControlOf(int item) {
    if (IsLayerVariable(item)) return {true, "Layer Number: "};
    if (item == 5) return {true, "Time Group: "};
    return {};
}

bool IsLayerVariable(int item) {
    // Items 2 to 4 are both the per-layer variables here and the items that LayerNumberControlOf
    // labels "Layer Number: ".
    return item >= 2 && item <= 4;
}

}  // namespace quellix
