#pragma once

#include "model/records/ModelDocument.h"
#include "model/version6/Version6Reader.h"

#include <cstddef>

namespace quellix {

struct SPref;

// The readers of the version-6 import, called by ImportVersion6 in the order of the file. Each reads
// from where the previous one stopped and writes into the model.

// Limits of the engine that bound the counts read from a file: the node arrays serve at most 999
// sublayers, and time-varying properties at most 400 model periods.
inline constexpr int kVersion6MaxSublayers = 999;
inline constexpr int kVersion6MaxPeriods = 400;

// Helpers shared by both layouts.

// The sorption record the model's SorptionType selects, or null without non-linear sorption.
SFreundlich* ChosenSorption(ModelDocument& doc);

// Sizes the layer list, and the chosen sorption record's per-layer lists, to count layers.
void SizeLayerLists(ModelDocument& doc, std::size_t count);

// A layer's NSubLayer; sublayersSoFar counts the sublayers of the layers read before, so that the whole
// column stays within kVersion6MaxSublayers.
bool ReadSublayerCount(Version6Reader& in, SLayer& layer, int& sublayersSoFar);

// A period's Increments (0 or more), added to variable.NIncrements whether read or not, as the period
// keeps its value when it cannot be read.
void ReadPeriodIncrements(Version6Reader& in, SVariableGroup& period, SVariable& variable);

// An integer stored as the file's value plus shift (the file numbers some codes differently).
bool ReadShiftedInteger(Version6Reader& in, int& field, int shift);

// VariableData.NSink and SinkList: one sink, or with values varying by period one per period or per
// increment. A number of sinks that the rest of the file cannot hold stops the reader and leaves both.
void SizeSinkList(Version6Reader& in, ModelDocument& doc, bool varyingByPeriod);

// Sectioned layout (the second line names version 6.3). ReadLayerSection returns the model's fracture
// answer (1 the model has fractured layers, 0 it has none).
int ReadLayerSection(Version6Reader& in, ModelDocument& doc, const SPref& prefs);
void ReadSorptionParameters(Version6Reader& in, ModelDocument& doc);
void ReadLayerSorptionValues(Version6Reader& in, ModelDocument& doc, std::size_t layer);
void ReadBoundarySection(Version6Reader& in, ModelDocument& doc);
void ReadDecaySection(Version6Reader& in, ModelDocument& doc);
void ReadProfileSection(Version6Reader& in, ModelDocument& doc);
void ReadVariableSection(Version6Reader& in, ModelDocument& doc);
void ReadSinkSection(Version6Reader& in, ModelDocument& doc);
void ReadLaplaceSection(Version6Reader& in, ModelDocument& doc);
void ReadExecuteSection(Version6Reader& in, ModelDocument& doc);
void ReadMonteCarloSection(Version6Reader& in, ModelDocument& doc);

// Older layout without section headers: every reader in its order; returns the fracture answer.
int ReadOlderLayout(Version6Reader& in, ModelDocument& doc, const SPref& prefs);

// The companion landfill file: fills LandfillData, LandfillType and GeneralData.ModelType, and
// switches the passive sink on when the model title holds "#SINK".
void ReadLandfillFile(Version6Reader& in, ModelDocument& doc);

}  // namespace quellix
