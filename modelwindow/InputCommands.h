#pragma once

#include "model/records/ModelDocument.h"

#include <vector>

// What the model window's input commands derive from the records a dialog handed back: the layer list
// after a new number of layers, the fracture switch, the maximum depth and the option switches.
namespace quellix {

// The most entries the layer list is given: ten times the sublayers a column holds, so that a count
// typed far beyond what a run computes (2,000,000,000) does not take the machine's memory; the count
// itself stays as typed, and a run refuses the sublayers of the layers held.
inline constexpr int kMaxLayerListCount = 10000;

// Gives the layer list `count` entries (at most kMaxLayerListCount); a negative count, which no list
// can have, leaves it as it is.
// Entries beyond the count are dropped; each added entry i > 0 copies entry i - 1 whole (values, units,
// symbol, fractures) with an empty name and a thickness of 0; an entry added at index 0 is `newLayer`
// (a new layer as the preferences give it, SetLayerDefaults).
void ResizeLayerList(std::vector<SLayer>& layers, int count, const SLayer& newLayer);

// The depth of the column in the working length unit (model.Units): the sum of the layer thicknesses
// and, under a fixed-outflow bottom (type 3), the base thickness.
double ColumnDepth(const ModelDocument& model);
// The same in the length unit of units.
double ColumnDepth(const ModelDocument& model, const WorkingUnits& units);

// After Layer Data: the fracture switch (some layer has a fracture type above 0), the working units
// derived again, and the maximum depth raised to the column depth (at least 10 when the column has no
// depth) when it is below it or not a number. The maximum depth is only ever raised here.
void ApplyLayerData(ModelDocument& model);

// After Boundary Conditions: the working units derived again; under a fixed-outflow (3) or infinitely
// thick (4) bottom the maximum depth is raised to the column depth when below it; then, for every
// bottom type, a maximum depth that is not above 0 (or not a number) becomes 10 in its own unit.
void ApplyBoundaryData(ModelDocument& model);

// The option switches an accepted option dialog sets:
// - the maximum sublayer thickness counts as specified when it is not the default 5 (and a number);
bool MaxThicknessIsSpecified(double maxThickness);
// - decay, in the source, in the base or in at least one depth range;
bool DecayIsPresent(const SDecay& decay);
// - an initial profile: entries, or a flux into the soil or into the base;
bool ProfileIsPresent(const SProfile& profile);
// - a passive sink: the first sink has depth intervals;
bool PassiveSinkIsPresent(const std::vector<SSink>& sinks);
// - time-varying properties: at least one period.
bool TimeVaryingIsPresent(const SVariable& variable);

}  // namespace quellix
