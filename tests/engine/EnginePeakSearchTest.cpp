// The search for the time of the peak concentration: against the closed-form peak of a finite-mass
// source over a deep layer, and what a search that fails leaves for the report.
#include "engine/Engine.h"

#include "platform/NumberText.h"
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

// The maximum over time of the closed form at depth z, by golden-section search on [a, b].
Real ClosedFormPeakTime(const PeakCase& c, Real z, Real a, Real b) {
    const Real R = 1.0L + c.Layer.DryDensity * c.Layer.DistCoef / c.Layer.Porosity;
    const auto conc = [&](Real t) {
        return closed::FiniteMassConc(1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R, z, t);
    };
    const Real g = (std::sqrt(5.0L) - 1.0L) / 2.0L;
    Real x1 = b - g * (b - a);
    Real x2 = a + g * (b - a);
    Real f1 = conc(x1);
    Real f2 = conc(x2);
    while (b - a > 1e-12L * b) {
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = conc(x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = conc(x1);
        }
    }
    return 0.5L * (a + b);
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
    EXPECT_NEAR(found.Time, 0.5 * (engine.PeakLowTime + engine.PeakHighTime), 1e-12 * found.Time);

    // The column at the found time, and the last probe pair around it.
    for (const SOutputDepth& d : found.Depths) {
        const double e = static_cast<double>(closed::FiniteMassConc(
            1000.0L, c.Height, c.Layer.Porosity, c.Layer.Dispersion, R, d.depth, found.Time));
        EXPECT_NEAR(d.conc, e, 1e-6 * e + 1e-6) << "z = " << d.depth;
    }
    EXPECT_LT(output.preTime, found.Time);
    EXPECT_GT(output.excTime, found.Time);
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

TEST(ImplausibleResult, StartsTheSearchOnceMoreWithAdaptedParametersSilently) {
    ModelDocument doc = SharpFiniteMass();
    LabelRunUi ui;
    Engine engine(doc, ui);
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
