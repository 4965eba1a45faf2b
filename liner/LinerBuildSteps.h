#pragma once

#include "liner/LinerBuild.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellix {

struct SPref;

// Steps that the single- and double-liner builders share. Lengths marked "m" are in metres; every other
// value is in the working unit of its quantity in `units`.

// The texts of the messages after which nothing is built (caption "Error").
LinerMessage LinerError(std::string text);
// An equivalent conductivity that cannot be formed (no thickness, or no conductivity above 0).
LinerMessage NoEquivalentConductivity();

// A build that made nothing: the given copies and units with the message.
void KeepCopies(LinerBuild& build, const LinerCopies& copies, const LinerUnits& units, LinerMessage message);

// The units a build writes: "m" (metric) or "ft" (imperial), "yr" and the source's concentration unit.
LinerUnits LinerBuildUnits(const SLandfill& landfill);

// The calculators' units: the working units with metres, m/s, m2/s and kg/m3 for length, velocity,
// diffusion and concentration.
WorkingUnits SiUnits(const WorkingUnits& units);

// A length in the working length unit. A length given in that unit is taken as it is: the foot and
// inch factors of the length table are not each other's reciprocals, so converting feet into feet
// moves a value by 1.5e-9 of itself, enough to change a figure that is then rounded up.
double WorkingLength(double value, std::string_view unit, const WorkingUnits& units);

// Leakage method of a geomembrane record: 0 LEAK, 1 Giroud and Bonaparte; every other value is the
// equivalent conductivity.
constexpr int kLeakMethod = 0;
constexpr int kGiroudMethod = 1;

// The fields a geomembrane or a mineral layer (clay liner, aquitard, collection layer) writes into a
// model layer; the others keep their values.
void FillGeomembraneLayer(SLayer& layer, const SGM& gm);
void FillMineralLayer(SLayer& layer, const SLandfillLayer& source);

// The sums of an equivalent conductivity: L of the thicknesses, R of thickness over conductivity.
struct ConductivitySums {
    double L = 0.0;
    double R = 0.0;
    // The thickness t of a layer of conductivity k. zeroIsInfinite: a conductivity of 0 is an
    // infinite resistance (a layer of thickness 0 adds none); otherwise a conductivity not above 0
    // adds no resistance.
    void Add(double t, double k, bool zeroIsInfinite);
    // L / R, defined only when both are above 0.
    bool Defined() const { return L > 0.0 && R > 0.0; }
    double Keq() const { return L / R; }
};

// Why a geomembrane under the Giroud and Bonaparte method cannot be computed: a long hole shorter
// than it is wide, or permeation through a geomembrane not thicker than 0.
std::optional<LinerMessage> CheckGiroudInputs(const SGM& gm, const WorkingUnits& units);

// The LEAK leakage (holes or wrinkles by gm.Wrinkles) in the working velocity unit: keq in the working
// velocity unit; hgw, h and Hs in m; the source's infiltration is the inflow from above.
double LeakVelocity(const SGM& gm, const SSource& source, const WorkingUnits& units, double keq, double hgw,
                    double h, double Hs);
// The Giroud and Bonaparte leakage in the working velocity unit: keq in the working velocity unit; h and
// ts in m.
double GiroudVelocity(const SGM& gm, const WorkingUnits& units, double keq, double h, double ts);

// A value, a blank and its unit ("0.04731 m/a").
std::string ValueText(double value, std::string_view unit);

// The fixed-outflow base of an aquifer under a Darcy velocity q (working velocity unit): Bottom 3 with
// Bottom3 from the aquifer and the landfill length; the aquifer's outflow velocity raised to the
// minimum that keeps the flow continuous. Returns the aquifer thickness in the working length unit.
double SetAquiferBottom(SBoundaryData& boundary, SAquifer& aquifer, const SSource& source, double q,
                        const WorkingUnits& units);
// That minimum: Bottom3's length times q over its thickness, rounded up to 4 figures; 0 unless q is
// above 0 and the thickness is not 0.
double MinOutflowVelocity(const SBoundaryBottom3& bottom, double q, const WorkingUnits& units);

// The top boundary of the source: Top 2 with its concentration, or Top 3 with the finite mass of a
// waste body of the given thickness (in its unit), the leachate collected being the infiltration less q.
void SetSourceTop(SBoundaryData& boundary, const SSource& source, double q, double thickness,
                  const std::string& uThickness, const WorkingUnits& units);

// A passive sink of `groups` depth intervals with the values SetSinkDefaults gives them.
SSink NewLinerSink(int groups, const SPref& prefs);
// The interval of a layer of thickness t (its unit) from depth `top` (moved on to its bottom), with the
// Darcy velocity q and the phase; out rate 0; depths, velocity and out rate in the working units. The
// in rate keeps its default.
void FillSinkGroup(SSinkGroup& group, double& top, double t, const std::string& uThickness, double q,
                   double phase, const WorkingUnits& units);

// The Outflow tab's results of a build from its copies: the minimum outflow velocity, its label and
// the raised outflow edit when the given outflow velocity of the aquifer is below the minimum.
void SetOutflowResults(LinerBuild& build, const SAquifer& given);

}  // namespace quellix
