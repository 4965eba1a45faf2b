#pragma once

#include "controls/ListNavigation.h"
#include "model/records/DecayRecords.h"

#include <optional>
#include <string>

// The list rules of the "Radioactive/Biological Decay" dialog's depth ranges.
namespace quellix {

// Applies a typed number of depth ranges (clamped at 0) to the ranges of a dialog session. Ranges that
// a smaller count cut are only hidden and come back when the count grows again; a range the session
// never held is new: depths and half-life 0 and the three unit texts of range 1 (the model's depth unit
// uDepth for both depths and "yr" when there is no range 1 at all).
void SetDecayRangeCount(CountedList<SDecayGrp>& ranges, int count, const std::string& uDepth);

// The ranges the navigator moves over: the number of ranges in use, but never more than the list
// holds (a model read from a file may count more ranges than it has rows).
int NavigableDecayRanges(int numRanges, const CountedList<SDecayGrp>& ranges);

// What the top depth of range `index` (from 0) shows after Next has moved to it: the bottom depth of
// the range before when the top depth shown is 0, so that ranges entered in order join up; nullopt
// when it keeps its value.
std::optional<double> TopDepthAfterNext(const CountedList<SDecayGrp>& ranges, int index, double shownTop);

}  // namespace quellix
