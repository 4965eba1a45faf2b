// The Preferences dialog driven directly, as File > Preferences shows it.
#include "app/forms/PreferencesForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/PenPreview.h"
#include "controls/forms/QtPen.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The help path given to every dialog opened here; the Help test checks that this exact text
// reaches the help request.
const fs::path kHelpFile = "/opt/quellix/Quellix.chm";

// Each library is code then title. The combo lists titles but the record stores codes, so "CL"
// selects item 1 ("Clay") and choosing item 2 stores "GM".
std::vector<TLibrary> ThreeLibraries() {
    return {{"SG", "Sand and Gravel", {}}, {"CL", "Clay", {}}, {"GM", "Geomembrane", {}}};
}

// Every field different from its default and, where the types allow, from every other field; the
// fonts are in the form the dialog stores (negative point size, weight 400 or 700), and some units are
// none of their list's items, as a user may type them.
SPref DistinctRecord() {
    // Starts from a default-built record, so a field left unset below would keep its default and
    // show up in the equality checks.
    SPref p;
    p.DefaultDir = "/home/eng/Default";
    p.DatabaseDir = "/home/eng/Database";
    p.BitmapDir = "/home/eng/Bitmaps";
    p.DefaultLibrary = "CL";
    for (std::size_t i = 0; i < p.CustomColors.size(); ++i) {
        // Each entry is "Color", a letter counted from 'A' and "=00" plus a six-digit number; for
        // example i = 2 gives "ColorC=00100002".
        p.CustomColors[i] = std::string("Color") + char('A' + i) + "=00" + std::to_string(100000 + i);
    }
    p.ModelBackground = MakeColor(1, 2, 3);
    p.DefaultTime = "day";
    p.DefaultDepth = "ft";
    p.DefaultConc = "ppm";  // typed
    p.DefaultSublayers = 27;
    p.DefaultThickness = 2.75;
    p.DefaultDryDensity = 1.65;
    p.DefaultPorosity = 0.35;
    p.DefaultHydroDisp = 0.0125;
    p.DefaultThicknessUnits = "mil";
    p.DefaultDryDensityUnits = "t/m3";  // typed
    p.DefaultHydroDispUnits = "cm2/s";
    for (std::size_t i = 0; i < p.SeriesColors.size(); ++i) {
        // Red rises and blue falls with i: series 0 is (10, 40, 200) and series 19 is (29, 40,
        // 181). Every series therefore differs, so the navigation test can tell neighbours apart.
        p.SeriesColors[i] =
            MakeColor(static_cast<std::uint8_t>(10 + i), 40, static_cast<std::uint8_t>(200 - i));
    }
    p.Graph3D = false;
    p.Gradient = false;
    p.PointsVisible = true;
    p.ShowLegend = false;
    p.StartColor = MakeColor(4, 5, 6);
    p.EndColor = MakeColor(7, 8, 9);
    p.InitialChart = 3;
    // Fonts are {height, weight, italic, underline, face, colour}, as the chosen-font test
    // confirms; this one is 16 points, bold and italic.
    p.TitleFont = {-16, 700, 1, 0, "Courier New", MakeColor(11, 12, 13)};
    p.AxisFont = {-9, 400, 0, 1, "Times New Roman", MakeColor(14, 15, 16)};
    // Pens are {colour, style, width}: the pen test sets style 2 and width 5 and expects {colour,
    // 2, 5}.
    p.ModelLine = {MakeColor(17, 18, 19), 3, 2};
    p.LayerLine = {MakeColor(20, 21, 22), 1, 4};
    p.ModelTitleFont = {-20, 700, 0, 0, "Verdana", MakeColor(23, 24, 25)};
    p.ModelTextFont = {-11, 400, 1, 1, "Tahoma", MakeColor(26, 27, 28)};
    p.DrawLeaders = false;
    p.ColorGridPen = {MakeColor(29, 30, 31), 2, 3};
    p.ColorGridStart = MakeColor(32, 33, 34);
    p.ColorGridEnd = MakeColor(35, 36, 37);
    p.ColorGridInterpolations = 42;
    p.AutoUpdatesOn = true;
    // Stored in days. 14 shows as item 2 of the update list, whose items stand for 3, 7, 14 and 30
    // days.
    p.UpdateInterval = 14;
    p.BackUpProjDB = false;
    p.ProjBackUpInterval = 4;
    p.BackUpMainDB = false;
    // Backup intervals are item indexes rather than durations: 5 shows as "2 hours", and choosing
    // item 0 stores 0.
    p.MainBackUpInterval = 5;
    return p;
}

// Script queues the answers of the pickers and sub-dialogs that the form opens. Shown() records
// each picker shown, with the text it started from.
class PreferencesFormTest : public ScriptedTest {
  protected:
    // The dialog on a record, shown (so that it fills its controls).
    std::unique_ptr<TPreferencesForm> Open(const SPref& record,
                                           std::vector<TLibrary> libraries = ThreeLibraries()) {
        // The form has no Qt parent and belongs to the returned unique_ptr, so each dialog is
        // destroyed at the end of its test or loop pass.
        auto form = std::make_unique<TPreferencesForm>(nullptr, record, std::move(libraries), kHelpFile);
        form->show();
        return form;
    }
    // Presses OK and hands back the record the caller would take.
    SPref PressOk(TPreferencesForm& form) {
        ClickButton(form, "OkBtn");
        // EXPECT rather than ASSERT, so Preferences (the dialog's own copy of the record, filled
        // on OK) still comes back and the caller's checks run.
        EXPECT_EQ(form.result(), QDialog::Accepted);
        return form.Preferences;
    }
};

TEST_F(PreferencesFormTest, OkWithoutEditsHandsBackTheRecordAsItCame) {
    const SPref record = DistinctRecord();
    auto form = Open(record);
    EXPECT_EQ(form->objectName(), "PreferencesForm");
    EXPECT_EQ(form->windowTitle(), "Preferences");
    // The dialog opens on the General page.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->GeneralPage);

    // A sample of what the controls show.
    EXPECT_EQ(form->DatabaseDir->text(), "/home/eng/Database");
    // One item per library, shown by title; "Clay" is current because "CL" matches the second
    // library's code.
    EXPECT_EQ(form->LibraryCombo->count(), 3);
    EXPECT_EQ(form->LibraryCombo->currentText(), "Clay");
    EXPECT_EQ(form->NSubLayers->text(), "27");
    EXPECT_EQ(form->Thickness.Value->text(), "2.75");
    EXPECT_EQ(form->DryDensity.Unit->Text(), "t/m3");
    EXPECT_EQ(form->ConcCombo->Text(), "ppm");
    EXPECT_EQ(form->ChartType->ItemIndex(), 3);
    // The series counter is 1-based: "1" shows SeriesColors[0].
    EXPECT_EQ(form->SeriesNum->text(), "1");
    EXPECT_EQ(form->SeriesColor->BrushColor(), record.SeriesColors[0]);
    EXPECT_EQ(form->LayerLinePreview->Pen(), record.LayerLine);
    EXPECT_EQ(form->ModelTitleBtn->font().family(), "Verdana");
    // The stored height -20 is read as points.
    EXPECT_EQ(form->ModelTitleBtn->font().pointSize(), 20);
    EXPECT_TRUE(form->ModelTitleBtn->font().bold());
    EXPECT_TRUE(form->ModelTextBtn->font().underline());
    EXPECT_EQ(form->Interpolations->value(), 42);
    EXPECT_EQ(form->UpdatesComboBox->currentIndex(), 2);
    EXPECT_EQ(form->BackUpMainCBox->currentText(), "2 hours");

    // Comparing the whole record proves that OK leaves every unedited field alone, including units
    // typed outside their lists.
    EXPECT_EQ(PressOk(*form), record);
}

TEST_F(PreferencesFormTest, CancelHandsNothingBack) {
    const SPref record = DistinctRecord();
    // A separate copy, so the final comparison would catch any write through the reference handed
    // to Open.
    SPref callers = record;
    auto form = Open(callers);
    form->DatabaseDir->setText("/elsewhere");
    form->NSubLayers->WriteValue(3);
    form->Gradient->click();
    // Queues the colour that the next colour picker returns.
    Script.ExpectColor(QColor(255, 0, 0));
    ClickButton(*form, "Color1Btn");  // stored in the dialog's record at once
    Script.ExpectDialog("PenStyleForm", [](QDialog& pen) {
        pen.findChild<QSlider*>("Thickness")->setValue(5);
        ClickButton(pen, "OKBtn");
    });
    ClickButton(*form, "ModelLineBtn");  // changes the dialog's pen in place
    // Cancel comes after edits that went into the dialog's record at once (Color1) and in place
    // (ModelLine). The caller's copy must still equal the record, so those edits stay in the
    // dialog's own copy.
    ClickButton(*form, "CancelBtn");

    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(callers, record);
}

// The built-in fonts hold positive heights (pixels) and weight 0, the stored ones negative heights
// (points): OK without a font chosen hands each back as it came, so no size changes its meaning.
TEST_F(PreferencesFormTest, UnchosenFontsComeBackAsTheyCame) {
    // A default-built record holds the positive-height, weight-0 fonts; the distinct one holds
    // negative heights. OK is pressed on each in turn.
    const SPref defaults;
    const SPref distinct = DistinctRecord();
    for (const SPref* record : {&defaults, &distinct}) {
        auto form = Open(*record);
        const SPref p = PressOk(*form);
        EXPECT_EQ(p.TitleFont, record->TitleFont);
        EXPECT_EQ(p.AxisFont, record->AxisFont);
        EXPECT_EQ(p.ModelTitleFont, record->ModelTitleFont);
        EXPECT_EQ(p.ModelTextFont, record->ModelTextFont);
    }
    // The buttons show the sizes the diagram and the charts use: pixels for a positive height.
    auto form = Open(defaults);
    // The default ModelTitleFont height 14 shows as pixelSize 14, not as points.
    EXPECT_EQ(form->ModelTitleBtn->font().pixelSize(), 14);
    EXPECT_EQ(form->ModelTextBtn->font().pixelSize(), 10);
    auto stored = Open(distinct);
    EXPECT_EQ(stored->ModelTitleBtn->font().pointSize(), 20);
}

TEST_F(PreferencesFormTest, ChosenFontsAreStoredWithNegativeSizeWeightAndCutFaceName) {
    const SPref record = DistinctRecord();
    auto form = Open(record);

    QFont bold12("Arial", 12);
    bold12.setBold(true);
    Script.ExpectFont(bold12);
    ClickButton(*form, "AxisFontBtn");
    EXPECT_EQ(form->AxisFontBtn->font().family(), "Arial") << "the button takes the chosen font";

    const QString longName = "Forty Characters Long Face Name Of A Font";  // 41 characters
    QFont italic(longName, 8);
    italic.setItalic(true);
    Script.ExpectFont(italic);
    ClickButton(*form, "ModelTextBtn");

    // nullopt makes the next font picker report Cancel.
    Script.ExpectFont(std::nullopt);
    ClickButton(*form, "TitleFontBtn");  // cancelled: the font stays

    // Three pickers were shown, so the cancelled one is counted too.
    ASSERT_EQ(Script.Shown().size(), 3u);
    // section(',', 0, 1) keeps the first two comma fields of the font text, family and size. The
    // record's -9 therefore starts the picker at 9 points.
    EXPECT_EQ(Script.Shown()[0].Text.section(',', 0, 1), "Times New Roman,9")
        << "the picker starts at the button's font";

    const SPref p = PressOk(*form);
    EXPECT_EQ(p.AxisFont, (SPrefFont{-12, 700, 0, 0, "Arial", record.AxisFont.Color}))
        << "the colour is kept; the picker offers none";
    EXPECT_EQ(p.ModelTextFont,
              (SPrefFont{-8, 400, 1, 0, longName.left(31).toStdString(), record.ModelTextFont.Color}));
    EXPECT_EQ(p.TitleFont, record.TitleFont);
}

TEST_F(PreferencesFormTest, DirectoriesLoseOneTrailingSeparator) {
    struct Case {
        QString Typed;
        std::string Stored;
    };
    // One trailing '/' or '\\' is removed; a doubled separator keeps one; "/" and the empty text
    // stay as they are; text without a separator is unchanged.
    const std::vector<Case> cases = {
        {"/srv/quellix/db/", "/srv/quellix/db"},
        {"C:\\Vesk\\Database\\", "C:\\Vesk\\Database"},
        {"C:\\Vesk\\Database\\\\", "C:\\Vesk\\Database\\"},
        {"/srv/quellix/db//", "/srv/quellix/db/"},
        {"/", "/"},  // the root stays a folder
        {"", ""},
        {"/srv/quellix/db", "/srv/quellix/db"},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so every case starts from the same record.
        auto form = Open(DistinctRecord());
        // All three directory edits get the same text, to show that each is trimmed the same way.
        form->DatabaseDir->setText(c.Typed);
        form->DefaultDir->setText(c.Typed);
        form->BitmapDir->setText(c.Typed);
        const SPref p = PressOk(*form);
        EXPECT_EQ(p.DatabaseDir, c.Stored) << c.Typed.toStdString();
        EXPECT_EQ(p.DefaultDir, c.Stored) << c.Typed.toStdString();
        EXPECT_EQ(p.BitmapDir, c.Stored) << c.Typed.toStdString();
    }
}

TEST_F(PreferencesFormTest, BrowseButtonsPickFolders) {
    // A real folder, so the bitmap picker has an existing folder to start from.
    test::TempDir temp;
    SPref record = DistinctRecord();
    record.BitmapDir = temp.Path().string();  // exists: the picker starts there
    auto form = Open(record);

    // DatabaseDir holds "/home/eng/Database", which is expected not to exist, so this picker
    // starts empty. The path it returns is stored whether or not it exists.
    Script.ExpectFolder(temp.Path() / "Master", QString("Select Directory"));
    ClickButton(*form, "DatabaseDirBtn");
    Script.ExpectFolder(std::nullopt, QString("Select Directory"));
    ClickButton(*form, "BitmapDirBtn");  // cancelled: the text stays
    EXPECT_EQ(form->BitmapDir->text().toStdString(), temp.Path().string());
    ASSERT_EQ(Script.Shown().size(), 2u);
    EXPECT_EQ(Script.Shown()[0].Text, "") << "a folder that does not exist is not offered";
    EXPECT_EQ(Script.Shown()[1].Text.toStdString(), temp.Path().string());

    const SPref p = PressOk(*form);
    EXPECT_EQ(p.DatabaseDir, (temp.Path() / "Master").string());
    EXPECT_EQ(p.BitmapDir, temp.Path().string());
}

TEST_F(PreferencesFormTest, SeriesButtonsStoreTheShownColourAndStopAtTheEnds) {
    const SPref record = DistinctRecord();
    auto form = Open(record);

    // On series 1, StartBtn and PrevBtn leave the index at 0.
    ClickButton(*form, "StartBtn");  // on series 1: nothing
    ClickButton(*form, "PrevBtn");
    EXPECT_EQ(form->SeriesIndex(), 0);
    EXPECT_EQ(form->SeriesNum->text(), "1");

    // A colour chosen for series 1 is stored when the dialog moves on.
    Script.ExpectColor(QColor(250, 0, 5));
    ClickButton(*form, "SeriesColorBtn");
    EXPECT_EQ(form->Preferences.SeriesColors[0], record.SeriesColors[0]) << "only the swatch until a move";
    // Moving on writes the swatch into SeriesColors[0], then loads series 2's colour into the
    // swatch.
    ClickButton(*form, "NextBtn");
    EXPECT_EQ(form->SeriesNum->text(), "2");
    EXPECT_EQ(form->SeriesColor->BrushColor(), record.SeriesColors[1]);
    EXPECT_EQ(form->Preferences.SeriesColors[0], MakeColor(250, 0, 5));
    // Going back shows the colour stored by the move.
    ClickButton(*form, "PrevBtn");
    EXPECT_EQ(form->SeriesColor->BrushColor(), MakeColor(250, 0, 5));

    // EndBtn jumps to series 20, index 19.
    ClickButton(*form, "EndBtn");
    EXPECT_EQ(form->SeriesNum->text(), "20");
    EXPECT_EQ(form->SeriesColor->BrushColor(), record.SeriesColors[19]);
    ClickButton(*form, "NextBtn");  // on series 20: nothing
    EXPECT_EQ(form->SeriesIndex(), 19);

    Script.ExpectColor(QColor(1, 99, 199));
    ClickButton(*form, "SeriesColorBtn");
    // No move happens before OK, so OK itself must write the swatch of the current series (19).
    const SPref p = PressOk(*form);
    EXPECT_EQ(p.SeriesColors[19], MakeColor(1, 99, 199)) << "OK stores the shown series";
    EXPECT_EQ(p.SeriesColors[0], MakeColor(250, 0, 5));
    // Series 2 to 19 (indexes 1 to 18) keep the record's colours.
    for (std::size_t i = 1; i < 19; ++i) EXPECT_EQ(p.SeriesColors[i], record.SeriesColors[i]) << i;
}

TEST_F(PreferencesFormTest, ColourButtons) {
    SPref record = DistinctRecord();
    // Gradient is on so that Color2Btn is shown; the gradient test finds it hidden otherwise.
    record.Gradient = true;
    auto form = Open(record);

    // Swatch only: read on OK.
    Script.ExpectColor(QColor(100, 110, 120));
    ClickButton(*form, "BackgroundColorBtn");
    Script.ExpectColor(QColor(130, 140, 150));
    ClickButton(*form, "ColorGridStartBtn");
    Script.ExpectColor(std::nullopt);
    // Cancelled, so the swatch keeps ColorGridEnd.
    ClickButton(*form, "ColorGridEndBtn");
    // The background swatch changed but the record did not; it is read only on OK.
    EXPECT_EQ(form->Preferences.ModelBackground, record.ModelBackground);
    // Start and end colours: stored at once.
    Script.ExpectColor(QColor(160, 170, 180));
    ClickButton(*form, "Color1Btn");
    Script.ExpectColor(QColor(190, 200, 210));
    ClickButton(*form, "Color2Btn");
    EXPECT_EQ(form->Preferences.StartColor, MakeColor(160, 170, 180));
    EXPECT_EQ(form->Preferences.EndColor, MakeColor(190, 200, 210));

    // Five pickers: four answered and one cancelled.
    ASSERT_EQ(Script.Shown().size(), 5u);
    EXPECT_EQ(Script.Shown()[0].Text, ToQColor(record.ModelBackground).name())
        << "the picker starts at the swatch's colour";
    // The cancelled picker also started at the record's colour.
    EXPECT_EQ(Script.Shown()[2].Text, ToQColor(record.ColorGridEnd).name());

    const SPref p = PressOk(*form);
    EXPECT_EQ(p.ModelBackground, MakeColor(100, 110, 120));
    EXPECT_EQ(p.ColorGridStart, MakeColor(130, 140, 150));
    EXPECT_EQ(p.ColorGridEnd, record.ColorGridEnd);
    EXPECT_EQ(p.StartColor, MakeColor(160, 170, 180));
    EXPECT_EQ(p.EndColor, MakeColor(190, 200, 210));
}

TEST_F(PreferencesFormTest, GradientShowsOneOrTwoBackgroundColours) {
    SPref record = DistinctRecord();
    record.Gradient = false;
    auto form = Open(record);
    // With Gradient off there is one colour: the button reads "Color" and the second pair is
    // hidden.
    EXPECT_EQ(form->Color1Btn->text(), "Color");
    EXPECT_TRUE(form->Color2->isHidden());
    EXPECT_TRUE(form->Color2Btn->isHidden());

    // Ticking Gradient relabels the buttons and shows the second pair at once.
    form->Gradient->click();
    EXPECT_EQ(form->Color1Btn->text(), "Start Color");
    EXPECT_EQ(form->Color2Btn->text(), "End Color");
    EXPECT_FALSE(form->Color2->isHidden());
    EXPECT_FALSE(form->Color2Btn->isHidden());
    EXPECT_TRUE(PressOk(*form).Gradient);
}

TEST_F(PreferencesFormTest, PenButtonsEditTheRecordPenOnlyOnPenDialogOk) {
    const SPref record = DistinctRecord();
    auto form = Open(record);
    form->NSubLayers->WriteValue(12);  // typed before the pen dialog opens

    Script.ExpectDialog("PenStyleForm", [](QDialog& pen) {
        pen.findChild<QComboBox*>("LineStyle")->setCurrentIndex(2);  // dot
        pen.findChild<QSlider*>("Thickness")->setValue(5);
        ClickButton(pen, "OKBtn");
    });
    ClickButton(*form, "ColorGridLineBtn");
    // The preview shows the new style and width as soon as the pen dialog's OK is pressed, and the
    // colour is kept.
    EXPECT_EQ(form->ColorGridLinePreview->Pen(), (TVeskPen{record.ColorGridPen.Color, 2, 5}));

    Script.ExpectDialog("PenStyleForm", [](QDialog& pen) {
        pen.findChild<QSlider*>("Thickness")->setValue(1);
        ClickButton(pen, "HelpBtn");
        ClickButton(pen, "CancelBtn");
    });
    // Queued before the click, because the help request comes from inside the pen dialog while it
    // is open.
    Script.ExpectHelp(1005);
    ClickButton(*form, "LayerLineBtn");
    // After Cancel the preview keeps the record's pen, although the slider was moved.
    EXPECT_EQ(form->LayerLinePreview->Pen(), record.LayerLine);

    // The controls are filled once: returning from the pen dialog neither doubles the library list nor
    // drops what was typed.
    EXPECT_EQ(form->LibraryCombo->count(), 3);
    EXPECT_EQ(form->NSubLayers->Value(), 12);

    const SPref p = PressOk(*form);
    // On OK the form's record takes the edited grid pen.
    EXPECT_EQ(p.ColorGridPen, (TVeskPen{record.ColorGridPen.Color, 2, 5}));
    EXPECT_EQ(p.LayerLine, record.LayerLine);
    EXPECT_EQ(p.DefaultSublayers, 12);
}

TEST_F(PreferencesFormTest, DefaultLibrary) {
    struct Case {
        const char* Name;
        std::vector<TLibrary> Libraries;
        std::string Stored;  // DefaultLibrary before OK
        int Shown;           // the selected item
        int Chosen;          // the item selected before OK (-1: none)
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"kept", ThreeLibraries(), "CL", 1, 1, "CL"},
        {"another chosen", ThreeLibraries(), "CL", 1, 2, "GM"},
        {"no library matches", ThreeLibraries(), "XX", -1, -1, "XX"},
        {"no libraries", {}, "CL", -1, -1, "CL"},
    };
    for (const Case& c : cases) {
        SPref record = DistinctRecord();
        record.DefaultLibrary = c.Stored;
        auto form = Open(record, c.Libraries);
        EXPECT_EQ(form->LibraryCombo->currentIndex(), c.Shown) << c.Name;
        // Index -1 clears the selection; with nothing selected, OK keeps the stored code.
        form->LibraryCombo->setCurrentIndex(c.Chosen);
        EXPECT_EQ(PressOk(*form).DefaultLibrary, c.Expected) << c.Name;
    }
}

TEST_F(PreferencesFormTest, UpdateIntervalsAreDays) {
    struct Case {
        int Stored;
        int Shown;   // the selected item
        int Chosen;  // the item selected before OK
        int Expected;
    };
    const std::vector<Case> cases = {
        {5, -1, -1, 5},  // not offered: nothing selected, kept
        {7, 1, 0, 3},   {3, 0, 1, 7}, {7, 1, 2, 14}, {7, 1, 3, 30}, {30, 3, 3, 30},
    };
    for (const Case& c : cases) {
        SPref record = DistinctRecord();
        record.UpdateInterval = c.Stored;
        auto form = Open(record);
        EXPECT_EQ(form->UpdatesComboBox->currentIndex(), c.Shown) << c.Stored;
        form->UpdatesComboBox->setCurrentIndex(c.Chosen);
        EXPECT_EQ(PressOk(*form).UpdateInterval, c.Expected) << c.Stored << " item " << c.Chosen;
    }
}

TEST_F(PreferencesFormTest, BackupSwitchesAndIntervals) {
    SPref record = DistinctRecord();
    record.BackUpProjDB = true;
    record.BackUpMainDB = true;
    // Updates off, so the update list starts disabled while both backup lists start enabled.
    record.AutoUpdatesOn = false;
    auto form = Open(record);
    EXPECT_TRUE(form->BackUpProjectsCBox->isEnabled());
    EXPECT_TRUE(form->BackUpMainCBox->isEnabled());
    EXPECT_FALSE(form->UpdatesComboBox->isEnabled()) << "a list is on only while its box is ticked";

    // Each list follows its box at once, both ways.
    const std::pair<QCheckBox*, QComboBox*> pairs[] = {{form->BackUpProjectDB, form->BackUpProjectsCBox},
                                                       {form->BackUpMainDB, form->BackUpMainCBox},
                                                       {form->AutoCheckBox, form->UpdatesComboBox}};
    // Each box is clicked twice: the first click flips its list's enabled state, and the second
    // restores both box and list.
    for (const auto& [box, list] : pairs) {
        const bool before = box->isChecked();
        box->click();
        EXPECT_EQ(list->isEnabled(), !before) << box->objectName().toStdString();
        box->click();
        EXPECT_EQ(list->isEnabled(), before) << box->objectName().toStdString();
    }

    // After the loop every box is as it started. Main backup is now switched off and automatic
    // updates on.
    form->BackUpMainDB->click();
    form->AutoCheckBox->click();
    EXPECT_FALSE(form->BackUpMainCBox->isEnabled());
    EXPECT_TRUE(form->UpdatesComboBox->isEnabled());
    form->BackUpProjectsCBox->setCurrentIndex(0);

    const SPref p = PressOk(*form);
    EXPECT_FALSE(p.BackUpMainDB);
    EXPECT_TRUE(p.BackUpProjDB);
    EXPECT_TRUE(p.AutoUpdatesOn);
    EXPECT_EQ(p.ProjBackUpInterval, 0);
    // The disabled main list still hands back its interval, 5.
    EXPECT_EQ(p.MainBackUpInterval, 5);
}

TEST_F(PreferencesFormTest, InputDefaultsAndChartControlsAreReadOnOk) {
    auto form = Open(DistinctRecord());
    form->NSubLayers->WriteValue(12);
    form->Thickness.Value->WriteValue(0.5);
    // Units are set as text, so a unit outside the list would be taken as well.
    form->Thickness.Unit->SetText("cm");
    form->DryDensity.Value->WriteValue(2.1);
    form->Porosity->WriteValue(0.25);
    form->HDisp.Value->WriteValue(3e-10);
    form->HDisp.Unit->SetText("m2/s");
    form->TimeCombo->SetText("yr");
    form->DepthCombo->SetText("um");
    form->ConcCombo->SetText("mol/m3");
    // Selects chart type 4 by clicking its radio item.
    form->ChartType->Item(4)->click();
    // Each click flips the record's value: Graph3D and ShowLegend false→true, PointsVisible
    // true→false, DrawLeaders false→true.
    form->Graph3D->click();
    form->PtsVisible->click();
    form->ShowLegend->click();
    form->DrawLeaders->click();
    form->Interpolations->setValue(100);

    const SPref p = PressOk(*form);
    EXPECT_EQ(p.DefaultSublayers, 12);
    EXPECT_EQ(p.DefaultThickness, 0.5);
    EXPECT_EQ(p.DefaultThicknessUnits, "cm");
    EXPECT_EQ(p.DefaultDryDensity, 2.1);
    EXPECT_EQ(p.DefaultPorosity, 0.25);
    EXPECT_EQ(p.DefaultHydroDisp, 3e-10);
    EXPECT_EQ(p.DefaultHydroDispUnits, "m2/s");
    EXPECT_EQ(p.DefaultTime, "yr");
    EXPECT_EQ(p.DefaultDepth, "um");
    EXPECT_EQ(p.DefaultConc, "mol/m3");
    EXPECT_EQ(p.InitialChart, 4);
    EXPECT_TRUE(p.Graph3D);
    EXPECT_FALSE(p.PointsVisible);
    EXPECT_TRUE(p.ShowLegend);
    EXPECT_TRUE(p.DrawLeaders);
    EXPECT_EQ(p.ColorGridInterpolations, 100);
}

// The layer defaults are taken as typed, also those that a run refuses in the layers that take them.
TEST_F(PreferencesFormTest, LayerDefaultsAreTakenAsTyped) {
    struct Case {
        const char* Field;  // the edit given the value; the others keep the record's
        double Value;
    };
    // Values outside physical ranges (porosity 5, negative density or dispersion, zero thickness,
    // zero or negative sublayers) must still be stored unchanged.
    const Case cases[] = {
        {"Porosity", 5.0},    {"Porosity", 0.0},  {"HDisp", -1.0},   {"Thickness", 0.0},
        {"DryDensity", -1.9}, {"NSubLayers", -2}, {"NSubLayers", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Field << " " << c.Value);
        auto form = Open(DistinctRecord());
        // NSubLayers is an integer edit written with an int; the others are found by object name
        // as TFloatEdit.
        if (std::string_view(c.Field) == "NSubLayers")
            form->NSubLayers->WriteValue(static_cast<int>(c.Value));
        else
            form->findChild<TFloatEdit*>(c.Field)->WriteValue(c.Value);
        const SPref p = PressOk(*form);
        // Maps each field name to its stored value as a double, so one comparison serves the int
        // and double fields; -2 and 0 convert exactly.
        const std::map<std::string_view, double> taken = {{"NSubLayers", p.DefaultSublayers},
                                                          {"Thickness", p.DefaultThickness},
                                                          {"DryDensity", p.DefaultDryDensity},
                                                          {"Porosity", p.DefaultPorosity},
                                                          {"HDisp", p.DefaultHydroDisp}};
        // at() throws if the name is missing from the map, so a misspelt case fails rather than
        // passing.
        EXPECT_EQ(taken.at(c.Field), c.Value);
    }
}

TEST_F(PreferencesFormTest, HelpOpensTopic190AndKeepsTheDialogOpen) {
    auto form = Open(DistinctRecord());
    // Queued before the click, as the help request happens inside it.
    Script.ExpectHelp(190);
    ClickButton(*form, "HelpBtn");
    // Help leaves the dialog open.
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(Script.Shown().size(), 1u);
    EXPECT_EQ(Script.Shown()[0].Text.toStdString(), kHelpFile.string());
}

}  // namespace
}  // namespace quellix
