// Runs through the model window's Run command as the user starts them: a model whose suspicious
// results are computed again at the end of a period, and a run stopped with the Run Model window's
// Cancel.
#include "app/forms/MainForm.h"
#include "engine/forms/FortranConvForm.h"
#include "model/units/Units.h"
#include "modelwindow/dialogs/TimeVaryingPropertiesRules.h"
#include "modelwindow/forms/DataForm.h"
#include "tests/engine/EngineModels.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

class RunWindowTest : public MainFormTest {
  protected:
    // A main window with an empty project database open as project 1 and a new blank model in it.
    TDataForm& StartWithNewModel() {
        Main = StartWithBlankProject(0);
        Main->show();
        NewBlankModel(*Main);
        EXPECT_FALSE(DataForm.isNull());
        return *DataForm;
    }

    // The window's model replaced by `model` (its number kept), as the dialogs leave it.
    static void Enter(TDataForm& window, ModelDocument model) {
        model.ModelID = window.Model.ModelID;
        model.Units = SetWorkingUnits(model.uDepth, model.uTime, model.uConc);
        model.DataSaved = false;
        window.Model = model;
    }

    std::unique_ptr<TMainForm> Main;
};

// Clay 1 m over sand 2 m under two periods, the second with a sink in the sand. The Time-Varying
// Properties dialog gives every period a sink set when Passive Sink is Yes; the first period keeps an
// interval of 0 to 0 m, here at 1 m/a, which makes the top sublayer's front so sharp that the end of the
// first period (a hand-over to the next) looks suspicious. Under periods a sink's velocity and removal
// are factors of the period's Darcy velocity (0.02 m/a): 50 is 1 m/a, and the sand's sink of 1 and 0.75
// is 0.02 m/a removing 0.015 m/a.
ModelDocument ClayOverSandWithSinkInSecondPeriod(const SPref& prefs) {
    ModelDocument doc =
        test::ColumnModel({{1.0, 10, 0.4, 0.02, 1900, 0.0}, {2.0, 10, 0.3, 0.05, 1900, 0.0}}, 0.02);
    test::TopConstant(doc, 1000.0);
    test::BottomConstant(doc, 0.0);
    doc.GeneralData.TAU = 7;
    doc.GeneralData.N = 20;
    doc.GeneralData.SIG = 0;
    doc.GeneralData.RNU = 2;
    doc.VariableProperties = true;
    doc.VariableData.NGroups = 2;
    doc.VariableData.Regular = 1;
    doc.VariableData.StartTime = 0.0;
    doc.VariableData.uStartTime = "yr";
    doc.VariableData.Groups.clear();
    doc.SinkList.clear();
    AddPeriods(doc.VariableData, doc.SinkList, 2, prefs);
    for (int p = 0; p < 2; ++p) {
        SVariableGroup& period = doc.VariableData.Groups[static_cast<std::size_t>(p)];
        period.EndTime = p == 0 ? 30.0 : 100.0;
        period.uEndTime = "yr";
        period.Conc = 1000.0;
        period.uConc = "mg/L";
        period.Velocity = 0.02;
        period.uVelocity = "m/a";
    }
    doc.PassiveSink = true;
    SSinkGroup& first = doc.SinkList.at(0).Groups.at(0);
    first.MinDepth = first.MaxDepth = 0.0;
    first.Velocity = 50.0;
    SSinkGroup& interval = doc.SinkList.at(1).Groups.at(0);
    interval.MinDepth = 1.0;
    interval.MaxDepth = 1.1;
    interval.uMinDepth = interval.uMaxDepth = "m";
    interval.Velocity = 1.0;
    interval.uVelocity = "m/a";
    interval.OutRate = 0.75;
    interval.uOutRate = "m/a";
    return doc;
}

// Computing the end of the first period again with the parameters offered (Yes to the question) once
// wrote past the points of the hand-over, whose steps the pass before had coarsened: the heap was
// corrupted and the program ended a few seconds later. The run now ends with the parameters accepted
// and the results shown.
TEST_F(RunWindowTest, SuspiciousHandOverComputedAgainEndsWithItsResultsShown) {
    TDataForm& window = StartWithNewModel();
    Enter(window, ClayOverSandWithSinkInSecondPeriod(Main->Preferences));
    Main->SaveModelBtnClick();
    Script.Verify();
    ASSERT_TRUE(window.Model.DataSaved);

    Script.ExpectMessage("Warning", "TAU = 7   N = 375   SIG = 0   RNU = 37.5", MessageAnswer::Yes,
                         TextMatch::Contains);
    // Still suspicious: twice the RNU is offered, and the end of the second period asks again; No
    // keeps the values.
    Script.ExpectMessage("Warning", "A value of 75, and a value of N = 10 * RNU.", MessageAnswer::No,
                         TextMatch::Contains);
    Script.ExpectMessage("Warning", "TAU = 7   N = 375   SIG = 0   RNU = 37.5", MessageAnswer::No,
                         TextMatch::Contains);
    window.Run1Click();
    Script.Verify();
    const SOutput& output = window.Model.OutputData;
    ASSERT_EQ(output.nTimes, 2);
    EXPECT_DOUBLE_EQ(output.Times[0].Time, 30.0);
    EXPECT_DOUBLE_EQ(output.Times[1].Time, 100.0);
    EXPECT_EQ(window.Model.GeneralData.N, 375) << "the parameters accepted";
    EXPECT_DOUBLE_EQ(window.Model.GeneralData.RNU, 37.5);
    EXPECT_FALSE(window.Model.DataSaved);
    EXPECT_TRUE(FortranConvForm->isHidden());
    QCoreApplication::processEvents();
}

// Cancel in the Run Model window while the engine computes: the run stops at the next point it checks,
// says so, and the model keeps its inputs and the results of the run before.
TEST_F(RunWindowTest, CancelStopsTheRunAndKeepsTheModelAndItsResults) {
    TDataForm& window = StartWithNewModel();
    ModelDocument column = test::ColumnModel({{5.0, 20, 0.3, 0.02, 1900, 0.0}}, 0.5);
    test::TopConstant(column, 1000.0);
    column.BoundaryData.Bottom = 4;
    test::SetTimes(column, {1.0});
    Enter(window, column);
    window.Run1Click();
    Script.Verify();
    ASSERT_EQ(window.Model.OutputData.nTimes, 1);
    const QString resultsLine = window.OutputTitleLabel->text();

    // Many more times: a run of many inversions, every one of which the check takes to high N.
    std::vector<double> times;
    for (int i = 1; i <= 400; ++i) times.push_back(0.01 * i);
    test::SetTimes(window.Model, times);
    const ModelDocument before = window.Model;

    // The user's click, at the second time the run lets events through: the first is as the window
    // is shown, before the engine starts; the next comes from the engine's progress.
    ASSERT_FALSE(FortranConvForm.isNull());
    int visibleFires = 0;
    bool clicked = false;
    QTimer clicker;
    clicker.setInterval(0);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (clicked || !FortranConvForm->isVisible() || ++visibleFires < 2) return;
        clicked = true;
        QTest::mouseClick(FortranConvForm->CancelBtn, Qt::LeftButton);
    });
    clicker.start();
    bool hiddenFirst = false;
    Script.ExpectMessage("Run Model", "The run was stopped.", MessageAnswer::Ok, TextMatch::Exact,
                         [&] { hiddenFirst = FortranConvForm->isHidden(); });
    window.Run1Click();
    clicker.stop();
    Script.Verify();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(hiddenFirst) << "the Run Model window closes before the message";
    EXPECT_EQ(window.Model, before) << "inputs and the results before the run";
    EXPECT_EQ(window.OutputTitleLabel->text(), resultsLine);
    EXPECT_TRUE(FortranConvForm->isHidden());
}

}  // namespace
}  // namespace quellix
