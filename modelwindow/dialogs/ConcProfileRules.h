#pragma once

#include "controls/ListNavigation.h"
#include "model/records/LayerRecords.h"
#include "model/records/ProfileRecords.h"

#include <optional>
#include <string>
#include <vector>

// The list rules of the initial concentration profile dialog: its sublayer table, the moves over that
// table and the resizing of the list of depth intervals.
namespace quellix {

// Makes the profile list the sublayer table of the first nLayers layers (never more than the list of
// layers holds) and returns its count: 1 + the number of sublayers. Entry j (from 0) spans sublayer j + 1
// of the column; the final entry starts at the base of the last layer and is as thick as that layer's
// sublayers. A sublayer is the layer's Thickness, converted from its uThickness into uDepth (an empty
// unit is the metre), divided by its NSubLayer; every depth of the table is in uDepth. Only
// the depths of entries that exist are rewritten; their concentrations and units stay, and so do entries
// beyond the count. Entries added have Conc 0 and the units uDepth, uDepth, uConc.
// A layer without sublayers (NSubLayer 0 or less) adds nothing, as it adds no depth to the column in a
// run. Sublayers beyond kMaxLayerCount in all (more than a column can hold) are left out of the table.
int FillSublayerTable(std::vector<SProfileGroup>& list, const std::vector<SLayer>& layers, int nLayers,
                      const std::string& uDepth, const std::string& uConc);

// The entry (from 0) that a move over the sublayer table leads to from entry `index` of `count` entries,
// or nullopt when the button does nothing. Next stops at the last sublayer (count - 2); Last goes to the
// final entry (count - 1), but only from before the last sublayer.
std::optional<int> SublayerMoveTarget(ListMove move, int index, int count);

// Sets the number of depth intervals to count (clamped at 0). Entries cut are moved to the front of held,
// so that a larger count within the same dialog session brings them back as they were; entries beyond
// what list and held hold get TopDepth, BottomDepth and Conc 0 and the three units of the first entry
// (uDepth, uDepth and uConc when the list is empty).
void ResizeIntervals(std::vector<SProfileGroup>& list, std::vector<SProfileGroup>& held, int count,
                     const std::string& uDepth, const std::string& uConc);

}  // namespace quellix
