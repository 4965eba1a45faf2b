#pragma once

#include "controls/ListNavigation.h"
#include "engine/RunRefusals.h"
#include "model/records/SinkRecords.h"
#include "model/records/VariableRecords.h"

#include <vector>

// The list rules of the time-varying properties dialog: its periods, the sinks of their increments and
// the depth intervals of each sink. Every list only grows while the dialog is open; the counts say how
// many entries are in use, so entries beyond a lowered count come back when the count is raised again.
namespace quellix {

struct SPref;

// The most depth intervals a sink may have: a column holds at most 999 sublayers, so more depth
// intervals than that cannot differ. The number of increments of a period is taken as typed; a run
// takes at most MaxRunIncrements of them in all.
inline constexpr int kMaxDepthIntervalCount = kMaxLayerCount;
// The most sinks the dialog keeps: one per increment of the most increments a run takes. A sink index
// beyond it (a number of increments typed or stored far out of range) names no sink, and no list is
// extended to reach it.
inline constexpr int kMaxSinkCount = MaxRunIncrements;

// New entries. Default units come from the preferences: time, depth, concentration and dry density.
SVariableGroup NewFirstPeriod(const SPref& prefs);
SSinkGroup NewFirstInterval(const SPref& prefs);
// One interval from NewFirstInterval, no decay in the source or the base (half-lives in "yr").
SSink NewFirstSink(const SPref& prefs);

// The index into the sink list of the first increment of `period` (from 0): the sum of the numbers of
// increments of the periods before it that the list holds. A negative number of increments counts as
// 0, and the sum stops at kMaxSinkCount, so the index is never negative and never overflows.
int PeriodBaseIndex(const SVariable& variable, int period);

// Follows a change of the number of increments of the period whose sinks start at `base` (its
// PeriodBaseIndex) from `oldCount` to `newCount` (a negative number counts as 0): the sinks beyond the
// new number are removed, or copies of the period's last sink (of the sink before it when it has none,
// NewFirstSink when the list is empty) are inserted after its sinks, so that every later period keeps
// its own sinks. A list that ends within the period holds no later period's sinks and gets no copies;
// the list never grows beyond kMaxSinkCount.
void ResizePeriodSinks(std::vector<SSink>& sinks, int base, int oldCount, int newCount, const SPref& prefs);

// Gives the period list `count` entries when it holds fewer (it is never cut). Each period added, in
// index order, is NewFirstPeriod at index 0 and otherwise a copy of the period before it with one
// increment, and one sink is appended for it: NewFirstSink when the sink list is empty, else a copy of
// its last sink.
void AddPeriods(SVariable& variable, std::vector<SSink>& sinks, int count, const SPref& prefs);

// Makes the sink list hold `index`, appending copies of its last sink (NewFirstSink when it is empty).
// False, with nothing appended, when the index is negative or not below kMaxSinkCount.
bool AddSinkCopiesTo(std::vector<SSink>& sinks, int index, const SPref& prefs);
// The same with empty sinks (numbers 0, units empty, no intervals).
bool AddEmptySinksTo(std::vector<SSink>& sinks, int index);

// Gives the sink's interval list `count` entries when it holds fewer, at most kMaxDepthIntervalCount:
// the first from NewFirstInterval, each later one a copy of the interval before it.
void AddIntervals(SSink& sink, int count, const SPref& prefs);

}  // namespace quellix
