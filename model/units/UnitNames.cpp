/*
 * Holds the unit names of each dialog combo box as fixed string arrays and publishes each array as
 * a read-only span under the name the header declares. A name converts by a real factor only when
 * a row of the matching conversion table in Units.cpp holds it; a name no row holds converts with
 * factor 1, which fits a table's base unit, such as "m" in the length table. The same quantity may
 * be spelled differently in different lists, as "µm" and "um", and each spelling has its own table
 * row.
 */
#include "model/units/UnitNames.h"

namespace quellix {

namespace {

using N = std::string_view;

// Each array's order is the order its combo box lists the names; this one is alphabetical, while
// others, such as kLayerThickness, start with "m".
constexpr N kLength[] = {"cm", "ft", "in", "m", "mil", "mm", "none", "µm"};
// The same eight lengths as kLength with the plain "um"; both spellings have rows in the length
// table with factor 0.000001 to the metre.
constexpr N kDepth[] = {"cm", "ft", "in", "m", "mil", "mm", "none", "um"};
constexpr N kDefaultThickness[] = {"cm", "ft", "m", "mil", "mm"};
constexpr N kLayerThickness[] = {"m", "cm", "mm", "mil", "ft", "µm"};
constexpr N kFractureLength[] = {"m", "cm", "mm", "ft", "in", "mil", "µm"};
constexpr N kSinkDepth[] = {"m", "cm", "mm", "um", "ft", "in", "mil", "none"};
constexpr N kDecayDepth[] = {"m", "cm", "mm", "µm", "ft", "in", "mil", "none"};
constexpr N kDecayBottomDepth[] = {"m", "cm", "mm", "µm", "ft", "in", "mil", "none", ""};
constexpr N kLinerMetricImperial[] = {"m", "ft"};
constexpr N kGeomembraneThickness[] = {"mil", "mm", "m", "ft", "µm"};
constexpr N kLinerThickness[] = {"m", "cm", "mm", "ft"};
constexpr N kHoleRadius[] = {"m", "cm", "mm", "ft", "in", "µm"};
constexpr N kWrinkle[] = {"m", "cm", "mm", "ft", "in"};
constexpr N kHoleWidth[] = {"m", "cm", "mm", "in", "ft"};

// The names here are the short forms the time table holds; "none" has no row there, so it converts
// with factor 1.
constexpr N kTime[] = {"day", "hr", "none", "s", "yr"};
constexpr N kTimeNoSeconds[] = {"day", "hr", "none", "yr"};
constexpr N kHalfLife[] = {"yr", "day", "hr", "none"};

constexpr N kConc[] = {"g/L", "kg/m3", "mg/L", "mol/m3", "none", "µg/L"};
// Same as kConc but with "ug/L"; the concentration table holds both micro spellings with the same
// factors.
constexpr N kConcPlainMicro[] = {"g/L", "kg/m3", "mg/L", "mol/m3", "none", "ug/L"};
constexpr N kSourceConc[] = {"mg/L", "µg/L"};

// A rate's time part is "yr", "day", "hr" or "s"; each name here has its own row in the rate
// table, e.g. "g/L/day" is 365000 mg/L per year.
constexpr N kRate[] = {"g/L/day", "g/L/hr",   "g/L/s",    "g/L/yr",  "kg/m3/day", "kg/m3/hr",
                       "kg/m3/s", "kg/m3/yr", "mg/L/day", "mg/L/hr", "mg/L/s",    "mg/L/yr",
                       "none",    "µg/L/day", "µg/L/hr",  "µg/L/s",  "µg/L/yr"};
// The mol/m3 rates use the one-letter time endings "d", "h", "y" and "s", matching the rate table
// and the rate unit SetWorkingUnits builds for a mol/m3 model.
constexpr N kTimeVaryingRate[] = {"g/L/day",  "g/L/hr",   "g/L/s",    "g/L/yr",   "kg/m3/day", "kg/m3/hr",
                                  "kg/m3/s",  "kg/m3/yr", "mg/L/day", "mg/L/hr",  "mg/L/s",    "mg/L/yr",
                                  "mol/m3/d", "mol/m3/h", "mol/m3/s", "mol/m3/y", "none",      "µg/L/day",
                                  "µg/L/hr",  "µg/L/s",   "µg/L/yr"};

constexpr N kVelocity[] = {"L/ha/d", "cm/day",  "cm/hr", "cm/s",  "ft/a", "ft/day", "ft/hr",
                           "ft/s",   "gal/a/d", "m/a",   "m/day", "m/hr", "m/s",    "none"};
// Differs from kVelocity only in "ft/h", which the velocity table builds from a foot per hour,
// 0.3048 / 3600 m/s, the same factor as "ft/hr".
constexpr N kBaseOutflowVelocity[] = {"L/ha/d", "cm/day",  "cm/hr", "cm/s",  "ft/a", "ft/day", "ft/h",
                                      "ft/s",   "gal/a/d", "m/a",   "m/day", "m/hr", "m/s",    "none"};
// The same fourteen names as kVelocity, reordered so the metre units come first.
constexpr N kSinkVelocity[] = {"m/a",    "m/day", "m/hr",   "m/s",   "cm/day", "cm/hr",   "cm/s",
                               "L/ha/d", "ft/a",  "ft/day", "ft/hr", "ft/s",   "gal/a/d", "none"};
// "m/year" and "ft/year" are spellings the velocity table holds beside "m/a" and "ft/a", with the
// same 31536000-second year.
constexpr N kDarcyVelocity[] = {"m/s", "m/hr", "m/year", "ft/s", "ft/hr", "ft/year"};
// "gal/day/ft2" converts as one US gallon per day through one square foot, about 4.72e-7 m/s.
constexpr N kInfiltration[] = {"m/a", "m/s", "cm/s", "ft/a", "in/day", "ft/day", "gal/day/ft2"};
constexpr N kDoubleLinerInfiltration[] = {"ft/a", "in/day", "m/a"};
constexpr N kConductivity[] = {"m/s", "cm/s", "ft/day", "gal/day/ft2"};
constexpr N kOutflowVelocity[] = {"m/a", "m/s", "cm/s", "ft/a", "ft/day", "gal/day/ft2"};

constexpr N kDensity[] = {"g/cm3", "g/mL", "kg/m3", "lb/ft3", "lb/in3", "mg/L", "µg/L", "none"};
constexpr N kTimeVaryingDensity[] = {"g/cm3", "g/mL", "kg/m3", "lb/ft3", "lb/in3", "mg/L", "none"};
constexpr N kDefaultDensity[] = {"g/cm3", "g/mL", "kg/m3", "lb/ft3", "lb/in3", "mg/L"};
// "slug/ft3" converts through its density-table row, one slug per cubic foot, about 515379 mg/L.
constexpr N kCollectionDensity[] = {"kg/m3", "g/cm3", "slug/ft3"};

constexpr N kDispersion[] = {"m2/a",   "m2/day", "m2/hr", "m2/s",    "cm2/a",  "cm2/day",
                             "cm2/hr", "cm2/s",  "ft2/a", "ft2/day", "ft2/hr", "ft2/s"};
constexpr N kDefaultDispersion[] = {"m2/a", "cm2/a", "cm2/hr", "ft2/a", "m2/s", "cm2/s", "ft2/s"};
constexpr N kFractureDispersion[] = {"m2/a",  "cm2/day", "cm2/hr",  "cm2/s",
                                     "cm2/a", "ft2/a",   "ft2/day", "ft2/hr"};
constexpr N kFlux[] = {"cm2/day", "cm2/hr", "cm2/s",  "ft2/a", "ft2/day", "ft2/hr",
                       "ft2/s",   "m2/a",   "m2/day", "m2/s",  "none"};
constexpr N kTimeVaryingDiffusion[] = {"cm2/day", "cm2/hr", "cm2/s",  "ft2/a", "ft2/day", "ft2/hr",
                                       "ft2/s",   "m2/a",   "m2/day", "m2/hr", "m2/s",    "none"};
constexpr N kLinerDiffusion[] = {"m2/a", "m2/s", "cm2/s", "ft2/s"};

constexpr N kDistCoef[] = {"m3/kg", "cm3/g", "ft3/slg", "mL/g"};
constexpr N kFractureDistCoef[] = {"m3/kg", "cm3/g", "ft3/lb", "ft3/slg", "in3/lb"};
constexpr N kTimeVaryingDistCoef[] = {"cm3/g", "ft3/lb", "ft3/slg", "in3/lb", "m3/kg", "mL/g", "none"};
constexpr N kLinerDistCoef[] = {"mL/g", "m3/kg", "ft3/lb", "ft3/slg", "L/mg", "in3/lb"};

constexpr N kMass[] = {"g", "kg", "lb", "mg"};

constexpr N kHoleFrequency[] = {"hectare", "acre"};
constexpr N kHoleArea[] = {"m2", "cm2", "in2"};

}  // namespace

// Each span views its whole array, so its size is the array's count and adding a name to an array
// adds it to the list with nothing else to change.
const UnitList kLengthUnits{kLength};
const UnitList kDepthUnits{kDepth};
const UnitList kDefaultThicknessUnits{kDefaultThickness};
const UnitList kLayerThicknessUnits{kLayerThickness};
const UnitList kFractureLengthUnits{kFractureLength};
const UnitList kSinkDepthUnits{kSinkDepth};
const UnitList kDecayDepthUnits{kDecayDepth};
const UnitList kDecayBottomDepthUnits{kDecayBottomDepth};
const UnitList kLinerMetricImperialUnits{kLinerMetricImperial};
const UnitList kGeomembraneThicknessUnits{kGeomembraneThickness};
const UnitList kLinerThicknessUnits{kLinerThickness};
const UnitList kHoleRadiusUnits{kHoleRadius};
const UnitList kWrinkleUnits{kWrinkle};
const UnitList kHoleWidthUnits{kHoleWidth};

const UnitList kTimeUnits{kTime};
const UnitList kTimeUnitsNoSeconds{kTimeNoSeconds};
const UnitList kHalfLifeUnits{kHalfLife};

const UnitList kConcUnits{kConc};
const UnitList kConcUnitsPlainMicro{kConcPlainMicro};
const UnitList kSourceConcUnits{kSourceConc};

const UnitList kRateUnits{kRate};
const UnitList kTimeVaryingRateUnits{kTimeVaryingRate};

const UnitList kVelocityUnits{kVelocity};
const UnitList kBaseOutflowVelocityUnits{kBaseOutflowVelocity};
const UnitList kSinkVelocityUnits{kSinkVelocity};
const UnitList kDarcyVelocityUnits{kDarcyVelocity};
const UnitList kInfiltrationUnits{kInfiltration};
const UnitList kDoubleLinerInfiltrationUnits{kDoubleLinerInfiltration};
const UnitList kConductivityUnits{kConductivity};
const UnitList kOutflowVelocityUnits{kOutflowVelocity};

const UnitList kDensityUnits{kDensity};
const UnitList kTimeVaryingDensityUnits{kTimeVaryingDensity};
const UnitList kDefaultDensityUnits{kDefaultDensity};
const UnitList kCollectionDensityUnits{kCollectionDensity};

const UnitList kDispersionUnits{kDispersion};
const UnitList kDefaultDispersionUnits{kDefaultDispersion};
const UnitList kFractureDispersionUnits{kFractureDispersion};
const UnitList kFluxUnits{kFlux};
const UnitList kTimeVaryingDiffusionUnits{kTimeVaryingDiffusion};
const UnitList kLinerDiffusionUnits{kLinerDiffusion};

const UnitList kDistCoefUnits{kDistCoef};
const UnitList kFractureDistCoefUnits{kFractureDistCoef};
const UnitList kTimeVaryingDistCoefUnits{kTimeVaryingDistCoef};
const UnitList kLinerDistCoefUnits{kLinerDistCoef};

const UnitList kMassUnits{kMass};

const UnitList kHoleFrequencyUnits{kHoleFrequency};
const UnitList kHoleAreaUnits{kHoleArea};

}  // namespace quellix
