#pragma once

#include <string>
#include <string_view>

namespace quellix {

// What the dialogs and the report say beside values that a run does not take in the unit shown next to
// them, or takes in a unit other than the model's. One text each, so that the dialog a value is typed
// in and the report it is signed off on say the same.

// A sink interval's Darcy velocity, rate of removal and rate of inflow in a run with periods: the period
// multiplies them by its Darcy velocity, whatever unit text the interval holds.
inline constexpr const char* kSinkFactorNote =
    "Under time-varying properties the Darcy velocity and the rates of removal and inflow are factors "
    "of the period's Darcy velocity; their units are not used.";

// The unit in which c enters the Freundlich and the Langmuir isotherm (IsothermConcentrationUnit of the
// model's concentration unit uConc) and what the first coefficient then is.
std::string FreundlichUnitNote(std::string_view uConc);
std::string LangmuirUnitNote(std::string_view uConc);

}  // namespace quellix
