// Time-varying properties and passive sinks. A model of one period is the model without periods; later
// periods start from the state the earlier reached (interface concentrations, masses, matrix blocks),
// which the hand-over passes on as parabolas through several points within each sublayer and below an
// infinitely deep base (in a fractured layer the fractures' concentrations and the matrix blocks'
// deviations, mode by mode). Sinks remove contaminant
// from the column: the closed forms below say how much.
#include "engine/CarriedPolynomials.h"
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"
#include "tests/support/Sanitized.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

using closed::kPi;
using closed::Real;

// Under AddressSanitizer (a Debug build, many times slower) the longest runs of many periods are left
// out, so that the engine tests stay within the time that their run is given.
using test::kSanitized;

void ExpectClose(double actual, Real exact, double scale, double relative, const std::string& what) {
    const double tolerance = relative * std::abs(static_cast<double>(exact)) + 1e-9 * scale;
    EXPECT_NEAR(actual, static_cast<double>(exact), tolerance)
        << what << ": difference " << actual - static_cast<double>(exact);
}

std::string At(const SOutputTime& time, double depth) {
    return "t = " + std::to_string(time.Time) + ", z = " + std::to_string(depth);
}

void RunQuietly(ModelDocument& doc) {
    ScriptedRunUi ui;  // no prompt is expected
    Engine::Run(doc, ui);
}

// The largest difference between two output data sets over the times from `from` to before `to`
// (matched by index) and their depths, relative to `scale`; the fluxes of each time are compared too.
double LargestDifference(const SOutput& a, const SOutput& b, double scale, std::size_t from, std::size_t to) {
    double largest = 0.0;
    for (std::size_t i = from; i < std::min({a.Times.size(), b.Times.size(), to}); ++i) {
        const SOutputTime& x = a.Times[i];
        const SOutputTime& y = b.Times[i];
        largest = std::max(
            {largest, std::abs(x.TopFlux - y.TopFlux) / scale, std::abs(x.BaseFlux - y.BaseFlux) / scale});
        for (std::size_t k = 0; k < std::min(x.Depths.size(), y.Depths.size()); ++k) {
            largest = std::max(largest, std::abs(x.Depths[k].conc - y.Depths[k].conc) / scale);
        }
    }
    return largest;
}

void ExpectSameOutput(const SOutput& a, const SOutput& b, double scale) {
    ASSERT_EQ(a.nTimes, b.nTimes);
    ASSERT_EQ(a.nDepths, b.nDepths);
    for (int i = 0; i < a.nTimes; ++i) {
        const SOutputTime& x = a.Times[i];
        const SOutputTime& y = b.Times[i];
        EXPECT_NEAR(x.Time, y.Time, 1e-12 * std::abs(y.Time)) << "time " << i;
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        const double tolerance = 1e-10 * scale;
        EXPECT_NEAR(x.TopFlux, y.TopFlux, tolerance) << "top flux at t = " << y.Time;
        EXPECT_NEAR(x.BaseFlux, y.BaseFlux, tolerance) << "base flux at t = " << y.Time;
        for (std::size_t k = 0; k < x.Depths.size(); ++k) {
            EXPECT_EQ(x.Depths[k].depth, y.Depths[k].depth);
            EXPECT_NEAR(x.Depths[k].conc, y.Depths[k].conc, tolerance)
                << At(y, y.Depths[k].depth) << ": difference " << x.Depths[k].conc - y.Depths[k].conc;
        }
    }
}

// --- One period is the model without periods
// ----------------------------------------------------------------

// The period of a time-varying copy of `doc`: its source, velocity and base outflow over [0, end] in
// `increments` output times.
SVariableGroup PeriodOf(const ModelDocument& doc, double end, int increments) {
    const SBoundaryData& b = doc.BoundaryData;
    SVariableGroup g =
        Period(end, increments, b.Top == 3 ? b.Top3.Conc : b.Top2.Conc, doc.GeneralData.Velocity);
    if (b.Top == 3) {
        g.RateConc = b.Top3.Rate;
        g.Height = b.Top3.Height;
        g.Volume = b.Top3.Volume;
        g.GRate = b.Top3.GRate;
        g.Thickness = b.Top3.Thickness;
        g.Density = b.Top3.Density;
        g.WaterContent = b.Top3.WaterContent;
        g.Proportion = b.Top3.Proportion;  // percent, as the source without periods
    }
    g.BaseVelocity = b.Bottom3.Velocity;
    return g;
}

ModelDocument OnePeriodCopy(const ModelDocument& doc, double end, int increments, double dispersivity = 0.0) {
    ModelDocument copy = doc;
    SVariableGroup period = PeriodOf(doc, end, increments);
    period.Dispersion = dispersivity;
    SetPeriods(copy, {period});
    return copy;
}

ModelDocument WasteSourceModel(double halfLife, double conc = 1000.0,
                               LayerSetup layer = {2.0, 10, 0.3, 0.02, 1900, 0.0002}) {
    ModelDocument doc = ColumnModel({layer});
    doc.BoundaryData.Top = 3;
    doc.BoundaryData.Bottom = 1;
    SBoundaryTop3& top = doc.BoundaryData.Top3;
    top.Conc = conc;
    top.uConc = "mg/L";
    top.Height = 0.0;  // from the waste
    top.uHeight = top.uThickness = "m";
    top.GRate = halfLife;
    top.uGRate = "yr";
    top.Thickness = 10.0;
    top.Proportion = 1.0;
    top.Density = 1500.0;
    top.uDensity = "kg/m3";
    top.WaterContent = 0.3;
    top.uVolume = "m/a";
    top.uRate = "mg/L/yr";
    SetTimes(doc, {20, 40, 60});
    return doc;
}

// Under time-varying properties a sink interval's velocity, removal and inflow are factors of the
// period's Darcy velocity: the sinks of `doc` turned into the factors that give its values at the Darcy
// velocity of its first period.
ModelDocument SinksAsFactors(ModelDocument doc) {
    const double darcy = doc.VariableData.Groups.at(0).Velocity;
    for (SSink& set : doc.SinkList) {
        for (SSinkGroup& g : set.Groups) {
            g.Velocity /= darcy;
            g.OutRate /= darcy;
            g.InRate /= darcy;
        }
    }
    return doc;
}

struct OnePeriodCase {
    const char* Name;
    std::function<ModelDocument()> Constant;
    std::function<ModelDocument()> TimeVarying;
};

void PrintTo(const OnePeriodCase& c, std::ostream* os) {
    *os << c.Name;
}

class OnePeriod : public ::testing::TestWithParam<OnePeriodCase> {};

TEST_P(OnePeriod, GivesTheModelWithoutPeriods) {
    ModelDocument constant = GetParam().Constant();
    ModelDocument varying = GetParam().TimeVarying();
    RunQuietly(constant);
    RunQuietly(varying);
    ASSERT_GT(constant.OutputData.nTimes, 0);
    ExpectSameOutput(varying.OutputData, constant.OutputData, 1000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OnePeriod,
    ::testing::Values(
        OnePeriodCase{"ConstantSourceWithFlow",
                      [] {
                          ModelDocument doc = ColumnModel(
                              {{1.0, 10, 0.3, 0.02, 1900, 0.0002}, {2.0, 8, 0.4, 0.05, 1800, 0.0}}, 0.02);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 4;
                          SetTimes(doc, {5, 10, 15, 20});
                          return doc;
                      },
                      [] {
                          ModelDocument doc = ColumnModel(
                              {{1.0, 10, 0.3, 0.02, 1900, 0.0002}, {2.0, 8, 0.4, 0.05, 1800, 0.0}}, 0.02);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 4;
                          return OnePeriodCopy(doc, 20.0, 4);
                      }},
        // Mechanical dispersion is the dispersivity times the speed, whatever the direction of flow:
        // 0.02 + 0.5 × 0.02 / 0.3 m2/a.
        OnePeriodCase{
            "UpwardFlowWithDispersivity",
            [] {
                ModelDocument doc = ColumnModel({{2.0, 10, 0.3, 0.02 + 0.5 * 0.02 / 0.3, 1900, 0.0}}, -0.02);
                TopConstant(doc, 100.0);
                BottomConstant(doc, 1000.0);
                SetTimes(doc, {25, 50, 75, 100});
                return doc;
            },
            [] {
                ModelDocument doc = ColumnModel({{2.0, 10, 0.3, 0.02, 1900, 0.0}}, -0.02);
                TopConstant(doc, 100.0);
                BottomConstant(doc, 1000.0);
                return OnePeriodCopy(doc, 100.0, 4, 0.5);
            }},
        OnePeriodCase{"DissolvingWaste", [] { return WasteSourceModel(10.0); },
                      [] { return OnePeriodCopy(WasteSourceModel(10.0), 60.0, 3); }},
        // A leachate of 10 000 mg/L over a layer that takes up little: it reaches nearly 10 000 mg/L
        // plus the undissolved 12 kg/m3 of the waste in the leachate's 0.3 m3 per m3, the bound of
        // plausible concentrations, and no question is asked.
        OnePeriodCase{
            "DissolvingWasteOfHighConcentration",
            [] {
                ModelDocument doc = WasteSourceModel(10.0, 10000.0, {0.1, 5, 0.05, 0.02, 1900, 0.0});
                SetTimes(doc, {60});
                return doc;
            },
            [] {
                return OnePeriodCopy(WasteSourceModel(10.0, 10000.0, {0.1, 5, 0.05, 0.02, 1900, 0.0}), 60.0,
                                     1);
            }},
        // Without a half-life the leachate holds the whole of the waste's contaminant: a height of
        // 0.01 × 1500 × 10 / 1 kg/m3 = 150 m.
        OnePeriodCase{"WasteWithoutHalfLife", [] { return WasteSourceModel(0.0); },
                      [] { return OnePeriodCopy(WasteSourceModel(0.0), 60.0, 3); }},
        OnePeriodCase{"SinksWithRemovalAndInflow", [] { return SinkModel(); },
                      [] { return SinksAsFactors(OnePeriodCopy(SinkModel(), 40.0, 4)); }},
        OnePeriodCase{"FixedOutflowBase",
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.03);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 3;
                          SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
                          base = SBoundaryBottom3{};
                          base.Length = 100.0;
                          base.Width = 50.0;
                          base.Thickness = 2.0;
                          base.Porosity = 0.25;
                          base.Velocity = 5.0;
                          base.uLength = base.uWidth = base.uThickness = "m";
                          base.uVelocity = "m/a";
                          doc.PrintMassInBase = true;
                          SetTimes(doc, {10, 20, 30});
                          return doc;
                      },
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.03);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 3;
                          SBoundaryBottom3& base = doc.BoundaryData.Bottom3;
                          base = SBoundaryBottom3{};
                          base.Length = 100.0;
                          base.Width = 50.0;
                          base.Thickness = 2.0;
                          base.Porosity = 0.25;
                          base.Velocity = 5.0;
                          base.uLength = base.uWidth = base.uThickness = "m";
                          base.uVelocity = "m/a";
                          doc.PrintMassInBase = true;
                          return OnePeriodCopy(doc, 30.0, 3);
                      }},
        OnePeriodCase{"FracturedLayer",
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0003}}, 0.005);
                          SetFractures(doc.LayerList[0], 2, 0.2, 2e-4, 6, 1.0);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 4;
                          SetTimes(doc, {2, 4, 6});
                          return doc;
                      },
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0003}}, 0.005);
                          SetFractures(doc.LayerList[0], 2, 0.2, 2e-4, 6, 1.0);
                          TopConstant(doc, 1000.0);
                          doc.BoundaryData.Bottom = 4;
                          return OnePeriodCopy(doc, 6.0, 3);
                      }},
        // Decay by period comes from the sink set: decay of the source (half-life 3 years) and of the
        // upper half of the layer (5 years), as the decay data give it to the model without periods.
        OnePeriodCase{"DecayOfTheSinkSet",
                      [] {
                          ModelDocument doc = SinkModel();
                          doc.DecayPresent = true;
                          doc.DecayData.NRanges = 1;
                          doc.DecayGrpList = {SDecayGrp{0.0, 0.5, 5.0, "m", "m", "yr"}};
                          doc.DecayData.TopDecay = true;
                          doc.DecayData.TopHalfLife = 3.0;
                          doc.DecayData.uTopHalfLife = "yr";
                          return doc;
                      },
                      [] {
                          ModelDocument doc = SinksAsFactors(OnePeriodCopy(SinkModel(), 40.0, 4));
                          doc.VariableData.Decay = true;
                          SSink& set = doc.SinkList[0];
                          set.TopDecay = 1;
                          set.TopHalfLife = 3.0;
                          set.Groups[0].HalfLife = 5.0;
                          return doc;
                      }},
        // Layer properties by period come from the sink set: porosity 0.4, dispersion 0.03 m2/a and
        // ρ Kd 0.95 in every sublayer, as if the layer had them.
        OnePeriodCase{"LayerPropertiesOfTheSinkSet",
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.4, 0.03, 1900, 0.0005}}, 0.02);
                          TopConstant(doc, 1000.0);
                          BottomConstant(doc, 0.0);
                          SetSinks(doc, {SinkSet({SinkInterval(0.0, 1.0, 0.02, 0.5)})}, 100.0);
                          SetTimes(doc, {10, 20, 30, 40});
                          return doc;
                      },
                      [] {
                          ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.02);
                          TopConstant(doc, 1000.0);
                          BottomConstant(doc, 0.0);
                          SSinkGroup interval = SinkInterval(0.0, 1.0, 0.02, 0.5);
                          interval.Porosity = 0.4;
                          interval.Diffusion = 0.03;
                          interval.Density = 1900.0;
                          interval.Distribution = 0.0005;
                          SetSinks(doc, {SinkSet({interval})}, 100.0);
                          doc = SinksAsFactors(OnePeriodCopy(doc, 40.0, 4));
                          doc.VariableData.Layers = true;
                          return doc;
                      }}),
    CaseName<OnePeriodCase>);

// Time-varying sub-switches left on in a model without periods and without sinks change nothing: the
// Darcy velocity still carries the contaminant.
TEST(OnePeriod, SwitchesOfPeriodsDoNothingWithoutPeriods) {
    ModelDocument plain = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.05);
    TopConstant(plain, 1000.0);
    plain.BoundaryData.Bottom = 4;
    SetTimes(plain, {5, 10});
    ModelDocument switched = plain;
    switched.VariableData.Layers = true;
    switched.VariableData.Decay = true;
    RunQuietly(plain);
    RunQuietly(switched);
    ExpectSameOutput(switched.OutputData, plain.OutputData, 1000.0);
    EXPECT_GT(plain.OutputData.Times[1].BaseFlux, 0.0);
}

// --- Later periods start from the state reached
// --------------------------------------------------------------

struct HalvesCase {
    const char* Name;
    std::function<ModelDocument()> Build;
    double End;       // years, in four output times
    double Accepted;  // largest difference to the single period, relative to the source concentration
};

void PrintTo(const HalvesCase& c, std::ostream* os) {
    *os << c.Name;
}

class TwoHalves : public ::testing::TestWithParam<HalvesCase> {};

// Two identical periods of two output times each against one period of four: the first half is the
// same; in the second the hand-over passes the state on, which costs the figure given per case (the
// largest difference of a concentration or a cumulative flux, relative to the source). The profile
// carried at several points within the sublayers and below an infinitely deep base costs 1.3e-6 over
// the deep base, 2.8e-8 at a base held at 0 with 5 cm sublayers and 2e-10 with 1 cm ones; the fractured
// layer, whose sublayers pass the fractures' profile and the matrix blocks' modes on at the same kind of
// points, 1.1e-5 (4.7e-4 with one exponential per sublayer and the series terms' modes at its ends).
TEST_P(TwoHalves, AgreeWithOnePeriod) {
    const HalvesCase& c = GetParam();
    const ModelDocument base = c.Build();
    ModelDocument whole = base;
    SetPeriods(whole, {Period(c.End, 4, 1000.0, base.GeneralData.Velocity)});
    ModelDocument halves = base;
    SetPeriods(halves, {Period(0.5 * c.End, 2, 1000.0, base.GeneralData.Velocity),
                        Period(c.End, 2, 1000.0, base.GeneralData.Velocity)});
    RunQuietly(whole);
    RunQuietly(halves);

    ASSERT_EQ(whole.OutputData.nTimes, 4);
    ASSERT_EQ(halves.OutputData.nTimes, 4);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(halves.OutputData.Times[i].Time, (i + 1) * 0.25 * c.End);
    EXPECT_LT(LargestDifference(halves.OutputData, whole.OutputData, 1000.0, 0, 2), 1e-12) << "first half";
    const double second = LargestDifference(halves.OutputData, whole.OutputData, 1000.0, 2, 4);
    EXPECT_LT(second, c.Accepted) << "second half";
    RecordProperty("LargestRelativeDifference", std::to_string(second));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoHalves,
    ::testing::Values(HalvesCase{"AdvectionDispersion",
                                 [] {
                                     ModelDocument doc = ColumnModel({{1.0, 20, 0.3, 0.02, 1900, 0.0}}, 0.01);
                                     TopConstant(doc, 1000.0);
                                     doc.BoundaryData.Bottom = 4;
                                     return doc;
                                 },
                                 20.0, 1e-5},
                      HalvesCase{"ZeroBase",
                                 [] {
                                     ModelDocument doc = ColumnModel({{1.0, 20, 0.3, 0.02, 1900, 0.0}}, 0.01);
                                     TopConstant(doc, 1000.0);
                                     BottomConstant(doc, 0.0);
                                     return doc;
                                 },
                                 20.0, 1e-6},
                      HalvesCase{
                          "ZeroBaseFine",
                          [] {
                              ModelDocument doc = ColumnModel({{1.0, 100, 0.3, 0.02, 1900, 0.0}}, 0.01);
                              TopConstant(doc, 1000.0);
                              BottomConstant(doc, 0.0);
                              return doc;
                          },
                          20.0, 1e-8},
                      HalvesCase{"FracturedLayer",
                                 [] {
                                     // Blocks 0.5 m wide (their time scale a² Rm / Dm is about 3 years) in 4
                                     // cm sublayers.
                                     ModelDocument doc = ColumnModel({{1.0, 25, 0.3, 0.02, 1900, 0.0}});
                                     SetFractures(doc.LayerList[0], 1, 0.5, 5e-4, 10, 0.5);
                                     TopConstant(doc, 1000.0);
                                     doc.BoundaryData.Bottom = 4;
                                     return doc;
                                 },
                                 4.0, 1e-4}),
    CaseName<HalvesCase>);

// Runs one period of 50 yr in 10 increments and the same period in 500 increments of 0.1 yr, and
// compares the short periods' state every 5 years with the long one's, relative to the 1000 mg/L
// source: the concentrations at every depth and, when withMasses, the masses in through the top and out
// through the base (what the hand-overs put into or took out of the column would show there). Each
// difference must stay below limit; the largest is recorded.
void ExpectShortPeriodsEqualOneLong(const ModelDocument& base, double limit, bool withMasses) {
    ModelDocument whole = base;
    SetPeriods(whole, {Period(50.0, 10, 1000.0, 0.01)});
    ModelDocument shortPeriods = base;
    // One period divided into its 500 increments: 500 periods of 0.1 yr to the engine (more than a model
    // may enter as periods of its own).
    SetPeriods(shortPeriods, {Period(50.0, 500, 1000.0, 0.01)}, true);
    RunQuietly(whole);
    RunQuietly(shortPeriods);

    ASSERT_EQ(whole.OutputData.nTimes, 10);
    ASSERT_EQ(shortPeriods.OutputData.nTimes, 500);
    double largest = 0.0;
    for (int i = 0; i < 10; ++i) {
        const SOutputTime& x = shortPeriods.OutputData.Times[50 * i + 49];
        const SOutputTime& y = whole.OutputData.Times[i];
        ASSERT_NEAR(x.Time, y.Time, 1e-9);
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        for (std::size_t k = 0; k < x.Depths.size(); ++k) {
            const double difference = std::abs(x.Depths[k].conc - y.Depths[k].conc) / 1000.0;
            largest = std::max(largest, difference);
            EXPECT_LT(difference, limit) << At(y, y.Depths[k].depth) << ": " << x.Depths[k].conc << " against "
                                         << y.Depths[k].conc;
        }
        if (!withMasses) continue;
        const double top = std::abs(x.TopFlux - y.TopFlux) / 1000.0;
        const double bottom = std::abs(x.BaseFlux - y.BaseFlux) / 1000.0;
        largest = std::max({largest, top, bottom});
        EXPECT_LT(top, limit) << "mass in at t = " << y.Time << ": " << x.TopFlux << " against " << y.TopFlux;
        EXPECT_LT(bottom, limit) << "mass out at t = " << y.Time << ": " << x.BaseFlux << " against "
                                 << y.BaseFlux;
    }
    ::testing::Test::RecordProperty("LargestRelativeDifference", std::to_string(largest));
}

// Many short identical periods against one long one: 500 periods of 0.1 yr and one of 50 yr over a 1 m
// clay layer (porosity 0.3, D 0.02 m2/a, Darcy velocity 0.01 m/a, constant top 1000 mg/L), with the base
// held at 0 or infinitely deep, in 10 and in 50 sublayers. The single period gives its state every 5
// years; the short periods give the same at every depth to 1e-3 of the source after 499 hand-overs
// (3.6e-7 and 2.8e-6 with 50 and 10 sublayers at the base held at 0, 6.3e-5 and 7.2e-5 over the deep
// base; with one exponential per sublayer and the deep base continued from the last sublayer's gradient
// they were 9.7e-3, 0.21, 4.9e-2 and 6.1e-2).
struct ShortPeriodsCase {
    const char* Name;
    int Sublayers;
    int Bottom;  // 2: held at 0; 4: infinitely deep
};

void PrintTo(const ShortPeriodsCase& c, std::ostream* os) {
    *os << c.Name;
}

class ShortPeriods : public ::testing::TestWithParam<ShortPeriodsCase> {};

TEST_P(ShortPeriods, EqualOneLongPeriod) {
    const ShortPeriodsCase& c = GetParam();
    if (kSanitized && c.Bottom == 4) GTEST_SKIP() << "left out under AddressSanitizer";
    ModelDocument base = ColumnModel({{1.0, c.Sublayers, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(base, 1000.0);
    if (c.Bottom == 2) {
        BottomConstant(base, 0.0);
    } else {
        base.BoundaryData.Bottom = 4;
    }
    ExpectShortPeriodsEqualOneLong(base, 1e-3, false);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortPeriods,
                         ::testing::Values(ShortPeriodsCase{"TenSublayersBaseAtZero", 10, 2},
                                           ShortPeriodsCase{"FiftySublayersBaseAtZero", 50, 2},
                                           ShortPeriodsCase{"TenSublayersDeepBase", 10, 4},
                                           ShortPeriodsCase{"FiftySublayersDeepBase", 50, 4}),
                         CaseName<ShortPeriodsCase>);

// The same with fractured layers: 500 periods of 0.1 yr against one of 50 yr, in 10 sublayers per
// layer, at a Darcy velocity of 0.01 m/a under a constant top of 1000 mg/L. The hand-over carries the
// fractures' profile and the matrix blocks' state at points within each sublayer and below a deep
// base; the short periods give the single period's state every 5 years at every depth, and the masses
// in through the top and out through the base, to 1e-4 of the source (fine fractures 5.5e-6 over a
// base at 0, 3.1e-5 over a deep base and 2.5e-6 under clay; coarse 4e-6 over a base at 0 and under clay
// over a deep base; with one exponential per fractured sublayer and the series terms' modes at its ends
// they were 0.46, 0.16, 0.45, 0.55 and 8.3e-2).
struct FracturedShortPeriodsCase {
    const char* Name;
    std::function<ModelDocument()> Build;
};

void PrintTo(const FracturedShortPeriodsCase& c, std::ostream* os) {
    *os << c.Name;
}

class FracturedShortPeriods : public ::testing::TestWithParam<FracturedShortPeriodsCase> {};

TEST_P(FracturedShortPeriods, EqualOneLongPeriod) {
    if (kSanitized) GTEST_SKIP() << "left out under AddressSanitizer";
    const ModelDocument base = GetParam().Build();
    ExpectShortPeriodsEqualOneLong(base, 1e-4, true);
}

// A 1 m layer (matrix porosity 0.3, Dm 0.02 m2/a, no sorption) with one set of fractures, fracture
// dispersion 0.5 m2/a and 10 series terms: fine (spacing 2 cm, opening 0.1 mm; the blocks follow the
// fractures within days) or coarse (spacing 0.5 m, opening 0.5 mm; about 3 years).
ModelDocument FracturedModel(double spacing, double opening, int bottom, bool clayAbove) {
    std::vector<LayerSetup> layers;
    if (clayAbove) layers.push_back({0.5, 10, 0.3, 0.02, 1900, 0.0});
    layers.push_back({1.0, 10, 0.3, 0.02, 1900, 0.0});
    ModelDocument doc = ColumnModel(layers, 0.01);
    SetFractures(doc.LayerList.back(), 1, spacing, opening, 10, 0.5);
    TopConstant(doc, 1000.0);
    if (bottom == 2) {
        BottomConstant(doc, 0.0);
    } else {
        doc.BoundaryData.Bottom = bottom;
    }
    return doc;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FracturedShortPeriods,
    ::testing::Values(
        FracturedShortPeriodsCase{"FineBaseAtZero", [] { return FracturedModel(0.02, 1e-4, 2, false); }},
        FracturedShortPeriodsCase{"FineDeepBase", [] { return FracturedModel(0.02, 1e-4, 4, false); }},
        FracturedShortPeriodsCase{"CoarseBaseAtZero", [] { return FracturedModel(0.5, 5e-4, 2, false); }},
        FracturedShortPeriodsCase{"FineUnderClay", [] { return FracturedModel(0.02, 1e-4, 2, true); }},
        FracturedShortPeriodsCase{"CoarseUnderClayDeepBase", [] { return FracturedModel(0.5, 5e-4, 4, true); }}),
    CaseName<FracturedShortPeriodsCase>);

// A finite-mass source whose second period continues (a negative concentration) goes on from the
// leachate concentration the first period reached, with the first period's reference height when it
// derives its height from the waste: the same as one period, to what the hand-over allows (2.4e-8 of
// the source with 5 cm sublayers over a closed base).
TEST(ContinuingSource, GoesOnFromTheLeachateReached) {
    const auto period = [](double end, int increments, double conc) {
        SVariableGroup g = Period(end, increments, conc, 0.0);
        g.Thickness = 0.05;  // m of waste, 1 % of 1500 kg/m3: 0.75 kg/m2, a height of 0.75 m at 1 kg/m3
        g.Proportion = 1.0;
        g.Density = 1500.0;
        return g;
    };
    const auto build = [&](bool halves) {
        ModelDocument doc = ColumnModel({{1.0, 20, 0.3, 0.02, 1900, 0.0}});
        doc.BoundaryData.Top = 3;
        doc.BoundaryData.Bottom = 1;
        if (halves) {
            SetPeriods(doc, {period(10.0, 2, 1000.0), period(20.0, 2, -1.0)});
        } else {
            SetPeriods(doc, {period(20.0, 4, 1000.0)});
        }
        RunQuietly(doc);
        return doc.OutputData;
    };
    const SOutput whole = build(false);
    const SOutput halves = build(true);
    ASSERT_EQ(whole.nTimes, 4);
    ASSERT_EQ(halves.nTimes, 4);
    EXPECT_LT(ConcAt(whole.Times[3], 0.0), 900.0) << "the leachate is depleting";
    EXPECT_LT(LargestDifference(halves, whole, 1000.0, 0, 2), 1e-12) << "first period";
    EXPECT_LT(LargestDifference(halves, whole, 1000.0, 2, 4), 1e-6) << "second period";
}

// A period divided into four increments whose source steps by 10 mg/L from 100 mg/L: over a deep layer
// without flow the profile is the superposition of the steps, Σ Δc erfc(z / (2 sqrt(D (t − ti) / R))).
TEST(DividedPeriod, StepsOfTheSourceSuperpose) {
    const LayerSetup layer{3.0, 30, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer});
    TopConstant(doc, 0.0);
    doc.BoundaryData.Bottom = 4;
    SVariableGroup period = Period(10.0, 4, 100.0, 0.0);
    period.ConcIncr = 10.0;
    SetPeriods(doc, {period}, true);
    RunQuietly(doc);

    ASSERT_EQ(doc.OutputData.nTimes, 4);
    for (int i = 0; i < 4; ++i) {
        const SOutputTime& time = doc.OutputData.Times[i];
        EXPECT_DOUBLE_EQ(time.Time, 2.5 * (i + 1));
        for (const SOutputDepth& d : time.Depths) {
            Real exact = 0.0L;
            for (int step = 0; step <= i; ++step) {
                const Real jump = step == 0 ? 100.0L : 10.0L;
                exact += closed::DiffusionConc(jump, layer.Dispersion, 1.0L, d.depth, time.Time - 2.5 * step);
            }
            // The first increment is exact; after the three hand-overs the profile is within 2.8e-6 of the
            // source.
            EXPECT_NEAR(d.conc, static_cast<double>(exact), i == 0 ? 1e-6 : 1e-3)
                << At(time, d.depth) << ": difference " << d.conc - static_cast<double>(exact);
        }
    }
}

// More increments than the 400 model periods: every one is an output time, and the last agrees with
// the model without periods to what 499 hand-overs allow (1.4e-7 of the source with 2 cm sublayers).
TEST(DividedPeriod, FiveHundredIncrements) {
    ModelDocument constant = ColumnModel({{1.0, 50, 0.3, 0.02, 1900, 0.0}});
    TopConstant(constant, 1000.0);
    constant.BoundaryData.Bottom = 1;
    ModelDocument doc = constant;
    SetTimes(constant, {50.0});
    SetPeriods(doc, {Period(50.0, 500, 1000.0, 0.0)}, true);
    RunQuietly(constant);
    RunQuietly(doc);

    ASSERT_EQ(doc.OutputData.nTimes, 500);
    EXPECT_NEAR(doc.OutputData.Times[399].Time, 40.0, 1e-9);
    EXPECT_NEAR(doc.OutputData.Times.back().Time, 50.0, 1e-9);
    const SOutputTime& last = doc.OutputData.Times.back();
    for (const SOutputDepth& d : last.Depths) {
        EXPECT_NEAR(d.conc, ConcAt(constant.OutputData.Times[0], d.depth), 1e-6 * 1000.0)
            << "z = " << d.depth;
    }
}

// Undivided periods of 2, 3 and 1 increments take the sink sets of their first increments: 0, 2, 5.
TEST(PeriodSinks, UndividedPeriodsTakeTheSetOfTheirFirstIncrement) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetPeriods(doc, {Period(2.0, 2, 1000.0, 0.0), Period(5.0, 3, 1000.0, 0.0), Period(6.0, 1, 1000.0, 0.0)});
    SetSinks(doc, std::vector<SSink>(6, SinkSet({SinkInterval(0.0, 1.0, 0.0, 0.5)})), 100.0);
    ScriptedRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();

    EXPECT_EQ(engine.PeriodSinkSet(1), 0);
    EXPECT_EQ(engine.PeriodSinkSet(2), 2);
    EXPECT_EQ(engine.PeriodSinkSet(3), 5);
    ASSERT_EQ(engine.PeriodStates.size(), 6u);
    for (int s = 0; s < 6; ++s) {
        const bool used = s == 0 || s == 2 || s == 5;
        EXPECT_EQ(!engine.PeriodStates[s].SinkRemoval.empty(), used) << "sink set " << s;
    }
    EXPECT_EQ(doc.OutputData.nTimes, 6);
}

// A sublayer that the first period's sinks cover and the second's do not keeps the first period's sink:
// the same as a second set that repeats it.
TEST(PeriodSinks, AnUncoveredSublayerKeepsTheEarlierSink) {
    const auto build = [](bool repeat) {
        ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
        TopConstant(doc, 1000.0);
        BottomConstant(doc, 0.0);
        SetPeriods(doc, {Period(10.0, 1, 1000.0, 0.01), Period(20.0, 1, 1000.0, 0.01)});
        const SSinkGroup upper = SinkInterval(0.0, 0.45, 1.0, 200.0);
        const SSinkGroup lower = SinkInterval(0.5, 0.95, 1.0, 100.0);
        SetSinks(doc, {SinkSet({upper}), repeat ? SinkSet({upper, lower}) : SinkSet({lower})}, 100.0);
        return doc;
    };
    ModelDocument kept = build(false);
    ModelDocument repeated = build(true);
    RunQuietly(kept);
    RunQuietly(repeated);
    ExpectSameOutput(kept.OutputData, repeated.OutputData, 1000.0);
}

// Under time-varying properties the sink velocity, removal and inflow of an interval are factors of the
// period's Darcy velocity: a 1 m layer (n 0.35, D 0.02 m2/a) with a sink over the whole layer (factors
// 0.02 for the velocity and 10 for the outflow, and 4 for an inflow into its lower half, under a base
// 100 m long) in a period of Darcy velocity 0.5 m/a is the model without periods whose sink has velocity
// 0.01 m/a, outflow 5 m/a and inflow 2 m/a; in a second period of half that velocity the same factors
// give what a set of half the factors gives at the first period's velocity. Each to 1e-6 of the value
// plus 1e-9 of the source.
struct SinkFactorCase {
    const char* Name;
    std::function<ModelDocument()> Periods;
    std::function<ModelDocument()> Reference;
};

void PrintTo(const SinkFactorCase& c, std::ostream* os) {
    *os << c.Name;
}

ModelDocument SinkFactorModel(double velocity, double outflow, double inflow) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.35, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    doc.InFlow = true;
    SetSinks(doc,
             {SinkSet({SinkInterval(0.0, 1.0, velocity, outflow), SinkInterval(0.5, 1.0, velocity, outflow, inflow)})},
             100.0);
    return doc;
}

class SinkFactors : public ::testing::TestWithParam<SinkFactorCase> {};

TEST_P(SinkFactors, FollowTheDarcyVelocityOfThePeriod) {
    ModelDocument periods = GetParam().Periods();
    ModelDocument reference = GetParam().Reference();
    RunQuietly(periods);
    RunQuietly(reference);
    ASSERT_GT(reference.OutputData.nTimes, 0);
    ASSERT_EQ(periods.OutputData.nTimes, reference.OutputData.nTimes);
    for (int i = 0; i < reference.OutputData.nTimes; ++i) {
        const SOutputTime& x = periods.OutputData.Times[i];
        const SOutputTime& y = reference.OutputData.Times[i];
        EXPECT_FALSE(x.NotConverged) << "t = " << y.Time;
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        for (std::size_t k = 0; k < x.Depths.size(); ++k) {
            ExpectClose(x.Depths[k].conc, y.Depths[k].conc, 1000.0, 1e-6, At(y, y.Depths[k].depth));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SinkFactors,
    ::testing::Values(SinkFactorCase{"OnePeriodAsWithoutPeriods",
                                     [] {
                                         ModelDocument doc = SinkFactorModel(0.02, 10.0, 4.0);
                                         SetPeriods(doc, {Period(40.0, 4, 1000.0, 0.5)});
                                         return doc;
                                     },
                                     [] {
                                         ModelDocument doc = SinkFactorModel(0.01, 5.0, 2.0);
                                         doc.GeneralData.Velocity = 0.5;
                                         SetTimes(doc, {10, 20, 30, 40});
                                         return doc;
                                     }},
                      SinkFactorCase{"SecondPeriodOfHalfTheVelocity",
                                     [] {
                                         ModelDocument doc = SinkFactorModel(0.02, 10.0, 4.0);
                                         SetPeriods(doc, {Period(20.0, 2, 1000.0, 0.5), Period(40.0, 2, 1000.0, 0.25)});
                                         // Undivided periods of two increments: the second takes set 2.
                                         doc.SinkList.resize(3, doc.SinkList[0]);
                                         return doc;
                                     },
                                     [] {
                                         ModelDocument doc = SinkFactorModel(0.02, 10.0, 4.0);
                                         SetPeriods(doc, {Period(20.0, 2, 1000.0, 0.5), Period(40.0, 2, 1000.0, 0.5)});
                                         SSink half = SinkFactorModel(0.01, 5.0, 2.0).SinkList[0];
                                         doc.SinkList = {doc.SinkList[0], doc.SinkList[0], half};
                                         return doc;
                                     }}),
    CaseName<SinkFactorCase>);

// --- What a sink removes ----------------------------------------------------------------------------------

// A layer 0 ≤ z ≤ H held at c0 at the top and 0 at the base from t = 0, without flow, from which a sink
// removes k c per unit volume (k = outflow rate / base length): n R ∂c/∂t = n D c'' − k c. With
// κ² = k / (n D), βm = m π / H, rm = (n D βm² + k) / (n R) and am = 2 c0 βm / (H (βm² + κ²)):
//     c = c0 sinh(κ (H − z)) / sinh(κ H) − Σ am sin(βm z) e^{−rm t},
// the mass in through the top E = n D c0 κ coth(κH) t + E∞ − n D Σ am βm e^{−rm t} / rm, out through the
// base B likewise with 1 / sinh(κH), (−1)^m and B∞, where E∞ and B∞ follow from the transforms at s → 0;
// held S = n R ∫c dz, and removed X = k ∫∫c dz dt.
struct SinkLayer {
    Real n, D, R, k, H, c0;
    Real kappa() const { return std::sqrt(k / (n * D)); }
    Real beta(int m) const { return m * kPi / H; }
    Real rate(int m) const { return (n * D * beta(m) * beta(m) + k) / (n * R); }
    Real amplitude(int m) const {
        return 2.0L * c0 * beta(m) / (H * (beta(m) * beta(m) + kappa() * kappa()));
    }
    Real steadyIntegral() const {
        const Real x = kappa() * H;
        return c0 * (std::cosh(x) - 1.0L) / (kappa() * std::sinh(x));
    }

    Real Conc(Real z, Real t) const {
        Real c = c0 * std::sinh(kappa() * (H - z)) / std::sinh(kappa() * H);
        for (int m = 1; m <= 20000; ++m) {
            const Real e = std::exp(-rate(m) * t);
            if (e < 1e-30L) break;
            c -= amplitude(m) * std::sin(beta(m) * z) * e;
        }
        return c;
    }
    Real EnteredTop(Real t) const {
        const Real x = kappa() * H;
        const Real limit =
            n * R * c0 / (2.0L * kappa()) * (1.0L / std::tanh(x) - x / (std::sinh(x) * std::sinh(x)));
        Real sum = 0.0L;
        for (int m = 1; m <= 200000; ++m) {
            const Real e = std::exp(-rate(m) * t);
            if (e < 1e-30L) break;
            sum += amplitude(m) * beta(m) * e / rate(m);
        }
        return n * D * c0 * kappa() / std::tanh(x) * t + limit - n * D * sum;
    }
    Real PassedBase(Real t) const {
        const Real x = kappa() * H;
        const Real limit = n * R * c0 / (2.0L * kappa()) *
                           (1.0L / std::sinh(x) - x * std::cosh(x) / (std::sinh(x) * std::sinh(x)));
        Real sum = 0.0L;
        for (int m = 1; m <= 200000; ++m) {
            const Real e = std::exp(-rate(m) * t);
            if (e < 1e-30L) break;
            sum += (m % 2 == 0 ? 1.0L : -1.0L) * amplitude(m) * beta(m) * e / rate(m);
        }
        return n * D * c0 * kappa() / std::sinh(x) * t + limit - n * D * sum;
    }
    Real Held(Real t) const {
        Real sum = 0.0L;
        for (int m = 1; m <= 20000; m += 2) sum += amplitude(m) * 2.0L / beta(m) * std::exp(-rate(m) * t);
        return n * R * (steadyIntegral() - sum);
    }
    Real Removed(Real t) const {
        Real sum = 0.0L;
        for (int m = 1; m <= 20000; m += 2) {
            sum += amplitude(m) * 2.0L / beta(m) * (1.0L - std::exp(-rate(m) * t)) / rate(m);
        }
        return k * (steadyIntegral() * t - sum);
    }
};

struct SinkBalanceCase {
    const char* Name;
    LayerSetup Layer;
    double OutRate;  // m/a, under a base 100 m long
};

void PrintTo(const SinkBalanceCase& c, std::ostream* os) {
    *os << c.Name;
}

class SinkMassBalance : public ::testing::TestWithParam<SinkBalanceCase> {};

TEST_P(SinkMassBalance, RemovedHeldAndPassedAddUpToWhatEntered) {
    const SinkBalanceCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetSinks(doc, {SinkSet({SinkInterval(0.0, c.Layer.Thickness, 0.0, c.OutRate)})}, 100.0);
    SetTimes(doc, {2, 10, 50, 200});
    RunQuietly(doc);

    const SinkLayer exact{c.Layer.Porosity,
                          c.Layer.Dispersion,
                          1.0L + c.Layer.DryDensity * c.Layer.DistCoef / c.Layer.Porosity,
                          c.OutRate / 100.0L,
                          c.Layer.Thickness,
                          1000.0L};
    ASSERT_EQ(doc.OutputData.nTimes, 4);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const std::string when = " at t = " + std::to_string(time.Time);
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(d.conc, exact.Conc(d.depth, time.Time), 1000.0, 1e-6, At(time, d.depth));
        }
        ExpectClose(time.TopFlux, exact.EnteredTop(time.Time), 1000.0, 1e-6, "entered" + when);
        ExpectClose(time.BaseFlux, exact.PassedBase(time.Time), 1000.0, 1e-6, "passed the base" + when);
        ExpectClose(time.TopFlux, exact.Removed(time.Time) + exact.Held(time.Time) + time.BaseFlux, 1000.0,
                    1e-6, "removed + held + passed the base" + when);
    }
    const SOutputTime& last = doc.OutputData.Times.back();
    EXPECT_GT(exact.Removed(last.Time), 0.5L * last.TopFlux) << "the sink takes most of what enters";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SinkMassBalance,
    ::testing::Values(SinkBalanceCase{"Unretarded", {1.0, 10, 0.3, 0.02, 1900, 0.0}, 2.0},
                      SinkBalanceCase{"Sorbing", {1.0, 8, 0.35, 0.03, 1800, 0.0005}, 5.0}),
    CaseName<SinkBalanceCase>);

// An inflow into the sublayer below 0.5 m takes I c(0.5) out of the column at that interface, I = inflow
// rate × sublayer thickness / base length. At steady state without flow the profile is linear above and
// below it: n D (c0 − c) / 0.5 = n D c / 0.5 + I c.
TEST(PassiveSinks, InflowTakesItsShareAtSteadyState) {
    const LayerSetup layer{1.0, 10, 0.3, 0.02, 1900, 0.0};
    ModelDocument doc = ColumnModel({layer});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    doc.InFlow = true;
    SetSinks(doc, {SinkSet({SinkInterval(0.5, 0.55, 0.0, 0.0, 1.0)})}, 10.0);
    SetTimes(doc, {5000, 6000});
    RunQuietly(doc);

    const double nD = layer.Porosity * layer.Dispersion;
    const double inflow = 1.0 * 0.1 / 10.0;
    const double middle = (nD * 1000.0 / 0.5) / (nD / 0.5 + nD / 0.5 + inflow);
    ASSERT_EQ(doc.OutputData.nTimes, 2);
    const SOutputTime& late = doc.OutputData.Times[1];
    for (const SOutputDepth& d : late.Depths) {
        const double exact =
            d.depth <= 0.5 ? 1000.0 + (middle - 1000.0) * d.depth / 0.5 : middle * (1.0 - d.depth) / 0.5;
        EXPECT_NEAR(d.conc, exact, 1e-6 * 1000.0) << At(late, d.depth);
    }
    const SOutputTime& early = doc.OutputData.Times[0];
    const double in = (late.TopFlux - early.TopFlux) / 1000.0;
    const double out = (late.BaseFlux - early.BaseFlux) / 1000.0;
    EXPECT_NEAR(in - out, inflow * middle, 1e-6 * inflow * middle) << "taken out by the inflow";
}

// --- Input that has no meaning --------------------------------------------------------------------------

struct PeriodErrorCase {
    const char* Name;
    std::function<void(ModelDocument&)> Change;
    const char* Message;
};

void PrintTo(const PeriodErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

class PeriodInputErrors : public ::testing::TestWithParam<PeriodErrorCase> {};

TEST_P(PeriodInputErrors, AreReportedAndLeaveTheResults) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    SetTimes(doc, {1.0, 10.0});
    doc.OutputData.nTimes = 1;
    doc.OutputData.nDepths = 1;
    doc.OutputData.Times = {SOutputTime{42.0, 1.0, 2.0, {SOutputDepth{0.0, 3.0}}}};
    const SOutput before = doc.OutputData;
    GetParam().Change(doc);

    ScriptedRunUi ui;
    ui.ExpectError(GetParam().Message);
    Engine::Run(doc, ui);
    EXPECT_EQ(doc.OutputData, before);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

void WasteOfPeriods(ModelDocument& d, double conc) {
    d.BoundaryData.Top = 3;
    SVariableGroup period = Period(10.0, 2, conc, 0.01);
    period.Thickness = 10.0;
    period.Proportion = 1.0;
    period.Density = 1500.0;
    period.WaterContent = 0.3;
    SetPeriods(d, {period});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodInputErrors,
    ::testing::Values(
        PeriodErrorCase{
            "SinksWithoutBaseLength",
            [](ModelDocument& d) { SetSinks(d, {SinkSet({SinkInterval(0.0, 1.0, 0.01, 1.0)})}, 0.0); },
            "The passive sinks need the length of the landfill base"},
        PeriodErrorCase{"SinksWithoutASet", [](ModelDocument& d) { SetSinks(d, {}, 100.0); },
                        "Passive sinks: the model holds no sink set 1."},
        PeriodErrorCase{"PeriodWithoutItsSinkSet",
                        [](ModelDocument& d) {
                            SetPeriods(d, {Period(5.0, 1, 1000.0, 0.01), Period(10.0, 1, 1000.0, 0.01)});
                            SetSinks(d, {SinkSet({SinkInterval(0.0, 1.0, 0.01, 1.0)})}, 100.0);
                        },
                        "Passive sinks: period 2 needs sink set 2, and the model holds 1."},
        PeriodErrorCase{
            "SinkPropertiesOfNoCapacity",
            [](ModelDocument& d) {
                // Floors keep porosity and ρ Kd from adding up to zero; an infinite
                // coefficient is what remains.
                SSinkGroup interval = SinkInterval(0.0, 1.0, 0.01, 1.0);
                interval.Density = 1900.0;
                interval.Distribution = HUGE_VAL;
                SetPeriods(d, {Period(10.0, 2, 1000.0, 0.01)});
                SetSinks(d, {SinkSet({interval})}, 100.0);
                d.VariableData.Layers = true;
            },
            "Passive sinks, set 1, interval 1: the porosity plus the density times the distribution "
            "coefficient must be a number greater than zero."},
        PeriodErrorCase{"WasteOfNoConcentration", [](ModelDocument& d) { WasteOfPeriods(d, 0.0); },
                        "Time-varying properties, period 1: the finite-mass source has an initial "
                        "concentration of 0 mg/L;"},
        PeriodErrorCase{"WasteContinuingInTheFirstPeriod", [](ModelDocument& d) { WasteOfPeriods(d, -1.0); },
                        "period 1: the finite-mass source has an initial concentration of -1 mg/L;"},
        PeriodErrorCase{"NoIncrements",
                        [](ModelDocument& d) {
                            SetPeriods(d, {Period(5.0, 1, 1000.0, 0.01), Period(10.0, 0, 1000.0, 0.01)});
                        },
                        "Time-varying properties, period 2: the number of increments must be at least 1."},
        PeriodErrorCase{"NoPeriod", [](ModelDocument& d) { SetPeriods(d, {}); },
                        "The time-varying properties have no period."},
        PeriodErrorCase{"IncrementsBeyondAnyModel",
                        [](ModelDocument& d) { SetPeriods(d, {Period(10.0, 100001, 1000.0, 0.01)}, true); },
                        "The time-varying periods have more than 100000 increments in all."},
        PeriodErrorCase{
            "OutputTimesBeyondAnyModel",
            [](ModelDocument& d) {
                SetPeriods(d, {Period(10.0, 60000, 1000.0, 0.01), Period(20.0, 60000, 1000.0, 0.01)});
            },
            "The time-varying periods have more than 100000 increments in all."}),
    CaseName<PeriodErrorCase>);

// --- Hand-over of an unchanged column ----------------------------------------------------------------

// A homogeneous column under periods that change nothing is the column without periods: every
// concentration and both masses at every output time, to 1e-6 of the value plus 1e-9 of the source (of
// the mass the column holds at the source's concentration, for the masses). The hand-over checks its
// points and refines them until they carry the profile to that accuracy, so a thick sublayer or wide
// fractures cost points, not accuracy.
struct HandOverCase {
    const char* Name;
    std::vector<LayerSetup> Layers;
    int Bottom;          // 1 zero flux, 2 held at 0, 3 fixed outflow, 4 infinitely deep
    int FractureSets;    // 0: porous
    double Spacing;      // m
    double End;          // years
    int Periods;         // equal periods of one output time each
    double Velocity;     // m/a
    double Opening = 1e-4;  // m
    double FractureDispersion = 0.5;  // m2/a
};

void PrintTo(const HandOverCase& c, std::ostream* os) {
    *os << c.Name;
}

ModelDocument HandOverModel(const HandOverCase& c) {
    ModelDocument doc = ColumnModel(c.Layers, c.Velocity);
    if (c.FractureSets > 0) {
        for (SLayer& layer : doc.LayerList)
            SetFractures(layer, c.FractureSets, c.Spacing, c.Opening, 10, c.FractureDispersion);
    }
    TopConstant(doc, 1000.0);
    if (c.Bottom == 2) {
        BottomConstant(doc, 0.0);
    } else {
        doc.BoundaryData.Bottom = c.Bottom;
    }
    if (c.Bottom == 3) FixedOutflowBase(doc, 10.0);
    return doc;
}

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, LeavesAnUnchangedColumnAsWithoutPeriods) {
    const HandOverCase& c = GetParam();
    if (kSanitized && (c.Periods > 2 || c.FractureSets == 3))
        GTEST_SKIP() << "left out under AddressSanitizer";
    ModelDocument plain = HandOverModel(c);
    std::vector<double> times;
    for (int k = 1; k <= c.Periods; ++k) times.push_back(c.End * k / c.Periods);
    SetTimes(plain, times);
    ModelDocument periods = HandOverModel(c);
    SVariableGroup period = Period(c.End, c.Periods, 1000.0, c.Velocity);
    period.BaseVelocity = periods.BoundaryData.Bottom3.Velocity;  // the base aquifer's, as without periods
    SetPeriods(periods, {period}, true);
    RunQuietly(plain);
    RunQuietly(periods);

    double capacity = 0.0;
    for (const LayerSetup& l : c.Layers) {
        capacity += l.Thickness * l.Porosity;
    }
    const double massScale = 1000.0 * std::max(capacity, 1.0);
    ASSERT_EQ(plain.OutputData.Times.size(), times.size());
    ASSERT_EQ(periods.OutputData.Times.size(), times.size());
    double largest = 0.0;  // the largest difference in units of the allowed one
    for (std::size_t i = 0; i < times.size(); ++i) {
        const SOutputTime& x = periods.OutputData.Times[i];
        const SOutputTime& y = plain.OutputData.Times[i];
        ASSERT_FALSE(y.NotConverged) << "t = " << y.Time;
        EXPECT_FALSE(x.NotConverged) << "t = " << y.Time;
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        const auto expect = [&](double a, double b, double scale, const std::string& what) {
            const double allowed = 1e-6 * std::abs(b) + 1e-9 * scale;
            largest = std::max(largest, std::abs(a - b) / allowed);
            EXPECT_NEAR(a, b, allowed) << what << " at t = " << y.Time << ": difference " << a - b;
        };
        expect(x.TopFlux, y.TopFlux, massScale, "mass in");
        expect(x.BaseFlux, y.BaseFlux, massScale, "mass out");
        for (std::size_t k = 0; k < x.Depths.size(); ++k)
            expect(x.Depths[k].conc, y.Depths[k].conc, 1000.0, At(y, y.Depths[k].depth));
    }
    RecordProperty("LargestOfAllowed", std::to_string(largest));
}

// Porous columns in 1, 2 and 10 sublayers of 0.1 to 10 m (n 0.3, D 0.002 and 0.02 m2/a), fractured
// ones (sublayers of 0.1 m, openings of 0.1 mm, and of 1 µm at a spacing of 0.1 mm) at spacings from
// 0.1 mm to 10 m with one to three sets, over every kind of base, in two periods and in 500. Then 2 m
// over an infinitely deep base in 10 or 20 sublayers, each case once off or marked: slabs 10 m apart
// (matrix porosity 0.45, Dm 3.75e-4 m2/a, openings of 1 mm, fracture dispersion 1 m2/a) under 0.002 m/a
// in periods of 0.02 yr, whose 1,891 modes were 0.3 % off after the first hand-over; a porous column (n
// 0.3, D 0.002 m2/a) under 0.02 m/a in 1000 periods of 0.05 yr, which drifted to 4.8 times the
// tolerance; blocks of two sets 5 m apart in 500 periods of 0.02 yr (2.6 times); soil of 0.05 m2/a
// under 2 m/a in 100 periods of 0.5 yr, and slabs 20 m apart (Dm 2.6e-4 m2/a, past the mode cap) under
// 0.01 m/a in periods of 0.05 yr, both marked after a few hand-overs though right. Last, the coarse
// fractures of the benchmark (1 m in 10 sublayers, slabs 0.5 m apart, openings of 0.5 mm) over a base
// held at 0 in 1000 periods of 0.1 yr: the error of many hand-overs stays bounded however many there
// are.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOver,
    ::testing::Values(
        HandOverCase{"ThickSublayerTwoPeriods", {{5.0, 1, 0.3, 0.002, 1900, 0.0}}, 1, 0, 0.0, 0.4, 2, 0.0},
        HandOverCase{"ThinSublayerHeldBase", {{0.1, 1, 0.3, 0.002, 1900, 0.0}}, 2, 0, 0.0, 1.0, 2, 0.0},
        HandOverCase{"TwoSublayersFixedOutflow", {{2.0, 2, 0.3, 0.02, 1900, 0.0}}, 3, 0, 0.0, 2.0, 2, 0.01},
        HandOverCase{"TenSublayersDeepBase", {{100.0, 10, 0.3, 0.02, 1900, 0.0}}, 4, 0, 0.0, 4.0, 2, 0.01},
        HandOverCase{"ThickSublayer500Periods", {{2.0, 1, 0.3, 0.002, 1900, 0.0}}, 1, 0, 0.0, 50.0, 500, 0.0},
        HandOverCase{"SlabsHeldBase", {{0.2, 2, 0.3, 0.02, 1900, 0.0}}, 2, 1, 0.5, 0.2, 2, 0.01},
        HandOverCase{"WideSlabs", {{0.1, 1, 0.3, 0.02, 1900, 0.0}}, 1, 1, 10.0, 0.02, 2, 0.0},
        HandOverCase{"FineSlabsDeepBase", {{0.1, 1, 0.3, 0.02, 1900, 0.0}}, 4, 1, 1e-4, 0.1, 2, 0.01, 1e-6},
        HandOverCase{"ColumnsFixedOutflow", {{0.1, 1, 0.3, 0.02, 1900, 0.0}}, 3, 2, 0.1, 0.1, 2, 0.01},
        HandOverCase{"CubesDeepBase", {{0.1, 1, 0.3, 0.02, 1900, 0.0}}, 4, 3, 0.1, 0.1, 2, 0.0},
        HandOverCase{"Slabs500Periods", {{0.2, 2, 0.3, 0.02, 1900, 0.0}}, 2, 1, 0.5, 5.0, 500, 0.01},
        HandOverCase{"Columns500Periods", {{0.1, 1, 0.3, 0.02, 1900, 0.0}}, 1, 2, 0.1, 5.0, 500, 0.01},
        HandOverCase{"Cubes500Periods", {{0.2, 2, 0.3, 0.02, 1900, 0.0}}, 4, 3, 0.1, 5.0, 500, 0.01},
        HandOverCase{"SlabsJustBelowTheModeCap", {{2.0, 10, 0.45, 3.75e-4, 1900, 0.0}}, 4, 1, 10.0, 0.2, 10,
                     0.002, 1e-3, 1.0},
        HandOverCase{"PorousColumn1000Periods", {{2.0, 10, 0.3, 0.002, 1900, 0.0}}, 4, 0, 0.0, 50.0, 1000, 0.02},
        HandOverCase{"BlocksOfTwoSets500Periods", {{2.0, 10, 0.45, 3.75e-4, 1900, 0.0}}, 4, 2, 5.0, 10.0, 500,
                     0.002, 1e-3, 1.0},
        HandOverCase{"FastFlowThroughSoil", {{2.0, 20, 0.3, 0.05, 1900, 0.0}}, 4, 0, 0.0, 50.0, 100, 2.0},
        HandOverCase{"SlabsPastTheModeCapDeepBase", {{2.0, 10, 0.45, 2.6e-4, 1900, 0.0}}, 4, 1, 20.0, 1.0, 20,
                     0.01, 1e-3, 1.0},
        HandOverCase{"CoarseFractures1000Periods", {{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 2, 1, 0.5, 100.0, 1000,
                     0.01, 5e-4, 0.5}),
    CaseName<HandOverCase>);

// A hand-over that may not be refined as far as it needs in its points marks every output time after
// it; the values before it stand.
// A carried profile whose points do not fill a last whole piece (6 steps in pieces of 4) is read from
// its last 4 steps, which hold any polynomial of degree 4 exactly, and never past its last point.
TEST(HandOver, AProfileOfPartPiecesIsReadWithinItsPoints) {
    const auto f = [](double z) { return 1.0 + z * (2.0 - z * (0.5 - 0.1 * z * (1.0 - 0.2 * z))); };
    const std::vector<double> from = UniformPoints(3.0, 6);
    std::vector<double> values;
    for (const double z : from) values.push_back(f(z));
    const std::vector<double> to = {0.0, 0.7, 1.9, 2.25, 2.8, 3.0};
    const std::vector<double> got = Resampled<4>(from, values, 1, to);
    ASSERT_EQ(got.size(), to.size());
    for (std::size_t k = 0; k < to.size(); ++k) EXPECT_NEAR(got[k], f(to[k]), 1e-12) << "z " << to[k];
}

TEST(HandOver, ThatCannotBeCertifiedIsMarked) {
    struct Capped {
        const char* What;
        ModelDocument Doc;
        std::size_t Times;
        void (*Cap)(Engine&);
    };
    ModelDocument thick = ColumnModel({{5.0, 1, 0.3, 0.002, 1900, 0.0}});
    TopConstant(thick, 1000.0);
    SetPeriods(thick, {Period(0.4, 4, 1000.0, 0.0)}, true);
    std::vector<Capped> cases;
    cases.push_back({"points of a thick sublayer", thick, 4, [](Engine& e) { e.MaxCarriedSteps = 4; }});
    for (Capped& c : cases) {
        ScriptedRunUi ui;
        Engine engine(c.Doc, ui);
        c.Cap(engine);
        engine.RunModel();
        const std::vector<SOutputTime>& times = c.Doc.OutputData.Times;
        ASSERT_EQ(times.size(), c.Times) << c.What;
        EXPECT_FALSE(times[0].NotConverged) << c.What;
        for (std::size_t i = 1; i < c.Times; ++i) EXPECT_TRUE(times[i].NotConverged) << c.What << ", time " << i;
    }
}

// Slabs whose periods need more modes than the hand-over carries one by one (MaxSlabModes) carry the
// modes beyond as the nodes of a quadrature over them: their values are those of the model without
// periods, to 1e-6 of the value plus 1e-9 of the source, and unmarked. Wide slabs (10 m apart, 0.1 mm
// open, fracture dispersion 0.5 m2/a) in 0.1 m, held at 1000 mg/L above a base without flux, in periods
// of 0.01 yr: without sorption (about 630 modes) under a cap of 200 (with the modes beyond left out
// they were 2.6e-6 of the source away, and marked), and with a matrix Kd of 0.01 m3/kg (about 2500
// modes, past the cap of 2000; they were marked though right), in 3 and 20 periods.
struct SlabCapCase {
    const char* Name;
    double DistCoef;  // m3/kg
    int Periods;
    int Bottom;
    int Cap;
};

void PrintTo(const SlabCapCase& c, std::ostream* os) {
    *os << c.Name;
}

class SlabsPastTheModeCap : public ::testing::TestWithParam<SlabCapCase> {};

TEST_P(SlabsPastTheModeCap, AreRightAndUnmarked) {
    const SlabCapCase& c = GetParam();
    if (kSanitized && c.Cap > 200) GTEST_SKIP() << "left out under AddressSanitizer";
    const auto build = [&](bool varying) {
        ModelDocument doc = ColumnModel({{0.1, 1, 0.3, 0.02, 1900, c.DistCoef}});
        SetFractures(doc.LayerList[0], 1, 10.0, 1e-4, 10, 0.5);
        TopConstant(doc, 1000.0);
        doc.BoundaryData.Bottom = c.Bottom;
        std::vector<double> times;
        for (int k = 1; k <= c.Periods; ++k) times.push_back(0.01 * k);
        SetTimes(doc, times);
        if (varying) SetPeriods(doc, {Period(0.01 * c.Periods, c.Periods, 1000.0, 0.0)}, true);
        return doc;
    };
    ModelDocument periods = build(true);
    ModelDocument plain = build(false);
    ScriptedRunUi ui;
    Engine engine(periods, ui);
    engine.MaxSlabModes = c.Cap;
    engine.RunModel();
    ASSERT_GT(engine.CarriedSlabTail.at(1), 0) << "the slabs need more modes than the cap";
    RunQuietly(plain);
    ASSERT_EQ(periods.OutputData.Times.size(), static_cast<std::size_t>(c.Periods));
    ASSERT_EQ(plain.OutputData.Times.size(), static_cast<std::size_t>(c.Periods));
    for (int i = 0; i < c.Periods; ++i) {
        const SOutputTime& x = periods.OutputData.Times[i];
        const SOutputTime& y = plain.OutputData.Times[i];
        EXPECT_FALSE(x.NotConverged) << "t = " << y.Time;
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        for (std::size_t k = 0; k < x.Depths.size(); ++k)
            ExpectClose(x.Depths[k].conc, y.Depths[k].conc, 1000.0, 1e-6, At(y, y.Depths[k].depth));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlabsPastTheModeCap,
                         ::testing::Values(SlabCapCase{"UnderALoweredCap", 0.0, 3, 1, 200},
                                           SlabCapCase{"SorbingPastTheCap", 0.01, 3, 1, 2000},
                                           SlabCapCase{"SorbingPastTheCapDeepBase", 0.01, 20, 4, 2000}),
                         CaseName<SlabCapCase>);

// The last time of a period is inverted with the points that its hand-over carries, and the reach
// below an infinitely deep base grows with every period: its value holds as the other times' do. A 2 m
// fractured layer (10 sublayers, matrix porosity 0.45, Dm 0.05 m2/a, one set of fractures 10 m apart,
// 1 mm open, 10 series terms, fracture dispersion 1 m2/a) over a half-space of its own, under 1000 mg/L
// and a Darcy velocity of 0.004 m/a (40 m/a in the fractures), in periods of 1 yr: c(2 m, 9 yr) is
// 25.177 (a numerical inversion of the transform to many digits; 24.700, unmarked, when the reach went
// so deep that the solution's scale there left the range of the numbers), and every time of 10 and of
// 100 periods is that of the model without periods to 1e-6 of the value plus 1e-9 of the source.
TEST(HandOver, ValuesAtThePeriodsEndsHoldBelowADeepFracturedBase) {
    if (kSanitized) GTEST_SKIP() << "left out under AddressSanitizer";
    const auto build = [](int periods, bool varying) {
        ModelDocument doc = ColumnModel({{2.0, 10, 0.45, 0.05, 1900, 0.0}}, 0.004);
        SetFractures(doc.LayerList[0], 1, 10.0, 1e-3, 10, 1.0);
        TopConstant(doc, 1000.0);
        doc.BoundaryData.Bottom = 4;
        std::vector<double> times;
        for (int k = 1; k <= periods; ++k) times.push_back(k);
        SetTimes(doc, times);
        if (varying) SetPeriods(doc, {Period(periods, periods, 1000.0, 0.004)}, true);
        return doc;
    };
    for (int periods : {10, 100}) {
        ModelDocument varying = build(periods, true);
        ModelDocument plain = build(periods, false);
        RunQuietly(varying);
        RunQuietly(plain);
        ASSERT_EQ(varying.OutputData.Times.size(), static_cast<std::size_t>(periods));
        ASSERT_EQ(plain.OutputData.Times.size(), static_cast<std::size_t>(periods));
        EXPECT_NEAR(ConcAt(varying.OutputData.Times[8], 2.0), 25.177, 5e-4);
        for (int i = 0; i < periods; ++i) {
            const SOutputTime& x = varying.OutputData.Times[i];
            const SOutputTime& y = plain.OutputData.Times[i];
            ASSERT_FALSE(y.NotConverged) << "t = " << y.Time;
            EXPECT_FALSE(x.NotConverged) << periods << " periods, t = " << y.Time;
            ASSERT_EQ(x.Depths.size(), y.Depths.size());
            for (std::size_t k = 0; k < x.Depths.size(); ++k) {
                ExpectClose(x.Depths[k].conc, y.Depths[k].conc, 1000.0, 1e-6,
                            std::to_string(periods) + " periods, " + At(y, y.Depths[k].depth));
            }
        }
    }
}

}  // namespace
}  // namespace quellix::test
