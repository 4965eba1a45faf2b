// Every run ends: a time computed again after the question, an inversion that cannot converge where
// nothing would ask, and the user's stop, at once whatever the run's size.
#include "engine/Engine.h"

#include "engine/RandomSource.h"
#include "model/version6/Version6Import.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

// Clay 1 m over sand 2 m in two periods, with a sink set for each: the first set's interval (0 to 0 m
// at 1 m/a) covers the top sublayer, whose front the default inversion parameters cannot follow at the
// end of the first period; the second is a sink in the sand, 0.02 m/a removing 0.015 m/a. Under periods
// a sink's velocity and removal are factors of the period's Darcy velocity (0.02 m/a).
ModelDocument ClayOverSandWithSinks() {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.4, 0.02, 1900, 0.0}, {2.0, 10, 0.3, 0.05, 1900, 0.0}}, 0.02);
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    doc.GeneralData.TAU = 7;
    SetPeriods(doc, {Period(30, 1, 1000, 0.02), Period(100, 1, 1000, 0.02)});
    SetSinks(doc, {SinkSet({SinkInterval(0.0, 0.0, 50.0, 0.0)}), SinkSet({SinkInterval(1.0, 1.1, 1.0, 0.75)})},
             100.0);
    return doc;
}

// The end of the first period, a hand-over, computed again with the parameters accepted: its points are
// laid out anew for the steps the pass before left it (once written past, which corrupted the heap).
TEST(RunEnds, HandOverComputedAgainAfterTheQuestion) {
    ModelDocument doc = ClayOverSandWithSinks();
    ScriptedRunUi ui;
    ui.ExpectQuestion("   TAU = 7   N = 375   SIG = 0   RNU = 37.5\n\n Continue?", true);
    ui.ExpectQuestion("A value of 75, and a value of N = 10 * RNU.", false);
    ui.ExpectQuestion("   TAU = 7   N = 375   SIG = 0   RNU = 37.5\n\n Continue?", false);
    EXPECT_TRUE(Engine::Run(doc, ui));
    ASSERT_EQ(doc.OutputData.Times.size(), 2u);
    EXPECT_EQ(doc.GeneralData.N, 375);
    EXPECT_DOUBLE_EQ(doc.OutputData.Times[1].Time, 100.0);
}

ModelDocument ImportedFixture(const char* name) {
    const char* source = std::getenv("QUELLIX_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    const Version6Result r =
        ImportVersion6(std::filesystem::path(source ? source : ".") / "tests/model/version6/fixtures" / name, SPref{}, 1);
    EXPECT_TRUE(r.Status == Version6Status::Imported || r.Status == Version6Status::ImportedPartly);
    return r.Model;
}

// The imported version-6 model (Monte Carlo, Freundlich sorption, a fractured clay) with sublayers of
// at most 25 cm: at 50 years the check takes the inversion to its bounds in vain, and every iteration
// of the sorption and every simulation would do so again. The run stops there with a message that
// names the layer, within the work of a few inversions, and the model keeps its results.
TEST(RunEnds, InversionThatCannotConvergeStopsARunThatWouldRepeatIt) {
    ModelDocument doc = ImportedFixture("v6-sectioned.in");
    ASSERT_TRUE(doc.MonteCarlo);
    ASSERT_NE(doc.SorptionType, 0);
    doc.MaxThicknessSpecified = true;
    doc.MaxThickness = 25;
    // Its SIG of 0.5 leaves the last time, 100 years, no digit (TAU + SIG t is 58): refused as it
    // stands, and run to 50 years.
    {
        ModelDocument whole = doc;
        ScriptedRunUi ui;
        ui.ExpectError("The integration parameter SIG is 0.5; at 100 yr the contour's weight");
        EXPECT_FALSE(Engine::Run(whole, ui));
    }
    ASSERT_EQ(doc.ExecuteData.NTimes, 3);
    ASSERT_EQ(doc.ExecuteTimesList[2].Time, 100.0);
    doc.ExecuteData.NTimes = 2;
    const SOutput before = doc.OutputData;
    struct Case {
        const char* What;
        bool MonteCarlo;
        const char* Where;
    };
    for (const Case& c : {Case{"Monte Carlo", true, " in simulation 1 "},
                          Case{"one simulation", false, " in the iteration of the non-linear sorption "}}) {
        SCOPED_TRACE(c.What);
        ModelDocument run = doc;
        run.MonteCarlo = c.MonteCarlo;
        ScriptedRunUi ui;
        ui.ExpectRunError(std::string(c.Where) + "the inversion of the transformed solution did not converge");
        EXPECT_FALSE(Engine::Run(run, ui));
        ASSERT_EQ(ui.Shown().size(), 1u);
        const std::string& text = ui.Shown().front().Text;
        EXPECT_NE(text.find(", most in layer 1. "), std::string::npos) << text;
        EXPECT_NE(text.find("The run has been stopped."), std::string::npos) << text;
        EXPECT_EQ(run.OutputData, before);
        // One climb of the check to N 16000 costs some tens of thousands of points; the run before
        // took them again for each of 25 iterations at each of 3 times in each of 100 simulations.
        EXPECT_LT(ui.StopChecks(), 200000) << "contour points and checks";
    }
}

// A fractured column under two periods, run once for results and then with other times: the user
// stops the second run part of the way through (in the first period, at the hand-over, in the second).
// The model is as it was before the run: its results, inputs and the fractured layer's records.
TEST(RunEnds, StoppedByTheUserLeavesTheModelAsItWas) {
    ModelDocument doc = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0003}}, 0.005);
    SetFractures(doc.LayerList[0], 2, 0.2, 2e-4, 6, 1.0);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetPeriods(doc, {Period(5, 2, 1000, 0.005), Period(10, 2, 500, 0.01)});
    {
        ScriptedRunUi ui;
        ASSERT_TRUE(Engine::Run(doc, ui));
    }
    ASSERT_EQ(doc.OutputData.Times.size(), 4u);
    ModelDocument whole = doc;
    ScriptedRunUi counter;
    doc.VariableData.Groups[1].Increments = 3;
    doc.DataSaved = true;
    ModelDocument counted = doc;
    ASSERT_TRUE(Engine::Run(counted, counter));
    const long long checks = counter.StopChecks();
    ASSERT_GT(checks, 100);

    for (const double part : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        ModelDocument run = doc;
        ScriptedRunUi ui;
        ui.StopAt(static_cast<long long>(part * static_cast<double>(checks)));
        EXPECT_FALSE(Engine::Run(run, ui));
        EXPECT_EQ(run, doc);
        EXPECT_EQ(run.OutputData, whole.OutputData) << "the results of the run before";
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown().front().Caption, RunStoppedCaption);
        EXPECT_EQ(ui.Shown().front().Text, "The run was stopped.");
        EXPECT_EQ(ui.StopChecks(), static_cast<long long>(part * static_cast<double>(checks)))
            << "no check after the stop";
    }
}

// Stops the run at a progress call, as a user who presses Cancel then, and keeps what the model held
// at that call and when the run first heard of the stop: the simulations' rows of raw results sized and
// the output times stored (the engine writes both into the model as it goes).
class CancelAtProgress : public ScriptedRunUi {
  public:
    struct Work {
        long long SimulationRows = 0;
        std::size_t OutputTimes = 0;
    };
    CancelAtProgress(const ModelDocument& model, long long call) : model_(model), call_(call) {
        StopAtProgress(call);
    }
    void SetProgressPosition(int position) override {
        if (++calls_ == call_) atCancel_ = Now();
        ScriptedRunUi::SetProgressPosition(position);
    }
    bool StopRequested() override {
        const bool stop = ScriptedRunUi::StopRequested();
        if (stop && !heard_) {
            heard_ = true;
            atStop_ = Now();
        }
        return stop;
    }
    // What the run built between Cancel and the question that ended it.
    long long RowsAfterCancel() const { return atStop_.SimulationRows - atCancel_.SimulationRows; }
    long long TimesAfterCancel() const {
        return static_cast<long long>(atStop_.OutputTimes) - static_cast<long long>(atCancel_.OutputTimes);
    }
    bool Heard() const { return heard_; }

  private:
    Work Now() const {
        const auto& rows = model_.MonteResultData.Conc;
        const auto sized = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return !r.empty(); });
        return {static_cast<long long>(sized), model_.OutputData.Times.size()};
    }
    const ModelDocument& model_;
    long long call_;
    long long calls_ = 0;
    bool heard_ = false;
    Work atCancel_, atStop_;
};

// A Monte Carlo run of a million simulations and a period divided into 100,000 increments (each a
// period of its own, handed over to the next), stopped at the first progress call (in the set-up) and
// part of the way through: the run ends at the next question, having sized at most the rows of the
// simulation it was in and stored no further output time, with no contour term after Cancel (the
// set-up's two positions at most); the model is as it was. Every simulation's rows were once sized
// before the first question, a million of them, and freed again after the stop.
TEST(RunEnds, CancelStopsAMillionSimulationsOrAHundredThousandIncrementsAtOnce) {
    ModelDocument simulations = ColumnModel({{1.0, 2, 0.3, 0.02, 1900, 0.0}});
    TopConstant(simulations, 1000.0);
    simulations.BoundaryData.Bottom = 4;
    SetTimes(simulations, {1.0});
    SetMonteCarlo(simulations, 1000000, 10, {MonteVariable(0, 1, 500.0, 1500.0)});
    ModelDocument increments = ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
    TopConstant(increments, 1000.0);
    BottomConstant(increments, 0.0);
    SetPeriods(increments, {Period(100.0, 100000, 1000.0, 0.01)}, true);
    struct Case {
        const char* What;
        const ModelDocument& Model;
        long long Call;
    };
    for (const Case& c : {Case{"a million simulations, in the set-up", simulations, 1},
                          Case{"a million simulations, a few in", simulations, 200},
                          Case{"100,000 increments, in the set-up", increments, 1},
                          Case{"100,000 increments, a few in", increments, 200}}) {
        SCOPED_TRACE(c.What);
        ModelDocument run = c.Model;
        CancelAtProgress ui(run, c.Call);
        RandomSource random(11u);
        EXPECT_FALSE(Engine::Run(run, ui, random));
        ASSERT_TRUE(ui.Heard());
        EXPECT_LE(ui.ProgressAfterStop(), 2) << "progress calls after Cancel";
        EXPECT_LE(ui.RowsAfterCancel(), 1) << "simulations' rows sized after Cancel";
        EXPECT_EQ(ui.TimesAfterCancel(), 0) << "output times stored after Cancel";
        EXPECT_EQ(run, c.Model);
    }
}

}  // namespace
}  // namespace quellix::test
