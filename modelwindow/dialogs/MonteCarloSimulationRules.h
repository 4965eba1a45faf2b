#pragma once

#include "controls/ListNavigation.h"
#include "model/records/MonteRecords.h"

#include <vector>

// What the Monte Carlo and sensitivity dialog does to its lists, apart from the controls.
namespace quellix {

// The most variables the number of variables may ask for: one source concentration, one Darcy
// velocity, a thickness, a diffusion coefficient and a distribution coefficient for each of at most
// kMaxLayerCount layers, and an end time for each of at most kMaxPeriodCount periods.
inline constexpr int kMaxMonteVariableCount = 2 + 3 * kMaxLayerCount + kMaxPeriodCount;
// The most points of one general distribution (a table of cumulative probabilities).
inline constexpr int kMaxGeneralPointCount = 10000;

// The variable that a list without variables starts with: initial source concentration (code 0),
// uniform (1), bounds and mode 0, no points, period 1, layer 1.
SMonteVar FirstMonteVariable();

// A variable added when the number of variables is raised: the code, distribution, bounds, mode, number
// of points and period of `first`, layer 1 and no points.
SMonteVar AddedMonteVariable(const SMonteVar& first);

// Applies a typed number of variables to the list: a count of 0 or below leaves it as it is; otherwise
// the list gets `count` entries. Entries cut by an earlier, smaller count come back as they were;
// entries the list never held are new: a list without variables starts with FirstMonteVariable, and
// every further new entry is AddedMonteVariable of the first.
void SetMonteVariableCount(CountedList<SMonteVar>& list, int count);

// Makes the list hold entry `index` (from 0), adding entries as SetMonteVariableCount does; a negative
// index changes nothing.
void HoldMonteVariable(CountedList<SMonteVar>& list, int index);

// Extends the points of a general distribution to `count` entries when it has fewer (it is never cut):
// a new first point is (0, 0), every later new point a copy of the first.
void ExtendGeneralPoints(std::vector<SMonteGenPoints>& points, int count);

// The points the point buttons move over: the number of points in use, within the points the shown
// variable has.
int NavigablePointCount(int numPoints, const std::vector<SMonteGenPoints>& points);

// What the variable sheet shows for an item of the distribution group (0 uniform to 4 log-normal; any
// other item, e.g. -1 for none selected, shows none of these controls).
struct DistributionControls {
    bool Bounds = false;  // the minimum and maximum edits and their labels
    bool Mode = false;    // the mode edit and its label
    bool Points = false;  // the group of the general distribution's points
    const char* MinimumLabel = "";
    const char* MaximumLabel = "";
};
DistributionControls DistributionControlsOf(int item);

// The layer number or period edit for an item of the variable type group: hidden for items 0 and 1 (and
// none selected), "Layer Number: " for items 2 to 4, "Time Group: " for item 5.
struct LayerNumberControl {
    bool Shown = false;
    const char* Label = "";
};
LayerNumberControl LayerNumberControlOf(int item);

// True when item (of the variable type group) is one of the per-layer variables 2 to 4, whose layer
// number the edit holds.
bool IsLayerVariable(int item);

}  // namespace quellix
