// The input commands of the model window: a dialog gets copies of the records, and only OK hands them
// back, marks the model unsaved, says the results are out of date and derives what follows from them.
#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/ModelDefaults.h"
#include "modelwindow/InputCommands.h"
#include "modelwindow/forms/BoundaryConditionForm.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/forms/GeneralDataForm.h"
#include "modelwindow/forms/LayerDataForm.h"
#include "modelwindow/forms/MaxLayerThicknessForm.h"
#include "modelwindow/forms/PrintMassForm.h"
#include "modelwindow/forms/RunForm.h"
#include "tests/support/MainFormFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace quellix {
namespace {

class InputCommandsTest : public MainFormTest {
  protected:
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
    void TearDown() override {
        Main.reset();
        MainFormTest::TearDown();
    }

    QString ResultsLine() const { return Window->OutputTitleLabel->text(); }
    QString Caption() const { return Window->windowTitle(); }

    std::unique_ptr<TMainForm> Main;
    TDataForm* Window = nullptr;
};

// Opens a dialog, lets `edit` change what the user would, and clicks its OK button.
template <class Dialog>
ScriptedInteraction::DialogDriver Editing(const QString& okButton, std::function<void(Dialog&)> edit) {
    return [=](QDialog& dialog) {
        auto& form = dynamic_cast<Dialog&>(dialog);
        edit(form);
        ClickButton(form, okButton);
    };
}

TEST_F(InputCommandsTest, CancelLeavesModelCaptionAndResultsLineAlone) {
    struct Case {
        const char* Dialog;
        void (TDataForm::*Command)();
    };
    const Case cases[] = {
        {"GeneralDataForm", &TDataForm::GeneralDataMenuItemClick},
        {"LayerDataForm", &TDataForm::LayerDataMenuItemClick},
        {"BoundaryConditionForm", &TDataForm::BoundaryDataMenuItemClick},
        {"PrintMassForm", &TDataForm::Printmassinthebase2Click},
        {"MaxLayerThicknessForm", &TDataForm::MaximumSublayerThickness2Click},
        {"RunForm", &TDataForm::RunParametersMenuItemClick},
    };
    for (const Case& c : cases) {
        const ModelDocument before = Window->Model;
        const QString caption = Caption();
        Script.ExpectDialog(c.Dialog, ScriptedInteraction::Rejecting());
        (Window->*c.Command)();
        Script.Verify();
        EXPECT_EQ(Window->Model, before) << c.Dialog;
        EXPECT_TRUE(Window->Model.DataSaved) << c.Dialog;
        EXPECT_EQ(Caption(), caption) << c.Dialog;
        EXPECT_EQ(ResultsLine(), "Model Results") << c.Dialog;
    }
    EXPECT_TRUE(GeneralDataForm.isNull()) << "the dialog is deleted after the command";
    EXPECT_TRUE(RunForm.isNull());
}

TEST_F(InputCommandsTest, GeneralDataResizesTheLayersAndRenamesTheWindow) {
    Window->Model.LayerList[0].Name = "Clay";
    Window->Model.LayerList[0].Thickness = 4.0;
    const SLayer first = Window->Model.LayerList[0];
    Script.ExpectDialog("GeneralDataForm", Editing<TGeneralDataForm>("OkBtn", [](TGeneralDataForm& form) {
                            EXPECT_EQ(GeneralDataForm.data(), &form);
                            form.Title->setText("Liner A");
                            form.NLayers->WriteValue(3);
                        }));
    Window->GeneralDataMenuItemClick();
    Script.Verify();
    EXPECT_EQ(Caption(), "Model #7  :  Liner A");
    EXPECT_FALSE(Window->Model.DataSaved);
    EXPECT_EQ(ResultsLine(), "Model Results Need to be Recalculated");
    ASSERT_EQ(Window->Model.LayerList.size(), 3u);
    SLayer added = first;
    added.Name.clear();
    added.Thickness = 0.0;
    EXPECT_EQ(Window->Model.LayerList[1], added);
    EXPECT_EQ(Window->Model.LayerList[2], added);
    EXPECT_EQ(Window->Model.LayerList[0], first);
}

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
    Script.ExpectDialog("PrintMassForm", ScriptedInteraction::Rejecting());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    Script.ExpectDialog("PrintMassForm", Editing<TPrintMassForm>("OKBtn", [](TPrintMassForm& form) {
                            form.PrintMassGroup->Item(1)->click();
                        }));
    item->trigger();
    Script.Verify();
    EXPECT_TRUE(model.PrintMassInBase);
    for (int menu = 0; menu < 4; ++menu)
        EXPECT_TRUE(Window->FeatureChecked(SpecialFeature::PrintMassInBase, menu)) << menu;
}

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

TEST_F(InputCommandsTest, AClickOnALayerOfTheDiagramOpensLayerDataAtThatLayer) {
    ModelDocument& model = Window->Model;
    model.GeneralData.nLayers = 2;
    ResizeLayerList(model.LayerList, 2);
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
    Window->PaintImageClick({(second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2});
    Script.Verify();
}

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
    EXPECT_TRUE(Window->Model.DataSaved);
}

}  // namespace
}  // namespace quellix
