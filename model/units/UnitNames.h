#pragma once

#include <span>
#include <string_view>

namespace quellix {

// The unit lists of the dialogs' unit combo boxes, each in the order the combo box shows it. This is
// the one place that names them; every name converts by its true factor through the converter of its
// quantity (model/units/Units.h), or is "none". Names are UTF-8 ("µ" is U+00B5). Combo boxes also accept
// typed text: a typed name of the list is taken as that item, anything else is refused
// (controls/forms/UnitCombo.h).
using UnitList = std::span<const std::string_view>;

// --- Length and depth (ConvertLength) ---
// Boundary conditions (L), general data maximum depth, initial profile depths, time-varying properties
// (L, also the dispersivity), passive sink landfill size.
extern const UnitList kLengthUnits;
// Preferences "Default Depth Units" and Run Parameters depth: the plain-u spelling "um".
extern const UnitList kDepthUnits;
// Preferences "Default Thickness".
extern const UnitList kDefaultThicknessUnits;
// Layer data thickness.
extern const UnitList kLayerThicknessUnits;
// Layer data fracture spacing and opening.
extern const UnitList kFractureLengthUnits;
// Passive sink depth of an interval.
extern const UnitList kSinkDepthUnits;
// Decay dialog top depth of a range.
extern const UnitList kDecayDepthUnits;
// Decay dialog bottom depth of a range: the same eight names and a ninth, empty item.
extern const UnitList kDecayBottomDepthUnits;
// Liner editors: source and waste length, leachate and groundwater heads, head distance.
extern const UnitList kLinerMetricImperialUnits;
// Liner editors: primary geomembrane thickness.
extern const UnitList kGeomembraneThicknessUnits;
// Liner editors: clay liner, aquitard, collection layer and aquifer thickness.
extern const UnitList kLinerThicknessUnits;
// Single-liner editor: LEAK hole radius and wrinkle radius.
extern const UnitList kHoleRadiusUnits;
// Double-liner editor: LEAK hole radius and wrinkle radius (no "µm"); both editors: wrinkle width,
// spacing, length and radius, and the hole length of the Giroud method.
extern const UnitList kWrinkleUnits;
// Liner editors: hole width of the Giroud method.
extern const UnitList kHoleWidthUnits;

// --- Time (ConvertTime) ---
// Preferences, Run Parameters, boundary conditions (T), time-varying properties (T5).
extern const UnitList kTimeUnits;
// Time-varying properties (T4) and initial profile start time.
extern const UnitList kTimeUnitsNoSeconds;
// Decay dialog half-lives.
extern const UnitList kHalfLifeUnits;

// --- Concentration (ConvertConcentration) ---
// Boundary conditions (C), initial profile, time-varying properties (C), Run Parameters.
extern const UnitList kConcUnits;
// Preferences "Default Concentration Units" and non-linear sorption minimum reference concentration.
extern const UnitList kConcUnitsPlainMicro;
// Liner editors: source concentration.
extern const UnitList kSourceConcUnits;

// --- Rate of change of a concentration (ConvertRate) ---
// Boundary conditions (R).
extern const UnitList kRateUnits;
// Time-varying properties (R): also the four mol/m3 rates.
extern const UnitList kTimeVaryingRateUnits;

// --- Velocity (ConvertVelocity) ---
// Boundary conditions (V1) and time-varying properties (V).
extern const UnitList kVelocityUnits;
// Boundary conditions base outflow velocity (V2): "ft/h" in place of "ft/hr".
extern const UnitList kBaseOutflowVelocityUnits;
// Passive sink Darcy velocity and rates of removal and inflow.
extern const UnitList kSinkVelocityUnits;
// General data Darcy velocity.
extern const UnitList kDarcyVelocityUnits;
// Single-liner editor: infiltration (also into the attenuation layer).
extern const UnitList kInfiltrationUnits;
// Double-liner editor: infiltration.
extern const UnitList kDoubleLinerInfiltrationUnits;
// Liner editors: equivalent K, KOM and hydraulic conductivity of the layers.
extern const UnitList kConductivityUnits;
// Liner editors: aquifer outflow velocity.
extern const UnitList kOutflowVelocityUnits;

// --- Density (ConvertDensity) ---
// Boundary conditions (D), layer data, liner editors' waste and layer density.
extern const UnitList kDensityUnits;
// Time-varying properties (D).
extern const UnitList kTimeVaryingDensityUnits;
// Preferences "Default Dry Density".
extern const UnitList kDefaultDensityUnits;
// Double-liner editor: collection layer density.
extern const UnitList kCollectionDensityUnits;

// --- Diffusion and dispersion coefficients (ConvertDiffusion) ---
// Layer data coefficient of hydrodynamic dispersion.
extern const UnitList kDispersionUnits;
// Preferences "Default Coef of Hydro Disp".
extern const UnitList kDefaultDispersionUnits;
// Layer data fracture dispersion.
extern const UnitList kFractureDispersionUnits;
// Initial profile fluxes into the soil and into the base.
extern const UnitList kFluxUnits;
// Time-varying properties (F).
extern const UnitList kTimeVaryingDiffusionUnits;
// Liner editors: diffusion coefficients and transmissivity (THETA).
extern const UnitList kLinerDiffusionUnits;

// --- Distribution coefficient (ConvertDistCoef) ---
// Layer data distribution coefficient and non-linear sorption coefficient.
extern const UnitList kDistCoefUnits;
// Layer data fracture distribution coefficient.
extern const UnitList kFractureDistCoefUnits;
// Time-varying properties (K).
extern const UnitList kTimeVaryingDistCoefUnits;
// Liner editors: distribution coefficient of the layers.
extern const UnitList kLinerDistCoefUnits;

// --- Mass (ConvertMass) ---
// Initial profile masses into and out of the base.
extern const UnitList kMassUnits;

// --- Converted by the liner model builders themselves, not by a converter ---
// Hole and wrinkle frequency: per "hectare" or per "acre".
extern const UnitList kHoleFrequencyUnits;
// Hole area of the Giroud method.
extern const UnitList kHoleAreaUnits;

}  // namespace quellix
