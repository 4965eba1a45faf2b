/*
 * Recomputes what the model window's input commands derive after a dialog: the layer list for a
 * new count, the column depth, the maximum depth raised to hold it, and the option switches.
 * ApplyLayerData and ApplyBoundaryData first derive model.Units again, because ColumnDepth and the
 * maximum-depth comparison both convert into those units.
 */
#include "modelwindow/InputCommands.h"

#include "model/units/Units.h"

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

// A maximum depth that has to be raised: below the depth it must hold, or not a number.
bool BelowOrNotANumber(double value, double bound) {
    // isnan is needed because a NaN compares false with every bound, so value < bound alone would
    // keep a NaN maximum depth.
    return std::isnan(value) || value < bound;
}

void DeriveWorkingUnits(ModelDocument& model) {
    model.Units = SetWorkingUnits(model.uDepth, model.uTime, model.uConc);
}

double MaxDepthInWorkingUnits(const ModelDocument& model) {
    return ConvertLength(model.GeneralData.MaxDepth, model.GeneralData.uMaxDepth, model.Units);
}

}  // namespace

void ResizeLayerList(std::vector<SLayer>& layers, int count, const SLayer& newLayer) {
    if (count < 0) return;
    const std::size_t wanted = static_cast<std::size_t>(std::min(count, kMaxLayerListCount));
    if (layers.size() >= wanted) {
        layers.resize(wanted);
        return;
    }
    layers.reserve(wanted);
    while (layers.size() < wanted) {
        if (layers.empty()) {
            layers.push_back(newLayer);
            continue;
        }
        // Each added entry copies the current last one, which may itself be a copy: growing one
        // entry to three gives two copies of entry 0, both unnamed with thickness 0.
        SLayer added = layers.back();
        added.Name.clear();
        added.Thickness = 0.0;
        layers.push_back(std::move(added));
    }
}

double ColumnDepth(const ModelDocument& model) {
    return ColumnDepth(model, model.Units);
}

double ColumnDepth(const ModelDocument& model, const WorkingUnits& units) {
    double total = 0.0;
    for (const SLayer& layer : model.LayerList) total += ConvertLength(layer.Thickness, layer.uThickness, units);
    const SBoundaryBottom3& base = model.BoundaryData.Bottom3;
    // Only bottom type 3 adds the base thickness; every other bottom type counts the layers alone.
    if (model.BoundaryData.Bottom == 3) total += ConvertLength(base.Thickness, base.uThickness, units);
    return total;
}

void ApplyLayerData(ModelDocument& model) {
    model.GeneralData.Fractures = std::any_of(model.LayerList.begin(), model.LayerList.end(),
                                              [](const SLayer& layer) { return layer.FractureType > 0; });
    DeriveWorkingUnits(model);
    double total = ColumnDepth(model);
    // The negated comparison also catches NaN, so a column of zero or not-a-number depth is taken
    // as 10.
    if (!(total > 0.0)) total = 10.0;
    if (BelowOrNotANumber(MaxDepthInWorkingUnits(model), total)) {
        model.GeneralData.MaxDepth = total;
        model.GeneralData.uMaxDepth = model.Units.LengthUnit;
    }
}

void ApplyBoundaryData(ModelDocument& model) {
    DeriveWorkingUnits(model);
    const double total = ColumnDepth(model);
    const int bottom = model.BoundaryData.Bottom;
    // Unlike ApplyLayerData, a NaN maximum depth fails this comparison and is left to the check
    // below, which sets 10 without changing uMaxDepth.
    if ((bottom == 3 || bottom == 4) && MaxDepthInWorkingUnits(model) < total) {
        model.GeneralData.MaxDepth = total;
        model.GeneralData.uMaxDepth = model.Units.LengthUnit;
    }
    if (!(model.GeneralData.MaxDepth > 0.0)) model.GeneralData.MaxDepth = 10.0;
}

bool MaxThicknessIsSpecified(double maxThickness) {
    return !std::isnan(maxThickness) && maxThickness != 5.0;
}

bool DecayIsPresent(const SDecay& decay) {
    return decay.TopDecay || decay.BottomDecay || decay.NRanges >= 1;
}

bool ProfileIsPresent(const SProfile& profile) {
    return profile.NSubLayers > 0 || profile.SoilFlux > 0.0 || profile.BaseFlux > 0.0;
}

bool PassiveSinkIsPresent(const std::vector<SSink>& sinks) {
    return !sinks.empty() && sinks.front().NGroups > 0;
}

bool TimeVaryingIsPresent(const SVariable& variable) {
    return variable.NGroups >= 1;
}

}  // namespace quellix
