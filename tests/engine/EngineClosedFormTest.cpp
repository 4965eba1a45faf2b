// Whole runs (model document in, OutputData out) against closed-form solutions of the same problems.
// A column with an infinitely thick bottom is an exact half-space: the layer below the base continues
// the last sublayer.
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

using closed::Real;

// With its default parameters (TAU 7, N 20, SIG 0, RNU 2) the inversion reaches about 1e-9 of the
// source concentration. The checks ask for 1e-6 relative, with a floor of 1e-9 of the scale for values
// far in the tail of a profile.
void ExpectClose(double actual, Real exact, double scale, const std::string& what) {
    const double tolerance = 1e-6 * std::abs(static_cast<double>(exact)) + 1e-9 * scale;
    EXPECT_NEAR(actual, static_cast<double>(exact), tolerance)
        << what << ": difference " << actual - static_cast<double>(exact);
}

std::string At(const SOutputTime& time, double depth) {
    return "t = " + std::to_string(time.Time) + ", z = " + std::to_string(depth);
}

double Retardation(const LayerSetup& layer) {
    return 1.0 + layer.DryDensity * layer.DistCoef / layer.Porosity;
}

void RunQuietly(ModelDocument& doc) {
    ScriptedRunUi ui;  // no prompt is expected
    Engine::Run(doc, ui);
}

// --- A constant source over a deep layer ----------------------------------------------------------------

struct DiffusionCase {
    const char* Name;
    LayerSetup Layer;
    std::vector<double> Times;
};

void PrintTo(const DiffusionCase& c, std::ostream* os) {
    *os << c.Name;
}

class DiffusionIntoDeepLayer : public ::testing::TestWithParam<DiffusionCase> {};

TEST_P(DiffusionIntoDeepLayer, FollowsErfcAndItsMass) {
    const DiffusionCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer});
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, c.Times);
    RunQuietly(doc);

    const double R = Retardation(c.Layer);
    ASSERT_EQ(doc.OutputData.nTimes, static_cast<int>(c.Times.size()));
    ASSERT_EQ(doc.OutputData.nDepths, c.Layer.Sublayers + 1);
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(d.conc, closed::DiffusionConc(1000.0L, c.Layer.Dispersion, R, d.depth, time.Time),
                        1000.0, At(time, d.depth));
        }
        ExpectClose(time.TopFlux,
                    closed::DiffusionMass(1000.0L, c.Layer.Porosity, c.Layer.Dispersion, R, time.Time),
                    1000.0, "mass into the layer at t = " + std::to_string(time.Time));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiffusionIntoDeepLayer,
    ::testing::Values(DiffusionCase{"NoSorption", {2.0, 20, 0.3, 0.02, 1900, 0.0}, {1, 10, 100}},
                      DiffusionCase{"Sorbing", {1.0, 8, 0.4, 0.05, 1800, 0.002}, {5, 50, 400}},
                      DiffusionCase{"Geomembrane", {0.0015, 3, 1.0, 3e-5, 950, 0.0}, {0.001, 0.01}}),
    CaseName<DiffusionCase>);

// --- Advection and dispersion with sorption ----------------------------------------------------------

struct AdvectionCase {
    const char* Name;
    LayerSetup Layer;
    double Velocity;  // Darcy, m/a
    std::vector<double> Times;
};

void PrintTo(const AdvectionCase& c, std::ostream* os) {
    *os << c.Name;
}

class AdvectionDispersion : public ::testing::TestWithParam<AdvectionCase> {};

TEST_P(AdvectionDispersion, FollowsTheFirstTypeSolution) {
    const AdvectionCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer}, c.Velocity);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, c.Times);
    RunQuietly(doc);

    const double R = Retardation(c.Layer);
    const double V = c.Velocity / c.Layer.Porosity;
    ASSERT_EQ(doc.OutputData.nTimes, static_cast<int>(c.Times.size()));
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(
                d.conc,
                closed::AdvectionDispersionConc(1000.0L, V, c.Layer.Dispersion, R, d.depth, time.Time),
                1000.0, At(time, d.depth));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdvectionDispersion,
    ::testing::Values(AdvectionCase{"Unretarded", {5.0, 10, 0.3, 0.02, 1900, 0.0}, 0.1, {2, 5, 10}},
                      AdvectionCase{"Retarded", {5.0, 10, 0.3, 0.05, 1900, 0.0002}, 0.1, {5, 20, 60}},
                      AdvectionCase{"Dispersive", {20.0, 20, 0.35, 1.0, 1600, 0.0}, 0.5, {5, 20}}),
    CaseName<AdvectionCase>);

// --- Steady states of a finite layer ------------------------------------------------------------------

struct SteadyCase {
    const char* Name;
    LayerSetup Layer;
    double Velocity;
    double HalfLife;  // years of decay throughout the layer; 0 none
    int Bottom;       // 1 zero flux, 2 constant concentration, 3 fixed outflow
    double Top;       // top concentration; negative: zero-flux top
    double Base;      // base concentration (bottom 2)
};

void PrintTo(const SteadyCase& c, std::ostream* os) {
    *os << c.Name;
}

class SteadyStates : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(SteadyStates, ReachTheSteadyProfileAndFlux) {
    const SteadyCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer}, c.Velocity);
    if (c.Top >= 0.0) {
        TopConstant(doc, c.Top);
    } else {
        doc.BoundaryData.Top = 1;
    }
    doc.BoundaryData.Bottom = c.Bottom;
    BottomConstant(doc, c.Base);
    doc.BoundaryData.Bottom = c.Bottom;
    // Base aquifer of a fixed-outflow bottom: 100 m long, 1 m thick, porosity 0.3, outflow 10 m/a.
    doc.BoundaryData.Bottom3 = SBoundaryBottom3{};
    SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
    base.Length = 100.0;
    base.Width = 50.0;
    base.Thickness = 1.0;
    base.Porosity = 0.3;
    base.Velocity = 10.0;
    base.uLength = base.uWidth = base.uThickness = "m";
    base.uVelocity = "m/a";
    if (c.HalfLife > 0.0) {
        doc.DecayPresent = true;
        doc.DecayData.NRanges = 1;
        doc.DecayGrpList = {SDecayGrp{0.0, c.Layer.Thickness, c.HalfLife, "m", "m", "yr"}};
    }
    // The slowest mode of these layers decays within a few hundred years.
    SetTimes(doc, {5000, 6000});
    RunQuietly(doc);

    closed::SteadyLayer steady;
    steady.n = c.Layer.Porosity;
    steady.D = c.Layer.Dispersion;
    steady.R = Retardation(c.Layer);
    steady.v = c.Velocity;
    steady.lambda = c.HalfLife > 0.0 ? 0.6931L / c.HalfLife : 0.0L;  // ln 2 as the decay data use it
    steady.H = c.Layer.Thickness;
    if (c.Top >= 0.0) {
        steady.c0 = c.Top;
    }
    steady.FixedBase = c.Bottom == 2;
    steady.cb = c.Base;
    steady.beta = c.Bottom == 3 ? base.Velocity * base.Thickness / base.Length : 0.0;
    if (c.Top < 0.0) {
        // Zero-flux top over a constant base, no decay: the base concentration throughout.
        steady.c0 = c.Base;
    }
    steady.Solve();

    const double scale = std::max({c.Top, c.Base, 1.0});
    ASSERT_EQ(doc.OutputData.nTimes, 2);
    const SOutputTime& late = doc.OutputData.Times[1];
    for (const SOutputDepth& d : late.Depths) {
        ExpectClose(d.conc, steady.Conc(d.depth), scale, At(late, d.depth));
    }
    // Cumulative masses grow at the steady fluxes.
    const SOutputTime& early = doc.OutputData.Times[0];
    const double years = late.Time - early.Time;
    ExpectClose((late.TopFlux - early.TopFlux) / years, steady.Flux(0.0L), scale * 1e-3, "top flux");
    ExpectClose((late.BaseFlux - early.BaseFlux) / years, steady.Flux(steady.H), scale * 1e-3, "base flux");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteadyStates,
    ::testing::Values(
        SteadyCase{
            "DiffusionBetweenTwoConcentrations", {1.0, 10, 0.3, 0.02, 1900, 0.001}, 0.0, 0.0, 2, 1000, 200},
        SteadyCase{
            "AdvectionBetweenTwoConcentrations", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 0.05, 0.0, 2, 1000, 0},
        SteadyCase{
            "DecayBetweenTwoConcentrations", {2.0, 10, 0.3, 0.02, 1900, 0.0005}, 0.0, 20.0, 2, 1000, 100},
        SteadyCase{"AdvectionAndDecay", {2.0, 10, 0.3, 0.02, 1900, 0.0}, 0.02, 50.0, 2, 1000, 0},
        SteadyCase{"FedFromTheBase", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 0.0, 0.0, 2, -1, 500},
        SteadyCase{"DecayOverZeroFluxBase", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 0.0, 20.0, 1, 1000, 0},
        SteadyCase{"DiffusionIntoFixedOutflowBase", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 0.0, 0.0, 3, 1000, 0},
        SteadyCase{"AdvectionIntoFixedOutflowBase", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 0.03, 0.0, 3, 1000, 0},
        SteadyCase{
            "NineHundredNinetyNineSublayers", {1.0, 999, 0.3, 0.02, 1900, 0.0}, 0.03, 0.0, 3, 1000, 0}),
    CaseName<SteadyCase>);

// --- Upward flow -------------------------------------------------------------------------------------

struct UpwardCase {
    const char* Name;
    LayerSetup Layer;
    double Velocity;  // negative: upwards
    double Top, Base;
};

void PrintTo(const UpwardCase& c, std::ostream* os) {
    *os << c.Name;
}

class UpwardFlow : public ::testing::TestWithParam<UpwardCase> {};

// Sublayers so thick that |Re m h| exceeds the direct-evaluation limit of the exponentials at every
// contour point: the steady state is the base concentration carried up to a thin boundary layer at the
// top.
TEST_P(UpwardFlow, ReachesItsSteadyState) {
    const UpwardCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer}, c.Velocity);
    TopConstant(doc, c.Top);
    BottomConstant(doc, c.Base);
    SetTimes(doc, {2000, 2500});
    RunQuietly(doc);

    closed::SteadyLayer steady;
    steady.n = c.Layer.Porosity;
    steady.D = c.Layer.Dispersion;
    steady.R = Retardation(c.Layer);
    steady.v = c.Velocity;
    steady.H = c.Layer.Thickness;
    steady.c0 = c.Top;
    steady.cb = c.Base;
    steady.Solve();

    const double scale = std::max(c.Top, c.Base);
    ASSERT_EQ(doc.OutputData.nTimes, 2);
    const SOutputTime& late = doc.OutputData.Times[1];
    for (const SOutputDepth& d : late.Depths) {
        ExpectClose(d.conc, steady.Conc(d.depth), scale, At(late, d.depth));
    }
    const double years = late.Time - doc.OutputData.Times[0].Time;
    ExpectClose((late.TopFlux - doc.OutputData.Times[0].TopFlux) / years, steady.Flux(0.0L), scale * 1e-3,
                "top flux");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpwardFlow,
    ::testing::Values(UpwardCase{"TwoThickSublayers", {10.0, 2, 0.3, 0.02, 1900, 0.0}, -0.5, 0, 100},
                      UpwardCase{"TenSublayers", {10.0, 10, 0.3, 0.02, 1900, 0.001}, -1.0, 50, 100},
                      UpwardCase{"SourceAboveUpwardFlow", {5.0, 5, 0.4, 0.01, 1900, 0.0}, -0.1, 100, 20}),
    CaseName<UpwardCase>);

// --- A finite-mass source over a deep layer ------------------------------------------------------------

struct FiniteMassCase {
    const char* Name;
    LayerSetup Layer;
    double Height;  // reference height of leachate, m
    std::vector<double> Times;
};

void PrintTo(const FiniteMassCase& c, std::ostream* os) {
    *os << c.Name;
}

class FiniteMassSource : public ::testing::TestWithParam<FiniteMassCase> {};

TEST_P(FiniteMassSource, DepletesAsTheClosedForm) {
    const FiniteMassCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer});
    doc.BoundaryData.Top = 3;
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Conc = 1000.0;
    top.uConc = "mg/L";
    top.Height = c.Height;
    top.uHeight = "m";
    top.Volume = 0.0;
    top.Rate = 0.0;
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, c.Times);
    RunQuietly(doc);

    const double R = Retardation(c.Layer);
    ASSERT_EQ(doc.OutputData.nTimes, static_cast<int>(c.Times.size()));
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(d.conc,
                        closed::FiniteMassConc(1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R,
                                               d.depth, time.Time),
                        1000.0, At(time, d.depth));
        }
        // What the leachate has lost has entered the layer.
        const double lost = c.Height * (1000.0 - ConcAt(time, 0.0));
        ExpectClose(time.TopFlux, lost, 1000.0 * c.Height,
                    "mass into the layer at t = " + std::to_string(time.Time));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FiniteMassSource,
    ::testing::Values(FiniteMassCase{"LowLeachate", {3.0, 15, 0.3, 0.02, 1900, 0.0}, 0.1, {1, 10, 50}},
                      FiniteMassCase{"Sorbing", {3.0, 15, 0.35, 0.03, 1800, 0.0005}, 0.5, {2, 20, 100}}),
    CaseName<FiniteMassCase>);

// --- Mass balance of the cumulative fluxes --------------------------------------------------------------

// A layer held at 1000 at the top and 0 at the base: the masses through the top and the base, and the
// mass held between them, against their series solutions.
TEST(MassBalance, FluxesOfAFiniteLayerAddUp) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0005};
    ModelDocument doc = ColumnModel({layer});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    const std::vector<double> times{2, 10, 50, 200};
    SetTimes(doc, times);
    RunQuietly(doc);

    const double R = Retardation(layer);
    ASSERT_EQ(doc.OutputData.nTimes, 4);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const closed::LayerMasses m = closed::FiniteLayerMasses(1000.0L, layer.Thickness, layer.Porosity,
                                                                layer.Dispersion, R, time.Time);
        const std::string when = " at t = " + std::to_string(time.Time);
        ExpectClose(time.TopFlux, m.Top, 1000.0, "mass in through the top" + when);
        ExpectClose(time.BaseFlux, m.Base, 1000.0, "mass out through the base" + when);
        ExpectClose(time.TopFlux - time.BaseFlux, m.Held, 1000.0, "mass held in the layer" + when);
    }
}

// A finite-mass source whose waste dissolves with a half-life over a layer with a zero-flux base: the
// leachate and the layer together hold what has dissolved, c0 θ Hw + (X ρw − c0 θ) Hw (1 − e^(−k t)),
// and once the waste is gone X ρw Hw, the contaminant of the waste per unit area.
TEST(MassBalance, DissolvedWasteIsReleasedWhole) {
    const LayerSetup layer{2.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer});
    doc.BoundaryData.Top = 3;
    doc.BoundaryData.Bottom = 1;
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Conc = 1000.0;  // mg/L, 1 kg/m3
    top.uConc = "mg/L";
    top.Height = 0.0;  // derived from the waste
    top.uHeight = "m";
    top.GRate = 10.0;  // half-life of the conversion, years
    top.uGRate = "yr";
    top.Thickness = 10.0;  // m of waste
    top.uThickness = "m";
    top.Proportion = 1.0;  // percent
    top.Density = 1500.0;
    top.uDensity = "kg/m3";
    top.WaterContent = 0.3;
    SetTimes(doc, {5, 20, 60, 300});
    RunQuietly(doc);

    const double H = 10.0 * 0.3;                         // m of leachate
    const double initial = 1000.0 * H;                   // mg/L·m in the leachate at the start
    const double waste = 0.01 * 1500.0 * 10.0 * 1000.0;  // X ρw Hw, kg/m2 as mg/L·m
    const double k = 0.69314718 / 10.0;
    ASSERT_EQ(doc.OutputData.nTimes, 4);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const double released = initial + (waste - initial) * (1.0 - std::exp(-k * time.Time));
        const double held = H * ConcAt(time, 0.0) + time.TopFlux;
        ExpectClose(held, released, waste, "leachate and layer at t = " + std::to_string(time.Time));
    }
    ExpectClose(H * ConcAt(doc.OutputData.Times[3], 0.0) + doc.OutputData.Times[3].TopFlux, waste, waste,
                "after 30 half-lives, all of the waste's contaminant");
}

// A fixed-outflow base with the masses printed: what has entered the base aquifer less what has left
// it is what the aquifer holds, L W nb hb c(base).
TEST(MassBalance, FixedOutflowBaseHoldsTheDifference) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer}, 0.02);
    doc.PrintMassInBase = true;
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 3;
    SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
    base.Length = 100.0;
    base.Width = 50.0;
    base.Thickness = 2.0;
    base.Porosity = 0.25;
    base.Velocity = 5.0;
    base.uLength = base.uWidth = base.uThickness = "m";
    base.uVelocity = "m/a";
    SetTimes(doc, {5, 20, 100});
    RunQuietly(doc);

    const double aquifer = 100.0 * 50.0 * 0.25 * 2.0;
    ASSERT_EQ(doc.OutputData.nTimes, 3);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const double held = aquifer * ConcAt(time, 1.0);
        ExpectClose(time.TopFlux - time.BaseFlux, held, 1000.0 * aquifer,
                    "mass in the base aquifer at t = " + std::to_string(time.Time));
        EXPECT_GT(time.BaseFlux, 0.0) << "contaminant leaves the aquifer";
    }
}

// The same with an initial profile that gives the masses into and out of the base at its start time
// (2 kg and 0.5 kg): the printed masses start from them, in the unit of the printed masses (mg/L × m³,
// that is grams).
TEST(MassBalance, StartingMassesOfTheBaseCarry) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer}, 0.02);
    doc.PrintMassInBase = true;
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 3;
    SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
    base.Length = 100.0;
    base.Width = 50.0;
    base.Thickness = 2.0;
    base.Porosity = 0.25;
    base.Velocity = 5.0;
    base.uLength = base.uWidth = base.uThickness = "m";
    base.uVelocity = "m/a";
    doc.ConcProfile = true;  // a clean column: every interface at the floor of 1e-6
    doc.ProfileData.Uniform = 0;
    doc.ProfileData.NSubLayers = 0;
    doc.ProfileData.MassInBase = 2.0;
    doc.ProfileData.uMassInBase = "kg";
    doc.ProfileData.MassOutBase = 500.0;
    doc.ProfileData.uMassOutBase = "g";
    SetTimes(doc, {5, 20});
    RunQuietly(doc);

    const double aquifer = 100.0 * 50.0 * 0.25 * 2.0;
    ASSERT_EQ(doc.OutputData.nTimes, 2);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const double gained = aquifer * (ConcAt(time, 1.0) - 1e-6);
        ExpectClose(time.TopFlux - time.BaseFlux, gained + 2000.0 - 500.0, 1000.0 * aquifer,
                    "mass in the base aquifer at t = " + std::to_string(time.Time));
    }
}

// --- The space discretisation is exact -----------------------------------------------------------------

struct SplitCase {
    const char* Name;
    double Velocity;
    double HalfLife;
    int Bottom;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.Name;
}

class SublayerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SublayerSplit, GivesTheSameValuesAtSharedDepths) {
    const SplitCase& c = GetParam();
    auto run = [&](int sublayers) {
        ModelDocument doc = ColumnModel({{2.0, sublayers, 0.35, 0.015, 1850, 0.0004}}, c.Velocity);
        TopConstant(doc, 1000.0);
        doc.BoundaryData.Bottom = c.Bottom;
        BottomConstant(doc, 50.0);
        doc.BoundaryData.Bottom = c.Bottom;
        SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
        base.Length = 200.0;
        base.Width = 10.0;
        base.Thickness = 1.5;
        base.Porosity = 0.3;
        base.Velocity = 2.0;
        base.uLength = base.uWidth = base.uThickness = "m";
        base.uVelocity = "m/a";
        if (c.HalfLife > 0.0) {
            doc.DecayPresent = true;
            doc.DecayData.NRanges = 1;
            doc.DecayGrpList = {SDecayGrp{0.0, 2.0, c.HalfLife, "m", "m", "yr"}};
        }
        SetTimes(doc, {3, 15, 60});
        RunQuietly(doc);
        return doc.OutputData;
    };
    const SOutput four = run(4);
    const SOutput sixteen = run(16);
    ASSERT_EQ(four.nTimes, 3);
    ASSERT_EQ(sixteen.nTimes, 3);
    for (int i = 0; i < 3; ++i) {
        const SOutputTime& a = four.Times[i];
        const SOutputTime& b = sixteen.Times[i];
        for (const SOutputDepth& d : a.Depths) {
            EXPECT_NEAR(d.conc, ConcAt(b, d.depth), 1e-10 * 1000.0)
                << At(a, d.depth) << ": difference " << d.conc - ConcAt(b, d.depth);
        }
        EXPECT_NEAR(a.TopFlux, b.TopFlux, 1e-10 * 1000.0) << "top flux at t = " << a.Time;
        EXPECT_NEAR(a.BaseFlux, b.BaseFlux, 1e-10 * 1000.0) << "base flux at t = " << a.Time;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SublayerSplit,
                         ::testing::Values(SplitCase{"DiffusionOverZeroFluxBase", 0.0, 0.0, 1},
                                           SplitCase{"AdvectionToConstantBase", 0.03, 0.0, 2},
                                           SplitCase{"DecayIntoFixedOutflowBase", 0.01, 30.0, 3},
                                           SplitCase{"UpwardIntoHalfSpace", -0.01, 0.0, 4}),
                         CaseName<SplitCase>);

// --- An initial profile over a half-space -------------------------------------------------------------

// The profile 100 exp(−2 z) at every interface of a 1 m column over an infinitely thick bottom, with a
// zero-flux surface, diffuses as in a half-space: the layer below the base continues the profile from
// the concentration at the base. The profile applies at 5 years; an output time of 5 years is the
// profile itself.
TEST(InitialProfile, ExponentialProfileDiffusesAsInAHalfSpace) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0003};
    ModelDocument doc = ColumnModel({layer});
    doc.BoundaryData.Top = 1;
    doc.BoundaryData.Bottom = 4;
    doc.ConcProfile = true;
    doc.ProfileData.StartTime = 5.0;
    doc.ProfileData.uStartTime = "yr";
    doc.ProfileData.Uniform = 1;
    doc.ProfileData.NSubLayers = 11;
    doc.ProfileGroupList.clear();
    for (int k = 0; k <= 10; ++k) {
        doc.ProfileGroupList.push_back(
            SProfileGroup{0.0, 0.0, 100.0 * std::exp(-2.0 * 0.1 * k), "m", "m", "mg/L"});
    }
    SetTimes(doc, {5, 15, 30, 105});
    RunQuietly(doc);

    const double R = Retardation(layer);
    ASSERT_EQ(doc.OutputData.nTimes, 4);
    const SOutputTime& start = doc.OutputData.Times[0];
    EXPECT_EQ(start.Time, 5.0);
    for (const SOutputDepth& d : start.Depths) {
        ExpectClose(d.conc, 100.0 * std::exp(-2.0 * d.depth), 100.0, At(start, d.depth));
    }
    for (int i = 1; i < 4; ++i) {
        const SOutputTime& time = doc.OutputData.Times[i];
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(
                d.conc,
                closed::ExponentialProfileConc(100.0L, 2.0L, layer.Dispersion, R, d.depth, time.Time - 5.0),
                100.0, At(time, d.depth));
        }
    }
}

// --- Non-linear sorption -------------------------------------------------------------------------------

// A Freundlich isotherm with exponent 1 is the linear isotherm with Kd = Kf: the erfc profile with its
// retardation, found in two iterations (the second only confirms the first).
TEST(NonLinearSorption, LinearFreundlichIsotherm) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer});
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    doc.SorptionType = 4;
    doc.FreundlichData.Iterations = 10;
    doc.FreundlichData.MinConc = 1.0;
    doc.FreundlichData.uMinConc = "mg/L";
    doc.FreundlichData.Coeff1 = {0.001};
    doc.FreundlichData.uCoeff = {"m3/kg"};
    doc.FreundlichData.Coeff2 = {1.0};
    SetTimes(doc, {10, 50});
    RunQuietly(doc);

    const double R = 1.0 + 1900.0 * 0.001 / 0.3;
    ASSERT_EQ(doc.OutputData.nTimes, 2);
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(d.conc, closed::DiffusionConc(1000.0L, layer.Dispersion, R, d.depth, time.Time),
                        1000.0, At(time, d.depth));
        }
    }
    ASSERT_EQ(doc.SorptionIterations.size(), 2u);
    EXPECT_EQ(doc.SorptionIterations[0], 2);
    EXPECT_EQ(doc.SorptionIterations[1], 2);
    EXPECT_LT(doc.SorptionMaxChange[0], 0.1f);
}

// At steady state sorption holds no further mass: a Langmuir layer between two concentrations reaches
// the same linear profile as a layer without sorption, the iteration converging on the way.
TEST(NonLinearSorption, LangmuirLayerReachesTheLinearSteadyState) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 100.0);
    doc.SorptionType = 8;
    doc.LangmuirData.Iterations = 20;
    doc.LangmuirData.MinConc = 1.0;
    doc.LangmuirData.uMinConc = "mg/L";
    doc.LangmuirData.Coeff1 = {0.002};  // m3/kg
    doc.LangmuirData.uCoeff = {"m3/kg"};
    doc.LangmuirData.Coeff2 = {0.01};  // L/mg
    SetTimes(doc, {5000});
    RunQuietly(doc);

    ASSERT_EQ(doc.OutputData.nTimes, 1);
    for (const SOutputDepth& d : doc.OutputData.Times[0].Depths) {
        ExpectClose(d.conc, 1000.0 - 900.0 * d.depth, 1000.0, At(doc.OutputData.Times[0], d.depth));
    }
    ASSERT_EQ(doc.SorptionIterations.size(), 1u);
    EXPECT_LT(doc.SorptionIterations[0], 20);
    EXPECT_LT(doc.SorptionMaxChange[0], 0.1f);
}

}  // namespace
}  // namespace quellix::test
