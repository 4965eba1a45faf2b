#pragma once

#include "model/records/SorptionRecords.h"

#include <string>

namespace quellix {

// Sorption types as the model stores them (SorptionType).
inline constexpr int kNoSorption = 0;
inline constexpr int kFreundlichSorption = 4;
inline constexpr int kLangmuirSorption = 8;

// The unit a new layer entry of the coefficients gets.
inline constexpr const char* kDefaultCoeffUnit = "m3/kg";

// The item of the "Non-linear Sorption Type" group (0 "None", 1 "Freundlich", 2 "Langmuir") that a stored
// type selects: any type other than 0 and 4 is shown as Langmuir.
int SorptionItemOf(int sorptionType);
// The stored type of an item; an item that is none of the three (no selection) gives 0.
int SorptionTypeOfItem(int item);

// The layers the dialog moves over: the first of the model's layers that have an entry in every list (a
// record read from a file may have lists shorter than the number of layers, or of different lengths).
int SorptionLayerCount(const SFreundlich& record, int numLayers);

// Gives every one of the model's `numLayers` layers (at most kMaxLayerCount) an entry in the three lists:
// a list shorter than that is lengthened with Coeff1 0, uCoeff "m3/kg", Coeff2 0. Entries already there
// are kept, and no list is shortened (a model that lost layers keeps the coefficients of the lost ones).
void SizeLayerCoefficients(SFreundlich& record, int numLayers);

// The note beside a type's coefficients: the concentration unit in which c (and Langmuir's b) is taken,
// whatever unit the model shows its concentrations in, and what the first coefficient then is; empty
// for "None". uConc: the model's concentration unit.
std::string IsothermUnitNote(int sorptionType, const std::string& uConc);

}  // namespace quellix
