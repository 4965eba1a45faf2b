// The input commands of the model window: a dialog gets copies of the records, and only OK hands them
// back, marks the model unsaved, says the results are out of date and derives what follows from them.
#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/records/ModelDefaults.h"
#include "model/records/Preferences.h"
#include "modelwindow/InputCommands.h"
#include "modelwindow/dialogs/forms/BoundaryConditionForm.h"
#include "modelwindow/dialogs/forms/ConcProfileForm.h"
#include "modelwindow/dialogs/forms/DecayForm.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/dialogs/forms/GeneralDataForm.h"
#include "modelwindow/dialogs/forms/LayerDataForm.h"
#include "modelwindow/dialogs/forms/MaxLayerThicknessForm.h"
#include "modelwindow/dialogs/forms/MonteCarloSimulationForm.h"
#include "modelwindow/dialogs/forms/NonLinearForm.h"
#include "modelwindow/dialogs/forms/PassiveSinkForm.h"
#include "modelwindow/dialogs/forms/PrintMassForm.h"
#include "modelwindow/dialogs/forms/RunForm.h"
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"
#include "tests/support/MainFormFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quellix {
namespace {

// Each test starts from a shown main window on the master database and a model window whose model
// holds the defaults for model number 7, marked saved, with its results line reading as current. A
// test queues the dialog or message the command must raise through Script, runs the command on
// Window, and then Script.Verify checks that everything queued appeared. After that the test
// compares the model, caption, results line and the check marks of the four menus that
// FeatureChecked reads. Editing plays a user who edits a dialog and presses OK, while
// ScriptedInteraction::Rejecting plays Cancel.
class InputCommandsTest : public MainFormTest {
  protected:
    // The base SetUp runs first, and the main window is shown before the model window is built on
    // it. The model is then marked saved and the results set to current, so each test can see a
    // command flip either one. DataForm = Window publishes the window through the DataForm global,
    // so code that reaches the window that way finds this one.
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithMasterDatabase();
        Main->show();
        Window = new TDataForm(*Main);
        SetModelDefaults(Window->Model, Main->Preferences, 7);
        Window->Model.DataSaved = true;
        Window->SetCaption();
        Window->SetResultsState(true);
        DataForm = Window;
    }
    // The main window is released before the base TearDown runs.
    void TearDown() override {
        Main.reset();
        MainFormTest::TearDown();
    }

    // The tests compare this text with "Model Results" for current results and "Model Results Need
    // to be Recalculated" after an accepted edit.
    QString ResultsLine() const { return Window->OutputTitleLabel->text(); }
    QString Caption() const { return Window->windowTitle(); }

    std::unique_ptr<TMainForm> Main;
    TDataForm* Window = nullptr;
};

// Opens a dialog, lets `edit` change what the user would, and clicks its OK button.
template <class Dialog>
ScriptedInteraction::DialogDriver Editing(const QString& okButton, std::function<void(Dialog&)> edit) {
    // The driver captures okButton and edit by copy, so it stays usable after Editing returns. The
    // reference dynamic_cast throws std::bad_cast if the command opened a dialog of another type.
    return [=](QDialog& dialog) {
        auto& form = dynamic_cast<Dialog&>(dialog);
        edit(form);
        ClickButton(form, okButton);
    };
}

// Each of the thirteen commands is cancelled in turn. MonteCarloSimulationForm appears twice
// because the Monte Carlo and Sensitivity Analysis commands open the same dialog.
TEST_F(InputCommandsTest, CancelLeavesModelCaptionAndResultsLineAlone) {
    struct Case {
        const char* Dialog;
        // A pointer to a TDataForm member function, so one loop can run every command on the
        // window.
        void (TDataForm::*Command)();
    };
    const Case cases[] = {
        {"GeneralDataForm", &TDataForm::GeneralDataMenuItemClick},
        {"LayerDataForm", &TDataForm::LayerDataMenuItemClick},
        {"BoundaryConditionForm", &TDataForm::BoundaryDataMenuItemClick},
        {"PrintMassForm", &TDataForm::Printmassinthebase2Click},
        {"MaxLayerThicknessForm", &TDataForm::MaximumSublayerThickness2Click},
        {"RunForm", &TDataForm::RunParametersMenuItemClick},
        {"DecayForm", &TDataForm::RadioactiveBiologicalDecay2Click},
        {"ConcProfileForm", &TDataForm::InitialConcentrationProfile2Click},
        {"NonLinearForm", &TDataForm::NonLinearSorption2Click},
        {"PassiveSinkForm", &TDataForm::PassiveSink2Click},
        {"TimeVaryingPropertiesForm", &TDataForm::TimeVaryingProperties2Click},
        {"MonteCarloSimulationForm", &TDataForm::MonteCarloSimulation2Click},
        {"MonteCarloSimulationForm", &TDataForm::SensitivityAnalysis2Click},
    };
    for (const Case& c : cases) {
        // The snapshot is retaken on each pass, so every command is judged against the state the
        // previous cancelled command left behind.
        const ModelDocument before = Window->Model;
        const QString caption = Caption();
        Script.ExpectDialog(c.Dialog, ScriptedInteraction::Rejecting());
        // Through a local pointer: with the call naming the fixture's member, GCC's alignment check
        // under UndefinedBehaviorSanitizer reports the fixture as misaligned.
        TDataForm* window = Window;
        (window->*c.Command)();
        // Verify fails if the command opened no dialog or a dialog under a different name.
        Script.Verify();
        EXPECT_EQ(Window->Model, before) << c.Dialog;
        EXPECT_TRUE(Window->Model.DataSaved) << c.Dialog;
        EXPECT_EQ(Caption(), caption) << c.Dialog;
        EXPECT_EQ(ResultsLine(), "Model Results") << c.Dialog;
    }
    // The global dialog pointers read null once the commands have returned.
    EXPECT_TRUE(GeneralDataForm.isNull()) << "the dialog is deleted after the command";
    EXPECT_TRUE(RunForm.isNull());
}

// Three layers are asked for when the model already has a named 4-unit first layer. The first
// layer stays as it was, and each added layer is a copy of it with an empty name and a thickness
// of 0. The caption takes the form "Model #7  :  Liner A", where 7 is the number given to
// SetModelDefaults.
TEST_F(InputCommandsTest, GeneralDataResizesTheLayersAndRenamesTheWindow) {
    Window->Model.LayerList[0].Name = "Clay";
    Window->Model.LayerList[0].Thickness = 4.0;
    const SLayer first = Window->Model.LayerList[0];
    Script.ExpectDialog("GeneralDataForm", Editing<TGeneralDataForm>("OkBtn", [](TGeneralDataForm& form) {
                            // While the dialog runs, the GeneralDataForm global points at the very
                            // dialog shown.
                            EXPECT_EQ(GeneralDataForm.data(), &form);
                            form.Title->setText("Liner A");
                            form.NLayers->WriteValue(3);
                        }));
    Window->GeneralDataMenuItemClick();
    Script.Verify();
    EXPECT_EQ(Caption(), "Model #7  :  Liner A");
    EXPECT_FALSE(Window->Model.DataSaved);
    EXPECT_EQ(ResultsLine(), "Model Results Need to be Recalculated");
    // ASSERT stops the test here, so the indexing below never runs on a list of the wrong size.
    ASSERT_EQ(Window->Model.LayerList.size(), 3u);
    SLayer added = first;
    added.Name.clear();
    added.Thickness = 0.0;
    EXPECT_EQ(Window->Model.LayerList[1], added);
    EXPECT_EQ(Window->Model.LayerList[2], added);
    EXPECT_EQ(Window->Model.LayerList[0], first);
}

// A negative number of layers is taken as typed and the layers stay as they were: nothing is lost, and a
// count typed again later resizes the list from what it holds.
TEST_F(InputCommandsTest, GeneralDataKeepsTheLayersForANegativeCount) {
    ModelDocument& model = Window->Model;
    model.GeneralData.nLayers = 2;
    ResizeLayerList(model.LayerList, 2, SLayer{});
    model.LayerList[1].Name = "Sand";
    const std::vector<SLayer> layers = model.LayerList;
    // The second pass starts with -1 already stored, so it also checks that the list is kept when
    // the stored count is already negative. A negative MaxDepth is stored as typed, as well.
    for (const int typed : {-1, -2}) {
        SCOPED_TRACE(typed);
        Script.ExpectDialog("GeneralDataForm", Editing<TGeneralDataForm>("OkBtn", [typed](TGeneralDataForm& form) {
                                form.NLayers->WriteValue(typed);
                                form.MaxDepth->WriteValue(-4.0);
                            }));
        Window->GeneralDataMenuItemClick();
        Script.Verify();
        EXPECT_EQ(model.GeneralData.nLayers, typed);
        EXPECT_EQ(model.GeneralData.MaxDepth, -4.0);
        EXPECT_EQ(model.LayerList, layers);
    }
}

// A layer General Data adds to a model without layers is a new layer of the preferences, units and
// symbol included, and the maximum depth typed with it is kept through Layer Data.
TEST_F(InputCommandsTest, ALayerAddedToNoLayersTakesTheNewLayerDefaults) {
    // Each preference gets a distinct value, so the new layer can be told apart from a layer built
    // from other defaults.
    SPref& prefs = Main->Preferences;
    prefs.DefaultSublayers = 7;
    prefs.DefaultThickness = 1.5;
    prefs.DefaultThicknessUnits = "cm";
    prefs.DefaultDryDensity = 1.75;
    prefs.DefaultDryDensityUnits = "kg/m3";
    prefs.DefaultPorosity = 0.35;
    prefs.DefaultHydroDisp = 0.04;
    prefs.DefaultHydroDispUnits = "cm2/s";
    // The helper queues General Data with the given layer count and, only when maxDepth is set, a
    // maximum depth in m. It then runs the command and verifies.
    const auto generalData = [this](int layers, std::optional<double> maxDepth) {
        Script.ExpectDialog("GeneralDataForm",
                            Editing<TGeneralDataForm>("OkBtn", [layers, maxDepth](TGeneralDataForm& form) {
                                form.NLayers->WriteValue(layers);
                                if (maxDepth) {
                                    form.MaxDepth->WriteValue(*maxDepth);
                                    form.uMaxDepth->SetText("m");
                                }
                            }));
        Window->GeneralDataMenuItemClick();
        Script.Verify();
    };
    // First the model is taken down to no layers, with no depth typed.
    generalData(0, std::nullopt);
    ASSERT_TRUE(Window->Model.LayerList.empty());
    // Then one layer is asked for together with a 3 m maximum depth.
    generalData(1, 3.0);
    ModelDocument& model = Window->Model;
    ASSERT_EQ(model.LayerList.size(), 1u);
    SLayer expected;
    SetLayerDefaults(expected, prefs);
    EXPECT_EQ(model.LayerList[0], expected);
    EXPECT_EQ(model.LayerList[0].uThickness, "cm");
    EXPECT_EQ(model.LayerList[0].uHydroDispCoef, "cm2/s");
    EXPECT_EQ(model.LayerList[0].NSubLayer, 7);

    // Layer Data's OK button is named "OKBtn", while General Data's is "OkBtn". The form shows the
    // layer's units from the preferences, and OK is pressed without any edits.
    Script.ExpectDialog("LayerDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TLayerDataForm&>(dialog);
        EXPECT_EQ(form.Thickness.Unit->Text(), "cm");
        EXPECT_EQ(form.DryDensity.Unit->Text(), "kg/m3");
        ClickButton(form, "OKBtn");
    });
    Window->LayerDataMenuItemClick();
    Script.Verify();
    // The layer is 1.5 cm = 0.015 m thick, which is less than 3 m, so handing back Layer Data
    // leaves both the depth and its unit as typed.
    EXPECT_EQ(model.GeneralData.MaxDepth, 3.0) << "the typed maximum depth holds the 1.5 cm column";
    EXPECT_EQ(model.GeneralData.uMaxDepth, "m");
}

// The maximum depth is 1 m against a 2 m layer in the same unit. After OK it reads 2.0 m, and the
// unit is still m. Button 1 of the fracture group turns the model's Fractures switch on and sets
// the layer's FractureType to 1.
TEST_F(InputCommandsTest, LayerDataSetsTheFractureSwitchAndRaisesTheMaximumDepth) {
    ModelDocument& model = Window->Model;
    model.uDepth = "m";
    model.GeneralData.MaxDepth = 1.0;
    model.GeneralData.uMaxDepth = "m";
    model.LayerList[0].Thickness = 2.0;
    model.LayerList[0].uThickness = "m";
    model.LayerList[0].NSubLayer = 4;
    Script.ExpectDialog("LayerDataForm", Editing<TLayerDataForm>("OKBtn", [](TLayerDataForm& form) {
                            EXPECT_EQ(LayerDataForm.data(), &form);
                            form.FractureButtons->button(1)->click();
                        }));
    Window->LayerDataMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(model.GeneralData.Fractures);
    EXPECT_EQ(model.LayerList[0].FractureType, 1);
    EXPECT_DOUBLE_EQ(model.GeneralData.MaxDepth, 2.0);
    EXPECT_EQ(model.GeneralData.uMaxDepth, "m");
    EXPECT_FALSE(model.DataSaved);
}

// Button 2 of the bottom boundary group is stored as Bottom 3. For that base the 1 m base
// thickness is added below the 5 m column, so the maximum depth goes from 5 to 5 + 1 = 6 m.
TEST_F(InputCommandsTest, BoundaryConditionsRaiseTheDepthForAFixedOutflowBase) {
    ModelDocument& model = Window->Model;
    model.uDepth = "m";
    model.LayerList[0].Thickness = 5.0;
    model.LayerList[0].uThickness = "m";
    model.GeneralData.MaxDepth = 5.0;
    model.GeneralData.uMaxDepth = "m";
    model.BoundaryData.Bottom3.Thickness = 1.0;
    model.BoundaryData.Bottom3.uThickness = "m";
    Script.ExpectDialog("BoundaryConditionForm",
                        Editing<TBoundaryConditionForm>("OKButton", [](TBoundaryConditionForm& form) {
                            form.BottomBoundaryItems->button(2)->click();
                        }));
    Window->BoundaryDataMenuItemClick();
    Script.Verify();
    EXPECT_EQ(model.BoundaryData.Bottom, 3);
    EXPECT_DOUBLE_EQ(model.GeneralData.MaxDepth, 6.0);
}

// The model starts with a maximum thickness of 5. Handing back 2.5 turns MaxThicknessSpecified on
// and checks the item in all four menus. Handing back 5.0 turns the switch off and clears all four
// check marks.
TEST_F(InputCommandsTest, OptionDialogsSetTheirSwitchesAndTheFourCheckMarks) {
    ModelDocument& model = Window->Model;
    model.MaxThickness = 5.0;
    auto maxThickness = [](double value) {
        return Editing<TMaxLayerThicknessForm>(
            "OKBtn", [value](TMaxLayerThicknessForm& form) { form.MaxThicknessE->WriteValue(value); });
    };
    Script.ExpectDialog("MaxLayerThicknessForm", maxThickness(2.5));
    Window->MaximumSublayerThickness2Click();
    EXPECT_TRUE(model.MaxThicknessSpecified);
    EXPECT_DOUBLE_EQ(model.MaxThickness, 2.5);
    for (int menu = 0; menu < 4; ++menu)
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::MaxSublayerThickness, menu)) << menu;
    Script.ExpectDialog("MaxLayerThicknessForm", maxThickness(5.0));
    Window->MaximumSublayerThickness2Click();
    EXPECT_FALSE(model.MaxThicknessSpecified) << "5 is the default";
    for (int menu = 0; menu < 4; ++menu)
        EXPECT_FALSE(Window->FeatureChecked(SpecialFeature::MaxSublayerThickness, menu)) << menu;

    // The menu item opens the dialog; its check mark follows the model, not the click.
    QAction* item = Window->findChild<QAction*>("Printmassinthebase4");
    ASSERT_NE(item, nullptr);
    // After a Cancel the item's check mark stays off.
    Script.ExpectDialog("PrintMassForm", ScriptedInteraction::Rejecting());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    // Item 1 of the print-mass group turns PrintMassInBase on, and the check mark then appears in
    // all four menus.
    Script.ExpectDialog("PrintMassForm", Editing<TPrintMassForm>("OKBtn", [](TPrintMassForm& form) {
                            form.PrintMassGroup->Item(1)->click();
                        }));
    item->trigger();
    Script.Verify();
    EXPECT_TRUE(model.PrintMassInBase);
    for (int menu = 0; menu < 4; ++menu)
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::PrintMassInBase, menu)) << menu;
}

// The widgets are found by object name. A count of 1 and a time of 25 come back as NTimes 1, with
// 25 stored in the first entry of the times list. The concentration unit is copied into uConc.
TEST_F(InputCommandsTest, RunParametersHandBackUnitsAndLists) {
    Script.ExpectDialog("RunForm", Editing<TRunForm>("OkBtn", [](TRunForm& form) {
                            form.findChild<TUnitCombo*>("ConcCombo")->SetText("µg/L");
                            form.findChild<TCountEdit*>("NumberTimes")->WriteValue(1);
                            form.findChild<TFloatEdit*>("Time")->WriteValue(25.0);
                        }));
    Window->RunParametersMenuItemClick();
    Script.Verify();
    const ModelDocument& model = Window->Model;
    EXPECT_EQ(model.uConc, "µg/L");
    EXPECT_EQ(model.ExecuteData.NTimes, 1);
    ASSERT_FALSE(model.ExecuteTimesList.empty());
    EXPECT_DOUBLE_EQ(model.ExecuteTimesList[0].Time, 25.0);
    EXPECT_FALSE(model.DataSaved);
    EXPECT_EQ(ResultsLine(), "Model Results Need to be Recalculated");
}

// Clicking the centre of the second layer's rectangle opens Layer Data at index 1, and its
// navigator shows "2", counting from one. The dialog is then cancelled.
TEST_F(InputCommandsTest, AClickOnALayerOfTheDiagramOpensLayerDataAtThatLayer) {
    ModelDocument& model = Window->Model;
    model.GeneralData.nLayers = 2;
    ResizeLayerList(model.LayerList, 2, SLayer{});
    // The second layer takes the first one's thickness, so both layers are drawn with the same
    // thickness.
    model.LayerList[1].Thickness = model.LayerList[0].Thickness;
    Window->RepaintModel();
    ASSERT_EQ(Window->Diagram.LayerRects.size(), 2u);
    const TRect& second = Window->Diagram.LayerRects[1];
    Script.ExpectDialog("LayerDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TLayerDataForm&>(dialog);
        EXPECT_EQ(form.LayerIndex, 1);
        EXPECT_EQ(form.Navigator->NumberText->text(), "2");
        ClickButton(form, "CancelBtn");
    });
    // The centre is found with integer division of each pair of edges.
    Window->PaintImageClick({(second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2});
    Script.Verify();
}

TEST_F(InputCommandsTest, OptionsSetTheirSwitchFromWhatTheDialogHandsBack) {
    ModelDocument& model = Window->Model;
    // The lambda counts how many of the four menus show the feature checked, so 4 means every menu
    // and 0 means none.
    auto checked = [this](SpecialFeature feature) {
        int count = 0;
        for (int menu = 0; menu < 4; ++menu) count += Window->FeatureChecked(feature, menu) ? 1 : 0;
        return count;
    };
    // A new model has one decay range; without it only the source's decay decides.
    model.DecayData.NRanges = 0;
    // With no decay ranges, choosing decay at the source turns on both TopDecay and DecayPresent
    // and checks all four menus. Choosing no decay at the source then clears the switch and all
    // four checks.
    Script.ExpectDialog("DecayForm", Editing<TDecayForm>("OKBtn", [](TDecayForm& form) {
                            EXPECT_EQ(DecayForm.data(), &form);
                            form.YesSource->click();
                        }));
    Window->RadioactiveBiologicalDecay2Click();
    EXPECT_TRUE(model.DecayData.TopDecay);
    EXPECT_TRUE(model.DecayPresent);
    EXPECT_EQ(checked(SpecialFeature::Decay), 4);
    Script.ExpectDialog("DecayForm",
                        Editing<TDecayForm>("OKBtn", [](TDecayForm& form) { form.NoSource->click(); }));
    Window->RadioactiveBiologicalDecay2Click();
    EXPECT_FALSE(model.DecayPresent);
    EXPECT_EQ(checked(SpecialFeature::Decay), 0);

    // Item 1 of the sorption group is stored as SorptionType 4 and checks all four menus.
    Script.ExpectDialog("NonLinearForm", Editing<TNonLinearForm>("OKBtn", [](TNonLinearForm& form) {
                            form.SorptionRadio->Item(1)->click();
                        }));
    Window->NonLinearSorption2Click();
    EXPECT_EQ(model.SorptionType, 4);
    EXPECT_EQ(checked(SpecialFeature::NonLinearSorption), 4);

    // Opened through the Monte Carlo command, the shared dialog is in Monte Carlo mode. A run
    // count of 25 is stored in NSim and turns MonteCarlo on. A count of 0 turns it off again.
    Script.ExpectDialog("MonteCarloSimulationForm",
                        Editing<TMonteCarloSimulationForm>("OKBtn", [](TMonteCarloSimulationForm& form) {
                            EXPECT_TRUE(form.MonteCarloMode);
                            form.NumberofSimulationE->WriteValue(25);
                        }));
    Window->MonteCarloSimulation2Click();
    EXPECT_EQ(model.NSim, 25);
    EXPECT_TRUE(model.MonteCarlo);
    EXPECT_EQ(checked(SpecialFeature::MonteCarlo), 4);
    Script.ExpectDialog("MonteCarloSimulationForm",
                        Editing<TMonteCarloSimulationForm>("OKBtn", [](TMonteCarloSimulationForm& form) {
                            form.NumberofSimulationE->WriteValue(0);
                        }));
    Window->MonteCarloSimulation2Click();
    EXPECT_FALSE(model.MonteCarlo);
    EXPECT_EQ(checked(SpecialFeature::MonteCarlo), 0) << "no simulations clear the check";
    // This single Verify covers all five dialogs queued in this test.
    Script.Verify();
}

// The depth unit is ft, and there are no decay ranges. Typing "2" straight into the range count
// grows the list to two ranges, each with ft for both depths and yr for the half-life.
TEST_F(InputCommandsTest, DecayRangesGrownFromNoneTakeTheModelsDepthUnit) {
    ModelDocument& model = Window->Model;
    model.uDepth = "ft";
    model.DecayData.NRanges = 0;
    model.DecayGrpList.clear();
    Script.ExpectDialog(
        "DecayForm", Editing<TDecayForm>("OKBtn", [](TDecayForm& form) { form.NDepthRanges->setText("2"); }));
    Window->RadioactiveBiologicalDecay2Click();
    Script.Verify();
    ASSERT_EQ(model.DecayGrpList.size(), 2u);
    for (const SDecayGrp& range : model.DecayGrpList) {
        EXPECT_EQ(range.uTopDepth, "ft");
        EXPECT_EQ(range.uBottomDepth, "ft");
        EXPECT_EQ(range.uHalfLife, "yr");
    }
}

// With base 4 the dialog shows the 120 m width of Bottom3 and writes the typed 80 back into it.
// One interval gives a sink of one group and turns PassiveSink on. Only menu 2's check mark is
// tested here.
TEST_F(InputCommandsTest, PassiveSinkCarriesTheLandfillSizeUnlessTheBaseHasIt) {
    ModelDocument& model = Window->Model;
    model.BoundaryData.Bottom = 4;
    model.BoundaryData.Bottom3.Width = 120.0;
    model.BoundaryData.Bottom3.uWidth = "m";
    Script.ExpectDialog("PassiveSinkForm", Editing<TPassiveSinkForm>("OKBtn", [](TPassiveSinkForm& form) {
                            EXPECT_EQ(PassiveSinkForm.data(), &form);
                            EXPECT_DOUBLE_EQ(form.LandfillWidth->Value(), 120.0);
                            form.LandfillWidth->WriteValue(80.0);
                            form.nIntervalsE->WriteValue(1);
                        }));
    Window->PassiveSink2Click();
    Script.Verify();
    EXPECT_DOUBLE_EQ(model.BoundaryData.Bottom3.Width, 80.0);
    ASSERT_FALSE(model.SinkList.empty());
    EXPECT_EQ(model.SinkList[0].NGroups, 1);
    EXPECT_TRUE(model.PassiveSink);
    EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::PassiveSink, 2));

    // A fixed-outflow base edits the size itself; the sink dialog leaves it.
    model.BoundaryData.Bottom = 3;
    // With base 3 the landfill sheet is hidden, and the 10 typed into the width is dropped, so
    // Bottom3.Width stays at 80.
    Script.ExpectDialog("PassiveSinkForm", Editing<TPassiveSinkForm>("OKBtn", [](TPassiveSinkForm& form) {
                            EXPECT_FALSE(form.LandfillSheetVisible());
                            form.LandfillWidth->WriteValue(10.0);
                        }));
    Window->PassiveSink2Click();
    Script.Verify();
    EXPECT_DOUBLE_EQ(model.BoundaryData.Bottom3.Width, 80.0);
}

// The maximum depth is 10 ft, and the sink intervals are in m. Asking for 2 intervals makes the
// second one end at 10 × 0.3048 = 3.048 m.
TEST_F(InputCommandsTest, PassiveSinkEndsANewLowerIntervalAtTheMaximumDepthInTheIntervalsUnit) {
    ModelDocument& model = Window->Model;
    model.GeneralData.MaxDepth = 10.0;
    model.GeneralData.uMaxDepth = "ft";
    Script.ExpectDialog("PassiveSinkForm", Editing<TPassiveSinkForm>("OKBtn", [](TPassiveSinkForm& form) {
                            form.nIntervalsE->setText("2");
                        }));
    Window->PassiveSink2Click();
    Script.Verify();
    ASSERT_EQ(model.SinkList.size(), 1u);
    ASSERT_EQ(model.SinkList[0].Groups.size(), 2u);
    const SSinkGroup& second = model.SinkList[0].Groups[1];
    EXPECT_EQ(second.uMaxDepth, "m");
    EXPECT_NEAR(second.MaxDepth, 3.048, 1e-12) << "10 ft";
}

// With passive sinks on, the dialog's title names both features. One period turns
// VariableProperties on with one group, and every menu then checks both features.
TEST_F(InputCommandsTest, TimeVaryingPropertiesTakeOverThePassiveSinks) {
    ModelDocument& model = Window->Model;
    model.PassiveSink = true;
    Window->SetFeatureCheck(SpecialFeature::PassiveSink, true);
    Script.ExpectDialog("TimeVaryingPropertiesForm",
                        Editing<TTimeVaryingPropertiesForm>("OKBtn", [](TTimeVaryingPropertiesForm& form) {
                            EXPECT_EQ(form.windowTitle(), "Time-varying Properties and Passive Sink");
                            form.nTimePeriodE->WriteValue(1);
                        }));
    Window->TimeVaryingProperties2Click();
    Script.Verify();
    EXPECT_TRUE(model.VariableProperties);
    EXPECT_EQ(model.VariableData.NGroups, 1);
    for (int menu = 0; menu < 4; ++menu) {
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::TimeVarying, menu)) << menu;
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::PassiveSink, menu)) << menu;
    }

    // Passive sinks switched off in the dialog clear their four check marks.
    Script.ExpectDialog("TimeVaryingPropertiesForm",
                        Editing<TTimeVaryingPropertiesForm>(
                            "OKBtn", [](TTimeVaryingPropertiesForm& form) { form.NoPassiveSink->click(); }));
    Window->TimeVaryingProperties2Click();
    Script.Verify();
    EXPECT_FALSE(model.PassiveSink);
    for (int menu = 0; menu < 4; ++menu) {
        EXPECT_FALSE(Window->FeatureChecked(SpecialFeature::PassiveSink, menu)) << menu;
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::TimeVarying, menu)) << menu;
    }
    // The sink switch is set back on, so that the next step checks the routing of Passive Sink
    // while periods exist.
    model.PassiveSink = true;

    // With periods the sinks are edited per period: Passive Sink opens the time-varying dialog.
    Script.ExpectDialog("TimeVaryingPropertiesForm", ScriptedInteraction::Rejecting());
    Window->PassiveSink2Click();
    Script.Verify();

    // No periods switch the feature off and leave the sink switch alone.
    Script.ExpectDialog("TimeVaryingPropertiesForm",
                        Editing<TTimeVaryingPropertiesForm>("OKBtn", [](TTimeVaryingPropertiesForm& form) {
                            form.nTimePeriodE->WriteValue(0);
                        }));
    Window->TimeVaryingProperties2Click();
    Script.Verify();
    EXPECT_FALSE(model.VariableProperties);
    EXPECT_TRUE(model.PassiveSink);
    // Zero periods clear the time-varying check; only menu 0 is tested.
    EXPECT_FALSE(Window->FeatureChecked(SpecialFeature::TimeVarying, 0));
}

// The profile is reset to an empty record with no groups. Two depth intervals give NSubLayers 2
// and two groups, turn ConcProfile on, and check menu 1.
TEST_F(InputCommandsTest, AnInitialProfileWithEntriesSwitchesTheProfileOn) {
    ModelDocument& model = Window->Model;
    model.ProfileData = SProfile{};
    model.ProfileGroupList.clear();
    Script.ExpectDialog("ConcProfileForm", Editing<TConcProfileForm>("OKBtn", [](TConcProfileForm& form) {
                            EXPECT_EQ(ConcProfileForm.data(), &form);
                            form.nDepthIntervalsE->WriteValue(2);
                        }));
    Window->InitialConcentrationProfile2Click();
    Script.Verify();
    EXPECT_EQ(model.ProfileData.NSubLayers, 2);
    EXPECT_EQ(model.ProfileGroupList.size(), 2u);
    EXPECT_TRUE(model.ConcProfile);
    EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::InitialProfile, 1));
}

// With Sensitivity Analysis on, the Monte Carlo command shows only the warning, and no dialog is
// queued for it. The same holds the other way round, with Monte Carlo on.
TEST_F(InputCommandsTest, MonteCarloAndSensitivityRefuseEachOther) {
    Window->Model.SensitivityAnalysis = true;
    Script.ExpectMessage(
        "Warning",
        "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must un-select "
        "Sensitivity Analysis before proceeding.",
        MessageAnswer::Ok);
    Window->MonteCarloSimulation2Click();
    Window->Model.SensitivityAnalysis = false;
    Window->Model.MonteCarlo = true;
    Script.ExpectMessage(
        "Warning",
        "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must un-select "
        "Monte Carlo simulation before proceeding.",
        MessageAnswer::Ok);
    Window->SensitivityAnalysis2Click();
    Script.Verify();
    // Neither refusal marks the model unsaved.
    EXPECT_TRUE(Window->Model.DataSaved);
}

}  // namespace
}  // namespace quellix
