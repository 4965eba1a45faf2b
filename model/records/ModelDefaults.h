#pragma once

#include "model/records/ModelDocument.h"
#include "model/records/SinkRecords.h"

#include <cstdint>
#include <vector>

namespace quellix {

struct SPref;

// The number a new model takes in a project: one more than the highest existing model number, 1 for a
// project without models. Gaps below the highest number are not reused. Computed in 64 bits, so the
// number after 2147483647 is 2147483648; whether it may be used is the storage's question.
std::int64_t NextModelNumber(const std::vector<int>& existingIds);

// Fills the document with the values of a new model under the model number modelId. Units, the first
// layer and its symbol library come from the preferences; every field not named by the defaults keeps
// its value (0, false, empty on a freshly constructed document), and OutputView is left as it is.
void SetModelDefaults(ModelDocument& doc, const SPref& prefs, int modelId);

// Fills the layer with the values of a new layer: the preferences' new-layer values and units, the
// default symbol library, symbol 1 in black on white, no fractures and the fracture defaults.
void SetLayerDefaults(SLayer& layer, const SPref& prefs);

// Resets the decay settings of a passive sink and the defaultable values of every one of its depth
// intervals; depths, velocities and the number of intervals stay as they are.
void SetSinkDefaults(SSink& sink, const SPref& prefs);

// The same for every passive sink of the document's SinkList.
void SetSinkDefaults(ModelDocument& doc, const SPref& prefs);

}  // namespace quellix
