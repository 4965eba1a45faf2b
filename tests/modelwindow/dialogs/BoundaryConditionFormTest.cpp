// The "Boundary Conditions" dialog driven directly, as the model window's command shows it.
#include "modelwindow/dialogs/forms/BoundaryConditionForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolChooser.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "controls/forms/UnitCombo.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quellix {

// gtest prints an SBoundaryData through this overload when an EXPECT_EQ on two records fails, so
// every field, unit and symbol setting is written out and the differing one can be found. Only
// Top2 puts a space between value and unit; the other pairs run together, such as "2.25ppm".
static void PrintTo(const SBoundaryData& d, std::ostream* out) {
    *out << "{Top " << d.Top << ", Bottom " << d.Bottom << ", Top2 " << d.Top2.Conc << ' ' << d.Top2.uConc
         << ", Top3 " << d.Top3.Conc << d.Top3.uConc << ' ' << d.Top3.Rate << d.Top3.uRate << ' '
         << d.Top3.Height << d.Top3.uHeight << ' ' << d.Top3.Volume << d.Top3.uVolume << ' ' << d.Top3.GRate
         << d.Top3.uGRate << ' ' << d.Top3.Thickness << d.Top3.uThickness << ' ' << d.Top3.Proportion << ' '
         << d.Top3.Density << d.Top3.uDensity << ' ' << d.Top3.WaterContent << ' ' << d.Top3.RSG
         << d.Top3.uRSG << ", Bottom2 " << d.Bottom2.Conc << d.Bottom2.uConc << ", Bottom3 "
         << d.Bottom3.Width << d.Bottom3.uWidth << ' ' << d.Bottom3.Length << d.Bottom3.uLength << ' '
         << d.Bottom3.Thickness << d.Bottom3.uThickness << ' ' << d.Bottom3.Porosity << ' '
         << d.Bottom3.Velocity << d.Bottom3.uVelocity << " symbol " << d.Bottom3.SymbolLibrary << '#'
         << d.Bottom3.SymbolCode << " fg " << d.Bottom3.FGColor << " bg " << d.Bottom3.BGColor << " fill "
         << d.Bottom3.FillSize << '}';
}

namespace {

// The same text is expected both when focus leaves the water-content edit and when OK is clicked
// with a bad value.
const QString kWaterContentText = "Volumetric Water Content must be between 0 and 1.";

// Every field different from every other and from the defaults; some units are none of the items of
// their lists, as a user may type them.
SBoundaryData DistinctRecord() {
    // The top and bottom types are 3 here, the finite-mass top and the fixed-outflow bottom, so
    // the opened dialog shows the most tabs; tests that need other types overwrite Top and Bottom
    // after copying.
    SBoundaryData d;
    d.Top = 3;
    d.Bottom = 3;
    d.Top2 = {1.5, "mg/L"};
    d.Top3.Conc = 2.25;
    d.Top3.uConc = "ppm";  // typed
    d.Top3.Rate = 0.125;
    d.Top3.uRate = "mg/L/yr";
    d.Top3.Height = 3.75;
    d.Top3.uHeight = "m";
    d.Top3.Volume = 0.3;
    d.Top3.uVolume = "m/a";
    d.Top3.GRate = 12.5;
    d.Top3.uGRate = "yr";
    d.Top3.Thickness = 20.0;
    d.Top3.uThickness = "ft";
    d.Top3.Proportion = 0.002;
    d.Top3.Density = 1.1;
    d.Top3.uDensity = "t/m3";  // typed
    d.Top3.WaterContent = 0.35;
    d.Top3.RSG = 7.5;  // not shown; passes through
    d.Top3.uRSG = "kg";
    d.Bottom2 = {0.0625, "µg/L"};
    d.Bottom3.Width = 200.0;
    d.Bottom3.uWidth = "m";
    d.Bottom3.Length = 450.0;
    d.Bottom3.uLength = "yards";  // typed
    d.Bottom3.Thickness = 1.25;
    d.Bottom3.uThickness = "cm";
    d.Bottom3.Porosity = 0.3;
    d.Bottom3.Velocity = 4.5;
    d.Bottom3.uVelocity = "ft/h";
    d.Bottom3.SymbolLibrary = "CL";
    d.Bottom3.SymbolCode = 11;
    // Colours chosen apart from each other and from those the colour-dialog scripts return, so a
    // stored colour shows where it came from.
    d.Bottom3.FGColor = MakeColor(10, 20, 30);
    d.Bottom3.BGColor = MakeColor(200, 210, 220);
    d.Bottom3.FillSize = 0.75;
    return d;
}

// Each test gets a temporary bitmap folder, two symbol libraries, a custom-colour table and a help
// path, and passes them all to every dialog it opens.
class BoundaryConditionFormTest : public ScriptedTest {
  protected:
    BoundaryConditionFormTest() {
        // Eighteen 40 by 40 bitmaps, CL1 to CL18, cover the highest code the symbol test uses
        // (18). No bitmaps are written for the SG library.
        for (int n = 1; n <= 18; ++n) {
            test::WriteBitmap(Bitmaps / ("CL" + std::to_string(n) + ".bmp"), 40, 40,
                              [](QPainter& p) { p.fillRect(10, 10, 20, 20, Qt::black); });
        }
        // SG comes first, so index 0 of LibraryCombo is "Sand and Gravel" and picking it stores
        // "SG"; CL, index 1, is the library of DistinctRecord.
        Libraries = {{"SG", "Sand and Gravel", {}}, {"CL", "Clays", {}}};
    }

    // A shown dialog holding a copy of data, as the model window's command hands it over.
    std::unique_ptr<TBoundaryConditionForm> Open(const SBoundaryData& data, bool variableProperties = false,
                                                 bool noLibraries = false) {
        // With noLibraries the dialog gets an empty library list; the record's SymbolLibrary must
        // then pass through unchanged.
        auto form = std::make_unique<TBoundaryConditionForm>(
            nullptr, noLibraries ? std::vector<TLibrary>{} : Libraries, Bitmaps.Path(), &CustomColors,
            HelpFile);
        // The record and the time-varying flag are set before show(); the tests then find the tabs
        // and controls already set from them.
        form->BoundaryData = data;
        form->VariableProperties = variableProperties;
        form->show();
        return form;
    }

    // The object names of the tabs shown, in page order.
    static std::vector<std::string> ShownTabs(const TBoundaryConditionForm& form) {
        std::vector<std::string> names;
        // Tabs hidden by the boundary types are skipped, so the list is exactly what the user can
        // reach.
        for (int i = 0; i < form.PageControl->count(); ++i) {
            if (form.PageControl->isTabVisible(i)) {
                names.push_back(form.PageControl->widget(i)->objectName().toStdString());
            }
        }
        return names;
    }

    static std::string ActiveTab(const TBoundaryConditionForm& form) {
        return form.PageControl->currentWidget()->objectName().toStdString();
    }

    // Removed with the fixture, so each test starts from freshly written bitmaps.
    test::TempDir Bitmaps;
    std::vector<TLibrary> Libraries;
    // Sixteen entries handed to the dialog by pointer for the colour dialog's custom colours.
    std::array<std::string, 16> CustomColors;
    // The help test compares the text shown against this path.
    const std::filesystem::path HelpFile = "/help/Quellix.chm";
};

TEST_F(BoundaryConditionFormTest, OkWithoutEditsHandsBackTheRecordAndCancelChangesNothing) {
    const SBoundaryData given = DistinctRecord();
    struct Case {
        const char* Name;
        int Top, Bottom;
        bool VariableProperties;
        bool NoLibraries;
    };
    // Each case sets the types on a copy of the same record; the 0 and 7 case uses codes that
    // match no radio button, to show that OK still hands them back unchanged.
    const Case cases[] = {
        {"finite mass, fixed outflow", 3, 3, false, false},
        {"time-varying: top tab and outflow velocity hidden", 3, 3, true, false},
        {"zero flux, infinite thickness", 1, 4, false, false},
        {"constant concentrations", 2, 2, true, false},
        {"no symbol libraries: the library stays", 3, 3, false, true},
        {"codes outside the lists stay", 0, 7, false, false},
    };
    for (const Case& c : cases) {
        SBoundaryData data = given;
        data.Top = c.Top;
        data.Bottom = c.Bottom;
        auto form = Open(data, c.VariableProperties, c.NoLibraries);
        EXPECT_EQ(form->windowTitle(), "Boundary Conditions") << c.Name;
        ClickButton(*form, "OKButton");
        EXPECT_EQ(form->result(), QDialog::Accepted) << c.Name;
        EXPECT_EQ(form->BoundaryData, data) << c.Name;
    }

    // Cancel after editing every kind of control: the copy is as it came.
    auto form = Open(given);
    form->TopBoundaryItems->button(0)->click();
    form->BottomBoundaryItems->button(1)->click();
    form->ISConc.Value->setText("99");
    form->ISConc.Unit->lineEdit()->setText("g/kg");
    form->VWContent->setText("0.9");
    form->BOVelocity.Value->setText("8");
    form->SymbolGrid->SetSelection(SymbolCell{2, 2});
    form->LibraryCombo->setCurrentIndex(0);
    // The scripted colour dialog answers the next click on a colour button with this colour.
    Script.ExpectColor(QColor(1, 2, 3));
    ClickButton(*form, "ForegroundColor");
    ClickButton(*form, "CancelButton");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->BoundaryData, given);
}

// Values typed as a user types them, also on tabs that a later type choice hides, are all stored.
TEST_F(BoundaryConditionFormTest, EditsOnEveryTabAreStoredWhateverTheTypes) {
    auto form = Open(DistinctRecord());
    // Each control writes one field: TopConc to Top2, ISConc to Top3.Conc, RIConc's unit to
    // Top3.uRate, PMass to Proportion, VWContent to WaterContent, RHLeachate to Top3.Height,
    // BaseConc to Bottom2, LWidth, BPorosity and BOVelocity to Bottom3, FillSizeEdit to FillSize.
    form->TopConc.Value->setText("4.5");
    form->TopConc.Unit->lineEdit()->setText("MG/l");  // an item, typed in other case
    form->ISConc.Value->setText("12.5");
    form->RIConc.Unit->setCurrentText("g/L/s");
    form->PMass->setText("0.25");
    form->VWContent->setText("0.4");
    form->RHLeachate.Value->setText("0.5");
    form->BaseConc.Value->setText("3");
    form->LWidth.Value->setText("120");
    form->BPorosity->setText("0.45");
    form->BOVelocity.Unit->lineEdit()->setText("m/a");
    form->FillSizeEdit->setText("2");
    // Both fixed-outflow tabs and the finite-mass tab are hidden by these choices.
    form->TopBoundaryItems->button(0)->click();
    // Button index is the type code less one: button 0 is top 1 (zero flux) and button 3 is bottom
    // 4 (infinite thickness).
    form->BottomBoundaryItems->button(3)->click();
    ASSERT_EQ(ShownTabs(*form), std::vector<std::string>{"BoundaryTab"});
    ClickButton(*form, "OKButton");
    ASSERT_EQ(form->result(), QDialog::Accepted);

    SBoundaryData expected = DistinctRecord();
    expected.Top = 1;
    expected.Bottom = 4;
    // "MG/l" is stored as the list's "mg/L", matched without regard to case.
    expected.Top2 = {4.5, "mg/L"};
    expected.Top3.Conc = 12.5;
    expected.Top3.uRate = "g/L/s";
    expected.Top3.Proportion = 0.25;
    expected.Top3.WaterContent = 0.4;
    expected.Top3.Height = 0.5;
    expected.Bottom2.Conc = 3;
    expected.Bottom3.Width = 120;
    expected.Bottom3.Porosity = 0.45;
    expected.Bottom3.uVelocity = "m/a";
    expected.Bottom3.FillSize = 2;
    EXPECT_EQ(form->BoundaryData, expected);
}

TEST_F(BoundaryConditionFormTest, TabsShownByTheTypes) {
    struct Case {
        int Top, Bottom;
        bool VariableProperties;
        std::vector<std::string> Shown;
        bool OutflowVelocityShown;  // checked for the fixed-outflow bottom
    };
    // Object names of the dialog's tabs, shortened to keep the case table on one line each.
    const std::string B = "BoundaryTab", TC = "TopConcTab", TM = "TopFiniteMassTab", BC = "BottomConcTab",
                      BF = "BottomFixedOutflowTab", BS = "FixedOutflowSymbolTab";
    // The table's rules: top 2 shows TopConcTab and top 3 TopFiniteMassTab, but neither under
    // time-varying properties; bottom 2 shows BottomConcTab always; bottom 3 shows both
    // fixed-outflow tabs, and time-varying properties hide only the outflow velocity controls.
    const Case cases[] = {
        {1, 1, false, {B}, true},
        {2, 1, false, {B, TC}, true},
        {3, 1, false, {B, TM}, true},
        {2, 1, true, {B}, true},
        {3, 1, true, {B}, true},
        {1, 2, false, {B, BC}, true},
        {1, 2, true, {B, BC}, true},
        {1, 3, false, {B, BF, BS}, true},
        {1, 3, true, {B, BF, BS}, false},
        {1, 4, true, {B}, true},
        {3, 3, false, {B, TM, BF, BS}, true},
        {2, 2, true, {B, BC}, true},
    };
    for (const Case& c : cases) {
        const std::string name = "top " + std::to_string(c.Top) + ", bottom " + std::to_string(c.Bottom) +
                                 (c.VariableProperties ? ", time-varying" : "");
        SBoundaryData data = DistinctRecord();
        data.Top = c.Top;
        data.Bottom = c.Bottom;

        // Opened with the types: their tabs are shown, and the type page is the active one.
        auto opened = Open(data, c.VariableProperties);
        EXPECT_EQ(ShownTabs(*opened), c.Shown) << name << " (opened)";
        EXPECT_EQ(ActiveTab(*opened), B) << name << " (opened)";
        if (c.Bottom == 3) {
            EXPECT_EQ(!opened->BOVelocity.Value->isHidden(), c.OutflowVelocityShown) << name;
            EXPECT_EQ(!opened->BOVelocity.Unit->isHidden(), c.OutflowVelocityShown) << name;
            EXPECT_EQ(!opened->BaseOutflowVelocity->isHidden(), c.OutflowVelocityShown) << name;
        }

        // Chosen by the user from the other end of the lists: the same tabs, each shown tab made active.
        data.Top = c.Top == 3 ? 1 : 3;
        data.Bottom = c.Bottom == 3 ? 2 : 3;
        auto clicked = Open(data, c.VariableProperties);
        clicked->TopBoundaryItems->button(c.Top - 1)->click();
        // A top click makes its tab active only when that tab is shown, so for top 1 or under
        // time-varying properties the type page stays active.
        const bool topTab = c.Top != 1 && !c.VariableProperties;
        EXPECT_EQ(ActiveTab(*clicked), topTab ? (c.Top == 2 ? TC : TM) : B) << name << " (top clicked)";
        clicked->BottomBoundaryItems->button(c.Bottom - 1)->click();
        EXPECT_EQ(ShownTabs(*clicked), c.Shown) << name << " (clicked)";
        // Bottoms 1 and 4 have no tab of their own, so after those clicks the active tab is not
        // checked.
        if (c.Bottom == 2 || c.Bottom == 3) {
            EXPECT_EQ(ActiveTab(*clicked), c.Bottom == 2 ? BC : BF) << name << " (bottom clicked)";
        }
        if (c.Bottom == 3) {
            EXPECT_EQ(!clicked->BOVelocity.Value->isHidden(), c.OutflowVelocityShown) << name;
        }
    }
}

TEST_F(BoundaryConditionFormTest, WaterContentOutsideZeroToOneIsRefusedOnLeaving) {
    struct Case {
        const char* Typed;
        bool Refused;
    };
    // The bounds 0 and 1 are accepted; 1.01 and -0.2 are refused.
    for (const Case c : {Case{"1", false}, Case{"0", false}, Case{"1.01", true}, Case{"-0.2", true}}) {
        SBoundaryData data = DistinctRecord();
        auto form = Open(data);
        form->activateWindow();
        // Focus changes, and with them the check on leaving the edit, need the dialog to be the
        // active window, so events are turned for up to 100 rounds until it is.
        for (int i = 0; i < 100 && !form->isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(form->isActiveWindow());
        form->PageControl->setCurrentWidget(form->TopFiniteMassTab);
        form->VWContent->setFocus(Qt::TabFocusReason);
        form->VWContent->selectAll();
        // insert() enters the text as typing does, replacing the selected old value.
        form->VWContent->insert(c.Typed);
        if (c.Refused) Script.ExpectMessage("Error", kWaterContentText, MessageAnswer::Ok);
        // Tab to the next control.
        form->RHLeachate.Value->setFocus(Qt::TabFocusReason);
        Script.Verify();
        if (c.Refused) {
            // A refused value is replaced by 0, and OK then stores 0, as the expected record below
            // shows.
            EXPECT_EQ(form->VWContent->text(), "0") << c.Typed;
            EXPECT_EQ(form->VWContent->Value(), 0.0) << c.Typed;
            EXPECT_TRUE(form->VWContent->hasFocus()) << c.Typed << ": the edit gets the focus again";
        } else {
            EXPECT_TRUE(form->RHLeachate.Value->hasFocus()) << c.Typed;
        }
        ClickButton(*form, "OKButton");
        ASSERT_EQ(form->result(), QDialog::Accepted) << c.Typed;
        // Only WaterContent may differ from the record the dialog was given.
        data.Top3.WaterContent = c.Refused ? 0.0 : std::stod(c.Typed);
        EXPECT_EQ(form->BoundaryData, data) << c.Typed;
    }

    // Enter closes the dialog without leaving the edit: OK refuses the value the same way and stays open.
    auto form = Open(DistinctRecord());
    // setText() changes the value without the edit losing focus, so only OK's own check meets it.
    form->VWContent->setText("1.5");
    Script.ExpectMessage("Error", kWaterContentText, MessageAnswer::Ok);
    ClickButton(*form, "OKButton");
    Script.Verify();
    EXPECT_TRUE(form->isVisible());
    // The dialog stays open after the error, so result() keeps its starting 0.
    EXPECT_EQ(form->result(), 0) << "neither accepted nor rejected";
    EXPECT_EQ(form->VWContent->Value(), 0.0);
    // The refused OK writes nothing back: BoundaryData is still the record the dialog was given,
    // although the edit now shows 0.
    EXPECT_EQ(form->BoundaryData, DistinctRecord());
}

TEST_F(BoundaryConditionFormTest, SymbolTabShowsAndReadsTheBaseSymbol) {
    struct Case {
        int Code;
        SymbolCell Cell;
        int ReadBack;  // the code OK gives without edits
    };
    // The grid has six columns: code n sits at row (n - 1) / 6 and column (n - 1) % 6, so 6 is {0,
    // 5}, 7 is {1, 0} and 18 is {2, 5}. Codes 0 and -4 fall back to the first cell, and OK then
    // reads back code 1.
    for (const Case c : {Case{6, {0, 5}, 6}, Case{7, {1, 0}, 7}, Case{18, {2, 5}, 18}, Case{0, {0, 0}, 1},
                         Case{-4, {0, 0}, 1}}) {
        SBoundaryData data = DistinctRecord();
        data.Bottom3.SymbolCode = c.Code;
        auto form = Open(data);
        EXPECT_EQ(form->SymbolGrid->Selection(), c.Cell) << c.Code;
        EXPECT_EQ(form->LibraryCombo->currentText(), "Clays") << c.Code;
        // The colour squares show the record's colours as soon as the dialog opens.
        EXPECT_EQ(form->ForegroundColorRect->BrushColor(), MakeColor(10, 20, 30));
        EXPECT_EQ(form->BackgroundColorRect->BrushColor(), MakeColor(200, 210, 220));
        ClickButton(*form, "OKButton");
        EXPECT_EQ(form->BoundaryData.Bottom3.SymbolCode, c.ReadBack) << c.Code;
    }

    // The user picks a library, a cell and both colours.
    SBoundaryData data = DistinctRecord();
    auto form = Open(data);
    form->LibraryCombo->setCurrentIndex(0);
    form->SymbolGrid->SetSelection(SymbolCell{2, 1});
    Script.ExpectColor(QColor(255, 0, 0));
    ClickButton(*form, "ForegroundColor");
    Script.ExpectColor(std::nullopt);  // cancelled: the colour stays
    ClickButton(*form, "BackgroundColor");
    Script.ExpectColor(QColor(0, 0, 128));
    ClickButton(*form, "BackgroundColor");
    ClickButton(*form, "OKButton");
    // Library index 0 is SG, the first entry of the fixture's libraries.
    data.Bottom3.SymbolLibrary = "SG";
    data.Bottom3.SymbolCode = 14;  // 6 x 2 + 1 + 1
    data.Bottom3.FGColor = MakeColor(255, 0, 0);
    data.Bottom3.BGColor = MakeColor(0, 0, 128);
    EXPECT_EQ(form->BoundaryData, data);
}

TEST_F(BoundaryConditionFormTest, HelpOpensItsTopicAndKeepsTheDialogOpen) {
    auto form = Open(DistinctRecord());
    // The scripted help expects topic 208 to be asked for.
    Script.ExpectHelp(208);
    ClickButton(*form, "HelpButton");
    Script.Verify();
    ASSERT_FALSE(Script.Shown().empty());
    // The help shown is the file the dialog was given.
    EXPECT_EQ(Script.Shown().back().Text, QString::fromStdString(HelpFile.string()));
    EXPECT_TRUE(form->isVisible());
    // Result 0 means the help button neither accepted nor rejected the dialog.
    EXPECT_EQ(form->result(), 0);
}

// Only the water content is checked: negative source concentrations and other negative values are taken
// as typed at OK, whichever top boundary is chosen (a run refuses what it cannot compute).
TEST_F(BoundaryConditionFormTest, OkTakesNegativeValuesAsTyped) {
    // Negative and zero values for the constant and initial source concentrations, each under the
    // constant-concentration top (2), the finite-mass top (3) and the zero-flux top (1).
    const struct {
        int Top;
        double Constant, Initial;
    } cases[] = {
        {2, -1.0, 5.0}, {2, 0.0, -5.0}, {3, -1.0, 0.0}, {3, 5.0, -0.5}, {3, -1e-300, -1000.0}, {1, -1.0, -1.0},
    };
    for (const auto& c : cases) {
        // Names the case in every failure the loop reports.
        SCOPED_TRACE(testing::Message() << "top " << c.Top << ", " << c.Constant << ", " << c.Initial);
        SBoundaryData data = DistinctRecord();
        data.Top = c.Top;
        auto form = Open(data);
        // WriteValue puts numbers in the edits directly, even tiny ones such as -1e-300.
        form->TopConc.Value->WriteValue(c.Constant);
        form->ISConc.Value->WriteValue(c.Initial);
        form->RHLeachate.Value->WriteValue(-2.0);
        form->BaseConc.Value->WriteValue(-3.0);
        ClickButton(*form, "OKButton");
        Script.Verify();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // Each value comes back exactly as written; the top type decides which tabs are shown, not
        // which fields are stored.
        EXPECT_EQ(form->BoundaryData.Top2.Conc, c.Constant);
        EXPECT_EQ(form->BoundaryData.Top3.Conc, c.Initial);
        EXPECT_EQ(form->BoundaryData.Top3.Height, -2.0);
        EXPECT_EQ(form->BoundaryData.Bottom2.Conc, -3.0);
    }
}

}  // namespace
}  // namespace quellix
