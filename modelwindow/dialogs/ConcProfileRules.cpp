/*
 * Keeps an initial concentration profile's entry tables in step with the layers: FillSublayerTable
 * writes each sublayer's top and bottom depth, SublayerMoveTarget bounds moves through the
 * entries, and ResizeIntervals grows or shrinks an interval list, parking dropped entries in a
 * held list for restoring.
 */
#include "modelwindow/dialogs/ConcProfileRules.h"

#include "model/units/Units.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace quellix {

namespace {

SProfileGroup NewEntry(const std::string& uDepth, const std::string& uConc) {
    SProfileGroup entry;
    entry.uTopDepth = uDepth;
    entry.uBottomDepth = uDepth;
    entry.uConc = uConc;
    return entry;
}

}  // namespace

int FillSublayerTable(std::vector<SProfileGroup>& list, const std::vector<SLayer>& layers, int nLayers,
                      const std::string& uDepth, const std::string& uConc) {
    if (list.empty()) list.push_back(NewEntry(uDepth, uConc));

    // Only layers present in both nLayers and the vector are read; the cap below keeps count - 1
    // within kMaxLayerCount, after which later layers add nothing.
    const int layerCount = std::clamp(nLayers, 0, static_cast<int>(layers.size()));
    int count = 1;
    std::size_t entry = 1;  // the entry of the next sublayer's top
    double depth = 0.0;     // the running depth, in uDepth
    for (int i = 0; i < layerCount; ++i) {
        const SLayer& layer = layers[static_cast<std::size_t>(i)];
        const int sublayers = std::min(layer.NSubLayer, kMaxLayerCount - (count - 1));
        if (sublayers <= 0) continue;
        // Divides by the full NSubLayer, not the capped count, so a truncated layer keeps its
        // step; sublayers > 0 ensures NSubLayer is at least 1. Example: a 2 m layer of 2 sublayers
        // gives t = 1, entries spanning 1 to 2 and 2 to 3, and count 3.
        const double t = ConvertLengthInto(layer.Thickness, layer.uThickness, uDepth) / layer.NSubLayer;
        count += sublayers;
        // Resets the previous entry's bottom to its top plus this layer's step, so the last entry
        // of the layer above ends with the new layer's step.
        list[entry - 1].BottomDepth = list[entry - 1].TopDepth + t;
        for (int s = 0; s < sublayers; ++s) {
            depth += t;
            if (list.size() <= entry) list.push_back(NewEntry(uDepth, uConc));
            list[entry].TopDepth = depth;
            list[entry].BottomDepth = depth + t;
            ++entry;
        }
    }
    return count;
}

std::optional<int> SublayerMoveTarget(ListMove move, int index, int count) {
    switch (move) {
        case ListMove::First:
            if (index > 0) return 0;
            break;
        case ListMove::Previous:
            if (index > 0) return index - 1;
            break;
        case ListMove::Next:
            if (index < count - 2) return index + 1;
            break;
        case ListMove::Last:
            if (index < count - 2) return count - 1;
            break;
    }
    return std::nullopt;
}

void ResizeIntervals(std::vector<SProfileGroup>& list, std::vector<SProfileGroup>& held, int count,
                     const std::string& uDepth, const std::string& uConc) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    if (list.size() > n) {
        // Dropped entries go to the front of held in order, and growing takes them back from the
        // front, so shrinking 5 to 3 and growing back restores entries 3 and 4 unchanged.
        held.insert(held.begin(), std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(n)),
                    std::make_move_iterator(list.end()));
        list.resize(n);
        return;
    }
    const std::size_t restored = std::min(n - list.size(), held.size());
    list.insert(list.end(), std::make_move_iterator(held.begin()),
                std::make_move_iterator(held.begin() + static_cast<std::ptrdiff_t>(restored)));
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(restored));
    if (list.size() < n) {
        SProfileGroup filler = NewEntry(uDepth, uConc);
        if (!list.empty()) {
            // New entries take the first entry's units, or uDepth and uConc when the list is
            // empty.
            filler.uTopDepth = list.front().uTopDepth;
            filler.uBottomDepth = list.front().uBottomDepth;
            filler.uConc = list.front().uConc;
        }
        list.resize(n, filler);
    }
}

}  // namespace quellix
