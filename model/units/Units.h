#pragma once

#include "model/units/WorkingUnits.h"

#include <string>
#include <string_view>

namespace quellix {

// Unit names are UTF-8; the micro sign is U+00B5 ("µ", bytes C2 B5). Names are compared exactly:
// whole string, byte for byte, case-sensitive, no trimming. Where a table holds a name with "µ" it also
// holds the same name with a plain "u" ("µm" and "um"), and the two convert alike.
//
// "none" is the name of a value that is not to be converted: as a given unit it converts with factor 1
// in every table; as a working unit it makes every converter but ConvertDiffusion return the value
// unchanged.

// The working units of a model derived from its own depth, time and concentration units (the
// DataMain strings uDepth, uTime, uConc). Empty model units stand for "m", "a" and "mg/L". Diffusion
// and velocity units are derived only for the depth units "cm", "m" and "ft" (else "none"), rate units
// only for the concentration units "mg/L", "g/L", "kg/m3", "µg/L", "ug/L" and "mol/m3" (else "none").
// Density, distribution coefficient and mass are always in "kg/m3", "m3/kg" and "kg". Never fails.
WorkingUnits SetWorkingUnits(std::string_view uDepth, std::string_view uTime, std::string_view uConc);

// The converters. Each takes a value with the name of its unit and returns it in the working unit of
// its quantity (the member of units named beside it): it multiplies by the factor that takes the given
// unit to the quantity's base unit and then by the factor that takes the base unit to the working unit.
// A name that a table does not hold, the empty name among them, converts with factor 1, so with an
// empty working unit the result is in the base unit. They report nothing and cannot fail.

// Length, depth; base metre. Working unit LengthUnit.
double ConvertLength(double value, std::string_view unitName, const WorkingUnits& units);
// A length in unit `from` expressed in unit `into`, which takes the place of the working unit of
// ConvertLength (so an empty `into` is the metre, and "none" keeps the value); the same unit on both
// sides keeps the value exactly.
double ConvertLengthInto(double value, std::string_view from, std::string_view into);
// Time; base year of 365 days. Working unit TimeUnit.
double ConvertTime(double value, std::string_view unitName, const WorkingUnits& units);
// Concentration; base mg/L. "mol/m3" is in neither column, so it is neither converted from nor into.
// Working unit ConcUnit.
double ConvertConcentration(double value, std::string_view unitName, const WorkingUnits& units);
// Density; base mg/L. Working unit DensityUnit.
double ConvertDensity(double value, std::string_view unitName, const WorkingUnits& units);
// Diffusion and dispersion coefficients; base m2/a. Working unit DiffusionUnit. Has no rule for a working
// unit "none": "none" is then an unlisted name and the value comes back in m2/a.
double ConvertDiffusion(double value, std::string_view unitName, const WorkingUnits& units);
// Velocity, Darcy flux, inflow and outflow rates, hydraulic conductivity; base m/s. Working unit
// VelocityUnit.
double ConvertVelocity(double value, std::string_view unitName, const WorkingUnits& units);
// Distribution coefficient; base mL/g. Working unit DistCoefUnit.
double ConvertDistCoef(double value, std::string_view unitName, const WorkingUnits& units);
// Mass; base mg. Working unit MassUnit.
double ConvertMass(double value, std::string_view unitName, const WorkingUnits& units);
// Rate of change of a concentration; base mg/L/yr. A "mol/m3" rate is taken as the mg/L rate of the
// same time abbreviation ("mol/m3/d" as "mg/L/day"). Working unit RateUnit.
double ConvertRate(double value, std::string_view unitName, const WorkingUnits& units);

// The concentration unit in which c enters the non-linear isotherms (Freundlich Kd = Kf c^(E - 1),
// Langmuir Kd = Sm b / (1 + b c)): mg/L, whatever the model's unit, so that one set of coefficients is
// one isotherm in every unit system. A model concentration unit that has no factor to mg/L ("mol/m3",
// "none", a name no table holds) is its own isotherm unit: c enters as the model has it.
std::string IsothermConcentrationUnit(std::string_view uConc);
// The factor that takes a concentration in the working unit into the isotherm unit (exactly 1 in mg/L).
double IsothermConcentrationFactor(const WorkingUnits& units);

}  // namespace quellix
