// The new-model wizard: each step opens the dialog of its input command on the model window the wizard
// was given, Back reopens the dialog of the step it returns to, and the text, the tree and the buttons
// follow the step; Finish and Cancel close it at any step.
#include "modelwindow/newmodel/forms/WizardForm.h"

#include "model/records/ModelDefaults.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/dialogs/forms/GeneralDataForm.h"
#include "tests/support/MainFormFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

namespace quellix {
namespace {

const std::array<QString, TWizardForm::kLastStep + 1> kTexts = {
    "The first step is to enter the general data for the model, including the title, Darcy velocity, and "
    "number of layers. To enter this information click the Next button.",
    "The next step is to enter the layer data for the model. This data includes the thickness, density, "
    "diffusion coefficient, distribution coefficient and whether the layer is fractured. To enter this "
    "information click the Next button.",
    "The next step is to enter the boundary conditions for the model. This data includes the type of top "
    "and bottom boundary and the data associated with that type of boundary. To enter this information "
    "click the Next button.",
    "The next step is to enter the run parameters for the model. This data includes whether the model is "
    "to be run for a set number of times or if the maximum concentration is to be found. To enter this "
    "information click the Next button.",
    "The last step is to enter any Special Features for the model. Check any of the Special Features in "
    "the list below and then click the Next button to enter the information. If there are no Special "
    "Features click the Next or Finish buttons.",
    "You are now finished creating the model. Click the Finish button to end this wizard. To run the "
    "model and calculate the concentrations click on the Run button on the Model toolbar, after clicking "
    "the Finish button.",
};

// What the wizard shows after a move.
struct Shown {
    int Step;
    const char* Node;  // the selected tree node
    bool Boxes;        // SpecialPanel visible
    bool Back;
    bool Next;
};

class WizardFormTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithMasterDatabase();
        Main->show();
        Window = NewModelWindow(7);
    }
    void TearDown() override {
        Wizard.reset();
        Main.reset();
        MainFormTest::TearDown();
    }

    // A model window with the new-model defaults, as the opener leaves it before the wizard.
    TDataForm* NewModelWindow(int modelId) {
        auto* window = new TDataForm(*Main);
        SetModelDefaults(window->Model, Main->Preferences, modelId);
        window->Model.DataSaved = true;
        window->SetCaption();
        return window;
    }

    TWizardForm& OpenWizard(TDataForm& window) {
        Wizard = std::make_unique<TWizardForm>(Main.get(), window, HelpFilePath);
        Wizard->show();
        return *Wizard;
    }

    // Clicks a wizard button; the dialogs it must open in this order are each cancelled.
    void Click(const QString& button, std::initializer_list<const char*> dialogs) {
        for (const char* dialog : dialogs) Script.ExpectDialog(dialog, ScriptedInteraction::Rejecting());
        ClickButton(*Wizard, button);
        Script.Verify();
    }

    void ExpectShown(const Shown& shown, const std::string& where) const {
        EXPECT_EQ(Wizard->Step, shown.Step) << where;
        EXPECT_EQ(Wizard->InfoText->text(), kTexts[static_cast<std::size_t>(shown.Step)]) << where;
        ASSERT_NE(Wizard->Tree->currentItem(), nullptr) << where;
        EXPECT_EQ(Wizard->Tree->currentItem()->text(0), shown.Node) << where;
        EXPECT_EQ(Wizard->Tree->selectedItems().size(), 1) << where;
        EXPECT_EQ(Wizard->SpecialPanel->isVisibleTo(Wizard.get()), shown.Boxes) << where;
        EXPECT_EQ(Wizard->BackBtn->isEnabled(), shown.Back) << where;
        EXPECT_EQ(Wizard->NextBtn->isEnabled(), shown.Next) << where;
    }

    std::unique_ptr<TMainForm> Main;
    TDataForm* Window = nullptr;
    std::unique_ptr<TWizardForm> Wizard;
};

TEST_F(WizardFormTest, NextOpensEachStepsDialogInTurnOnTheGivenWindow) {
    // The wizard works on the window it was given, even when another window was opened after it.
    TDataForm* other = NewModelWindow(8);
    DataForm = other;
    const ModelDocument otherBefore = other->Model;

    TWizardForm& wizard = OpenWizard(*Window);
    EXPECT_EQ(wizard.objectName(), "WizardForm");
    EXPECT_EQ(wizard.windowTitle(), "New Model Wizard");
    EXPECT_FALSE(wizard.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(wizard.Label1->text(),
              "This Wizard  helps you create a QUELLIX model that is ready to be run and displayed.");
    ASSERT_EQ(wizard.Tree->topLevelItemCount(), 5);
    const char* nodes[] = {"General", "Layers", "Boundary Conditions", "Run Parameters", "Special Features"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wizard.Tree->topLevelItem(i)->text(0), nodes[i]);
    EXPECT_FALSE(wizard.Tree->isEnabled());
    // A picture fills the area above the steps: drawn, not an empty white image.
    const QImage picture = wizard.Wizard->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(drawn, picture.width() * picture.height() / 10);
    EXPECT_TRUE(wizard.Wizard->hasScaledContents());
    for (QCheckBox* box :
         {wizard.DecayBox, wizard.ProfileBox, wizard.SorptionBox, wizard.SinkBox, wizard.TimeVaryingBox}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    }
    ExpectShown({0, "General", false, false, true}, "opened");

    // General Data, accepted: the wizard shows the step it came from while the dialog is open, and the
    // dialog's values reach the wizard's window.
    Script.ExpectDialog("GeneralDataForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TGeneralDataForm&>(dialog);
        EXPECT_EQ(wizard.InfoText->text(), kTexts[0]);
        EXPECT_EQ(wizard.Tree->currentItem()->text(0), "General");
        EXPECT_TRUE(wizard.BackBtn->isEnabled());
        form.Title->setText("Wizard model");
        ClickButton(form, "OkBtn");
    });
    ClickButton(wizard, "NextBtn");
    Script.Verify();
    ExpectShown({1, "Layers", false, true, true}, "after General Data");
    EXPECT_EQ(Window->windowTitle(), "Model #7  :  Wizard model");
    EXPECT_EQ(Window->Model.GeneralData.Title, "Wizard model");
    EXPECT_FALSE(Window->Model.DataSaved);
    EXPECT_EQ(other->Model, otherBefore) << "the window opened last is not the wizard's";

    // Cancelled dialogs leave the model alone and the wizard moves on all the same.
    const ModelDocument afterGeneral = Window->Model;
    Click("NextBtn", {"LayerDataForm"});
    ExpectShown({2, "Boundary Conditions", false, true, true}, "after Layer Data");
    Click("NextBtn", {"BoundaryConditionForm"});
    ExpectShown({3, "Run Parameters", false, true, true}, "after Boundary Conditions");
    Click("NextBtn", {"RunForm"});
    ExpectShown({4, "Special Features", true, true, true}, "after Run Parameters");
    EXPECT_EQ(Window->Model, afterGeneral);

    // The ticked features open in the boxes' fixed order, whatever order they were ticked in.
    wizard.TimeVaryingBox->click();
    wizard.DecayBox->click();
    wizard.SorptionBox->click();
    Click("NextBtn", {"DecayForm", "NonLinearForm", "TimeVaryingPropertiesForm"});
    ExpectShown({5, "Special Features", false, true, false}, "after the special features");

    ClickButton(wizard, "FinishBtn");
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(Window->Model.GeneralData.Title, "Wizard model") << "Finish keeps what the dialogs accepted";
}

TEST_F(WizardFormTest, BackReopensTheDialogOfTheStepItReturnsTo) {
    TWizardForm& wizard = OpenWizard(*Window);
    DataForm = Window;
    Click("NextBtn", {"GeneralDataForm"});
    Click("NextBtn", {"LayerDataForm"});
    Click("NextBtn", {"BoundaryConditionForm"});
    Click("NextBtn", {"RunForm"});
    wizard.SinkBox->click();
    wizard.ProfileBox->click();
    Click("NextBtn", {"ConcProfileForm", "PassiveSinkForm"});
    ExpectShown({5, "Special Features", false, true, false}, "at the last step");

    // Back from the last step shows the boxes again and reopens the ticked features; a box changed
    // there counts at the next move.
    Click("BackBtn", {"ConcProfileForm", "PassiveSinkForm"});
    ExpectShown({4, "Special Features", true, true, true}, "back from step 5");
    wizard.SinkBox->click();
    wizard.DecayBox->click();
    Click("NextBtn", {"DecayForm", "ConcProfileForm"});
    ExpectShown({5, "Special Features", false, true, false}, "step 5 again");
    Click("BackBtn", {"DecayForm", "ConcProfileForm"});

    struct Case {
        const char* Dialog;
        Shown After;
    };
    const Case backs[] = {
        {"RunForm", {3, "Run Parameters", false, true, true}},
        {"BoundaryConditionForm", {2, "Boundary Conditions", false, true, true}},
        {"LayerDataForm", {1, "Layers", false, true, true}},
        {"GeneralDataForm", {0, "General", false, false, true}},
    };
    for (const Case& c : backs) {
        // The tree moves back before the dialog opens; the text only when it has closed.
        const QString textBefore = wizard.InfoText->text();
        Script.ExpectDialog(c.Dialog, [&](QDialog& dialog) {
            EXPECT_EQ(wizard.Tree->currentItem()->text(0), c.After.Node) << c.Dialog;
            EXPECT_EQ(wizard.InfoText->text(), textBefore) << c.Dialog;
            dialog.reject();
        });
        ClickButton(wizard, "BackBtn");
        Script.Verify();
        ExpectShown(c.After, std::string("back to ") + c.Dialog);
    }

    // Next from step 0 opens General Data once more.
    Click("NextBtn", {"GeneralDataForm"});
    ExpectShown({1, "Layers", false, true, true}, "next after going back to the start");
}

TEST_F(WizardFormTest, FinishAndCancelCloseAtAnyStepWithoutOpeningADialog) {
    DataForm = Window;
    const ModelDocument defaults = Window->Model;
    struct Case {
        int Steps;  // Next clicks before the button, every dialog cancelled and no box ticked
        const char* Button;
        int Result;
    };
    const Case cases[] = {
        {0, "FinishBtn", QDialog::Accepted}, {0, "CancelBtn", QDialog::Rejected},
        {3, "FinishBtn", QDialog::Accepted}, {5, "CancelBtn", QDialog::Rejected},
        {5, "FinishBtn", QDialog::Accepted},
    };
    const char* stepDialogs[] = {"GeneralDataForm", "LayerDataForm", "BoundaryConditionForm", "RunForm"};
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.Steps) + " steps, " + c.Button;
        TWizardForm& wizard = OpenWizard(*Window);
        for (int step = 0; step < c.Steps; ++step) {
            // Step 4 to 5 with no box ticked opens nothing.
            if (step < 4)
                Click("NextBtn", {stepDialogs[step]});
            else
                Click("NextBtn", {});
        }
        if (c.Steps == TWizardForm::kLastStep)
            ExpectShown({5, "Special Features", false, true, false}, where);
        const std::size_t promptsBefore = Script.Shown().size();
        ClickButton(wizard, c.Button);
        EXPECT_EQ(Script.Shown().size(), promptsBefore) << where;
        EXPECT_EQ(wizard.result(), c.Result) << where;
        EXPECT_FALSE(wizard.isVisible()) << where;
        EXPECT_EQ(Window->Model, defaults) << where;
        EXPECT_TRUE(Window->Model.DataSaved) << where;
    }
}

TEST_F(WizardFormTest, AWizardWhoseWindowIsGoneOpensNothing) {
    TDataForm* other = NewModelWindow(8);
    TWizardForm& wizard = OpenWizard(*other);
    delete other;
    wizard.SinkBox->setChecked(true);
    for (int step = 1; step <= TWizardForm::kLastStep; ++step) Click("NextBtn", {});
    EXPECT_EQ(wizard.Step, TWizardForm::kLastStep);
    EXPECT_FALSE(wizard.NextBtn->isEnabled());
    Click("BackBtn", {});
    EXPECT_EQ(wizard.Step, 4);
}

}  // namespace
}  // namespace quellix
