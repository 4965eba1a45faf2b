// The General Data, Print Mass in Base and Maximum Sublayer Thickness dialogs, driven as the model
// window's commands show them.
#include "modelwindow/dialogs/forms/GeneralDataForm.h"
#include "modelwindow/dialogs/forms/MaxLayerThicknessForm.h"
#include "modelwindow/dialogs/forms/PrintMassForm.h"

#include "controls/forms/CountEdit.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quellix {
namespace {

// Every dialog is constructed with this path, and the help test compares the text of the last
// interaction the script records with this path's string form.
const std::filesystem::path kHelpFile = "/help/Quellix.chm";

// Every field different from the others and from the defaults, so a field read into the wrong member
// shows. "furlong" is no item of the depth list: it must come back as typed.
SGeneralData DistinctGeneralData() {
    // Any member not set here keeps its default and must still compare equal after OK, since the
    // tests compare the whole struct.
    SGeneralData d;
    // The title holds a non-ASCII dash, so comparing it through Text(), which reads the
    // std::string as UTF-8, also checks that the title survives the trip into the line edit and
    // back.
    d.Title = "Cell 4 — north liner";
    // ModelType and Fractures have no control here; they get non-default values so that a form
    // that reset them on OK would fail the equality checks.
    d.ModelType = 3;
    d.nLayers = 7;
    d.Fractures = true;
    // The numbers are short decimals so that their shown texts come out exactly as the first test
    // expects, for example 0.0125 as "0.0125" and 12.5 as "12.5".
    d.Velocity = 0.0125;
    d.uVelocity = "m/year";
    d.TAU = 2.5;
    d.N = 17;
    d.SIG = 0.75;
    d.RNU = 3.25;
    d.MaxDepth = 12.5;
    d.uMaxDepth = "furlong";
    return d;
}

// Converts the UTF-8 std::string fields into QString for comparison with widget texts.
QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

class GeneralDataFormTest : public ScriptedTest {
  protected:
    // A dialog as the General Data command prepares it, shown (its controls filled).
    std::unique_ptr<TGeneralDataForm> Shown(const SGeneralData& data, bool passiveSink = false,
                                            bool variableProperties = false) {
        // GeneralData and both flags must be set before show(), because the tests expect the
        // controls, including whether velocity shows, to reflect them right after it; the form has
        // no parent and the unique_ptr owns it.
        auto form = std::make_unique<TGeneralDataForm>(nullptr, kHelpFile);
        form->GeneralData = data;
        form->PassiveSink = passiveSink;
        form->VariableProperties = variableProperties;
        form->show();
        return form;
    }
};

TEST_F(GeneralDataFormTest, ShowsEveryFieldAndOkWithoutEditsHandsItBack) {
    const SGeneralData in = DistinctGeneralData();
    auto form = Shown(in);

    EXPECT_EQ(form->windowTitle(), "General Data");
    EXPECT_EQ(form->Title->text(), Text(in.Title));
    EXPECT_EQ(form->NLayers->text(), "7");
    EXPECT_EQ(form->MaxDepth->text(), "12.5");
    EXPECT_EQ(form->uMaxDepth->currentText(), "furlong");
    EXPECT_EQ(form->Velocity->text(), "0.0125");
    EXPECT_EQ(form->uVelocity->currentText(), "m/year");
    EXPECT_EQ(form->TAU->text(), "2.5");
    EXPECT_EQ(form->N->text(), "17");
    EXPECT_EQ(form->SIG->text(), "0.75");
    EXPECT_EQ(form->RNU->text(), "3.25");
    // Velocity shows because both PassiveSink and VariableProperties are false by default in
    // Shown.
    EXPECT_TRUE(form->Velocity->isVisible());
    EXPECT_TRUE(form->VelocityLabel->isVisible());

    ClickButton(*form, "OkBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // OK without edits must read every control back to the value it was filled with, including
    // "furlong", which is not an item of the depth unit list.
    EXPECT_EQ(form->GeneralData, in);
}

// Each control gets a value distinct from every other field's, so a control read into the wrong
// member shows up as a mismatch.
TEST_F(GeneralDataFormTest, EachControlLandsInItsOwnField) {
    SGeneralData in = DistinctGeneralData();
    auto form = Shown(in);
    form->Title->setText("Renamed");
    form->NLayers->setText("3");
    form->MaxDepth->setText("40");
    form->uMaxDepth->SetText("ft");
    // The exponent is written with a capital E; the edit must still read it as 2e-9.
    form->Velocity->setText("2E-9");
    form->uVelocity->SetText("m/s");
    form->TAU->setText("9");
    form->N->setText("21");
    form->SIG->setText("0.5");
    form->RNU->setText("1.5");
    ClickButton(*form, "OkBtn");

    SGeneralData expected = in;  // ModelType and Fractures pass through
    expected.Title = "Renamed";
    expected.nLayers = 3;
    expected.MaxDepth = 40;
    expected.uMaxDepth = "ft";
    expected.Velocity = 2e-9;
    expected.uVelocity = "m/s";
    expected.TAU = 9;
    expected.N = 21;
    expected.SIG = 0.5;
    expected.RNU = 1.5;
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->GeneralData, expected);
}

TEST_F(GeneralDataFormTest, CancelChangesNothing) {
    const SGeneralData in = DistinctGeneralData();
    auto form = Shown(in);
    form->Title->setText("Renamed");
    form->NLayers->setText("2");
    form->MaxDepth->setText("1");
    form->uMaxDepth->SetText("m");
    form->Velocity->setText("5");
    form->TAU->setText("1");
    // BitBtn2 is this dialog's cancel button (BitBtn3 is its help button in the help test);
    // although six controls were edited, GeneralData must equal what was handed in.
    ClickButton(*form, "BitBtn2");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->GeneralData, in);
}

TEST_F(GeneralDataFormTest, VelocityIsHiddenAndKeptWhileSinksOrPeriodsGiveIt) {
    struct Case {
        bool PassiveSink, VariableProperties;
    };
    // Each case hides velocity through one flag or both; the case with both false is the first
    // test, where velocity shows.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "passive sink " << c.PassiveSink << ", time-varying " << c.VariableProperties);
        const SGeneralData in = DistinctGeneralData();
        auto form = Shown(in, c.PassiveSink, c.VariableProperties);
        EXPECT_FALSE(form->VelocityLabel->isVisible());
        EXPECT_FALSE(form->Velocity->isVisible());
        EXPECT_FALSE(form->uVelocity->isVisible());
        // Whatever stands in the hidden controls is not read back; the other fields still are.
        form->Velocity->setText("99");
        form->uVelocity->SetText("ft/s");
        form->TAU->setText("8");
        ClickButton(*form, "OkBtn");

        // Velocity keeps 0.0125 and its unit keeps "m/year" although "99" and "ft/s" were typed;
        // only TAU differs from the input.
        SGeneralData expected = in;
        expected.TAU = 8;
        EXPECT_EQ(form->GeneralData, expected);
    }
}

// The number of layers is taken as typed, a negative one too (the window keeps its layers for it and a
// run refuses it); a negative count handed in comes back unchanged.
TEST_F(GeneralDataFormTest, LayerCountIsTakenAsTyped) {
    struct Case {
        int Stored;         // nLayers handed in
        const char* Typed;  // nullptr: OK without edits
        int Returned;
    };
    // 2000000000 still fits in an int, so it comes back exactly; a stored -2 or 1200 with nothing
    // typed comes back unchanged because the edit was filled from it.
    const Case cases[] = {
        {4, "12", 12}, {4, "999", 999},   {4, "1200", 1200}, {4, "2000000000", 2000000000}, {4, "0", 0},
        {4, "-2", -2}, {-2, nullptr, -2}, {0, "-1", -1},     {1200, nullptr, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stored " << c.Stored << ", typed " << (c.Typed != nullptr ? c.Typed : "nothing"));
        SGeneralData in = DistinctGeneralData();
        in.nLayers = c.Stored;
        auto form = Shown(in);
        // With nothing typed, OK reads back the text the edit was filled with.
        if (c.Typed != nullptr) form->NLayers->setText(c.Typed);
        ClickButton(*form, "OkBtn");
        Script.Verify();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->GeneralData.nLayers, c.Returned);
    }
}

// 1234 typed key by key as the number of layers is taken at OK, unmarked and without a message: a run
// names the sublayers a column holds.
TEST_F(GeneralDataFormTest, LayerCountBeyondWhatARunComputesIsTakenAtOk) {
    const SGeneralData in = DistinctGeneralData();
    auto form = Shown(in);
    // Selecting first makes the key clicks replace the shown "7"; without it the typed digits
    // would join the old text instead of giving "1234".
    form->NLayers->selectAll();
    QTest::keyClicks(form->NLayers, "1234");
    EXPECT_EQ(form->NLayers->text(), "1234");
    // The edit must stay unmarked while the digits are typed, not only after OK.
    EXPECT_FALSE(form->NLayers->IsMarked());
    ClickButton(*form, "OkBtn");
    Script.Verify();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    SGeneralData expected = in;
    expected.nLayers = 1234;
    EXPECT_EQ(form->GeneralData, expected);
}

// The maximum depth and the Laplace parameters are taken as typed, negative ones too, with every other
// field read back as well.
TEST_F(GeneralDataFormTest, NegativeValuesAreTakenAsTyped) {
    // -1e-300 is a tiny negative and 0.0 the boundary; each must come back exactly, since the
    // whole struct is compared with EXPECT_EQ.
    for (const double typed : {-5.0, -1e-300, 0.0, 5.0}) {
        SCOPED_TRACE(testing::Message() << "typed " << typed);
        const SGeneralData in = DistinctGeneralData();
        auto form = Shown(in);
        form->MaxDepth->WriteValue(typed);
        form->Velocity->WriteValue(typed);
        form->TAU->WriteValue(typed);
        form->SIG->WriteValue(typed);
        form->RNU->WriteValue(typed);
        // N is an integer field, so it gets its own negative value instead of the double.
        form->N->WriteValue(-3);
        form->Title->setText("edited");
        ClickButton(*form, "OkBtn");
        Script.Verify();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        SGeneralData expected = in;
        expected.Title = "edited";
        // The chained assignment gives all five double fields the typed value in one line.
        expected.MaxDepth = expected.Velocity = expected.TAU = expected.SIG = expected.RNU = typed;
        expected.N = -3;
        EXPECT_EQ(form->GeneralData, expected);
    }
}

TEST_F(GeneralDataFormTest, TabOrderFollowsTheFields) {
    auto form = Shown(DistinctGeneralData());
    const QStringList expected = {"Title", "NLayers", "MaxDepth", "uMaxDepth", "Velocity", "uVelocity", "TAU",
                                  "N",     "SIG",     "RNU",      "OkBtn",     "BitBtn2",  "BitBtn3"};
    // The widgets that take focus by Tab, in the order of the focus chain, starting at the title.
    QStringList order;
    // The focus chain is circular, so walking from Title ends when it returns there; only widgets
    // that take Tab focus and whose names are in the expected list count, and each name only the
    // first time it is met.
    QWidget* w = form->Title;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && expected.contains(w->objectName()) &&
            !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->Title);
    EXPECT_EQ(order, expected);
}

TEST_F(GeneralDataFormTest, UnitListsAreTheDialogsOwn) {
    auto form = Shown(DistinctGeneralData());
    // Collects a combo's item texts in list order, so the comparisons below check order as well as
    // content.
    const auto items = [](const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
        return list;
    };
    EXPECT_EQ(items(form->uMaxDepth),
              QStringList({"cm", "ft", "in", "m", "mil", "mm", "none", QString::fromUtf8("µm")}));
    EXPECT_EQ(items(form->uVelocity), QStringList({"m/s", "m/hr", "m/year", "ft/s", "ft/hr", "ft/year"}));
}

class PrintMassFormTest : public ScriptedTest {};

TEST_F(PrintMassFormTest, ShowsTheSwitchAndOkTakesTheChoice) {
    struct Case {
        bool In;
        const char* Clicked;  // nullptr: OK without a click
        bool Out;
    };
    // With nothing clicked the handed-in choice comes back; clicking the already-checked "Yes"
    // keeps true.
    const Case cases[] = {
        {false, nullptr, false}, {true, nullptr, true}, {false, "Yes", true},
        {true, "No", false},     {true, "Yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "in " << c.In << ", clicked " << (c.Clicked != nullptr ? c.Clicked : "nothing"));
        TPrintMassForm form(nullptr, kHelpFile);
        form.PrintMassInBase = c.In;
        form.show();
        EXPECT_EQ(form.windowTitle(), "Print Mass in Base");
        EXPECT_EQ(form.PrintMassGroup->title(), "Print Mass");
        QRadioButton* checked = nullptr;
        QRadioButton* clicked = nullptr;
        // Radios are found by their texts, so a renamed button leaves clicked null and the ASSERT
        // stops the case instead of dereferencing it.
        for (QRadioButton* radio : form.PrintMassGroup->findChildren<QRadioButton*>()) {
            if (radio->isChecked()) checked = radio;
            if (c.Clicked != nullptr && radio->text() == c.Clicked) clicked = radio;
        }
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(checked->text(), c.In ? "Yes" : "No");
        if (c.Clicked != nullptr) {
            ASSERT_NE(clicked, nullptr);
            clicked->click();
        }
        // This dialog's OK button is named "OKBtn", unlike General Data's "OkBtn".
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.PrintMassInBase, c.Out);
    }
}

TEST_F(PrintMassFormTest, CancelLeavesTheSwitch) {
    // PrintMassInBase is left at its default; the check after Cancel expects false, so clicking
    // "Yes" must not change the field before OK.
    TPrintMassForm form(nullptr, kHelpFile);
    form.show();
    for (QRadioButton* radio : form.PrintMassGroup->findChildren<QRadioButton*>())
        if (radio->text() == "Yes") radio->click();
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.PrintMassInBase);
}

class MaxLayerThicknessFormTest : public ScriptedTest {};

// The value is taken as typed, 0 and negative values too (a run refuses them).
TEST_F(MaxLayerThicknessFormTest, TakesTheValueAsTyped) {
    struct Case {
        double In;
        const char* Typed;  // nullptr: OK without edits
        double Out;
    };
    const Case cases[] = {
        {5.0, nullptr, 5.0}, {0.25, nullptr, 0.25}, {5.0, "0", 0.0},
        {5.0, "-2.5", -2.5}, {5.0, "0.1", 0.1},     {-1.0, nullptr, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "in " << c.In << ", typed " << (c.Typed != nullptr ? c.Typed : "nothing"));
        TMaxLayerThicknessForm form(nullptr, kHelpFile);
        form.MaxThickness = c.In;
        form.show();
        EXPECT_EQ(form.windowTitle(), "Maximum Sublayer Thickness");
        // Before any edit, the edit shows the value handed in, a negative one too.
        EXPECT_DOUBLE_EQ(form.MaxThicknessE->Value(), c.In);
        if (c.Typed != nullptr) form.MaxThicknessE->setText(c.Typed);
        ClickButton(form, "OKBtn");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(form.MaxThickness, c.Out);
    }
}

TEST_F(MaxLayerThicknessFormTest, CancelLeavesTheValue) {
    TMaxLayerThicknessForm form(nullptr, kHelpFile);
    form.MaxThickness = 5.0;
    form.show();
    // Typing "1" and then cancelling must leave MaxThickness at 5.0.
    form.MaxThicknessE->setText("1");
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(form.MaxThickness, 5.0);
}

// Help opens the dialog's topic of the help file and leaves the dialog open; OK still works after it.
// The three dialogs in one table.
TEST_F(GeneralDataFormTest, HelpOfEachDialogOpensItsTopicWithoutClosing) {
    struct Case {
        const char* Dialog;
        int Topic;
        const char* HelpButton;
        const char* OkButton;
        // A factory is used because the three dialogs have different types; each is held through
        // its QDialog base.
        std::function<std::unique_ptr<QDialog>()> Make;
    };
    // The help and OK buttons have different object names in General Data (BitBtn3, OkBtn) than in
    // the other two dialogs (HelpBtn, OKBtn), so the names travel in the table.
    const Case cases[] = {
        {"General Data", 203, "BitBtn3", "OkBtn",
         [] { return std::make_unique<TGeneralDataForm>(nullptr, kHelpFile); }},
        {"Print Mass in Base", 259, "HelpBtn", "OKBtn",
         [] { return std::make_unique<TPrintMassForm>(nullptr, kHelpFile); }},
        {"Maximum Sublayer Thickness", 258, "HelpBtn", "OKBtn",
         [] { return std::make_unique<TMaxLayerThicknessForm>(nullptr, kHelpFile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Dialog);
        std::unique_ptr<QDialog> form = c.Make();
        form->show();
        // The expectation is registered before the click so that the help request is matched
        // against it.
        Script.ExpectHelp(c.Topic);
        ClickButton(*form, c.HelpButton);
        Script.Verify();
        // back() on an empty list would be undefined, so an empty list stops this case before the
        // check.
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Text, QString::fromStdString(kHelpFile.string()));
        // The dialog must stay open after help, and the OK that follows must still accept it.
        EXPECT_TRUE(form->isVisible());
        ClickButton(*form, c.OkButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
}

}  // namespace
}  // namespace quellix
