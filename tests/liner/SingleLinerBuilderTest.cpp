/*
 * Checks BuildSingleLinerModel, which turns the landfill inputs held in a set of liner copies into
 * a one-dimensional model and returns it in a SingleLinerBuild. That result holds the rewritten
 * copies, the working units, an optional message and the display strings for the velocity, leakage
 * and head. Each test takes the fixture's BaseLandfill, changes a few fields, builds it through
 * BaseCopies, WindowUnits and one shared default SPref, and checks the copies field by field. The
 * cases cover the landfill, vertical and horizontal kinds, both hole-leakage calculators with and
 * without a phase change, imperial input and refusals that must leave the copies untouched. The
 * last tests check that rebuilding from a build's own output changes nothing, and that zero inputs
 * never put a NaN or an infinity into the model.
 */
#include "liner/SingleLinerBuilder.h"

#include "liner/Leakage.h"
#include "model/records/Preferences.h"
#include "model/units/Units.h"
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
using linertest::BaseLandfill;
using linertest::GiroudGeomembrane;
using linertest::LeakGeomembrane;
using linertest::Relative;
using linertest::WindowUnits;

// One default-constructed SPref serves every build, so ExpectGroup can check the sink unit fields
// against the same preferences the builder was given.
const SPref kPrefs;

// Each call starts from fresh copies of the given landfill, so no test depends on what an earlier
// build wrote.
SingleLinerBuild Build(const SLandfill& landfill, int kind) {
    return BuildSingleLinerModel(BaseCopies(landfill), kind, WindowUnits(), kPrefs);
}

// Checks one sink group: its depth interval, velocity and phase, and an equal in and out rate.
// Depths are compared to 1e-12 and rates to 1e-15, and the phase must match exactly.
void ExpectGroup(const SSinkGroup& g, double top, double bottom, double velocity, double phase, double rate,
                 const char* name) {
    // Names the group in any failure, because two groups of one sink are usually checked one after
    // the other.
    SCOPED_TRACE(name);
    EXPECT_NEAR(g.MinDepth, top, 1e-12);
    EXPECT_NEAR(g.MaxDepth, bottom, 1e-12);
    EXPECT_NEAR(g.Velocity, velocity, 1e-15);
    EXPECT_EQ(g.Phase, phase);
    EXPECT_NEAR(g.InRate, rate, 1e-15);
    EXPECT_NEAR(g.OutRate, rate, 1e-15);
    // The interval and rate units are metric strings, whatever the preferences say.
    EXPECT_EQ(g.uMinDepth, "m");
    EXPECT_EQ(g.uMaxDepth, "m");
    EXPECT_EQ(g.uVelocity, "m/a");
    EXPECT_EQ(g.uInRate, "m/a");
    EXPECT_EQ(g.uOutRate, "m/a");
    // Left at the passive sink's defaults.
    EXPECT_EQ(g.Diffusion, 0.02);
    // These units match what SetSinkDefaults writes for a new group from the same preferences, so
    // a group the builder adds keeps them.
    EXPECT_EQ(g.uDiffusion, kPrefs.DefaultHydroDispUnits);
    EXPECT_EQ(g.uDensity, kPrefs.DefaultDryDensityUnits);
    EXPECT_EQ(g.uHalfLife, kPrefs.DefaultTime);
}

// A metric landfill gives working units of m, yr and mg/L whatever WindowUnits held before the
// build. The velocity unit is written as "m/a", not as a depth over the time unit.
void ExpectMetricUnits(const SingleLinerBuild& b) {
    EXPECT_EQ(b.Units, MakeLinerUnits("m", "yr", "mg/L"));
    EXPECT_EQ(b.Units.Working.VelocityUnit, "m/a");
    EXPECT_EQ(b.Copies.GeneralData.uVelocity, "m/a");
    EXPECT_EQ(b.Copies.GeneralData.uMaxDepth, "m");
}

// ---- The table of builds -------------------------------------------------------------------------

TEST(SingleLinerBuild, EquivalentConductivityOverAnAquifer) {
    const SingleLinerBuild b = Build(BaseLandfill(), kSingleLinerLandfill);
    // The streamed text is evaluated only when the assertion fails, which is the case in which
    // Message is set.
    ASSERT_FALSE(b.Message) << b.Message->Text;
    ExpectMetricUnits(b);
    const LinerCopies& c = b.Copies;
    // q = 0.031536 * (0.3 + 0.6 - 0) / 0.6 = 0.047304, rounded up 0.04731 m/a.
    EXPECT_NEAR(c.GeneralData.Velocity, 0.04731, 1e-15);
    // Only the clay becomes a layer; the aquifer enters through the bottom boundary.
    EXPECT_EQ(c.GeneralData.nLayers, 1);
    // 0.6 m of clay plus the 1.0 m aquifer thickness held in Bottom3 gives 1.6 m.
    EXPECT_NEAR(c.GeneralData.MaxDepth, 1.6, 1e-12) << "clay and aquifer";
    EXPECT_EQ(c.GeneralData.TAU, 7.0) << "not the builder's";
    ASSERT_EQ(c.LayerList.size(), 1u);
    const SLayer& clay = c.LayerList[0];
    EXPECT_EQ(clay.Thickness, 0.6);
    EXPECT_EQ(clay.uThickness, "m");
    EXPECT_EQ(clay.DryDensity, 1.8);
    EXPECT_EQ(clay.uDryDensity, "g/cm3");
    EXPECT_EQ(clay.Porosity, 0.35);
    EXPECT_EQ(clay.HydroDispCoef, 0.015);
    EXPECT_EQ(clay.DistCoef, 2.5);
    EXPECT_EQ(clay.uDistCoef, "mL/g");
    EXPECT_EQ(clay.Name, "Clay");
    EXPECT_EQ(clay.NSubLayer, 12);
    EXPECT_EQ(clay.SymbolCode, 7);
    EXPECT_EQ(clay.FractureType, 0);
    // Fields the builder does not write are those of the layer that was first.
    EXPECT_EQ(clay.c1, 1.0);
    EXPECT_EQ(clay.c2, 2.0);
    EXPECT_EQ(clay.Fractures.Spacing1, 0.5);

    const SBoundaryData& bd = c.BoundaryData;
    // Top type 2 takes its concentration from Top2, and bottom type 3 takes its aquifer geometry
    // and velocity from Bottom3.
    EXPECT_EQ(bd.Top, 2);
    EXPECT_EQ(bd.Top2.Conc, 1000.0);
    EXPECT_EQ(bd.Top2.uConc, "mg/L");
    EXPECT_EQ(bd.Bottom, 3);
    EXPECT_EQ(bd.Bottom3.Length, 200.0);
    EXPECT_EQ(bd.Bottom3.uLength, "m");
    EXPECT_EQ(bd.Bottom3.Thickness, 1.0);
    EXPECT_EQ(bd.Bottom3.Porosity, 0.25);
    EXPECT_EQ(bd.Bottom3.SymbolCode, 9);
    EXPECT_EQ(bd.Bottom3.Width, 50.0) << "not the builder's";
    // 200 * 0.04731 / 1 = 9.462 m/a, above the 5 m/a given: the aquifer is raised.
    EXPECT_NEAR(bd.Bottom3.Velocity, 9.462, 1e-12);
    EXPECT_EQ(bd.Bottom3.uVelocity, "m/a");
    // The raised velocity is written back into the landfill's aquifer too, so a later build sees
    // 9.462 m/a as entered and does not raise it again.
    EXPECT_NEAR(c.LandfillData.Aquifer.Velocity, 9.462, 1e-12);
    EXPECT_EQ(c.LandfillData.Aquifer.UnitsVelocity, "m/a");
    EXPECT_TRUE(c.SinkList.empty()) << "no phase change, no sink";

    // Each of these optional strings is filled only under its own method or kind.
    EXPECT_FALSE(b.DorvDarcyEdit);
    EXPECT_FALSE(b.Leakage);
    EXPECT_FALSE(b.HorzCalculatedVelocity);
    // The Darcy string shows the rounded velocity with the working velocity unit.
    EXPECT_EQ(b.OutflowDarcy, "0.04731 m/a");
    EXPECT_NEAR(b.MinOutflowVelocity, 9.462, 1e-12);
    EXPECT_EQ(b.MinOutflowLabel, "9.462 m/a");
    // The edit is offered because the entered 5 m/a was raised to the 9.462 m/a minimum. The
    // imperial test shows it left empty when the entered value is already larger.
    ASSERT_TRUE(b.OutflowVelocityEdit);
    EXPECT_EQ(*b.OutflowVelocityEdit, (LinerVelocity{b.MinOutflowVelocity, "m/a"}));
}

TEST(SingleLinerBuild, VerticalWithoutCollectionSystemBackComputesTheHead) {
    SLandfill l = BaseLandfill();
    l.sLiner = 0;  // collection system "No"
    // Source type 1 is the finite mass, whose infiltration the vertical kind takes as the Darcy
    // velocity.
    l.Source.Type = 1;
    const SingleLinerBuild b = Build(l, kSingleLinerVertical);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    ExpectMetricUnits(b);
    const LinerCopies& c = b.Copies;
    EXPECT_EQ(c.GeneralData.Velocity, 0.15) << "the infiltration itself";
    // h = 0.6 * 0.15 / 0.031536 - 0.6 + 0 = 2.2538813 m, from the unrounded infiltration.
    EXPECT_NEAR(c.LandfillData.Head.Landfill, 0.6 * 0.15 / 0.031536 - 0.6, 1e-12);
    EXPECT_EQ(c.LandfillData.Head.UnitsLandfill, "m");
    // 2.2538813 m shown to 4 figures is "2.254 m".
    EXPECT_EQ(b.CalculatedHead, "2.254 m");
    EXPECT_EQ(b.OutflowDarcy, "0.15 m/a");
    const SBoundaryTop3& top = c.BoundaryData.Top3;
    EXPECT_EQ(c.BoundaryData.Top, 3);
    EXPECT_EQ(top.Volume, 0.0) << "all that infiltrates leaks";
    EXPECT_EQ(top.uVolume, "m/a");
    EXPECT_EQ(top.Conc, 1000.0);
    EXPECT_EQ(top.Density, 1500.0);
    EXPECT_EQ(top.uDensity, "kg/m3");
    EXPECT_EQ(top.Proportion, 1.0);
    EXPECT_EQ(top.Thickness, 10.0);
    EXPECT_EQ(top.uThickness, "m");
    EXPECT_EQ(top.Height, 4.0) << "not the single-liner builder's";
    EXPECT_EQ(top.WaterContent, 0.2);
    EXPECT_NEAR(c.GeneralData.MaxDepth, 1.6, 1e-12);
    // The minimum outflow velocity 200 * 0.15 / 1 = 30 m/a exceeds the base aquifer's 5 m/a, so
    // the aquifer is raised to it.
    EXPECT_NEAR(c.LandfillData.Aquifer.Velocity, 30.0, 1e-12) << "200 * 0.15 / 1";
}

TEST(SingleLinerBuild, LeakHolesWithAndWithoutAPhaseChange) {
    SLandfill l = BaseLandfill();
    // Selects the primary geomembrane as part of the liner.
    l.pGeomembrane = 1;
    l.Geomembrane[0] = LeakGeomembrane();
    l.Source.Infiltration = 0.3;
    // The calculator with the inputs in SI: Ks 1e-9 m/s, hgw 0, h 0.3 m, Hs 0.6 m, I 0.3 m/a.
    const double expected = DorvHoleLeakage(SetWorkingUnits("m", "yr", "mg/L"), 1e-9, 2.5, 0.005, 0.0, 0.0,
                                            0.3, 0.6, 1e-3, 0.3 / 31536000.0, 1.6e-8, 1.0);
    // Pins the calculator itself to its 4-figure value, so a change in the calculator shows here
    // before it shows in the build.
    EXPECT_NEAR(expected, 4.675e-5, 1e-15);

    const SingleLinerBuild b = Build(l, kSingleLinerLandfill);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    const LinerCopies& c = b.Copies;
    // The build passes the landfill's values to the same calculator after converting them to SI,
    // so the two results agree.
    EXPECT_NEAR(c.GeneralData.Velocity, 4.675e-5, 1e-15);
    ASSERT_TRUE(b.DorvDarcyEdit);
    // Under LEAK the result goes to the Darcy edit, while the Giroud string stays empty.
    EXPECT_EQ(*b.DorvDarcyEdit, "4.675e-05 m/a");
    EXPECT_FALSE(b.Leakage);
    // A geomembrane phase of 1.0 is no phase change, so no passive sink is added.
    EXPECT_TRUE(c.SinkList.empty()) << "phase 1.0";
    EXPECT_NEAR(c.GeneralData.MaxDepth, 1.6, 1e-12) << "the geomembrane takes no part in L under LEAK";
    // The geomembrane becomes its own layer above the clay, keeping its thickness in mm and its
    // density in kg/m3 as typed.
    ASSERT_EQ(c.LayerList.size(), 2u);
    const SLayer& gm = c.LayerList[0];
    EXPECT_EQ(gm.Thickness, 1.5);
    EXPECT_EQ(gm.uThickness, "mm");
    EXPECT_EQ(gm.DryDensity, 950.0);
    EXPECT_EQ(gm.uDryDensity, "kg/m3");
    EXPECT_EQ(gm.Porosity, 1.0);
    EXPECT_EQ(gm.HydroDispCoef, 3e-6);
    EXPECT_EQ(gm.DistCoef, 0.0);
    EXPECT_EQ(gm.uDistCoef, "ft3/lb") << "not written by the single-liner builder";
    EXPECT_EQ(gm.Name, "HDPE");
    EXPECT_EQ(c.LayerList[1].Name, "Clay");
    // The clay now sits second and so keeps the fields the builder leaves alone from the old
    // second layer.
    EXPECT_EQ(c.LayerList[1].c1, 2.0) << "the second old layer's";

    // The same holes counted per acre: 0.4046856 hectares to the acre.
    SLandfill acre = l;
    // 2.5 holes per hectare times 0.4046856 hectares per acre is about 1.0117 holes per acre, the
    // same density in another unit.
    acre.Geomembrane[0].NumHoles = 2.5 * 0.4046856;
    acre.Geomembrane[0].UnitsNumHoles = "acre";
    // The same velocity shows that the per-acre count is converted before it reaches the
    // calculator.
    EXPECT_NEAR(Build(acre, kSingleLinerLandfill).Copies.GeneralData.Velocity, 4.675e-5, 1e-15);

    // A phase of 0.9 in the geomembrane triggers a passive sink that spans the whole liner.
    l.Geomembrane[0].Phase = 0.9;
    const SingleLinerBuild p = Build(l, kSingleLinerLandfill);
    ASSERT_EQ(p.Copies.SinkList.size(), 1u);
    const SSink& sink = p.Copies.SinkList[0];
    EXPECT_EQ(sink.NGroups, 2);
    ASSERT_EQ(sink.Groups.size(), 2u);
    EXPECT_EQ(sink.uTopHalfLife, "yr");
    // The 1.5 mm geomembrane occupies 0 to 0.0015 m and carries the phase 0.9. The 0.6 m clay
    // follows from 0.0015 to 0.6015 m with phase 1.0, and both groups share the Darcy velocity and
    // a zero rate.
    ExpectGroup(sink.Groups[0], 0.0, 0.0015, 4.675e-5, 0.9, 0.0, "geomembrane");
    ExpectGroup(sink.Groups[1], 0.0015, 0.6015, 4.675e-5, 1.0, 0.0, "clay");
}

TEST(SingleLinerBuild, GiroudAndBonaparteWithAndWithoutPermeation) {
    SLandfill l = BaseLandfill();
    l.pGeomembrane = 1;
    l.Geomembrane[0] = GiroudGeomembrane();
    const SingleLinerBuild b = Build(l, kSingleLinerLandfill);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    // 5.100401e-5 m/a, rounded up to 4 figures.
    EXPECT_NEAR(b.Copies.GeneralData.Velocity, 5.101e-5, 1e-17);
    // The Giroud result is shown in the Leakage string, not in the Darcy edit.
    ASSERT_TRUE(b.Leakage);
    EXPECT_EQ(*b.Leakage, "5.101e-05 m/a");
    EXPECT_FALSE(b.DorvDarcyEdit);

    // Permeation through the 1.5 mm geomembrane: kp = 8.661249e-16 over 0.0015 m, 6.921342e-5 m/a.
    l.Geomembrane[0].Permeation = 0;
    const SingleLinerBuild p = Build(l, kSingleLinerLandfill);
    ASSERT_FALSE(p.Message) << p.Message->Text;
    // Permeation raises the velocity, and 6.921342e-5 rounded up to 4 figures is 6.922e-5.
    EXPECT_NEAR(p.Copies.GeneralData.Velocity, 6.922e-5, 1e-17);

    // A hole of 1 in2 reaches the calculator as 0.00064516 m2, a frequency per acre with its unit text.
    l.Geomembrane[0].Permeation = 1;
    l.Geomembrane[0].HoleSize = 1.0;
    l.Geomembrane[0].UnitsHoleSize = "in2";
    l.Geomembrane[0].UnitsNumHoles = "acre";
    const SingleLinerBuild i = Build(l, kSingleLinerLandfill);
    // Calls the calculator directly with the hole area already in m2 and the frequency unit as
    // text. The build must match its 4-figure rounded-up result to a relative 1e-12.
    const double m = GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "acre", 0, 0, 1, 0.00064516, 0, 0, 0.0015);
    EXPECT_NEAR(Relative(i.Copies.GeneralData.Velocity, RoundUpToFigures(m, 4)), 0.0, 1e-12);

    // A long hole shorter than it is wide.
    l.Geomembrane[0].HoleType = 1;
    l.Geomembrane[0].HoleLength = 0.5;
    l.Geomembrane[0].UnitsHoleLength = "cm";
    l.Geomembrane[0].HoleWidth = 1.0;
    l.Geomembrane[0].UnitsHoleWidth = "cm";
    const SingleLinerBuild s = Build(l, kSingleLinerLandfill);
    ASSERT_TRUE(s.Message);
    EXPECT_EQ(*s.Message,
              (LinerMessage{"The hole length must not be smaller than the hole width.", "Error"}));
}

TEST(SingleLinerBuild, HorizontalMigration) {
    SLandfill l = BaseLandfill();
    l.fAquitard = 1;
    l.Liner[0] = linertest::Mineral(1.0, 1e-8, "Clay");
    l.Aquitard = linertest::Mineral(5.0, 1e-7, "Attenuation");
    l.Aquifer.Thickness = 10.0;  // the distance between the head measurements
    l.Aquifer.Velocity = 0.1;    // the infiltration into the attenuation layer
    l.Head.Landfill = 2.0;       // the head in the waste
    l.Head.Aquifer = 1.0;        // the head in the attenuation layer
    // Set only to show that the horizontal kind ignores these fields.
    l.fAquifer = 1;              // left over; the horizontal kind has no aquifer
    l.Source.Type = 1;
    l.Geomembrane[0].LeakageMethod = 1;  // left over; the horizontal kind has no method choice
    const SingleLinerBuild b = Build(l, kSingleLinerHorizontal);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    const LinerCopies& c = b.Copies;
    // Keq = 11 / (1 / 0.31536 + 10 / 3.1536) = 1.73448 m/a; q = Keq * 12 / 11 = 1.89216, 1.893 m/a,
    // not lowered to the infiltration of the finite mass.
    EXPECT_NEAR(c.GeneralData.Velocity, 1.893, 1e-14);
    ASSERT_TRUE(b.HorzCalculatedVelocity);
    EXPECT_EQ(*b.HorzCalculatedVelocity, "1.893 m/a");
    EXPECT_EQ(c.BoundaryData.Bottom, 4);
    // The horizontal kind treats this velocity as infiltration into the attenuation layer, so it
    // is neither raised nor offered as an edit.
    EXPECT_EQ(c.LandfillData.Aquifer.Velocity, 0.1) << "not an outflow velocity";
    EXPECT_FALSE(b.OutflowVelocityEdit);
    // 1 m of clay plus the 10 m between the head measurements gives 11 m.
    EXPECT_NEAR(c.GeneralData.MaxDepth, 11.0, 1e-12) << "L, with the distance between the heads";
    EXPECT_EQ(c.BoundaryData.Top, 3);
    EXPECT_EQ(c.BoundaryData.Top3.Thickness, 200.0) << "the waste width";
    // The infiltration 0.15 minus the outflow 1.893 gives a negative volume of -1.743 m/a.
    EXPECT_NEAR(c.BoundaryData.Top3.Volume, 0.15 - 1.893, 1e-14);
    ASSERT_EQ(c.SinkList.size(), 1u);
    const SSink& sink = c.SinkList[0];
    ASSERT_EQ(sink.Groups.size(), 2u);
    EXPECT_EQ(sink.NGroups, 2);
    // The clay spans 0 to 1 m and the 5 m attenuation layer spans 1 to 6 m. Only the attenuation
    // group takes the 0.1 m/a infiltration as its rate.
    ExpectGroup(sink.Groups[0], 0.0, 1.0, 1.893, 1.0, 0.0, "clay");
    ExpectGroup(sink.Groups[1], 1.0, 6.0, 1.893, 1.0, 0.1, "attenuation layer");
}

TEST(SingleLinerBuild, ImperialKeepsTheUnitsTyped) {
    SLandfill l = BaseLandfill();
    // Units 1 is the imperial landfill, whose working depth unit becomes ft.
    l.Units = 1;
    l.Liner[0].Thickness = 2.0;
    l.Liner[0].UnitsThickness = "ft";
    l.Liner[0].Conductivity = 1e-7;
    l.Liner[0].UnitsConductivity = "cm/s";
    l.Head.Landfill = 1.0;
    l.Head.UnitsLandfill = "ft";
    l.Head.UnitsAquifer = "ft";
    l.Source.Length = 600.0;
    l.Source.UnitsLength = "ft";
    l.Aquifer.Thickness = 3.0;
    l.Aquifer.UnitsThickness = "ft";
    l.Aquifer.Velocity = 100.0;  // m/a, well above the minimum
    const SingleLinerBuild b = Build(l, kSingleLinerLandfill);
    ASSERT_FALSE(b.Message) << b.Message->Text;
    EXPECT_EQ(b.Units, MakeLinerUnits("ft", "yr", "mg/L"));
    const LinerCopies& c = b.Copies;
    // K = 1e-9 m/s = 0.1034646 ft/a; q = K * (1 + 2 - 0) / 2 = 0.1551969, 0.1552 ft/a.
    EXPECT_NEAR(c.GeneralData.Velocity, 0.1552, 1e-14);
    EXPECT_EQ(c.GeneralData.uVelocity, "ft/a");
    EXPECT_EQ(c.GeneralData.uMaxDepth, "ft");
    // 2 ft of clay plus the 3 ft aquifer gives 5 ft.
    EXPECT_NEAR(c.GeneralData.MaxDepth, 5.0, 1e-12);
    EXPECT_EQ(c.LayerList[0].Thickness, 2.0);
    EXPECT_EQ(c.LayerList[0].uThickness, "ft");
    EXPECT_EQ(c.BoundaryData.Bottom3.Length, 600.0);
    EXPECT_EQ(c.BoundaryData.Bottom3.uLength, "ft");
    // The minimum 600 * 0.1552 / 3 = 31.04 ft/a is below the 100 m/a entered, so the aquifer keeps
    // its value and its unit, and no edit is offered.
    EXPECT_EQ(c.LandfillData.Aquifer.Velocity, 100.0) << "above 600 * 0.1552 / 3 ft/a: as entered";
    EXPECT_EQ(c.LandfillData.Aquifer.UnitsVelocity, "m/a");
    EXPECT_EQ(b.MinOutflowLabel, "31.04 ft/a");
    EXPECT_FALSE(b.OutflowVelocityEdit);
}

// ---- Messages, repeated builds and finite numbers --------------------------------------------------

struct MessageCase {
    // Each row names a case for the trace, and gives the build kind, the change made to
    // BaseLandfill and the message text expected.
    const char* name;
    int kind;
    std::function<void(SLandfill&)> change;
    const char* text;
};

TEST(SingleLinerBuild, MessagesBuildNothing) {
    // A single text is shared by every case in which no equivalent conductivity can be formed.
    const char* const noKeq =
        "The equivalent conductivity of the liner system cannot be computed: a clay liner or an aquitard "
        "with a "
        "conductivity above zero is needed.";
    const std::vector<MessageCase> cases = {
        {"no layers", kSingleLinerLandfill, [](SLandfill& l) { l.pLiner = 0; },
         "No layers have been selected for this landfill, at least one layer must be selected"},
        {"no layers, horizontal", kSingleLinerHorizontal, [](SLandfill& l) { l.pLiner = 0; },
         "No layers have been selected for this landfill, at least one layer must be selected"},
        {"a lone geomembrane under LEAK", kSingleLinerLandfill,
         [](SLandfill& l) {
             // A geomembrane alone has no clay or aquitard, so even the LEAK method has no
             // equivalent conductivity to work from.
             l.pLiner = 0;
             l.pGeomembrane = 1;
             l.Geomembrane[0] = LeakGeomembrane();
         },
         noKeq},
        {"a lone geomembrane, vertical", kSingleLinerVertical,
         [](SLandfill& l) {
             l.pLiner = 0;
             l.pGeomembrane = 1;
         },
         noKeq},
        {"a clay of thickness 0", kSingleLinerLandfill, [](SLandfill& l) { l.Liner[0].Thickness = 0.0; },
         noKeq},
        {"no head without a collection system over a tight clay", kSingleLinerVertical,
         [](SLandfill& l) {
             // Without a collection system the head is back-computed from the clay, and a
             // conductivity of 0 refuses it with the equivalent-conductivity message.
             l.sLiner = 0;
             l.Liner[0].Conductivity = 0.0;
         },
         noKeq},
        {"a long hole shorter than wide", kSingleLinerLandfill,
         [](SLandfill& l) {
             l.pGeomembrane = 1;
             l.Geomembrane[0] = GiroudGeomembrane();
             // After conversion the 1 mm length is shorter than the 0.2 cm, that is 2 mm, width,
             // so the case is refused even though its numbers look the other way round.
             l.Geomembrane[0].HoleType = 1;
             l.Geomembrane[0].HoleLength = 1.0;
             l.Geomembrane[0].UnitsHoleLength = "mm";
             l.Geomembrane[0].HoleWidth = 0.2;
             l.Geomembrane[0].UnitsHoleWidth = "cm";
         },
         "The hole length must not be smaller than the hole width."},
        {"permeation through no thickness", kSingleLinerLandfill,
         [](SLandfill& l) {
             l.pGeomembrane = 1;
             l.Geomembrane[0] = GiroudGeomembrane();
             // Permeation 0 with a thickness of 0 leaves nothing to divide by, so the build is
             // refused.
             l.Geomembrane[0].Permeation = 0;
             l.Geomembrane[0].Thickness = 0.0;
         },
         "The geomembrane must be thicker than zero."},
    };
    for (const MessageCase& mc : cases) {
        SCOPED_TRACE(mc.name);
        SLandfill l = BaseLandfill();
        mc.change(l);
        // The input copies are kept so the refused build can be compared against them.
        const LinerCopies copies = BaseCopies(l);
        const SingleLinerBuild b = BuildSingleLinerModel(copies, mc.kind, WindowUnits(), kPrefs);
        ASSERT_TRUE(b.Message);
        EXPECT_EQ(*b.Message, (LinerMessage{mc.text, "Error"}));
        // A refusal writes nothing: the copies come back equal to the input.
        EXPECT_EQ(b.Copies, copies) << "layers, sinks, boundaries and landfill unchanged";
        // The working units also stay those of the window rather than switching to metric.
        EXPECT_EQ(b.Units, WindowUnits());
        EXPECT_FALSE(b.DorvDarcyEdit || b.Leakage || b.HorzCalculatedVelocity);
        // The Outflow tab shows what the copies hold: 123 cm/day of the earlier model.
        EXPECT_EQ(b.OutflowDarcy, "123 cm/day");
    }
    // Without permeation a geomembrane of thickness 0 is no obstacle.
    SLandfill l = BaseLandfill();
    l.pGeomembrane = 1;
    l.Geomembrane[0] = GiroudGeomembrane();
    l.Geomembrane[0].Thickness = 0.0;
    // The same zero thickness with permeation off builds without a message.
    EXPECT_FALSE(Build(l, kSingleLinerLandfill).Message);
}

// The landfills of the table, each built from scratch and once more from the copies it gave.
TEST(SingleLinerBuild, ABuildRunTwiceGivesTheSameResult) {
    std::vector<std::pair<SLandfill, int>> builds;
    builds.emplace_back(BaseLandfill(), kSingleLinerLandfill);
    SLandfill l = BaseLandfill();
    l.sLiner = 0;
    l.Source.Type = 1;
    builds.emplace_back(l, kSingleLinerVertical);
    l = BaseLandfill();
    l.pGeomembrane = 1;
    // A phase change together with an aquitard exercises the sink path. The same landfill is then
    // built under both the landfill and the horizontal kind.
    l.Geomembrane[0].Phase = 0.9;
    l.fAquitard = 1;
    builds.emplace_back(l, kSingleLinerLandfill);
    builds.emplace_back(l, kSingleLinerHorizontal);
    for (const auto& [landfill, kind] : builds) {
        // The kind value identifies which build failed.
        SCOPED_TRACE(kind);
        const LinerCopies copies = BaseCopies(landfill);
        const SingleLinerBuild first = BuildSingleLinerModel(copies, kind, WindowUnits(), kPrefs);
        // Two builds from the same copies must agree, so the builder keeps no state between calls.
        const SingleLinerBuild again = BuildSingleLinerModel(copies, kind, WindowUnits(), kPrefs);
        ASSERT_FALSE(first.Message);
        EXPECT_EQ(again.Copies, first.Copies);
        EXPECT_EQ(again.Units, first.Units);
        EXPECT_EQ(again.DorvDarcyEdit, first.DorvDarcyEdit);
        EXPECT_EQ(again.MinOutflowLabel, first.MinOutflowLabel);
        // Building on what the first build wrote changes nothing.
        const SingleLinerBuild rebuilt = BuildSingleLinerModel(first.Copies, kind, first.Units, kPrefs);
        EXPECT_EQ(rebuilt.Copies, first.Copies);
        EXPECT_EQ(rebuilt.Units, first.Units);
        EXPECT_EQ(rebuilt.OutflowDarcy, first.OutflowDarcy);
        EXPECT_EQ(rebuilt.CalculatedHead, first.CalculatedHead);
    }
}

// Zero inputs reach the calculators and the formulas unguarded by the builder; none may give a NaN or
// an infinity in the model.
TEST(SingleLinerBuild, ZeroInputsGiveFiniteModels) {
    std::vector<std::pair<const char*, std::function<void(SLandfill&)>>> zeros = {
        {"head", [](SLandfill& l) { l.Head.Landfill = 0.0; }},
        {"holes", [](SLandfill& l) { l.Geomembrane[0].NumHoles = l.Geomembrane[0].NumWrinkles = 0.0; }},
        {"hole radius",
         [](SLandfill& l) { l.Geomembrane[0].HoleLength = l.Geomembrane[0].WrinkleRadius = 0.0; }},
        {"hole area", [](SLandfill& l) { l.Geomembrane[0].HoleSize = 0.0; }},
        {"theta", [](SLandfill& l) { l.Geomembrane[0].Theta = 0.0; }},
        {"KOM", [](SLandfill& l) { l.Geomembrane[0].KOM = 0.0; }},
        {"infiltration", [](SLandfill& l) { l.Source.Infiltration = 0.0; }},
        {"clay conductivity", [](SLandfill& l) { l.Liner[0].Conductivity = 0.0; }},
        {"clay thickness with an aquitard",
         [](SLandfill& l) {
             l.Liner[0].Thickness = 0.0;
             l.fAquitard = 1;
         }},
        {"wrinkle size",
         [](SLandfill& l) { l.Geomembrane[0].WrinkleWidth = l.Geomembrane[0].WrinkleLength = 0.0; }},
        {"aquifer thickness", [](SLandfill& l) { l.Aquifer.Thickness = 0.0; }},
        {"landfill length", [](SLandfill& l) { l.Source.Length = 0.0; }},
        {"geomembrane thickness", [](SLandfill& l) { l.Geomembrane[0].Thickness = 0.0; }},
        {"groundwater level at the head", [](SLandfill& l) { l.Head.Aquifer = 0.9; }},
    };
    // Each zero under each method, with a finite mass so that the infiltration counts; the vertical kind
    // without a collection system.
    std::set<std::string> refused;
    // 3 methods, 2 wrinkle settings, 14 zero changes and 3 kinds give 252 builds.
    for (int method : {0, 1, 2})
        for (bool wrinkles : {false, true})
            for (const auto& [name, change] : zeros)
                for (int kind : {kSingleLinerHorizontal, kSingleLinerVertical, kSingleLinerLandfill}) {
                    SLandfill l = BaseLandfill();
                    l.pGeomembrane = 1;
                    // Method 1 starts from the Giroud geomembrane and the other two from the LEAK
                    // one, so each method gets the fields it reads.
                    l.Geomembrane[0] = method == 1 ? GiroudGeomembrane() : LeakGeomembrane();
                    l.Geomembrane[0].LeakageMethod = method;
                    l.Geomembrane[0].Wrinkles = wrinkles;
                    l.Geomembrane[0].Phase = 0.5;
                    // Permeation on, so a zero geomembrane thickness reaches the permeation
                    // formula.
                    l.Geomembrane[0].Permeation = 0;
                    l.Source.Type = 1;
                    change(l);
                    const std::string trace = std::string(name) + " method " + std::to_string(method) +
                                              (wrinkles ? " wrinkles" : "") + " kind " + std::to_string(kind);
                    const SingleLinerBuild b =
                        BuildSingleLinerModel(BaseCopies(l), kind, WindowUnits(), kPrefs);
                    // A refusal is recorded instead of failing at once. The exact set comparison
                    // at the end then catches both a new refusal and a lost one.
                    if (b.Message) {
                        refused.insert(trace);
                        continue;
                    }
                    // Every number in the accepted copies must be finite.
                    linertest::ExpectFinite(b.Copies, trace);
                }
    // Refused: a geomembrane of thickness 0 under permeation, and the head without a collection
    // system over a clay that passes nothing.
    const std::set<std::string> expected = {
        "geomembrane thickness method 1 kind 4", "geomembrane thickness method 1 wrinkles kind 4",
        "clay conductivity method 0 kind 2",     "clay conductivity method 0 wrinkles kind 2",
        "clay conductivity method 1 kind 2",     "clay conductivity method 1 wrinkles kind 2",
        "clay conductivity method 2 kind 2",     "clay conductivity method 2 wrinkles kind 2",
    };
    EXPECT_EQ(refused, expected);
}

}  // namespace
}  // namespace quellix
