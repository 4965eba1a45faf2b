/*
 * Builds a run model for a landfill with a primary and a secondary liner system from copies of the
 * user's data. It lays out the layers from the top and sums each system's equivalent conductivity.
 * It then finds the Darcy velocity through the primary system (q1) and the secondary system (q2),
 * by the leak method, by Giroud's method or by Darcy's law. These velocities fill the general
 * data, the boundaries and one passive sink whose groups follow the layer order. Any failed check
 * returns the copies as given, with a message.
 */
#include "liner/DoubleLinerBuilder.h"

#include "liner/Leakage.h"
#include "liner/LinerBuildSteps.h"

#include "model/units/Units.h"
#include "platform/RoundUpToFigures.h"

namespace quellix {

namespace {

constexpr const char* kNoPrimaryLiner =
    "No primary liner have been selected for this landfill, at least one layer must be present";
constexpr const char* kNoSecondaryLiner =
    "No secondary liner have been selected for this landfill, at least one layer must be present";
constexpr const char* kNoCollectionThickness = "The collection layer must be thicker than zero.";
constexpr const char* kNoFiniteMass = "The concentration of a finite mass source must be above zero.";

}  // namespace

DoubleLinerBuild BuildDoubleLinerModel(const LinerCopies& copies, const LinerUnits& units,
                                       const SPref& prefs) {
    DoubleLinerBuild build;
    const SLandfill& given = copies.LandfillData;
    // Keeps the copies as passed in, not `out`, so a layer list or layer count already set on
    // `out` is dropped on every early return.
    auto nothingBuilt = [&](LinerMessage message) {
        KeepCopies(build, copies, units, std::move(message));
        SetOutflowResults(build, given.Aquifer);
        return build;
    };

    const bool primaryGm = given.pGeomembrane != 0;
    const bool primaryClay = given.pLiner != 0;
    const bool secondaryGm = given.sGeomembrane != 0;
    const bool secondaryClay = given.sLiner != 0;
    const bool aquitard = given.fAquitard != 0;
    const bool aquifer = given.fAquifer != 0;
    // The primary system is checked first, so a landfill missing both systems gets only the
    // primary message.
    if (!primaryGm && !primaryClay) return nothingBuilt(LinerError(kNoPrimaryLiner));
    if (!secondaryGm && !secondaryClay) return nothingBuilt(LinerError(kNoSecondaryLiner));

    // `w` holds the working units and `si` their SI counterparts; `length` converts to working
    // units, while `metres` converts to the SI length that the leak and Giroud velocity functions
    // take.
    const LinerUnits built = LinerBuildUnits(given);
    const WorkingUnits& w = built.Working;
    const WorkingUnits si = SiUnits(w);
    LinerCopies out = copies;
    SLandfill& landfill = out.LandfillData;
    const SGM& gm1 = given.Geomembrane[0];
    const SGM& gm2 = given.Geomembrane[1];
    const SLandfillLayer& clay1 = given.Liner[0];
    const SLandfillLayer& clay2 = given.Liner[1];
    const SLandfillLayer& collection = given.Collection;
    const SLandfillLayer& base = given.Aquitard;
    // A geomembrane counts toward its system's equivalent conductivity only when neither the leak
    // method nor Giroud's method gives its leakage.
    const bool equivalentK1 = gm1.LeakageMethod != kLeakMethod && gm1.LeakageMethod != kGiroudMethod;
    const bool equivalentK2 = gm2.LeakageMethod != kLeakMethod && gm2.LeakageMethod != kGiroudMethod;

    auto length = [&](double value, const std::string& unit) { return WorkingLength(value, unit, w); };
    auto metres = [&](double value, const std::string& unit) { return ConvertLength(value, unit, si); };
    auto velocity = [&](double value, const std::string& unit) { return ConvertVelocity(value, unit, w); };

    // Layers from the top, in a list built afresh; a conductivity not above 0 adds no resistance.
    std::vector<SLayer>& layers = out.LayerList;
    layers.clear();
    ConductivitySums primary;
    ConductivitySums secondary;
    if (primaryGm) {
        layers.emplace_back();
        FillGeomembraneLayer(layers.back(), gm1);
        layers.back().uDistCoef = "mL/g";
        if (equivalentK1) {
            primary.Add(length(gm1.Thickness, gm1.UnitsThickness),
                        velocity(gm1.Conductivity, gm1.UnitsConductivity), false);
        }
    }
    if (primaryClay) {
        layers.emplace_back();
        FillMineralLayer(layers.back(), clay1);
        primary.Add(length(clay1.Thickness, clay1.UnitsThickness),
                    velocity(clay1.Conductivity, clay1.UnitsConductivity), false);
    }
    // The collection layer always sits between the two systems and adds to neither sum; its
    // thickness enters the primary gradient and the drainage rate instead.
    layers.emplace_back();
    FillMineralLayer(layers.back(), collection);
    const double hc = length(collection.Thickness, collection.UnitsThickness);
    if (secondaryGm) {
        layers.emplace_back();
        FillGeomembraneLayer(layers.back(), gm2);
        layers.back().uDistCoef = "mL/g";
        if (equivalentK2) {
            secondary.Add(length(gm2.Thickness, gm2.UnitsThickness),
                          velocity(gm2.Conductivity, gm2.UnitsConductivity), false);
        }
    }
    if (secondaryClay) {
        layers.emplace_back();
        FillMineralLayer(layers.back(), clay2);
        secondary.Add(length(clay2.Thickness, clay2.UnitsThickness),
                      velocity(clay2.Conductivity, clay2.UnitsConductivity), false);
    }
    if (aquitard) {
        layers.emplace_back();
        FillMineralLayer(layers.back(), base);
        secondary.Add(length(base.Thickness, base.UnitsThickness),
                      velocity(base.Conductivity, base.UnitsConductivity), false);
    }
    out.GeneralData.nLayers = static_cast<int>(layers.size());
    // A system made only of a geomembrane that uses the leak or Giroud method adds nothing to its
    // sum; either sum not defined stops the build.
    if (!primary.Defined() || !secondary.Defined()) return nothingBuilt(NoEquivalentConductivity());
    // The collection layer's lateral drainage is divided by its thickness.
    if (!(hc > 0.0)) return nothingBuilt(LinerError(kNoCollectionThickness));
    const bool giroud1 = primaryGm && gm1.LeakageMethod == kGiroudMethod;
    const bool giroud2 = secondaryGm && gm2.LeakageMethod == kGiroudMethod;
    if (giroud1) {
        if (auto message = CheckGiroudInputs(gm1, w)) return nothingBuilt(std::move(*message));
    }
    if (giroud2) {
        if (auto message = CheckGiroudInputs(gm2, w)) return nothingBuilt(std::move(*message));
    }
    const bool leak1 = primaryGm && gm1.LeakageMethod == kLeakMethod;
    const bool leak2 = secondaryGm && gm2.LeakageMethod == kLeakMethod;
    const SSource& source = given.Source;
    // A finite mass needs a concentration to give the reference height of its leachate.
    if (source.Type != 0 && !(ConvertConcentration(source.Conc, source.UnitsConc, si) > 0.0)) {
        return nothingBuilt(LinerError(kNoFiniteMass));
    }

    // Heads: the leachate on the primary liner (h) and on the secondary liner (hs), the groundwater
    // level (hgw).
    const SHead& head = given.Head;
    const double keq1 = primary.Keq();
    const double keq2 = secondary.Keq();
    double q1 = 0.0;
    if (leak1) {
        // For the leak method the head below the primary geomembrane is the primary clay's
        // thickness in metres, or 0 without clay.
        const double hs = primaryClay ? metres(clay1.Thickness, clay1.UnitsThickness) : 0.0;
        q1 = LeakVelocity(gm1, source, w, keq1, metres(head.Secondary, head.UnitsSecondary),
                          metres(head.Landfill, head.UnitsLandfill), hs);
    } else if (giroud1) {
        q1 = GiroudVelocity(gm1, w, keq1, metres(head.Landfill, head.UnitsLandfill),
                            metres(clay1.Thickness, clay1.UnitsThickness));
    } else {
        const double h = length(head.Landfill, head.UnitsLandfill);
        const double hs = length(head.Secondary, head.UnitsSecondary);
        // Darcy's law over the primary system plus the collection layer: with h = 0.3, L = 0.75,
        // hs = 0 and hc = 0.3, q1 = keq1 × 1.35 / 0.75 = 1.8 keq1.
        q1 = keq1 * (h + primary.L - hs + hc) / primary.L;
    }
    double q2 = 0.0;
    if (leak2) {
        double hs = 0.0;
        // The head below the secondary geomembrane is the thickness of whatever mineral layers lie
        // under it.
        if (secondaryClay) hs += metres(clay2.Thickness, clay2.UnitsThickness);
        if (aquitard) hs += metres(base.Thickness, base.UnitsThickness);
        q2 = LeakVelocity(gm2, source, w, keq2, metres(head.Aquifer, head.UnitsAquifer),
                          metres(head.Secondary, head.UnitsSecondary), hs);
    } else if (giroud2) {
        q2 = GiroudVelocity(gm2, w, keq2, metres(head.Secondary, head.UnitsSecondary),
                            metres(clay2.Thickness, clay2.UnitsThickness));
    } else {
        // With or without an aquifer: the groundwater level is the head below the system.
        const double hs = length(head.Secondary, head.UnitsSecondary);
        const double hgw = length(head.Aquifer, head.UnitsAquifer);
        // With hs = 0.3, L = 3 and hgw = 0, q2 = keq2 × 3.3 / 3 = 1.1 keq2; a groundwater level
        // above hs + L makes q2 negative.
        q2 = keq2 * (hs + secondary.L - hgw) / secondary.L;
    }
    // Rounding comes before the infiltration limit and before q2 is held at q1, so the limits act
    // on the rounded values.
    q1 = RoundUpToFigures(q1, kLeakageFigures);
    q2 = RoundUpToFigures(q2, kLeakageFigures);
    const double infiltration = velocity(source.Infiltration, source.UnitsInfiltration);
    // Only a source of type 1 limits both velocities to the infiltration.
    if (source.Type == 1) {
        if (q1 > infiltration) q1 = infiltration;
        if (q2 > infiltration) q2 = infiltration;
    }
    const std::string& uVelocity = w.VelocityUnit;
    // The texts show q2 before it is held at q1 below, so a shown secondary leakage may exceed the
    // velocity the run uses.
    if (leak1) build.pDorvDarcyEdit = ValueText(q1, uVelocity);
    if (giroud1) build.pLeakage = ValueText(q1, uVelocity);
    if (leak2) build.sDorvDarcyEdit = ValueText(q2, uVelocity);
    if (giroud2) build.sLeakage = ValueText(q2, uVelocity);
    // No more can leak through the secondary system than reaches it.
    if (q2 > q1) q2 = q1;
    // The run's velocity is the secondary system's, the flow that leaves the liner.
    out.GeneralData.Velocity = q2;
    out.GeneralData.uVelocity = uVelocity;

    // The column depth is both systems' thicknesses plus the collection layer, all in working
    // units; with an aquifer, the value SetAquiferBottom returns is added to it.
    double maxDepth = primary.L + secondary.L + hc;
    if (aquifer) {
        maxDepth += SetAquiferBottom(out.BoundaryData, landfill.Aquifer, source, q2, w);
    } else {
        out.BoundaryData.Bottom = 4;
    }
    out.GeneralData.MaxDepth = maxDepth;
    out.GeneralData.uMaxDepth = built.uDepth;

    // The passive sink: the two Darcy velocities and the lateral drainage of the collection layer,
    // spread over the landfill length.
    out.SinkList.clear();
    SSink sink = NewLinerSink(out.GeneralData.nLayers, prefs);
    double depth = 0.0;
    // The sink has a group for each layer, and g walks them in the order the layers were added, so
    // both sequences must change together.
    std::size_t g = 0;
    if (primaryGm)
        FillSinkGroup(sink.Groups[g++], depth, gm1.Thickness, gm1.UnitsThickness, q1, gm1.Phase, w);
    if (primaryClay)
        FillSinkGroup(sink.Groups[g++], depth, clay1.Thickness, clay1.UnitsThickness, q1, 1.0, w);
    SSinkGroup& drain = sink.Groups[g++];
    FillSinkGroup(drain, depth, collection.Thickness, collection.UnitsThickness, q1, collection.Phase, w);
    // The drainage removes whatever passes the primary system but not the secondary one, spread
    // over the landfill length and divided by the collection thickness. For example, q1 = 0.1, q2
    // = 0.01, a length of 100 and hc = 0.3 give 0.09 × 100 / 0.3 = 30. Because q2 is held at or
    // below q1, the rate is never negative.
    drain.OutRate = (q1 - q2) * length(source.Length, source.UnitsLength) / hc;
    if (secondaryGm)
        FillSinkGroup(sink.Groups[g++], depth, gm2.Thickness, gm2.UnitsThickness, q2, gm2.Phase, w);
    if (secondaryClay)
        FillSinkGroup(sink.Groups[g++], depth, clay2.Thickness, clay2.UnitsThickness, q2, 1.0, w);
    if (aquitard) FillSinkGroup(sink.Groups[g++], depth, base.Thickness, base.UnitsThickness, q2, 1.0, w);
    out.SinkList.push_back(std::move(sink));

    // The top boundary, with the leachate reaching the primary liner; a finite mass also gets the
    // reference height of its leachate, Percent / 100 * density * waste thickness / concentration.
    SetSourceTop(out.BoundaryData, source, q1, source.Thickness, source.UnitsThickness, w);
    if (source.Type != 0) {
        // The check before the heads ensures this is above zero for every finite-mass source, so
        // the division below cannot be by zero.
        const double c0 = ConvertConcentration(source.Conc, source.UnitsConc, si);  // kg/m3
        const double H = metres(source.Thickness, source.UnitsThickness);
        const double rho = ConvertDensity(source.Density, source.UnitsDensity, w);  // kg/m3
        // For example, Percent 0.2, density 1200 kg/m3, waste 20 m thick and c0 1.5 kg/m3 give
        // 0.002 × 1200 × 20 / 1.5 = 32 m.
        const double height = source.Percent * 0.01 * rho * H / c0;
        // The height, computed in metres, is stored in working units.
        out.BoundaryData.Top3.Height = WorkingLength(height, "m", w);
        out.BoundaryData.Top3.uHeight = built.uDepth;
    }

    // The units returned are those derived from the landfill, not the ones passed in, which serve
    // only the early returns.
    build.Copies = std::move(out);
    build.Units = built;
    SetOutflowResults(build, given.Aquifer);
    return build;
}

}  // namespace quellix
