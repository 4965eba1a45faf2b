// The search for the time of the peak concentration: against the closed-form peak of a finite-mass
// source over a deep layer, and what a search that fails leaves for the report.
#include "engine/Engine.h"

#include "platform/NumberText.h"
#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

using closed::Real;

constexpr const char* kNoMaximumCaption = "No Maxium Found";

// Keeps every text of the percent label and the search's own message; any other prompt fails the test.
class LabelRunUi : public ScriptedRunUi {
  public:
    void SetPercentText(const std::string& text) override {
        ScriptedRunUi::SetPercentText(text);
        Texts.push_back(text);
    }
    void ShowError(const std::string& caption, const std::string& text) override {
        if (caption == kNoMaximumCaption) {
            NoMaximum.push_back(text);
            return;
        }
        ScriptedRunUi::ShowError(caption, text);
    }
    std::vector<std::string> Texts;
    std::vector<std::string> NoMaximum;
};

void RunQuietly(ModelDocument& doc) {
    ScriptedRunUi ui;  // no prompt is expected
    Engine::Run(doc, ui);
}

// The record a search leaves before anything is written: values of an earlier run.
void FillWithAnEarlierRun(SOutput& output) {
    output.nTimes = 1;
    output.nDepths = 1;
    output.Times = {SOutputTime{123.0, 0.0, 0.0, {SOutputDepth{0.0, 1.0}}}};
    output.nSearchAttempts = 2;
    output.preTime = 111.0;
    output.preConc = 222.0;
    output.excTime = 333.0;
    output.excConc = 444.0;
}

// How the report reads the peak-search fields of a run without time-varying properties.
enum class Reading { Found, NotAccurate, FailedAtLowerLimit, FailedAtUpperLimit };

Reading ReportReading(const SOutput& output, int maxTry) {
    if (output.nSearchAttempts <= maxTry) return Reading::Found;
    if (output.preTime != 0.0 && output.excTime != 0.0) return Reading::NotAccurate;
    return output.preTime <= 0.0 ? Reading::FailedAtUpperLimit : Reading::FailedAtLowerLimit;
}

const char* Name(Reading r) {
    switch (r) {
        case Reading::Found:
            return "found";
        case Reading::NotAccurate:
            return "not to the accuracy";
        case Reading::FailedAtLowerLimit:
            return "failed at the lower limit";
        case Reading::FailedAtUpperLimit:
            return "failed at the upper limit";
    }
    return "";
}

// --- The peak of a finite-mass source -------------------------------------------------------------------

struct PeakCase {
    const char* Name;
    LayerSetup Layer;
    double Height;          // leachate, m
    double SearchDepth;     // m; the search moves down to the next interface
    double Low, High;       // years
    double Accuracy;        // percent
    bool AllDepths = true;  // otherwise results at the search depth only (and the surface)
};

void PrintTo(const PeakCase& c, std::ostream* os) {
    *os << c.Name;
}

// The time of the largest value of a single-peaked `curve` on [a, b], by golden-section search to
// `relative` of the time.
template <typename T, typename Curve>
T GoldenSectionPeakTime(const Curve& curve, T a, T b, T relative) {
    const T g = (std::sqrt(T(5)) - T(1)) / T(2);
    T x1 = b - g * (b - a);
    T x2 = a + g * (b - a);
    T f1 = curve(x1);
    T f2 = curve(x2);
    while (b - a > relative * b) {
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = curve(x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = curve(x1);
        }
    }
    return T(0.5) * (a + b);
}

// The maximum over time of the closed form at depth z on [a, b].
Real ClosedFormPeakTime(const PeakCase& c, Real z, Real a, Real b) {
    const Real R = 1.0L + c.Layer.DryDensity * c.Layer.DistCoef / c.Layer.Porosity;
    const auto conc = [&](Real t) {
        return closed::FiniteMassConc(1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R, z, t);
    };
    return GoldenSectionPeakTime(conc, a, b, Real(1e-12L));
}

class FiniteMassPeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(FiniteMassPeak, IsFoundWithinTheAccuracyAndTheFinalBracket) {
    const PeakCase& c = GetParam();
    ModelDocument doc = ColumnModel({c.Layer});
    TopFiniteMass(doc, 1000.0, c.Height);
    doc.BoundaryData.Bottom = 4;
    SetPeakSearch(doc, c.SearchDepth, c.Low, c.High, c.Accuracy, 30);
    if (!c.AllDepths) SetDepths(doc, {c.SearchDepth + 0.01});
    FillWithAnEarlierRun(doc.OutputData);

    LabelRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();

    const SOutput& output = doc.OutputData;
    ASSERT_EQ(ReportReading(output, 30), Reading::Found) << Name(ReportReading(output, 30));
    ASSERT_EQ(output.nTimes, 1);
    ASSERT_EQ(output.Times.size(), 1u);
    const SOutputTime& found = output.Times[0];
    EXPECT_EQ(output.nDepths, c.AllDepths ? c.Layer.Sublayers + 1 : 2);

    const Real R = 1.0L + c.Layer.DryDensity * c.Layer.DistCoef / c.Layer.Porosity;
    const Real z = engine.PeakDepth;
    EXPECT_GT(z, c.SearchDepth) << "the next interface below the search depth";
    EXPECT_LT(z, c.SearchDepth + c.Layer.Thickness / c.Layer.Sublayers);
    const auto exact = [&](Real t) {
        return static_cast<double>(
            closed::FiniteMassConc(1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R, z, t));
    };

    const Real peakTime = ClosedFormPeakTime(c, z, 0.5L * c.Low, 4.0L * c.High);
    const double peakConc = exact(peakTime);
    const double conc = ConcAt(found, static_cast<double>(z));
    EXPECT_NEAR(conc, peakConc, 0.01 * c.Accuracy * peakConc)
        << "peak " << peakConc << " at " << static_cast<double>(peakTime) << ", found " << conc << " at "
        << found.Time << ": difference " << (conc - peakConc) / peakConc * 100 << " %";
    EXPECT_LE(engine.PeakLowTime, peakTime)
        << "final bracket " << engine.PeakLowTime << " … " << engine.PeakHighTime;
    EXPECT_GE(engine.PeakHighTime, peakTime)
        << "final bracket " << engine.PeakLowTime << " … " << engine.PeakHighTime;
    // The largest value the search saw, between the samples either side of it.
    EXPECT_GE(found.Time, engine.PeakLowTime);
    EXPECT_LE(found.Time, engine.PeakHighTime);

    // The column at the found time, and the last probe pair around it.
    for (const SOutputDepth& d : found.Depths) {
        const double e = static_cast<double>(closed::FiniteMassConc(
            1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R, d.depth, found.Time));
        EXPECT_NEAR(d.conc, e, 1e-6 * e + 1e-6) << "z = " << d.depth;
    }
    EXPECT_LE(output.preTime, found.Time);
    EXPECT_GE(output.excTime, found.Time);
    EXPECT_GE(conc, output.preConc) << "no probe above the maximum";
    EXPECT_GE(conc, output.excConc) << "no probe above the maximum";
    EXPECT_NEAR(output.preConc, exact(output.preTime), 1e-6 * peakConc);
    EXPECT_NEAR(output.excConc, exact(output.excTime), 1e-6 * peakConc);
    EXPECT_LT(std::abs(output.preConc - output.excConc) * 200 / (output.preConc + output.excConc),
              c.Accuracy);

    ASSERT_FALSE(ui.Texts.empty());
    EXPECT_EQ(ui.Texts.back(), "Analysis Completed for Time = " + FormatNumber(found.Time));
    EXPECT_EQ(doc.GeneralData.RNU, 2.0);
    EXPECT_TRUE(doc.DataSaved) << "the search changes no input";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FiniteMassPeak,
    ::testing::Values(
        PeakCase{"Diffusion", {3.0, 30, 0.3, 0.02, 1900, 0.0}, 0.1, 0.45, 1.0, 100.0, 0.1},
        PeakCase{"Sorbing", {3.0, 30, 0.35, 0.03, 1800, 0.0005}, 0.5, 0.95, 5.0, 200.0, 0.1},
        PeakCase{"FineAccuracy", {2.0, 20, 0.4, 0.01, 1700, 0.0}, 0.2, 0.25, 2.0, 50.0, 0.01},
        PeakCase{"WideLimits", {3.0, 30, 0.3, 0.02, 1900, 0.0}, 0.1, 0.65, 0.1, 5000.0, 0.1},
        // The probe pair is kept although the base is no output depth.
        PeakCase{"NotAtTheBase", {3.0, 30, 0.3, 0.02, 1900, 0.0}, 0.1, 0.45, 1.0, 100.0, 0.1, false}),
    CaseName<PeakCase>);

// --- Windows that reach far past the peak ------------------------------------------------------------

// A finite mass (0.35 m of leachate at 1000 mg/L, 0.024 m/a collected) over 1.5 m (5 sublayers, n 0.28,
// D 0.00561 m2/a) under a Darcy velocity of 0.0112 m/a, its base held at 0 or infinitely deep, with or
// without a passive sink over the whole layer (0.0112 m/a, outflow 3 m/a, base 100 m). Collected and
// carried down, the source is spent within decades: at the limits of a wide window the curve lies far
// below what the inversion resolves, its values there the inversion's floor.
ModelDocument SpentSource(bool sink, int bottom) {
    ModelDocument doc = ColumnModel({{1.5, 5, 0.28, 0.00561, 1900, 0.0}}, 0.0112);
    TopFiniteMass(doc, 1000.0, 0.35);
    doc.BoundaryData.Top3.Volume = 0.024;
    doc.BoundaryData.Top3.uVolume = "m/a";
    if (bottom == 2) {
        BottomConstant(doc, 0.0);
    } else {
        doc.BoundaryData.Bottom = bottom;
    }
    if (sink) SetSinks(doc, {SinkSet({SinkInterval(0.0, 1.5, 0.0112, 3.0)})}, 100.0);
    return doc;
}

// The concentration at `depth` at each of `years`, by the output-time loop (its checked inversion).
std::vector<double> CurveByTimeLoop(const ModelDocument& model, double depth,
                                    const std::vector<double>& years) {
    ModelDocument doc = model;
    doc.ExecuteData.MaxConc = 0;
    SetTimes(doc, years);
    ScriptedRunUi quiet;
    Engine::Run(doc, quiet);
    std::vector<double> values;
    for (const SOutputTime& time : doc.OutputData.Times) values.push_back(ConcAt(time, depth));
    EXPECT_EQ(values.size(), years.size());
    values.resize(years.size(), NAN);
    return values;
}

struct CurveMaximum {
    double Time = 0.0;
    double Conc = 0.0;
};

// The largest value of the curve at `depth` from `low` to `high` years: on 400 times evenly spaced in
// log time (up to 1e4 years, where these sources are long spent), then by golden section between the
// neighbours of the largest, to 1e-9 of the time.
CurveMaximum ReferenceMaximum(const ModelDocument& model, double depth, double low, double high) {
    const double top = std::min(high, 1e4);
    std::vector<double> grid;
    for (int k = 0; k <= 400; ++k) grid.push_back(low * std::pow(top / low, k / 400.0));
    const std::vector<double> values = CurveByTimeLoop(model, depth, grid);
    const std::size_t best =
        static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    const double a = grid[best > 0 ? best - 1 : 0];
    const double b = grid[std::min(best + 1, grid.size() - 1)];
    const auto at = [&](double t) { return CurveByTimeLoop(model, depth, {t})[0]; };
    const double t = GoldenSectionPeakTime(at, a, b, 1e-9);
    return {t, std::max(at(t), values[best])};
}

struct WindowCase {
    bool Sink;
    int Bottom;  // 2 held at 0, 4 infinitely deep
    double High;
    const char* HighName;
};

std::string WindowName(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return std::string(c.Sink ? "Sink" : "NoSink") + (c.Bottom == 2 ? "HeldAtZero" : "Deep") + "To" +
           c.HighName;
}

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << (c.Sink ? "sink, " : "no sink, ") << "bottom " << c.Bottom << ", to " << c.High;
}

// Upper limits from 40 years to the largest the Run command accepts, each with and without the sink
// and over both kinds of base.
std::vector<WindowCase> WindowCases() {
    constexpr double kLargestNumber = std::numeric_limits<double>::max();
    static const struct {
        double High;
        const char* Name;
    } highs[] = {
        {40.0, "40"}, {100.0, "100"}, {300.0, "300"},   {500.0, "500"},   {1000.0, "1000"},
        {1e4, "1e4"}, {1e6, "1e6"},   {1e100, "1e100"}, {1e308, "1e308"}, {kLargestNumber, "LargestNumber"}};
    std::vector<WindowCase> cases;
    for (bool sink : {false, true}) {
        for (int bottom : {2, 4}) {
            for (const auto& h : highs) cases.push_back({sink, bottom, h.High, h.Name});
        }
    }
    return cases;
}

class WideWindow : public ::testing::TestWithParam<WindowCase> {};

// Whatever the upper limit, the search reports the curve's largest value in the window to its accuracy
// (0.01 %), at 0.6 m from 0.05 years in at most 40 attempts.
TEST_P(WideWindow, FindsTheLargestValueInTheWindow) {
    const WindowCase& c = GetParam();
    ModelDocument doc = SpentSource(c.Sink, c.Bottom);
    SetPeakSearch(doc, 0.6, 0.05, c.High, 0.01, 40);
    LabelRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();

    const SOutput& output = doc.OutputData;
    ASSERT_EQ(ReportReading(output, 40), Reading::Found) << Name(ReportReading(output, 40));
    ASSERT_EQ(output.Times.size(), 1u);
    const double conc = ConcAt(output.Times[0], 0.6);
    const CurveMaximum reference = ReferenceMaximum(SpentSource(c.Sink, c.Bottom), 0.6, 0.05, c.High);
    EXPECT_LE(conc, reference.Conc * (1.0 + 1e-6)) << "found at " << output.Times[0].Time;
    EXPECT_GE(conc, reference.Conc * (1.0 - 1e-4))
        << "found " << conc << " at " << output.Times[0].Time << "; the curve's largest " << reference.Conc
        << " at " << reference.Time;
    EXPECT_LE(output.Times[0].Time, c.High);
    EXPECT_TRUE(ui.NoMaximum.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WideWindow, ::testing::ValuesIn(WindowCases()), WindowName);

// The model of the sink over a base held at 0 has its peak of 128.58 mg/L at 11.95 years: the search
// finds it from a window to 300 years and to 1e308 years as from one to 100 years.
TEST(WideWindow, FindsThePeakOfTheSpentSourceWithASink) {
    for (double high : {100.0, 300.0, 1e308}) {
        ModelDocument doc = SpentSource(true, 2);
        SetPeakSearch(doc, 0.6, 0.05, high, 0.01, 40);
        LabelRunUi ui;
        Engine::Run(doc, ui);
        const SOutput& output = doc.OutputData;
        ASSERT_EQ(ReportReading(output, 40), Reading::Found) << "to " << high;
        ASSERT_EQ(output.Times.size(), 1u);
        EXPECT_NEAR(ConcAt(output.Times[0], 0.6), 128.58, 0.01 * 0.0001 * 128.58 + 0.005) << "to " << high;
        EXPECT_NEAR(output.Times[0].Time, 11.95, 0.1) << "to " << high;
    }
}

// --- Curves whose largest value is not a peak between the limits ----------------------------------

// The spent source above over 1.5 m whose base is held at `base` mg/L: at 0.6 m a peak of 343.56 mg/L at
// 15.9 years, then a steady 0.0809 mg/L (with the base at 50) for as long as the window lasts.
ModelDocument PeakThenPlateau(double base = 50.0) {
    ModelDocument doc = SpentSource(false, 2);
    BottomConstant(doc, base);
    return doc;
}

// One layer of 1 m (10 sublayers, n 0.3, D 0.02 m2/a) at 1000 mg/L from year 0, under a top held at
// 10 mg/L and over a base held at 0: at 0.5 m the curve falls from the start to a steady 5 mg/L.
ModelDocument FlushedProfile() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 10.0);
    BottomConstant(doc, 0.0);
    SetProfileInterval(doc, 0.0, 1.0, 1000.0, 0.0);
    return doc;
}

// A top held at 100 mg/L over the same layer without the profile: at 0.5 m the curve rises to a steady
// 50 mg/L.
ModelDocument RiseToAPlateau() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 100.0);
    BottomConstant(doc, 0.0);
    return doc;
}

// A slug of `slug` mg/L between 1.0 and 1.1 m from year 0 and a finite mass of 1000 mg/L in 0.5 m of
// leachate above 2 m (20 sublayers, n 0.3, D 0.002 m2/a) over a deep base: at 0.9 m the slug passes
// within a few years and the source's front after a century, two maxima.
ModelDocument TwoMaxima(double slug) {
    ModelDocument doc = ColumnModel({{2.0, 20, 0.3, 0.002, 1900, 0.0}});
    TopFiniteMass(doc, 1000.0, 0.5);
    doc.BoundaryData.Bottom = 4;
    SetProfileInterval(doc, 1.0, 1.1, slug, 0.0);
    return doc;
}

// A finite mass of 1000 mg/L in 0.5 m of leachate above 2 m (20 sublayers, n 0.3, D 0.002 m2/a) over a
// deep base, decaying in the layer with a half-life of 20 years: at 1 m nothing for decades, then a
// small pulse, long gone before 1e4 years.
ModelDocument LateDecayingPulse() {
    ModelDocument doc = ColumnModel({{2.0, 20, 0.3, 0.002, 1900, 0.0}});
    TopFiniteMass(doc, 1000.0, 0.5);
    doc.BoundaryData.Bottom = 4;
    doc.DecayPresent = true;
    doc.DecayData.NRanges = 1;
    doc.DecayGrpList = {SDecayGrp{0.0, 2.0, 20.0, "m", "m", "yr"}};
    return doc;
}

// What the search finds, against the curve's largest value in the window by the output-time loop, and
// the stored column against an output time at the found time.
// A curve that already falls at the lower limit is searched back before it, as far as it falls: the
// reference then reaches back to 1e-9 years.
void ExpectTheWindowsLargestValue(const ModelDocument& model, double depth, double low, double high,
                                  double accuracy, const CurveMaximum& reference, const std::string& what,
                                  bool backBeforeLow = false) {
    ModelDocument doc = model;
    // The search moves down to the next interface: just above it, it searches there.
    SetPeakSearch(doc, depth - 1e-6, low, high, accuracy, 40);
    LabelRunUi ui;
    ASSERT_TRUE(Engine::Run(doc, ui)) << what;
    const SOutput& output = doc.OutputData;
    ASSERT_EQ(ReportReading(output, 40), Reading::Found) << what << ": " << Name(ReportReading(output, 40));
    ASSERT_EQ(output.Times.size(), 1u) << what;
    const SOutputTime& found = output.Times[0];
    const double conc = ConcAt(found, depth);
    EXPECT_LE(conc, reference.Conc * (1.0 + 1e-6) + 1e-9 * 1000.0) << what << ": found at " << found.Time;
    EXPECT_GE(conc, reference.Conc * (1.0 - 0.01 * accuracy))
        << what << ": found " << conc << " at " << found.Time << "; the window's largest " << reference.Conc
        << " at " << reference.Time << ", " << (reference.Conc - conc) / reference.Conc * 100 << " % below";
    if (!backBeforeLow) {
        EXPECT_GE(found.Time, low * (1.0 - 1e-12)) << what;
    }
    EXPECT_LE(found.Time, high) << what;
    EXPECT_FALSE(found.NotConverged) << what;

    ModelDocument times = model;
    SetTimes(times, {found.Time});
    RunQuietly(times);
    ASSERT_EQ(times.OutputData.Times.size(), 1u) << what;
    const SOutputTime& same = times.OutputData.Times[0];
    ASSERT_EQ(same.Depths.size(), found.Depths.size()) << what;
    for (std::size_t k = 0; k < found.Depths.size(); ++k) {
        EXPECT_NEAR(found.Depths[k].conc, same.Depths[k].conc, 1e-9 * std::abs(same.Depths[k].conc) + 1e-12)
            << what << ": the stored value at z = " << same.Depths[k].depth << " against the output time's";
    }
}

struct ShapeCase {
    const char* Name;
    ModelDocument (*Model)();
    double Depth;                           // m, an interface
    double EarliestMaximum, LatestMaximum;  // years: where the window's largest value lies
    bool FallsAtTheLowerLimit = false;
    double High = 1000.0;  // years, the upper limit (from 1 year)
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.Name;
}

class CurveShape : public ::testing::TestWithParam<ShapeCase> {};

// From 1 year at the default accuracy, whatever the curve's shape.
TEST_P(CurveShape, TheSearchFindsTheWindowsLargestValue) {
    const ShapeCase& c = GetParam();
    const CurveMaximum window = ReferenceMaximum(c.Model(), c.Depth, 1.0, c.High);
    ASSERT_GE(window.Time, c.EarliestMaximum) << "the shape the case is about";
    ASSERT_LE(window.Time, c.LatestMaximum) << "the shape the case is about";
    const CurveMaximum reference =
        c.FallsAtTheLowerLimit ? ReferenceMaximum(c.Model(), c.Depth, 1e-9, c.High) : window;
    ExpectTheWindowsLargestValue(c.Model(), c.Depth, 1.0, c.High, 0.25, reference, c.Name,
                                 c.FallsAtTheLowerLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveShape,
    ::testing::Values(
        ShapeCase{"RiseToAPlateau", RiseToAPlateau, 0.5, 1.0, 1000.0},
        ShapeCase{"PeakThenPlateau", [] { return PeakThenPlateau(); }, 0.6, 10.0, 25.0},
        ShapeCase{"FallingFromTheStart", FlushedProfile, 0.5, 1.0, 1.01, true},
        ShapeCase{"TwoMaximaTheLaterHigher", [] { return TwoMaxima(300.0); }, 0.9, 30.0, 1000.0},
        ShapeCase{"TwoMaximaTheEarlierHigher", [] { return TwoMaxima(5000.0); }, 0.9, 1.0, 30.0},
        ShapeCase{"ALateDecayingPulseTo1e308", LateDecayingPulse, 1.0, 10.0, 1000.0, false, 1e308}),
    CaseName<ShapeCase>);

struct PlateauModel {
    const char* Name;
    ModelDocument (*Model)();
    double Depth;
    bool BackBeforeLow;  // the curve falls at the lower limit of 1 year
};

// The two curves that end level over windows from 1 year to 40 years and up to the largest number, at
// the default accuracy and at 0.01 %. The curves are steady long before 1e4 years, where the reference
// ends.
TEST(PlateauCurve, TheSearchFindsTheWindowsLargestValueOverEveryWindow) {
    const PlateauModel models[] = {{"peak then plateau", [] { return PeakThenPlateau(); }, 0.6, false},
                                   {"falling to a plateau", FlushedProfile, 0.5, true}};
    const double highs[] = {
        40.0, 100.0, 500.0, 1000.0, 1e4, 1e6, 1e100, 1e308, std::numeric_limits<double>::max()};
    for (const PlateauModel& m : models) {
        CurveMaximum reference;
        double referenceHigh = 0.0;
        for (double high : highs) {
            if (std::min(high, 1e4) != referenceHigh) {
                referenceHigh = std::min(high, 1e4);
                reference = ReferenceMaximum(m.Model(), m.Depth, m.BackBeforeLow ? 1e-9 : 1.0, high);
            }
            for (double accuracy : {0.25, 0.01}) {
                ExpectTheWindowsLargestValue(m.Model(), m.Depth, 1.0, high, accuracy, reference,
                                             std::string(m.Name) + " to " + FormatNumber(high) + " at " +
                                                 FormatNumber(accuracy) + " %",
                                             m.BackBeforeLow);
            }
        }
    }
}

// A base held at 0.5 mg/L under the spent source: its plateau lies far below the peak, as with 50.
TEST(PlateauCurve, ALowPlateauIsNoMaximumEither) {
    const CurveMaximum reference = ReferenceMaximum(PeakThenPlateau(0.5), 0.6, 1.0, 1000.0);
    EXPECT_NEAR(reference.Conc, 343.56, 0.5) << "the peak the case is about";
    ExpectTheWindowsLargestValue(PeakThenPlateau(0.5), 0.6, 1.0, 1000.0, 0.25, reference, "base at 0.5");
}

// --- The accuracy of what is stored ----------------------------------------------------------------

// With the check's bounds at the model's own parameters (N 10, RNU 2), which the check of the column
// does not pass, the stored time is marked as not converged, as an output time is; a Monte Carlo run,
// which cannot mark a value, stops as at an output time.
TEST(StoredPeak, ThatMissesTheAccuracyIsMarked) {
    const auto model = [] {
        ModelDocument doc = ColumnModel({{3.0, 30, 0.3, 0.02, 1900, 0.0}});
        TopFiniteMass(doc, 1000.0, 0.1);
        doc.BoundaryData.Bottom = 4;
        doc.GeneralData.N = 10;
        SetPeakSearch(doc, 0.45, 1.0, 100.0, 0.25, 30);
        return doc;
    };
    {
        ModelDocument doc = model();
        LabelRunUi ui;
        Engine engine(doc, ui);
        engine.AutoNLimit = 10;
        engine.AutoRNULimit = 2.0;
        ASSERT_TRUE(engine.RunToEnd());
        ASSERT_EQ(doc.OutputData.Times.size(), 1u);
        EXPECT_TRUE(doc.OutputData.Times[0].NotConverged);

        ModelDocument times = model();
        SetTimes(times, {doc.OutputData.Times[0].Time});
        times.ExecuteData.MaxConc = 0;
        ScriptedRunUi quiet;
        quiet.ExpectQuestion("Continue?", false);
        Engine output(times, quiet);
        output.AutoNLimit = 10;
        output.AutoRNULimit = 2.0;
        output.RunToEnd();
        ASSERT_EQ(times.OutputData.Times.size(), 1u);
        EXPECT_TRUE(times.OutputData.Times[0].NotConverged) << "the output time is marked alike";
    }
    {
        ModelDocument doc = model();
        SetMonteCarlo(doc, 3, 10, {MonteVariable(0, 1, 500.0, 1500.0)});
        ScriptedRunUi ui;
        ui.ExpectRunError(" in simulation 1 the inversion of the transformed solution did not converge");
        Engine engine(doc, ui);
        engine.AutoNLimit = 10;
        engine.AutoRNULimit = 2.0;
        EXPECT_FALSE(engine.RunToEnd());
    }
    {
        // Within the usual bounds the check passes, and the time is not marked.
        ModelDocument doc = model();
        LabelRunUi ui;
        ASSERT_TRUE(Engine::Run(doc, ui));
        ASSERT_EQ(doc.OutputData.Times.size(), 1u);
        EXPECT_FALSE(doc.OutputData.Times[0].NotConverged);
    }
}

// --- Models the run refuses ------------------------------------------------------------------------

// A geomembrane of porosity 0 (taken as 1.1e-10) under a Darcy velocity of 0.01 m/a over 1 m of clay:
// its sublayer's Peclet number lies far beyond what the engine solves. Every route of a run stops with
// the message of the output-time run at 1 year (the search starts there), and keeps the results.
TEST(RefusedModel, StopsEveryRouteWithTheMessageOfTheOutputTimes) {
    const auto model = [](bool search, bool monteCarlo) {
        ModelDocument doc =
            ColumnModel({{0.0015, 1, 0.0, 1e-6, 940, 0.0}, {1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
        doc.LayerList[0].Name = "Geomembrane";
        TopConstant(doc, 1000.0);
        doc.BoundaryData.Bottom = 4;
        SetTimes(doc, {1.0});
        if (search) SetPeakSearch(doc, 0.5, 1.0, 100.0, 0.25, 25);
        if (monteCarlo) SetMonteCarlo(doc, 5, 10, {MonteVariable(0, 1, 500.0, 1500.0)});
        FillWithAnEarlierRun(doc.OutputData);
        return doc;
    };
    std::string message;
    {
        ModelDocument doc = model(false, false);
        ScriptedRunUi ui;
        ui.ExpectRunError(
            "At time 1 yr the Peclet number v h / (n D) of a sublayer of layer 1 (Geomembrane)");
        EXPECT_FALSE(Engine::Run(doc, ui));
        ASSERT_EQ(ui.Shown().size(), 1u);
        message = ui.Shown()[0].Text;
    }
    const struct {
        const char* Name;
        bool Search, MonteCarlo;
    } routes[] = {
        {"peak search", true, false}, {"Monte Carlo", false, true}, {"Monte Carlo search", true, true}};
    for (const auto& route : routes) {
        ModelDocument doc = model(route.Search, route.MonteCarlo);
        const ModelDocument before = doc;
        ScriptedRunUi ui;
        ui.ExpectRunError(message);
        EXPECT_FALSE(Engine::Run(doc, ui)) << route.Name;
        ASSERT_EQ(ui.Shown().size(), 1u) << route.Name;
        EXPECT_EQ(ui.Shown()[0].Text, message) << route.Name;
        EXPECT_EQ(doc.OutputData, before.OutputData) << route.Name << ": the results of the run before";
    }
}

// --- Searches that fail ------------------------------------------------------------------------------

ModelDocument RisingAtDepth() {
    ModelDocument doc = ColumnModel({{3.0, 30, 0.3, 0.02, 1900, 0.0}});
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    return doc;
}

ModelDocument FiniteMassOverDeepLayer(double height = 0.1, double conc = 1000.0) {
    ModelDocument doc = ColumnModel({{3.0, 30, 0.3, 0.02, 1900, 0.0}});
    TopFiniteMass(doc, conc, height);
    doc.BoundaryData.Bottom = 4;
    return doc;
}

struct FailureCase {
    const char* Name;
    ModelDocument (*Model)();
    double SearchDepth, Low, High, Accuracy;
    int MaxTry;
    Reading Expected;
    int Attempts;
    double PreTime, ExcTime;  // -1: the probe pair of the search (both above 0)
    double PreConc;           // the suggested RNU; -1: the concentration of the earlier probe
    bool Stored;              // a result time with its depths
    bool Message;             // "Maximum number of search attempts has been exceeded."
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class FailedSearch : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedSearch, LeavesWhatTheReportReads) {
    const FailureCase& c = GetParam();
    ModelDocument doc = c.Model();
    SetPeakSearch(doc, c.SearchDepth, c.Low, c.High, c.Accuracy, c.MaxTry);
    FillWithAnEarlierRun(doc.OutputData);
    LabelRunUi ui;
    Engine::Run(doc, ui);

    const SOutput& output = doc.OutputData;
    EXPECT_EQ(ReportReading(output, c.MaxTry), c.Expected) << Name(ReportReading(output, c.MaxTry));
    EXPECT_EQ(output.nSearchAttempts, c.Attempts);
    if (c.PreTime < 0.0) {
        EXPECT_GT(output.preTime, 0.0);
        EXPECT_GT(output.excTime, output.preTime);
    } else {
        EXPECT_DOUBLE_EQ(output.preTime, c.PreTime);
        EXPECT_DOUBLE_EQ(output.excTime, c.ExcTime);
    }
    if (c.PreConc >= 0.0) {
        EXPECT_DOUBLE_EQ(output.preConc, c.PreConc) << "the suggested RNU";
    }
    if (c.Stored) {
        EXPECT_EQ(output.nTimes, 1);
        ASSERT_EQ(output.Times.size(), 1u);
        EXPECT_EQ(output.nDepths, 31);
        EXPECT_GT(output.Times[0].Time, 0.0);
    } else {
        EXPECT_EQ(output.nTimes, 0) << "no result";
        EXPECT_TRUE(output.Times.empty()) << "nothing of the earlier run";
    }
    if (c.Message) {
        ASSERT_EQ(ui.NoMaximum.size(), 1u);
        EXPECT_EQ(ui.NoMaximum[0], "Maximum number of search attempts has been exceeded.");
    } else {
        EXPECT_TRUE(ui.NoMaximum.empty());
    }
}

// With the default RNU of 2 and no flow the suggested RNU is twice the model's: 4. Near the source the
// concentration of a finite mass only falls, at 1 m below a constant one it only rises, and a source of 0
// gives nothing anywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSearch,
    ::testing::Values(
        // The upper limit doubles from 100 at each attempt: 100, 200 and 400 probed, then 800.
        FailureCase{"AtTheUpperLimit", RisingAtDepth, 1.0, 10.0, 100.0, 0.1, 3, Reading::FailedAtUpperLimit,
                    4, 0.0, 800.0, 4.0, false, false},
        // The lower limit halves from 10: 10, 5 and 2.5 probed, then 1.25.
        FailureCase{"AtTheLowerLimit", [] { return FiniteMassOverDeepLayer(); }, 0.0, 10.0, 100.0, 0.1, 3,
                    Reading::FailedAtLowerLimit, 4, 1.25, 0.0, 4.0, false, false},
        // A leachate above 100000 m is scanned first; with nothing in it the scan never sees a change.
        FailureCase{"ScanSeesNoChange", [] { return FiniteMassOverDeepLayer(2e5, 0.0); }, 1.0, 10.0, 100.0,
                    0.1, 3, Reading::FailedAtLowerLimit, 4, 10.0, 0.0, 4.0, false, true},
        // Both probes exactly 0: the highest time examined is the upper limit.
        FailureCase{"NothingArrives",
                    [] {
                        ModelDocument doc = RisingAtDepth();
                        TopConstant(doc, 0.0);
                        return doc;
                    },
                    1.0, 10.0, 100.0, 0.1, 5, Reading::FailedAtUpperLimit, 6, 0.0, 100.0, 4.0, false, false},
        // Three probe pairs cannot reach an accuracy of 1e-6 percent: the last pair's midpoint stands.
        FailureCase{"NotToTheAccuracy", [] { return FiniteMassOverDeepLayer(); }, 0.45, 1.0, 100.0, 1e-6, 3,
                    Reading::NotAccurate, 4, -1.0, -1.0, -1.0, true, false}),
    CaseName<FailureCase>);

// --- The search node --------------------------------------------------------------------------------

TEST(SearchNode, IsTheInterfaceAtOrNextBelowTheSearchDepth) {
    // Interfaces every 0.25 m (exact in binary) down to 2 m.
    const struct {
        double Depth;
        int Node;
    } cases[] = {{-1.0, 1}, {0.0, 1}, {0.1, 2}, {0.5, 3}, {0.6, 4}, {1.99, 9}, {2.0, 9}, {5.0, 9}};
    for (const auto& c : cases) {
        ModelDocument doc = ColumnModel({{2.0, 8, 0.3, 0.02, 1900, 0.0}});
        TopFiniteMass(doc, 1000.0, 0.1);
        doc.BoundaryData.Bottom = 4;
        SetPeakSearch(doc, c.Depth, 1.0, 100.0, 0.1, 20);
        LabelRunUi ui;
        Engine engine(doc, ui);
        engine.RunModel();
        EXPECT_EQ(engine.PeakNode, c.Node) << "search depth " << c.Depth;
        EXPECT_DOUBLE_EQ(engine.PeakDepth, 0.25 * (c.Node - 1)) << "search depth " << c.Depth;
    }
}

// --- The search and the output-time loop give one answer --------------------------------------------

struct AgreementCase {
    const char* Name;
    ModelDocument (*Model)();
    double SearchDepth, Low, High;
};

void PrintTo(const AgreementCase& c, std::ostream* os) {
    *os << c.Name;
}

class SearchAndTimeLoop : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(SearchAndTimeLoop, GiveTheSameColumnAtTheFoundTime) {
    const AgreementCase& c = GetParam();
    ModelDocument search = c.Model();
    SetPeakSearch(search, c.SearchDepth, c.Low, c.High, 0.1, 30);
    LabelRunUi ui;
    Engine::Run(search, ui);
    ASSERT_EQ(ReportReading(search.OutputData, 30), Reading::Found);
    ASSERT_EQ(search.OutputData.Times.size(), 1u);
    const SOutputTime& found = search.OutputData.Times[0];
    EXPECT_EQ(ui.Texts.back(), "Analysis Completed for Time = " + FormatNumber(found.Time));

    ModelDocument times = c.Model();
    SetTimes(times, {found.Time});
    ScriptedRunUi quiet;
    Engine::Run(times, quiet);
    ASSERT_EQ(times.OutputData.Times.size(), 1u);
    ASSERT_EQ(times.OutputData.Times[0].Depths.size(), found.Depths.size());
    for (std::size_t k = 0; k < found.Depths.size(); ++k) {
        const SOutputDepth& a = found.Depths[k];
        const SOutputDepth& b = times.OutputData.Times[0].Depths[k];
        EXPECT_DOUBLE_EQ(a.depth, b.depth);
        EXPECT_NEAR(a.conc, b.conc, 1e-9 * std::abs(b.conc) + 1e-12) << "z = " << a.depth;
    }
}

// A slug of 500 mg/L between 0.5 and 0.6 m from year 5, under a closed surface.
ModelDocument SlugFromYearFive() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}});
    doc.BoundaryData.Top = 1;
    doc.BoundaryData.Bottom = 4;
    SetProfileInterval(doc, 0.5, 0.6, 500.0, 5.0);
    return doc;
}

// A finite mass over a column whose upper 1.5 m drain downwards at 0.02 m/a; below the sink nothing
// flows.
ModelDocument WithPassiveSink() {
    ModelDocument doc = FiniteMassOverDeepLayer();
    doc.GeneralData.Velocity = 0.01;
    doc.PassiveSink = true;
    doc.BoundaryData.Bottom3.Length = 100.0;
    doc.BoundaryData.Bottom3.uLength = "m";
    doc.BoundaryData.Bottom3.Width = 100.0;
    doc.BoundaryData.Bottom3.uWidth = "m";
    SSinkGroup group;
    group.MinDepth = 0.0;
    group.MaxDepth = 1.5;
    group.Velocity = 0.02;
    group.uMinDepth = group.uMaxDepth = "m";
    group.uVelocity = group.uInRate = group.uOutRate = "m/a";
    SSink sink;
    sink.NGroups = 1;
    sink.Groups = {group};
    doc.SinkList = {sink};
    return doc;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchAndTimeLoop,
    ::testing::Values(AgreementCase{"FiniteMass", [] { return FiniteMassOverDeepLayer(); }, 0.45, 1.0, 100.0},
                      // Limits before the profile starts: the lower one becomes 1 year
                      // after it; times are shown and stored from year 0.
                      AgreementCase{"AfterAProfileStart", SlugFromYearFive, 0.2, 3.0, 60.0},
                      AgreementCase{"WithPassiveSinks", WithPassiveSink, 0.45, 1.0, 100.0}),
    CaseName<AgreementCase>);

// --- Under time-varying properties ------------------------------------------------------------------

// One layer of 1.6 m (20 sublayers, n 0.38, D 0.0286 m2/a, Kd 0.00027 m3/kg), its base held at 0, a sink
// over the layer in each period (factors of the period's Darcy velocity for the sink's velocity and
// outflow: 1.3 and 24, 0.98 and 7.7, 1.2 and 4.7; base 100 m), and periods to 3.51 years (source
// 1000 mg/L, 0.0559 m/a), 16.56 years (source 0, 0.0691 m/a) and 21.73 years (source 0, 0.0851 m/a), each
// whole with one output time at its end; the first `periods` of them.
ModelDocument SinkPeriods(int periods) {
    ModelDocument doc = ColumnModel({{1.6, 20, 0.38, 0.0286, 1900, 0.00027}});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    const std::vector<SVariableGroup> all = {Period(3.51, 1, 1000.0, 0.0559), Period(16.56, 1, 0.0, 0.0691),
                                             Period(21.73, 1, 0.0, 0.0851)};
    SetPeriods(doc, std::vector<SVariableGroup>(all.begin(), all.begin() + periods));
    SetSinks(doc,
             {SinkSet({SinkInterval(0.0, 1.6, 1.3, 24.0)}), SinkSet({SinkInterval(0.0, 1.6, 0.98, 7.7)}),
              SinkSet({SinkInterval(0.0, 1.6, 1.2, 4.7)})},
             100.0);
    return doc;
}

// The times of a run that are not peaks the search found.
std::vector<SOutputTime> OutputTimesOnly(const SOutput& output) {
    std::vector<SOutputTime> times;
    for (const SOutputTime& time : output.Times) {
        if (!time.SearchPeak) times.push_back(time);
    }
    return times;
}

struct PeriodEndCase {
    const char* Name;
    int Periods;
    double LastEnd;   // years
    double LastConc;  // at 1.2 m at the end of the last period, exact
};

void PrintTo(const PeriodEndCase& c, std::ostream* os) {
    *os << c.Name;
}

class PeakSearchUnderPeriods : public ::testing::TestWithParam<PeriodEndCase> {};

// A search from the second period on (at 1.2 m) stores the peak of each period beside the period's
// end, and the end holds the column at its own time, as the run without the search gives it, and hands
// it on to the next period: 1e-6 of the value plus 1e-9 of the source.
TEST_P(PeakSearchUnderPeriods, StoresEachPeriodEndAtItsOwnTime) {
    const PeriodEndCase& c = GetParam();
    ModelDocument search = SinkPeriods(c.Periods);
    SetPeakSearch(search, 1.2, 1.0, 100.0, 0.01, 40);
    LabelRunUi ui;
    Engine::Run(search, ui);
    ModelDocument plain = SinkPeriods(c.Periods);
    SetTimes(plain, {});
    RunQuietly(plain);

    const std::vector<SOutputTime> ends = OutputTimesOnly(search.OutputData);
    ASSERT_EQ(ends.size(), plain.OutputData.Times.size());
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(c.Periods));
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const SOutputTime& x = ends[i];
        const SOutputTime& y = plain.OutputData.Times[i];
        EXPECT_NEAR(x.Time, y.Time, 1e-12 * y.Time);
        ASSERT_EQ(x.Depths.size(), y.Depths.size());
        for (std::size_t k = 0; k < x.Depths.size(); ++k) {
            EXPECT_NEAR(x.Depths[k].conc, y.Depths[k].conc, 1e-6 * std::abs(y.Depths[k].conc) + 1e-9 * 1000.0)
                << "t = " << y.Time << ", z = " << y.Depths[k].depth;
        }
    }
    EXPECT_NEAR(ConcAt(ends.back(), 1.2), c.LastConc, 0.01) << "at " << c.LastEnd;
    EXPECT_NEAR(ends.back().Time, c.LastEnd, 1e-9);

    // The peak of the second period: 215.67 mg/L at 12.2358 years, found between 3.51 and 16.56 years
    // and kept in the results before the period's end.
    ASSERT_GE(search.OutputData.Times.size(), 3u);
    const SOutputTime& peak = search.OutputData.Times[1];
    ASSERT_TRUE(peak.SearchPeak);
    EXPECT_NEAR(peak.Time, 12.2358, 0.1) << "the curve is flat at its peak: the time is known less well";
    EXPECT_NEAR(ConcAt(peak, 1.2), 215.67, 1e-4 * 215.67 + 0.005);
    EXPECT_FALSE(search.OutputData.Times[2].SearchPeak);
    EXPECT_EQ(search.OutputData.nTimes, static_cast<int>(search.OutputData.Times.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakSearchUnderPeriods,
                         ::testing::Values(PeriodEndCase{"TwoPeriods", 2, 16.56, 167.396},
                                           PeriodEndCase{"ThreePeriods", 3, 21.73, 66.67}),
                         CaseName<PeriodEndCase>);

// --- Implausible results ----------------------------------------------------------------------------

// A sharp front (grid Peclet bound 5 × 0.5 / 0.02 = 125) that the inversion with RNU 2 and N 20 cannot
// follow: the first result is implausible and the search starts again with RNU 12.5 and N 125.
ModelDocument SharpFiniteMass() {
    ModelDocument doc = ColumnModel({{5.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.5);
    TopFiniteMass(doc, 1000.0, 0.5);
    doc.BoundaryData.Bottom = 4;
    SetPeakSearch(doc, 2.5, 0.5, 20.0, 0.1, 30);
    return doc;
}

// The checked inversion would raise RNU and N by itself: bounds at the model's own keep the first
// result implausible.
TEST(ImplausibleResult, StartsTheSearchOnceMoreWithAdaptedParametersSilently) {
    ModelDocument doc = SharpFiniteMass();
    LabelRunUi ui;
    Engine engine(doc, ui);
    engine.AutoRNULimit = 2.0;
    engine.AutoNLimit = 20;
    engine.RunModel();
    EXPECT_TRUE(engine.ParamsAdapted) << "the first result was implausible";
    EXPECT_FALSE(engine.Suspicious);
    EXPECT_EQ(engine.RunRNU, 2.0) << "the model's parameters again for what follows";
    EXPECT_EQ(engine.RunN, 20);
    EXPECT_EQ(doc.GeneralData.RNU, 2.0) << "nothing asked, nothing written";
    EXPECT_EQ(doc.GeneralData.N, 20);
    EXPECT_TRUE(doc.DataSaved);
    ASSERT_EQ(ReportReading(doc.OutputData, 30), Reading::Found);

    // The second pass is the search of the model with the adapted parameters.
    ModelDocument adapted = SharpFiniteMass();
    adapted.GeneralData.RNU = 12.5;
    adapted.GeneralData.N = 125;
    LabelRunUi quiet;
    Engine reference(adapted, quiet);
    reference.AutoRNULimit = 2.0;
    reference.AutoNLimit = 20;
    reference.RunModel();
    EXPECT_FALSE(reference.ParamsAdapted);
    EXPECT_EQ(doc.OutputData, adapted.OutputData);
}

// A source whose concentration rises (1000 mg/L a year, decaying with a half-life of 10 years) goes
// far above 1.1 times its initial concentration, the search's bound of plausible concentrations: every
// result of the search is implausible, however it is inverted. The second stands, marked by a preceding
// time of 0.
TEST(ImplausibleResult, TwiceLetsTheSecondResultStand) {
    const auto model = [] {
        ModelDocument doc = ColumnModel({{3.0, 30, 0.3, 0.02, 1900, 0.0}});
        TopFiniteMass(doc, 1000.0, 10.0);
        doc.BoundaryData.Top3.Rate = 1000.0;
        doc.BoundaryData.Top3.uRate = "mg/L/yr";
        doc.BoundaryData.Bottom = 4;
        doc.DecayPresent = true;
        doc.DecayData.NRanges = 0;
        doc.DecayData.TopDecay = true;
        doc.DecayData.TopHalfLife = 10.0;
        doc.DecayData.uTopHalfLife = "yr";
        return doc;
    };
    ModelDocument doc = model();
    SetPeakSearch(doc, 0.45, 1.0, 200.0, 0.1, 30);
    FillWithAnEarlierRun(doc.OutputData);
    LabelRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();

    EXPECT_TRUE(engine.ParamsAdapted);
    EXPECT_TRUE(engine.Suspicious);
    EXPECT_EQ(engine.RunRNU, 2.0) << "the model's parameters again for what follows";
    const SOutput& output = doc.OutputData;
    EXPECT_EQ(ReportReading(output, 30), Reading::Found) << Name(ReportReading(output, 30));
    EXPECT_EQ(output.preTime, 0.0);
    EXPECT_GT(output.excTime, 0.0);
    ASSERT_EQ(output.Times.size(), 1u);
    EXPECT_EQ(output.nTimes, 1);
    EXPECT_TRUE(ui.NoMaximum.empty());

    // The stored column is the column at the found time (the output-time loop raises its bound with
    // the rate and finds nothing implausible).
    ModelDocument times = model();
    SetTimes(times, {output.Times[0].Time});
    ScriptedRunUi quiet;
    Engine::Run(times, quiet);
    ASSERT_EQ(times.OutputData.Times.size(), 1u);
    const std::vector<SOutputDepth>& a = output.Times[0].Depths;
    const std::vector<SOutputDepth>& b = times.OutputData.Times[0].Depths;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(ConcAt(output.Times[0], 0.0), 1100.0);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].conc, b[k].conc, 1e-6 * std::abs(b[k].conc) + 1e-6) << "z = " << a[k].depth;
    }
}

}  // namespace
}  // namespace quellix::test
