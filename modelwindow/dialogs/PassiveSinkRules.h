#pragma once

#include "model/records/SinkRecords.h"

#include <string>
#include <vector>

namespace quellix {

struct SPref;

// The first depth interval of a sink that had none: at the surface, a Darcy velocity of 1 m/a, no
// inflow or removal, a phase parameter of 1 and the layer values of a new model's first layer. Its
// half-life is in the user's default time unit.
SSinkGroup FirstSinkInterval(const std::string& defaultTimeUnit);

// An interval added below `above`: a copy of it (units too) that starts at its bottom depth and reaches
// down to the model's maximum depth maxDepth in uMaxDepth, converted into the bottom-depth unit of `above`.
SSinkGroup NextSinkInterval(const SSinkGroup& above, double maxDepth, const std::string& uMaxDepth);

// A sink for a time period the list does not hold yet: no intervals, no decay.
SSink NewSink(const SPref& prefs);

// What a new sink's intervals are made of.
struct SinkIntervalDefaults {
    double MaxDepth = 0.0;        // the model's maximum depth, in uMaxDepth
    std::string DefaultTimeUnit;  // the user's default time unit
    std::string uMaxDepth;        // the unit of MaxDepth (empty: metres)
};

// Gives a sink's interval list `count` entries (a negative count counts as 0). The count of a dialog
// applies at every keystroke, so the intervals that a smaller count cuts off are moved into `cut`
// (nearest first) and come back as they were when the count grows again within the same session; only
// beyond them are new intervals made, each below the one before (the first by FirstSinkInterval).
void SetSinkIntervalCount(std::vector<SSinkGroup>& groups, std::vector<SSinkGroup>& cut, int count,
                          const SinkIntervalDefaults& defaults);

// The intervals of sink `sink` (from 0) that can be shown: `count` (the dialog's number of intervals),
// but never more than the sink holds; 0 for a sink the list does not hold. A model read from a file may
// count more intervals than it stores.
int ShowableSinkIntervals(const std::vector<SSink>& sinks, int sink, int count);

}  // namespace quellix
