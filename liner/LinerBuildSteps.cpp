/*
 * Shared steps of the liner model builders: they turn the landfill editor's geomembrane, mineral
 * layer, aquifer and source records into model layers, boundaries and passive sink groups, and
 * give geomembrane leakage by the LEAK or Giroud and Bonaparte method. Leakage inputs go to SI
 * through SiUnits, and the results come back in the working velocity unit. A failed build gets its
 * message from LinerError and is reset by KeepCopies to the given copies and units.
 * SetOutflowResults reads the Bottom3 that SetAquiferBottom fills, so it runs after it.
 */
#include "liner/LinerBuildSteps.h"

#include "liner/Leakage.h"

#include "model/records/ModelDefaults.h"
#include "model/records/Preferences.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"
#include "platform/RoundUpToFigures.h"

#include <limits>
#include <utility>

namespace quellix {

namespace {

// Holes and wrinkles per acre into per hectare (0.4046856 hectares to the acre).
double PerHectare(double n, std::string_view unit) {
    // Only the exact text "acre" is converted; any other text counts as per hectare. Example: 10
    // per acre gives 10 / 0.4046856, about 24.71 per hectare.
    return unit == "acre" ? n / 0.4046856 : n;
}

// The hole area of the Giroud and Bonaparte sheet into m2, and its length and width into m; the
// sheet's own unit lists, any other text taken as SI.
double HoleAreaFactor(std::string_view unit) {
    // Example: 5 cm2 gives 5 * 0.0001 = 0.0005 m2.
    if (unit == "cm2") return 0.0001;
    if (unit == "in2") return 0.00064516;
    return 1.0;
}

// Example: 6 in gives 6 * 0.0254 = 0.1524 m; "m" and any unlisted text keep the value.
double HoleLengthFactor(std::string_view unit) {
    if (unit == "cm") return 0.01;
    if (unit == "mm") return 0.001;
    if (unit == "ft") return 0.3048;
    if (unit == "in") return 0.0254;
    return 1.0;
}

}  // namespace

// Every build error carries the caption "Error".
LinerMessage LinerError(std::string text) {
    return LinerMessage{std::move(text), "Error"};
}

LinerMessage NoEquivalentConductivity() {
    return LinerError(
        "The equivalent conductivity of the liner system cannot be computed: a clay liner or an aquitard "
        "with a "
        "conductivity above zero is needed.");
}

// Overwrites whatever was already built with the given copies and units, so a failed build hands
// the editor's records back unchanged, as LinerBuild requires whenever Message is set.
void KeepCopies(LinerBuild& build, const LinerCopies& copies, const LinerUnits& units, LinerMessage message) {
    build.Copies = copies;
    build.Units = units;
    build.Message = std::move(message);
}

// Landfill Units 0 builds in metres; any other value builds in feet. Time is always years, and
// concentration uses the source's unit.
LinerUnits LinerBuildUnits(const SLandfill& landfill) {
    return MakeLinerUnits(landfill.Units == 0 ? "m" : "ft", "yr", landfill.Source.UnitsConc);
}

// Only these four units are replaced and every other field is kept, so converting into si gives m,
// m/s, m2/s and kg/m3.
WorkingUnits SiUnits(const WorkingUnits& units) {
    WorkingUnits si = units;
    si.LengthUnit = "m";
    si.VelocityUnit = "m/s";
    si.DiffusionUnit = "m2/s";
    si.ConcUnit = "kg/m3";
    return si;
}

// The unit text is compared exactly; a match skips the conversion.
double WorkingLength(double value, std::string_view unit, const WorkingUnits& units) {
    return unit == units.LengthUnit ? value : ConvertLength(value, unit, units);
}

// Dry density 950 kg/m3, porosity 1 and distribution coefficient 0 are fixed; uDistCoef is left as
// the layer had it.
void FillGeomembraneLayer(SLayer& layer, const SGM& gm) {
    layer.NSubLayer = gm.Sublayers;
    layer.Thickness = gm.Thickness;
    layer.uThickness = gm.UnitsThickness;
    layer.DryDensity = 950.0;
    layer.uDryDensity = "kg/m3";
    layer.Porosity = 1.0;
    layer.HydroDispCoef = gm.Diffusion;
    layer.uHydroDispCoef = gm.UnitsDiffusion;
    layer.DistCoef = 0.0;
    layer.FGColor = gm.FGColor;
    layer.BGColor = gm.BGColor;
    layer.FillSize = gm.FillSize;
    layer.SymbolCode = gm.SymbolCode;
    layer.SymbolLibrary = gm.SymbolLibrary;
    layer.Name = gm.Name;
    layer.FractureType = 0;
}

// Every transport property is copied together with its unit, and FractureType is 0 as for the
// geomembrane.
void FillMineralLayer(SLayer& layer, const SLandfillLayer& source) {
    layer.NSubLayer = source.Sublayers;
    layer.Thickness = source.Thickness;
    layer.uThickness = source.UnitsThickness;
    layer.DryDensity = source.Density;
    layer.uDryDensity = source.UnitsDensity;
    layer.Porosity = source.Porosity;
    layer.HydroDispCoef = source.Diffusion;
    layer.uHydroDispCoef = source.UnitsDiffusion;
    layer.DistCoef = source.Distribution;
    layer.uDistCoef = source.UnitsDistribution;
    layer.FGColor = source.FGColor;
    layer.BGColor = source.BGColor;
    layer.FillSize = source.FillSize;
    layer.SymbolCode = source.SymbolCode;
    layer.SymbolLibrary = source.SymbolLibrary;
    layer.Name = source.Name;
    layer.FractureType = 0;
}

// L sums the thicknesses and R sums t / k. A positive k always adds to R. With zeroIsInfinite, a
// negative k also adds, and a zero k with nonzero thickness sets R to infinity, which later
// additions keep. Without it, such layers add only to L. Example: 1 m at 1e-9 and 2 m at 1e-8 give
// L = 3 and R = 1.2e9.
void ConductivitySums::Add(double t, double k, bool zeroIsInfinite) {
    L += t;
    if (k > 0.0 || (zeroIsInfinite && k < 0.0)) {
        R += t / k;
    } else if (zeroIsInfinite && k == 0.0 && t != 0.0) {
        R = std::numeric_limits<double>::infinity();
    }
}

// Returns the first check that fails, or nullopt. The length check applies only to long holes and
// compares both sizes in m. Example: 2 cm against 30 mm gives 0.02 < 0.03, which fails. Thickness
// is checked only when permeation is added, since that adds kp / tGM.
std::optional<LinerMessage> CheckGiroudInputs(const SGM& gm, const WorkingUnits& units) {
    if (gm.HoleType != 0 && gm.HoleLength * HoleLengthFactor(gm.UnitsHoleLength) <
                                gm.HoleWidth * HoleLengthFactor(gm.UnitsHoleWidth)) {
        return LinerError("The hole length must not be smaller than the hole width.");
    }
    if (gm.Permeation == 0 && !(ConvertLength(gm.Thickness, gm.UnitsThickness, SiUnits(units)) > 0.0)) {
        return LinerError("The geomembrane must be thicker than zero.");
    }
    return std::nullopt;
}

// keq arrives in the working velocity unit and goes to m/s. hgw, h and Hs are passed on unchanged,
// so they are taken as already in m. DorvHoleLeakage and DorvWrinkleLeakage round the result and
// convert it back to the working unit.
double LeakVelocity(const SGM& gm, const SSource& source, const WorkingUnits& units, double keq, double hgw,
                    double h, double Hs) {
    const WorkingUnits si = SiUnits(units);
    const double Ks = ConvertVelocity(keq, units.VelocityUnit, si);
    const double KOM = ConvertVelocity(gm.KOM, gm.UnitsKOM, si);
    const double I = ConvertVelocity(source.Infiltration, source.UnitsInfiltration, si);
    const double theta = ConvertDiffusion(gm.Theta, gm.UnitsTheta, si);
    if (!gm.Wrinkles) {
        const double n = PerHectare(gm.NumHoles, gm.UnitsNumHoles);
        // HoleLength is passed on as the hole radius r0.
        const double r0 = ConvertLength(gm.HoleLength, gm.UnitsHoleLength, si);  // the hole radius
        const double R0 = ConvertLength(gm.WrinkleRadius, gm.UnitsWrinkleRadius, si);
        return DorvHoleLeakage(units, Ks, n, r0, R0, hgw, h, Hs, KOM, I, theta,
                               static_cast<double>(gm.CFLAG));
    }
    // The wrinkle spacing takes no part.
    const double n = PerHectare(gm.NumWrinkles, gm.UnitsNumWrinkles);
    const double Rw = ConvertLength(gm.WrinkleRadius, gm.UnitsWrinkleRadius, si);
    const double bw = ConvertLength(gm.WrinkleWidth, gm.UnitsWrinkleWidth, si);
    const double lw = ConvertLength(gm.WrinkleLength, gm.UnitsWrinkleLength, si);
    return DorvWrinkleLeakage(units, Ks, n, Rw, hgw, h, Hs, KOM, I, theta, bw, lw);
}

// The hole count keeps its own unit text, since GiroudLeakage reads "hectare" or else acres. h and
// ts are passed unchanged as metres, and the m/a result is converted without rounding.
double GiroudVelocity(const SGM& gm, const WorkingUnits& units, double keq, double h, double ts) {
    const WorkingUnits si = SiUnits(units);
    const double Ks = ConvertVelocity(keq, units.VelocityUnit, si);
    const double a = gm.HoleSize * HoleAreaFactor(gm.UnitsHoleSize);
    const double length = gm.HoleLength * HoleLengthFactor(gm.UnitsHoleLength);
    const double width = gm.HoleWidth * HoleLengthFactor(gm.UnitsHoleWidth);
    const double tGM = ConvertLength(gm.Thickness, gm.UnitsThickness, si);
    const double metresPerYear = GiroudLeakage(Ks, h, ts, gm.NumHoles, gm.UnitsNumHoles, gm.HoleType,
                                               gm.Contact, gm.Permeation, a, length, width, tGM);
    return LeakageVelocity(metresPerYear, units);
}

// FormatNumber's text, a space, then the unit, as in the label "9.462 m/a".
std::string ValueText(double value, std::string_view unit) {
    std::string text = FormatNumber(value);
    text += ' ';
    text += unit;
    return text;
}

// The leakage q entering over the source length must leave through the aquifer thickness: length *
// q / thickness, rounded up to four figures. Example: 100 m, q 0.01 m/a and 2 m give 0.5 m/a.
// Gives 0 when q is not positive or the thickness is 0.
double MinOutflowVelocity(const SBoundaryBottom3& bottom, double q, const WorkingUnits& units) {
    const double thickness = WorkingLength(bottom.Thickness, bottom.uThickness, units);
    if (!(q > 0.0) || thickness == 0.0) return 0.0;
    const double length = WorkingLength(bottom.Length, bottom.uLength, units);
    return RoundUpToFigures(length * q / thickness, kLeakageFigures);
}

// Writes to the aquifer copy so a raised velocity reaches the landfill record. Returns the aquifer
// thickness in the working length unit.
double SetAquiferBottom(SBoundaryData& boundary, SAquifer& aquifer, const SSource& source, double q,
                        const WorkingUnits& units) {
    boundary.Bottom = 3;
    SBoundaryBottom3& b = boundary.Bottom3;
    b.Thickness = aquifer.Thickness;
    b.uThickness = aquifer.UnitsThickness;
    b.Porosity = aquifer.Porosity;
    b.FGColor = aquifer.FGColor;
    b.BGColor = aquifer.BGColor;
    b.FillSize = aquifer.FillSize;
    b.SymbolCode = aquifer.SymbolCode;
    b.SymbolLibrary = aquifer.SymbolLibrary;
    b.Length = WorkingLength(source.Length, source.UnitsLength, units);
    b.uLength = units.LengthUnit;
    // Thickness and Length are set above because MinOutflowVelocity reads them from b.
    const double vmin = MinOutflowVelocity(b, q, units);
    if (ConvertVelocity(aquifer.Velocity, aquifer.UnitsVelocity, units) < vmin) {
        aquifer.Velocity = vmin;
        aquifer.UnitsVelocity = units.VelocityUnit;
    }
    b.Velocity = aquifer.Velocity;
    b.uVelocity = aquifer.UnitsVelocity;
    return WorkingLength(aquifer.Thickness, aquifer.UnitsThickness, units);
}

// Source type 0 gives top boundary 2, which holds only the concentration; any other type gives top
// boundary 3 with the collected leachate and the layer thickness passed in.
void SetSourceTop(SBoundaryData& boundary, const SSource& source, double q, double thickness,
                  const std::string& uThickness, const WorkingUnits& units) {
    if (source.Type == 0) {
        boundary.Top = 2;
        boundary.Top2.Conc = source.Conc;
        boundary.Top2.uConc = source.UnitsConc;
        return;
    }
    boundary.Top = 3;
    SBoundaryTop3& t = boundary.Top3;
    t.Conc = source.Conc;
    t.uConc = source.UnitsConc;
    // The leachate collected: what infiltrates less what leaks, in the infiltration's unit.
    const double infiltration = ConvertVelocity(source.Infiltration, source.UnitsInfiltration, units);
    WorkingUnits inInfiltrationUnit = units;
    inInfiltrationUnit.VelocityUnit = source.UnitsInfiltration;
    // Works in the working velocity unit, then converts into the infiltration's unit. Example: 0.3
    // m/a infiltration less q 0.05 m/a gives 0.25, with no floor at zero.
    t.Volume = ConvertVelocity(infiltration - q, units.VelocityUnit, inInfiltrationUnit);
    t.uVolume = source.UnitsInfiltration;
    t.Density = source.Density;
    t.uDensity = source.UnitsDensity;
    t.Proportion = source.Percent;
    t.Thickness = thickness;
    t.uThickness = uThickness;
}

// Sizes the group vector to match NGroups before SetSinkDefaults fills the sink from prefs.
SSink NewLinerSink(int groups, const SPref& prefs) {
    SSink sink;
    sink.NGroups = groups;
    sink.Groups.resize(static_cast<std::size_t>(groups));
    SetSinkDefaults(sink, prefs);
    return sink;
}

// top advances by each layer's thickness, so successive calls stack the groups. Example: from 0,
// 0.5 m then 1 m give 0 to 0.5 and 0.5 to 1.5.
void FillSinkGroup(SSinkGroup& group, double& top, double t, const std::string& uThickness, double q,
                   double phase, const WorkingUnits& units) {
    group.MinDepth = top;
    top += WorkingLength(t, uThickness, units);
    group.MaxDepth = top;
    group.uMinDepth = units.LengthUnit;
    group.uMaxDepth = units.LengthUnit;
    group.Velocity = q;
    group.uVelocity = units.VelocityUnit;
    group.Phase = phase;
    group.OutRate = 0.0;
    group.uOutRate = units.VelocityUnit;
}

// given is the aquifer before SetAquiferBottom raised it, so the edit appears only when the user's
// own velocity was below the minimum.
void SetOutflowResults(LinerBuild& build, const SAquifer& given) {
    const WorkingUnits& units = build.Units.Working;
    const SGeneralData& general = build.Copies.GeneralData;
    const double vmin = MinOutflowVelocity(build.Copies.BoundaryData.Bottom3, general.Velocity, units);
    build.MinOutflowVelocity = vmin;
    build.MinOutflowLabel = ValueText(vmin, general.uVelocity);
    if (ConvertVelocity(given.Velocity, given.UnitsVelocity, units) < vmin) {
        build.OutflowVelocityEdit = LinerVelocity{vmin, general.uVelocity};
    }
}

}  // namespace quellix
