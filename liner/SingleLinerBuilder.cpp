#include "liner/SingleLinerBuilder.h"

#include "liner/Leakage.h"
#include "liner/LinerBuildSteps.h"

#include "model/units/Units.h"
#include "platform/RoundUpToFigures.h"

namespace quellix {

namespace {

constexpr const char* kNoLayers =
    "No layers have been selected for this landfill, at least one layer must be selected";

// The Outflow tab's texts of a build from its copies. given is the aquifer as the editor read it.
void SetOutflowTab(SingleLinerBuild& build, const SAquifer& given, int kind) {
    // The horizontal kind has no outflow tab and keeps the infiltration into the attenuation layer in
    // the aquifer's velocity.
    SetOutflowResults(build, given);
    if (kind == kSingleLinerHorizontal) build.OutflowVelocityEdit.reset();
    const SGeneralData& general = build.Copies.GeneralData;
    const SHead& head = build.Copies.LandfillData.Head;
    build.OutflowDarcy = ValueText(general.Velocity, general.uVelocity);
    build.CalculatedHead = ValueText(RoundUpToFigures(head.Landfill, kLeakageFigures), head.UnitsLandfill);
}

}  // namespace

SingleLinerBuild BuildSingleLinerModel(const LinerCopies& copies, int kind, const LinerUnits& units,
                                       const SPref& prefs) {
    SingleLinerBuild build;
    const SLandfill& given = copies.LandfillData;
    auto nothingBuilt = [&](LinerMessage message) {
        KeepCopies(build, copies, units, std::move(message));
        SetOutflowTab(build, given.Aquifer, kind);
        return build;
    };

    const bool horizontal = kind == kSingleLinerHorizontal;
    const bool geomembrane = given.pGeomembrane != 0;
    const bool liner = given.pLiner != 0;
    const bool aquitard = given.fAquitard != 0;
    // The horizontal kind has no aquifer: its record holds the attenuation layer's infiltration and the
    // distance between the head measurements.
    const bool aquifer = !horizontal && given.fAquifer != 0;
    // Only the vertical kind offers the choice; "No" is 0.
    const bool collection = !(kind == kSingleLinerVertical && given.sLiner == 0);
    if (!geomembrane && !liner && !aquitard) return nothingBuilt(LinerError(kNoLayers));

    const LinerUnits built = LinerBuildUnits(given);
    const WorkingUnits& w = built.Working;
    const WorkingUnits si = SiUnits(w);
    LinerCopies out = copies;
    SLandfill& landfill = out.LandfillData;
    const SGM& gm = given.Geomembrane[0];
    // The horizontal and vertical kinds always compute the leakage by LEAK.
    const int method = horizontal || kind == kSingleLinerVertical ? kLeakMethod : gm.LeakageMethod;
    const bool equivalentK = method != kLeakMethod && method != kGiroudMethod;

    // Layers from the top; fields that a layer does not write keep those of the layer before.
    std::vector<SLayer>& layers = out.LayerList;
    layers.resize(3);
    std::size_t count = 0;
    ConductivitySums sums;
    if (geomembrane) {
        FillGeomembraneLayer(layers[count++], gm);
        if (equivalentK) {
            sums.Add(WorkingLength(gm.Thickness, gm.UnitsThickness, w),
                     ConvertVelocity(gm.Conductivity, gm.UnitsConductivity, w), true);
        }
    }
    const SLandfillLayer& clay = given.Liner[0];
    if (liner) {
        FillMineralLayer(layers[count++], clay);
        sums.Add(WorkingLength(clay.Thickness, clay.UnitsThickness, w),
                 ConvertVelocity(clay.Conductivity, clay.UnitsConductivity, w), true);
    }
    // In the horizontal kind the flow path through the aquitard is the distance between the heads.
    const SLandfillLayer& base = given.Aquitard;
    const double aquitardPath = horizontal
                                    ? WorkingLength(given.Aquifer.Thickness, given.Aquifer.UnitsThickness, w)
                                    : WorkingLength(base.Thickness, base.UnitsThickness, w);
    if (aquitard) {
        FillMineralLayer(layers[count++], base);
        sums.Add(aquitardPath, ConvertVelocity(base.Conductivity, base.UnitsConductivity, w), true);
    }
    layers.resize(count);
    out.GeneralData.nLayers = static_cast<int>(count);
    // Without a collection system the head is back-computed by dividing by Keq.
    if (!sums.Defined() || (!collection && !(sums.Keq() > 0.0))) {
        return nothingBuilt(NoEquivalentConductivity());
    }
    const double keq = sums.Keq();
    double L = sums.L;

    // Heads; in the horizontal kind the head in the waste and in the attenuation layer.
    const SHead& head = given.Head;
    const double hgw = WorkingLength(head.Aquifer, head.UnitsAquifer, w);
    double q = 0.0;
    if (!collection) {
        q = ConvertVelocity(given.Source.Infiltration, given.Source.UnitsInfiltration, w);
        landfill.Head.Landfill = L * q / keq - L + hgw;
        landfill.Head.UnitsLandfill = w.LengthUnit;
    } else if (geomembrane && method == kLeakMethod) {
        double Hs = 0.0;
        if (liner) Hs += ConvertLength(clay.Thickness, clay.UnitsThickness, si);
        if (aquitard) {
            Hs += horizontal ? ConvertLength(given.Aquifer.Thickness, given.Aquifer.UnitsThickness, si)
                             : ConvertLength(base.Thickness, base.UnitsThickness, si);
        }
        q = LeakVelocity(gm, given.Source, w, keq, ConvertLength(head.Aquifer, head.UnitsAquifer, si),
                         ConvertLength(head.Landfill, head.UnitsLandfill, si), Hs);
    } else if (geomembrane && method == kGiroudMethod) {
        if (auto message = CheckGiroudInputs(gm, w)) return nothingBuilt(std::move(*message));
        // The clay liner's thickness, also when the liner is absent.
        q = GiroudVelocity(gm, w, keq, ConvertLength(head.Landfill, head.UnitsLandfill, si),
                           ConvertLength(clay.Thickness, clay.UnitsThickness, si));
    } else {
        const double h = WorkingLength(head.Landfill, head.UnitsLandfill, w);
        q = keq * (h + L - hgw) / L;
    }
    q = RoundUpToFigures(q, kLeakageFigures);
    out.GeneralData.uVelocity = w.VelocityUnit;
    // A finite mass cannot leak more than infiltrates.
    if (!horizontal && given.Source.Type == 1) {
        const double infiltration =
            ConvertVelocity(given.Source.Infiltration, given.Source.UnitsInfiltration, w);
        if (q > infiltration) q = infiltration;
    }
    out.GeneralData.Velocity = q;

    const std::string text = ValueText(q, out.GeneralData.uVelocity);
    if (geomembrane && method == kLeakMethod) {
        build.DorvDarcyEdit = text;
    } else if (geomembrane && method == kGiroudMethod) {
        build.Leakage = text;
    } else if (horizontal) {
        build.HorzCalculatedVelocity = text;
    }

    if (aquifer) {
        L += SetAquiferBottom(out.BoundaryData, landfill.Aquifer, given.Source, q, w);
    } else {
        out.BoundaryData.Bottom = 4;
    }
    // The horizontal kind's waste body is as thick as the waste is wide.
    if (horizontal) {
        SetSourceTop(out.BoundaryData, given.Source, q, given.Source.Length, given.Source.UnitsLength, w);
    } else {
        SetSourceTop(out.BoundaryData, given.Source, q, given.Source.Thickness, given.Source.UnitsThickness,
                     w);
    }
    out.GeneralData.MaxDepth = L;
    out.GeneralData.uMaxDepth = built.uDepth;

    // A passive sink for a phase change in the geomembrane and for the horizontal inflow and outflow
    // of the attenuation layer.
    out.SinkList.clear();
    if ((geomembrane && gm.Phase != 1.0) || horizontal) {
        SSink sink = NewLinerSink(out.GeneralData.nLayers, prefs);
        double depth = 0.0;
        std::size_t g = 0;
        if (geomembrane)
            FillSinkGroup(sink.Groups[g++], depth, gm.Thickness, gm.UnitsThickness, q, gm.Phase, w);
        if (liner) FillSinkGroup(sink.Groups[g++], depth, clay.Thickness, clay.UnitsThickness, q, 1.0, w);
        if (aquitard) {
            SSinkGroup& group = sink.Groups[g++];
            FillSinkGroup(group, depth, base.Thickness, base.UnitsThickness, q, 1.0, w);
            if (horizontal) {
                const double rate = RoundUpToFigures(
                    ConvertVelocity(given.Aquifer.Velocity, given.Aquifer.UnitsVelocity, w), kLeakageFigures);
                group.InRate = rate;
                group.OutRate = rate;
            }
        }
        for (SSinkGroup& group : sink.Groups) group.uInRate = w.VelocityUnit;
        out.SinkList.push_back(std::move(sink));
    }

    build.Copies = std::move(out);
    build.Units = built;
    SetOutflowTab(build, given.Aquifer, kind);
    return build;
}

}  // namespace quellix
