/*
 * Tests BuildDoubleLinerModel, the step that turns a landfill with a primary and a secondary liner
 * system into model copies. Each test starts from DoubleLandfill, changes a few fields and builds
 * through BaseCopies, the window units and the default preferences. The build either carries a
 * Message and leaves everything else as given, or carries the rebuilt copies, the units and the
 * leakage texts for the sheets. The tests check the layer list, the boundaries and the sink groups
 * against hand values. They also check the refused inputs, that repeated builds agree, and that
 * zeroed inputs still give finite models.
 */
#include "liner/DoubleLinerBuilder.h"

#include "liner/Leakage.h"
#include "model/records/Preferences.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"
#include "platform/RoundUpToFigures.h"

#include "LinerBuildFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quellix {
namespace {

using linertest::BaseCopies;
using linertest::GiroudGeomembrane;
using linertest::LeakGeomembrane;
using linertest::Relative;
using linertest::WindowUnits;

// Default-constructed and shared by every build in this file, so all expected numbers assume the
// default preferences.
const SPref kPrefs;

// The double liner of the table: primary clay 0.6 m and secondary clay 0.9 m of 1e-9 m/s around a
// 0.3 m collection layer, over a 1 m aquifer at 5 m/a; no geomembranes, no aquitard.
SLandfill DoubleLandfill() {
    SLandfill l = linertest::BaseLandfill();
    // pLiner and sLiner switch on both clay liners; every other field comes from the fixture's
    // BaseLandfill.
    l.pLiner = 1;
    l.sLiner = 1;
    return l;
}

// Takes a landfill rather than copies; MessagesBuildNothing calls the builder directly because it
// must compare the result with the very copies it passed in.
DoubleLinerBuild Build(const SLandfill& landfill) {
    return BuildDoubleLinerModel(BaseCopies(landfill), WindowUnits(), kPrefs);
}

// Each group's depths are in m and its rates in m/a; the phase must match exactly, InRate is never
// set and the porosity keeps its default of 0.3.
void ExpectGroup(const SSinkGroup& g, double top, double bottom, double velocity, double phase,
                 double outRate, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(g.MinDepth, top, 1e-12);
    EXPECT_NEAR(g.MaxDepth, bottom, 1e-12);
    EXPECT_NEAR(g.Velocity, velocity, 1e-15);
    EXPECT_EQ(g.Phase, phase);
    EXPECT_NEAR(g.OutRate, outRate, 1e-10);
    EXPECT_EQ(g.InRate, 0.0);
    EXPECT_EQ(g.uMinDepth, "m");
    EXPECT_EQ(g.uMaxDepth, "m");
    EXPECT_EQ(g.uVelocity, "m/a");
    EXPECT_EQ(g.uOutRate, "m/a");
    EXPECT_EQ(g.uInRate, "m/a") << "the default";
    EXPECT_EQ(g.Porosity, 0.3) << "the default";
}

// ---- The table of builds -------------------------------------------------------------------------

TEST(DoubleLinerBuild, EquivalentConductivityThroughBothSystems) {
    const DoubleLinerBuild b = Build(DoubleLandfill());
    // The streamed text is evaluated only when the assertion fails, so Message is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(b.Message) << b.Message->Text;
    EXPECT_EQ(b.Units, MakeLinerUnits("m", "yr", "mg/L"));
    const LinerCopies& c = b.Copies;
    // q_p = 0.031536 * (0.3 + 0.6 - 0.05 + 0.3) / 0.6 = 0.060444, 0.06045;
    // q_s = 0.031536 * (0.05 + 0.9 - 0) / 0.9 = 0.033288, 0.03329 m/a.
    EXPECT_NEAR(c.GeneralData.Velocity, 0.03329, 1e-15);
    EXPECT_EQ(c.GeneralData.uVelocity, "m/a");
    EXPECT_EQ(c.GeneralData.nLayers, 3);
    // 0.6 + 0.3 + 0.9 m of liner plus the 1 m aquifer.
    EXPECT_NEAR(c.GeneralData.MaxDepth, 2.8, 1e-12);
    EXPECT_EQ(c.GeneralData.uMaxDepth, "m");
    ASSERT_EQ(c.LayerList.size(), 3u);
    EXPECT_EQ(c.LayerList[0].Name, "Clay");
    EXPECT_EQ(c.LayerList[1].Name, "Gravel");
    EXPECT_EQ(c.LayerList[1].Thickness, 0.3);
    EXPECT_EQ(c.LayerList[1].DryDensity, 1.8);
    EXPECT_EQ(c.LayerList[2].Name, "Lower clay");
    // Zero sorption and fracture fields show the layers come from the liner records, not from an
    // input layer list.
    EXPECT_EQ(c.LayerList[0].c1, 0.0) << "the layer list is built afresh";
    EXPECT_EQ(c.LayerList[0].Fractures.Spacing1, 0.0);
    EXPECT_EQ(c.BoundaryData.Top, 2);
    EXPECT_EQ(c.BoundaryData.Bottom, 3);
    // 200 m is the landfill length, which the next check uses for the outflow.
    EXPECT_EQ(c.BoundaryData.Bottom3.Length, 200.0);
    // 200 * 0.03329 / 1 = 6.658 m/a, above the 5 m/a given.
    EXPECT_NEAR(c.LandfillData.Aquifer.Velocity, 6.658, 1e-12);
    EXPECT_NEAR(c.BoundaryData.Bottom3.Velocity, 6.658, 1e-12);
    EXPECT_EQ(b.MinOutflowLabel, "6.658 m/a");
    ASSERT_TRUE(b.OutflowVelocityEdit);
    EXPECT_EQ(b.OutflowVelocityEdit->Unit, "m/a");
    // Without geomembranes no leakage is computed, so no sheet text is filled in.
    EXPECT_FALSE(b.pDorvDarcyEdit || b.pLeakage || b.sDorvDarcyEdit || b.sLeakage);

    ASSERT_EQ(c.SinkList.size(), 1u);
    const SSink& sink = c.SinkList[0];
    EXPECT_EQ(sink.NGroups, 3);
    ASSERT_EQ(sink.Groups.size(), 3u);
    // One sink holds a group per liner layer, at depths 0 to 0.6, 0.6 to 0.9 and 0.9 to 1.8 m.
    ExpectGroup(sink.Groups[0], 0.0, 0.6, 0.06045, 1.0, 0.0, "primary clay");
    // (0.06045 - 0.03329) * 200 / 0.3 = 18.10667 m/a drained sideways.
    ExpectGroup(sink.Groups[1], 0.6, 0.9, 0.06045, 0.8, (0.06045 - 0.03329) * 200.0 / 0.3,
                "collection layer");
    // The secondary clay carries q_s and drains nothing sideways.
    ExpectGroup(sink.Groups[2], 0.9, 1.8, 0.03329, 1.0, 0.0, "secondary clay");
}

TEST(DoubleLinerBuild, FiniteMassGetsTheReferenceHeight) {
    SLandfill l = DoubleLandfill();
    // Source type 1 is a finite mass, which switches the top boundary to type 3.
    l.Source.Type = 1;
    const DoubleLinerBuild b = Build(l);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    const SBoundaryTop3& top = b.Copies.BoundaryData.Top3;
    EXPECT_EQ(b.Copies.BoundaryData.Top, 3);
    // 1 % of 1500 kg/m3 over 10 m, at 1000 mg/L = 1 kg/m3: 150 m.
    EXPECT_NEAR(top.Height, 150.0, 1e-9);
    EXPECT_EQ(top.uHeight, "m");
    // 0.15 - 0.06045 = 0.08955 m/a.
    EXPECT_NEAR(top.Volume, 0.15 - 0.06045, 1e-15) << "the infiltration less q_p";
    EXPECT_EQ(top.Thickness, 10.0);
    EXPECT_EQ(top.uThickness, "m");
    EXPECT_EQ(top.WaterContent, 0.2) << "not the builder's";
    // The finite mass does not change the liner velocity, which stays q_s.
    EXPECT_NEAR(b.Copies.GeneralData.Velocity, 0.03329, 1e-15) << "below the infiltration";

    // In an imperial model the height is in feet, from a concentration in µg/L and a density in g/cm3.
    l.Units = 1;
    l.Source.Conc = 1e6;
    l.Source.UnitsConc = "µg/L";
    l.Source.Density = 1.5;
    l.Source.UnitsDensity = "g/cm3";
    const DoubleLinerBuild i = Build(l);
    ASSERT_FALSE(i.Message) << i.Message->Text;
    EXPECT_NEAR(Relative(i.Copies.BoundaryData.Top3.Height, 150.0 / 0.3048), 0.0, 1e-12);  // 150 m in feet
    EXPECT_EQ(i.Copies.BoundaryData.Top3.uHeight, "ft");
    EXPECT_EQ(i.Units.uConc, "µg/L");
}

TEST(DoubleLinerBuild, SecondaryLeakageAbovePrimaryIsCapped) {
    SLandfill l = DoubleLandfill();
    // Ten times the conductivity gives q_s = 0.3329 m/a, above q_p.
    l.Liner[1].Conductivity = 1e-8;
    const DoubleLinerBuild b = Build(l);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    const LinerCopies& c = b.Copies;
    EXPECT_NEAR(c.GeneralData.Velocity, 0.06045, 1e-15) << "q_s of 0.3329 m/a capped at q_p";
    const SSink& sink = c.SinkList.at(0);
    // With the velocity capped at q_p both systems carry the same flow, so (0.06045 - 0.06045) *
    // 200 / 0.3 = 0 leaves the collection layer.
    ExpectGroup(sink.Groups.at(1), 0.6, 0.9, 0.06045, 0.8, 0.0, "collection layer");
    ExpectGroup(sink.Groups.at(2), 0.9, 1.8, 0.06045, 1.0, 0.0, "secondary clay");

    // Shown as computed on the secondary sheet: a secondary geomembrane under Giroud and Bonaparte,
    // with a hole frequency that gives more than q_p.
    l.sGeomembrane = 1;
    l.Geomembrane[1] = GiroudGeomembrane();
    // So many holes push the Giroud rate above q_p: the sheet shows the uncapped rate while the
    // model velocity stays capped.
    l.Geomembrane[1].NumHoles = 1e5;
    const DoubleLinerBuild s = Build(l);
    ASSERT_FALSE(s.Message) << s.Message->Text;
    ASSERT_TRUE(s.sLeakage);
    const double shown = std::stod(*s.sLeakage);
    EXPECT_GT(shown, 0.06045);
    // The text is the formatted number followed by the unit, so stod reads back exactly the value
    // shown.
    EXPECT_EQ(*s.sLeakage, FormatNumber(shown) + " m/a");
    EXPECT_NEAR(s.Copies.GeneralData.Velocity, 0.06045, 1e-15);
}

// The datums of the two LEAK calls: the primary drains to the secondary head, the secondary to the
// groundwater level through the secondary clay and the aquitard; Giroud and Bonaparte takes the
// head on each geomembrane and the thickness of its own clay.
TEST(DoubleLinerBuild, LeakAndGiroudTakeEachSystemsHeadsAndClay) {
    SLandfill l = DoubleLandfill();
    l.pGeomembrane = 1;
    l.Geomembrane[0] = LeakGeomembrane();
    l.Geomembrane[0].Phase = 0.9;
    l.sGeomembrane = 1;
    l.Geomembrane[1] = GiroudGeomembrane();
    // The aquitard adds a layer below the secondary clay and enters Keq_s.
    l.fAquitard = 1;  // 2 m of 1e-8 m/s under the secondary clay
    l.Source.Infiltration = 0.3;
    const DoubleLinerBuild b = Build(l);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    const WorkingUnits metric = SetWorkingUnits("m", "yr", "mg/L");
    // The primary reference runs the LEAK rate itself, with the infiltration of 0.3 m/a turned
    // into m/s at 31536000 s a year.
    const double qp =
        DorvHoleLeakage(metric, 1e-9, 2.5, 0.005, 0.0, 0.05, 0.3, 0.6, 1e-3, 0.3 / 31536000.0, 1.6e-8, 1.0);
    // Keq_s = 2.9 / (0.9 / 1e-9 + 2 / 1e-8) m/s.
    const double keqs = 2.9 / (0.9 / 1e-9 + 2.0 / 1e-8);
    const double qs =
        RoundUpToFigures(GiroudLeakage(keqs, 0.05, 0.9, 2.5, "hectare", 0, 0, 1, 1e-4, 0, 0, 0.0015), 4);
    ASSERT_TRUE(b.pDorvDarcyEdit);
    EXPECT_NEAR(Relative(std::stod(*b.pDorvDarcyEdit), qp), 0.0, 1e-12) << *b.pDorvDarcyEdit;
    ASSERT_TRUE(b.sLeakage);
    EXPECT_NEAR(Relative(std::stod(*b.sLeakage), qs), 0.0, 1e-12) << *b.sLeakage;
    // Each system fills only the text of its own method: LEAK the primary's Darcy edit, Giroud the
    // secondary's leakage.
    EXPECT_FALSE(b.pLeakage || b.sDorvDarcyEdit);
    const LinerCopies& c = b.Copies;
    EXPECT_NEAR(Relative(c.GeneralData.Velocity, std::min(qp, qs)), 0.0, 1e-12);
    // Geomembranes under LEAK and Giroud add nothing to L: 0.6 + 0.3 + 0.9 + 2 + 1 m.
    EXPECT_NEAR(c.GeneralData.MaxDepth, 4.8, 1e-12);
    // Six layers: the two geomembranes, primary clay, collection layer, secondary clay and
    // aquitard.
    ASSERT_EQ(c.LayerList.size(), 6u);
    EXPECT_EQ(c.LayerList[0].uDistCoef, "mL/g");
    EXPECT_EQ(c.LayerList[0].DryDensity, 950.0);
    EXPECT_EQ(c.LayerList[3].uDistCoef, "mL/g");
    const SSink& sink = c.SinkList.at(0);
    ASSERT_EQ(sink.Groups.size(), 6u);
    EXPECT_EQ(sink.Groups[0].Phase, 0.9);
    // The sink groups count each 0.0015 m geomembrane, so their depths run 0.003 m past the liner
    // part of MaxDepth.
    EXPECT_NEAR(sink.Groups[0].MaxDepth, 0.0015, 1e-15);
    EXPECT_EQ(sink.Groups[3].Phase, 1.0) << "the secondary geomembrane's";
    EXPECT_NEAR(sink.Groups[5].MaxDepth, 0.0015 + 0.6 + 0.3 + 0.0015 + 0.9 + 2.0, 1e-12);
}

TEST(DoubleLinerBuild, WithoutAnAquiferTheGroundwaterLevelIsTheHeadBelow) {
    SLandfill l = DoubleLandfill();
    l.fAquifer = 0;
    // Without an aquifer this head, 0.45 m below the liner, is the groundwater level for q_s.
    l.Head.Aquifer = -0.45;
    const DoubleLinerBuild b = Build(l);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    // q_s = 0.031536 * (0.05 + 0.9 + 0.45) / 0.9 = 0.049056 m/a, below q_p.
    EXPECT_NEAR(b.Copies.GeneralData.Velocity, 0.04906, 1e-15);
    // Bottom type 4 replaces the aquifer boundary, and MaxDepth drops to the liner's 1.8 m.
    EXPECT_EQ(b.Copies.BoundaryData.Bottom, 4);
    EXPECT_NEAR(b.Copies.GeneralData.MaxDepth, 1.8, 1e-12);
    // The aquifer velocity is left as given once no aquifer is modelled.
    EXPECT_EQ(b.Copies.LandfillData.Aquifer.Velocity, 5.0);
}

// ---- Messages, repeated builds and finite numbers --------------------------------------------------

TEST(DoubleLinerBuild, MessagesBuildNothing) {
    const char* const noKeq =
        "The equivalent conductivity of the liner system cannot be computed: a clay liner or an aquitard "
        "with a "
        "conductivity above zero is needed.";
    // Each case gives a trace name, a change to the landfill and the exact message text.
    const std::vector<std::tuple<const char*, std::function<void(SLandfill&)>, const char*>> cases = {
        {"no primary liner", [](SLandfill& l) { l.pLiner = 0; },
         "No primary liner have been selected for this landfill, at least one layer must be present"},
        {"no secondary liner", [](SLandfill& l) { l.sLiner = 0; },
         "No secondary liner have been selected for this landfill, at least one layer must be present"},
        {"a primary clay passing nothing", [](SLandfill& l) { l.Liner[0].Conductivity = 0.0; }, noKeq},
        {"a lone secondary geomembrane under LEAK",
         [](SLandfill& l) {
             // A LEAK geomembrane alone leaves the secondary system no clay or aquitard
             // conductivity for Keq.
             l.sLiner = 0;
             l.sGeomembrane = 1;
             l.Geomembrane[1] = LeakGeomembrane();
         },
         noKeq},
        {"a collection layer of thickness 0", [](SLandfill& l) { l.Collection.Thickness = 0.0; },
         "The collection layer must be thicker than zero."},
        {"a secondary long hole shorter than wide",
         [](SLandfill& l) {
             l.sGeomembrane = 1;
             l.Geomembrane[1] = GiroudGeomembrane();
             // HoleType 1 is a long hole; 0.5 cm long under 1 cm wide is refused.
             l.Geomembrane[1].HoleType = 1;
             l.Geomembrane[1].HoleLength = 0.5;
             l.Geomembrane[1].UnitsHoleLength = "cm";
             l.Geomembrane[1].HoleWidth = 1.0;
             l.Geomembrane[1].UnitsHoleWidth = "cm";
         },
         "The hole length must not be smaller than the hole width."},
        {"primary permeation through no thickness",
         [](SLandfill& l) {
             l.pGeomembrane = 1;
             l.Geomembrane[0] = GiroudGeomembrane();
             // Permeation 0 switches permeation on, so the negative thickness is checked.
             l.Geomembrane[0].Permeation = 0;
             l.Geomembrane[0].Thickness = -1.0;
         },
         "The geomembrane must be thicker than zero."},
        {"a finite mass without concentration",
         [](SLandfill& l) {
             l.Source.Type = 1;
             l.Source.Conc = 0.0;
         },
         "The concentration of a finite mass source must be above zero."},
    };
    for (const auto& [name, change, text] : cases) {
        SCOPED_TRACE(name);
        SLandfill l = DoubleLandfill();
        change(l);
        // Kept so the refused build can be compared with exactly what went in.
        const LinerCopies copies = BaseCopies(l);
        const DoubleLinerBuild b = BuildDoubleLinerModel(copies, WindowUnits(), kPrefs);
        ASSERT_TRUE(b.Message);
        EXPECT_EQ(*b.Message, (LinerMessage{text, "Error"}));
        // A refused build returns the input copies and window units unchanged and fills no leakage
        // text.
        EXPECT_EQ(b.Copies, copies);
        EXPECT_EQ(b.Units, WindowUnits());
        EXPECT_FALSE(b.pDorvDarcyEdit || b.pLeakage || b.sDorvDarcyEdit || b.sLeakage);
    }
}

TEST(DoubleLinerBuild, ABuildRunTwiceGivesTheSameResult) {
    SLandfill l = DoubleLandfill();
    l.pGeomembrane = 1;
    l.Geomembrane[0].Phase = 0.7;
    l.sGeomembrane = 1;
    l.Geomembrane[1] = LeakGeomembrane();
    // Wrinkles, an aquitard and a finite mass take the build through more branches than the plain
    // landfill.
    l.Geomembrane[1].Wrinkles = true;
    l.fAquitard = 1;
    l.Source.Type = 1;
    for (const SLandfill& landfill : {DoubleLandfill(), l}) {
        const LinerCopies copies = BaseCopies(landfill);
        const DoubleLinerBuild first = BuildDoubleLinerModel(copies, WindowUnits(), kPrefs);
        ASSERT_FALSE(first.Message) << first.Message->Text;
        const DoubleLinerBuild again = BuildDoubleLinerModel(copies, WindowUnits(), kPrefs);
        EXPECT_EQ(again.Copies, first.Copies);
        EXPECT_EQ(again.sDorvDarcyEdit, first.sDorvDarcyEdit);
        // Building again from the first result's copies and units must reproduce it, so a model
        // can be rebuilt from its own output.
        const DoubleLinerBuild rebuilt = BuildDoubleLinerModel(first.Copies, first.Units, kPrefs);
        EXPECT_EQ(rebuilt.Copies, first.Copies);
        EXPECT_EQ(rebuilt.Units, first.Units);
        EXPECT_EQ(rebuilt.MinOutflowLabel, first.MinOutflowLabel);
    }
}

TEST(DoubleLinerBuild, ZeroInputsGiveFiniteModels) {
    // Most cases zero one group of inputs; the last instead raises the secondary head to 1.5 m.
    std::vector<std::pair<const char*, std::function<void(SLandfill&)>>> zeros = {
        {"heads", [](SLandfill& l) { l.Head.Landfill = l.Head.Secondary = 0.0; }},
        {"holes",
         [](SLandfill& l) {
             for (SGM& gm : l.Geomembrane) gm.NumHoles = gm.NumWrinkles = 0.0;
         }},
        {"hole radius",
         [](SLandfill& l) {
             for (SGM& gm : l.Geomembrane) gm.HoleLength = gm.WrinkleRadius = 0.0;
         }},
        {"hole area",
         [](SLandfill& l) {
             for (SGM& gm : l.Geomembrane) gm.HoleSize = 0.0;
         }},
        {"theta and KOM",
         [](SLandfill& l) {
             for (SGM& gm : l.Geomembrane) gm.Theta = gm.KOM = 0.0;
         }},
        {"infiltration", [](SLandfill& l) { l.Source.Infiltration = 0.0; }},
        {"primary clay thickness", [](SLandfill& l) { l.Liner[0].Thickness = 0.0; }},
        {"secondary clay conductivity with an aquitard",
         [](SLandfill& l) {
             l.Liner[1].Conductivity = 0.0;
             l.fAquitard = 1;
         }},
        {"aquifer thickness", [](SLandfill& l) { l.Aquifer.Thickness = 0.0; }},
        {"landfill length and waste",
         [](SLandfill& l) { l.Source.Length = l.Source.Thickness = l.Source.Density = 0.0; }},
        {"primary head on the secondary", [](SLandfill& l) { l.Head.Secondary = 1.5; }},
    };
    std::set<std::string> refused;
    // 3 methods by 2 wrinkle settings by 11 changes gives 66 builds.
    for (int method : {0, 1, 2})
        for (bool wrinkles : {false, true})
            for (const auto& [name, change] : zeros) {
                SLandfill l = DoubleLandfill();
                l.pGeomembrane = l.sGeomembrane = 1;
                for (SGM& gm : l.Geomembrane) {
                    // Method 2 starts from the LEAK fixture; LeakageMethod is then set so every
                    // method is used on both geomembranes.
                    gm = method == 1 ? GiroudGeomembrane() : LeakGeomembrane();
                    gm.LeakageMethod = method;
                    gm.Wrinkles = wrinkles;
                    gm.Phase = 0.5;
                }
                l.Source.Type = 1;
                change(l);
                const std::string trace =
                    std::string(name) + " method " + std::to_string(method) + (wrinkles ? " wrinkles" : "");
                const DoubleLinerBuild b = Build(l);
                // A refused build is recorded and skipped; every other build must have only finite
                // numbers in its copies.
                if (b.Message) {
                    refused.insert(trace);
                    continue;
                }
                linertest::ExpectFinite(b.Copies, trace);
            }
    // Refused: a primary system of a geomembrane under LEAK or Giroud and Bonaparte alone.
    const std::set<std::string> expected = {
        "primary clay thickness method 0",
        "primary clay thickness method 0 wrinkles",
        "primary clay thickness method 1",
        "primary clay thickness method 1 wrinkles",
    };
    // The refused set must be exactly these four: zero primary clay thickness under method 0 or 1,
    // with or without wrinkles. Method 2 builds in that case too.
    EXPECT_EQ(refused, expected);
}

}  // namespace
}  // namespace quellix
