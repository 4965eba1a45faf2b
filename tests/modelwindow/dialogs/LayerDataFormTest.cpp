// The "Layer Data" dialog driven as the model window's layer command uses it.
#include "modelwindow/dialogs/forms/LayerDataForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/symbols/forms/SymbolChooser.h"
#include "controls/symbols/forms/SymbolColorShape.h"
#include "controls/symbols/forms/SymbolGrid.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/Units.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace quellix {
namespace {

const QString kQuestionCaption = "Sublayer Thickness Too Large";
const QString kQuestionText =
    "Sublayer thickness is greater than the maximum permitted. Would you like to adjust the number of "
    "sublayers automatically?";

// A layer with a distinct value in every field, numbered by k. Every value is the double nearest to a
// short decimal (a sum of binary fractions, or an integer divided by a power of ten), so that showing it
// in 15 digits and reading it back gives it back unchanged.
SLayer TestLayer(int k, int fractureType) {
    const double x = k;
    SLayer layer;
    layer.Name = "Layer " + std::to_string(k);
    layer.NSubLayer = 2 + k;
    layer.Thickness = 1.25 * (k + 1);  // at most 5 m per sublayer: no question
    layer.uThickness = k % 2 == 0 ? "m" : "ft";
    layer.DryDensity = 1.5 + x / 8;
    layer.uDryDensity = "g/cm3";
    layer.Porosity = 0.25 + x / 64;
    layer.HydroDispCoef = 125.0 * (k + 1) / 10000;
    layer.uHydroDispCoef = k == 1 ? "M2/a" : "m2/a";  // a typed unit that is no item
    layer.DistCoef = 0.5 + x;
    layer.uDistCoef = "mL/g";
    layer.FractureType = fractureType;
    SFractures& f = layer.Fractures;
    f.Spacing1 = 1 + x;
    f.Thickness1 = (k + 1) / 1e4;
    f.Number1 = 10 + k;
    f.Spacing2 = 2 + x;
    f.Thickness2 = 2.0 * (k + 1) / 1e4;
    f.Number2 = 20 + k;
    f.Spacing3 = 3 + x;
    f.Thickness3 = 3.0 * (k + 1) / 1e4;
    f.Number3 = 30 + k;
    f.Dispersion = 0.03125 * (k + 1);
    f.Distribution = 0.75 + x;
    f.Porosity = 0.125 + x / 32;
    f.Retardation = 4 + x;
    f.uSpacing = "cm";
    f.uThickness = "mm";
    f.uDispersion = "cm2/s";
    f.uDistribution = "cm3/g";
    layer.SymbolLibrary = k % 2 == 0 ? "SG" : "CL";
    layer.SymbolCode = 1 + 5 * k;  // 1, 6, 11, 16: cells (0,0), (0,5), (1,4), (2,3)
    layer.FGColor = MakeColor(static_cast<std::uint8_t>(10 * k), 20, 30);
    layer.BGColor = MakeColor(200, static_cast<std::uint8_t>(210 + k), 220);
    layer.FillSize = 0.5 + x / 4;
    layer.c1 = 7 + x;  // not edited: passes through
    layer.c2 = 8 + x;
    return layer;
}

// Four layers with the fracture types 0, 1, 2 and 3.
std::vector<SLayer> TestLayers() {
    return {TestLayer(0, 0), TestLayer(1, 1), TestLayer(2, 2), TestLayer(3, 3)};
}

class LayerDataFormTest : public ScriptedTest {
  protected:
    LayerDataFormTest() {
        std::vector<std::string> descriptions;
        for (int n = 1; n <= 18; ++n) {
            descriptions.push_back("Symbol " + std::to_string(n) + "\n");
            test::WriteBitmap(Bitmaps / ("SG" + std::to_string(n) + ".bmp"), 40, 40,
                              [](QPainter& p) { p.fillRect(10, 10, 20, 20, Qt::black); });
        }
        Libraries = {{"SG", "Sand and Gravel", descriptions}, {"CL", "Clays", {"Clay\n", "Silty clay\n"}}};
        Model.uDepth = "m";
        Model.Units = SetWorkingUnits("m", "yr", "mg/L");
        Model.MaxThickness = 5.0;
    }

    // The dialog as the layer command opens it: the layers, the number of layers and the first layer
    // to show, then shown (which fills the controls).
    std::unique_ptr<TLayerDataForm> Open(std::vector<SLayer> layers, int index = 0,
                                         std::optional<int> count = std::nullopt) {
        auto form = std::make_unique<TLayerDataForm>(nullptr, Model, Libraries, Bitmaps.Path(), &CustomColors,
                                                     "/help/Quellix.chm");
        form->LayerCount = count.value_or(static_cast<int>(layers.size()));
        form->Layers = std::move(layers);
        form->LayerIndex = index;
        form->show();
        return form;
    }

    template <class T>
    static T* Child(QWidget& form, const QString& name) {
        T* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    // The fracture sheets whose tabs show, by object name.
    static QStringList VisibleFractureTabs(const TLayerDataForm& form) {
        QStringList shown;
        for (const TFractureSheet& sheet : form.FractureSheets) {
            if (form.PageControl->isTabVisible(form.PageControl->indexOf(sheet.Tab))) {
                shown << sheet.Tab->objectName();
            }
        }
        return shown;
    }

    test::TempDir Bitmaps;
    std::vector<TLibrary> Libraries;
    std::array<std::string, 16> CustomColors{};
    ModelDocument Model;
};

TEST_F(LayerDataFormTest, OkWithoutEditsHandsBackTheLayersAsTheyCameIn) {
    const QStringList tabsOfType[] = {{}, {"Fracture1Tab"}, {"Fracture2Tab"}, {"Fracture3Tab"}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE("opened at layer " + std::to_string(index + 1));
        auto form = Open(TestLayers(), index);
        EXPECT_EQ(form->objectName(), "LayerDataForm");
        EXPECT_EQ(form->windowTitle(), "Layer Data");
        EXPECT_EQ(form->Navigator->NumberText->text(), QString::number(index + 1));
        EXPECT_EQ(form->PageControl->currentWidget(), form->LayerTab);
        EXPECT_EQ(VisibleFractureTabs(*form), tabsOfType[index]);
        EXPECT_EQ(form->Symbol->LibraryCombo->currentText(), index % 2 == 0 ? "Sand and Gravel" : "Clays");

        ClickButton(*form, "OKBtn");
        EXPECT_EQ(form->result(), QDialog::Accepted);
        std::vector<SLayer> expected = TestLayers();
        // Reading back three-dimensional fractures marks porosity and retardation as not given.
        if (index == 3) expected[3].Fractures.Porosity = expected[3].Fractures.Retardation = -1.0;
        EXPECT_EQ(form->Layers, expected);
    }
}

TEST_F(LayerDataFormTest, EachControlEditsItsField) {
    auto form = Open(TestLayers(), 1);
    QWidget& f = *form;
    Child<QLineEdit>(f, "Name")->setText("Silty clay liner");
    Child<TIntegerEdit>(f, "NSubLayers")->WriteValue(9);
    Child<TFloatEdit>(f, "thicknessEdit")->WriteValue(0.75);
    Child<TUnitCombo>(f, "uThickness")->SetText("cm");
    Child<TFloatEdit>(f, "DryDensityEdit")->WriteValue(1850);
    Child<TUnitCombo>(f, "uDryDensity")->SetText("kg/m3");
    Child<TFloatEdit>(f, "PorosityEdit")->WriteValue(0.35);
    Child<TFloatEdit>(f, "HydroDispCoef")->WriteValue(0.02);
    Child<TUnitCombo>(f, "uHDisp")->SetText("m2/a");
    Child<TFloatEdit>(f, "DistCoef0")->WriteValue(2.5);
    Child<TUnitCombo>(f, "uDistCoef")->SetText("m3/kg");
    form->FractureButtons->button(1)->click();
    Child<TFloatEdit>(f, "Spacing11")->WriteValue(0.4);
    Child<TFloatEdit>(f, "OpeningS11")->WriteValue(5e-6);
    Child<TIntegerEdit>(f, "NumSum11")->WriteValue(40);
    Child<TFloatEdit>(f, "DispCoef1")->WriteValue(0.06);
    Child<TFloatEdit>(f, "DistCoef1")->WriteValue(0.9);
    Child<TUnitCombo>(f, "uSpacing1")->SetText("m");
    Child<TUnitCombo>(f, "uOpenSize1")->SetText("µm");
    Child<TUnitCombo>(f, "uDispCoef1")->SetText("m2/a");
    Child<TUnitCombo>(f, "uDCoef1")->SetText("ft3/lb");
    form->Symbol->LibraryCombo->setCurrentIndex(0);
    form->Symbol->SymbolGrid->SetSelection(SymbolCell{2, 1});
    Script.ExpectColor(QColor(1, 2, 3));
    ClickButton(f, "ForegroundColor");
    Script.ExpectColor(QColor(250, 240, 230));
    ClickButton(f, "BackgroundColor");
    Child<TFloatEdit>(f, "FillSizeEdit")->WriteValue(2);
    ClickButton(f, "OKBtn");
    ASSERT_EQ(form->result(), QDialog::Accepted);

    SLayer expected = TestLayer(1, 1);
    expected.Name = "Silty clay liner";
    expected.NSubLayer = 9;
    expected.Thickness = 0.75;
    expected.uThickness = "cm";
    expected.DryDensity = 1850;
    expected.uDryDensity = "kg/m3";
    expected.Porosity = 0.35;
    expected.HydroDispCoef = 0.02;
    expected.uHydroDispCoef = "m2/a";
    expected.DistCoef = 2.5;
    expected.uDistCoef = "m3/kg";
    expected.Fractures.Spacing1 = 0.4;
    expected.Fractures.Thickness1 = 5e-6;
    expected.Fractures.Number1 = 40;
    expected.Fractures.Dispersion = 0.06;
    expected.Fractures.Distribution = 0.9;
    expected.Fractures.uSpacing = "m";
    expected.Fractures.uThickness = "µm";
    expected.Fractures.uDispersion = "m2/a";
    expected.Fractures.uDistribution = "ft3/lb";
    expected.SymbolLibrary = "SG";
    expected.SymbolCode = 14;  // row 2, column 1: 2 x 6 + 1 + 1
    expected.FGColor = MakeColor(1, 2, 3);
    expected.BGColor = MakeColor(250, 240, 230);
    expected.FillSize = 2;
    std::vector<SLayer> layers = TestLayers();
    layers[1] = expected;
    EXPECT_EQ(form->Layers, layers);
}

TEST_F(LayerDataFormTest, CancelAfterMovingAndEditingLeavesTheModelAlone) {
    Model.MaxThickness = 0.0;  // a model that never had a maximum sublayer thickness
    const std::vector<SLayer> given = TestLayers();
    auto form = Open(given);
    form->Name->setText("edited");
    ClickButton(*form, "NextBtn");
    form->Thickness.Value->WriteValue(1);
    ClickButton(*form, "LastBtn");
    ClickButton(*form, "CancelBtn");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // The moves changed only the dialog's copy; the caller, who copies back only on OK, keeps its list.
    EXPECT_EQ(form->Layers[0].Name, "edited");
    EXPECT_EQ(given, TestLayers());
    // The default maximum written by the first read-back stays, and counts as not specified.
    EXPECT_EQ(Model.MaxThickness, 5.0);
    EXPECT_FALSE(Model.MaxThicknessSpecified);
}

// A unit typed into the thickness unit box, reached by Tab from the thickness as a user does: a name
// of the box's list (in any case) is stored as that name; anything else is refused at OK and before a
// move, with the box focused again and nothing stored.
TEST_F(LayerDataFormTest, TypedUnitsAreStoredAsTheirItemOrRefused) {
    struct Case {
        QString Typed;
        std::string Stored;  // empty: refused with Message
        QString Message;
    };
    const std::vector<Case> cases = {
        {"cm", "cm", {}},
        {"CM", "cm", {}},
        {"1.8", {}, "1.8 is not a known unit."},
        {"", {}, " is not a known unit."},
        {"m/yr ", {}, "m/yr is not a known unit."},
    };
    for (const bool moving : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((moving ? "Next, typed \"" : "OK, typed \"") + c.Typed.toStdString() + "\"");
            auto form = Open(TestLayers());
            form->activateWindow();
            for (int i = 0; i < 100 && !form->isActiveWindow(); ++i) QApplication::processEvents();
            ASSERT_TRUE(form->isActiveWindow());
            form->Thickness.Value->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(form->Thickness.Unit->hasFocus()) << "Tab leads from the thickness to its unit";
            QLineEdit* typing = form->Thickness.Unit->lineEdit();
            typing->selectAll();
            if (c.Typed.isEmpty())
                QTest::keyClick(typing, Qt::Key_Delete);
            else
                QTest::keyClicks(typing, c.Typed);
            if (c.Stored.empty()) Script.ExpectMessage("Error in Input Data", c.Message, MessageAnswer::Ok);
            ClickButton(*form, moving ? "NextBtn" : "OKBtn");
            Script.Verify();
            if (c.Stored.empty()) {
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(form->Navigator->Index(), 0) << "no move";
                EXPECT_TRUE(form->Thickness.Unit->hasFocus());
                EXPECT_EQ(form->Layers, TestLayers()) << "nothing is stored";
                ClickButton(*form, "CancelBtn");
                continue;
            }
            if (moving) {
                EXPECT_EQ(form->Navigator->Index(), 1);
                ClickButton(*form, "OKBtn");
            }
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_EQ(form->Layers[0].uThickness, c.Stored);
        }
    }
}

TEST_F(LayerDataFormTest, HelpOpensTopic204) {
    auto form = Open(TestLayers());
    Script.ExpectHelp(204);
    ClickButton(*form, "HelpBtn");
    EXPECT_TRUE(form->isVisible());
}

// The number of sublayers typed against the maximum sublayer thickness, read back on OK or before a
// move. Counts by hand: trunc(t / max + 0.9), t in the working length unit.
TEST_F(LayerDataFormTest, SublayerThicknessAboveTheMaximumIsQuestioned) {
    struct Case {
        const char* What;
        double Thickness;
        const char* Unit;
        int SubLayers;
        double MaxThickness;
        const char* WorkingDepth;
        std::optional<MessageAnswer> Answer;  // nullopt: no question
        int Stored;
        const char* Button = "OKBtn";
    };
    const Case cases[] = {
        {"12 m in 2", 12, "m", 2, 5, "m", MessageAnswer::Yes, 3},
        {"10 m in 2: 5 m is the maximum itself", 10, "m", 2, 5, "m", std::nullopt, 2},
        {"10.4 m in 1", 10.4, "m", 1, 5, "m", MessageAnswer::Yes, 2},
        {"No keeps the count", 12, "m", 2, 5, "m", MessageAnswer::No, 2},
        {"a maximum of 0 stands for 5", 12, "m", 2, 0, "m", MessageAnswer::Yes, 3},
        {"the thickness converts to metres", 1200, "cm", 2, 5, "m", MessageAnswer::Yes, 3},
        // 12 m = 39.37 ft against 5 ft: 7.87 + 0.9.
        {"the maximum is in the working unit", 12, "m", 2, 5, "ft", MessageAnswer::Yes, 8},
        {"0 sublayers are checked as one", 4, "m", 0, 5, "m", std::nullopt, 0},
        {"0 sublayers of a thick layer", 6, "m", 0, 5, "m", MessageAnswer::Yes, 2},
        {"asked before a move too", 12, "m", 2, 5, "m", MessageAnswer::Yes, 3, "NextBtn"},
        {"No before a move", 12, "m", 2, 5, "m", MessageAnswer::No, 2, "LastBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Model.Units = SetWorkingUnits(c.WorkingDepth, "yr", "mg/L");
        Model.MaxThickness = c.MaxThickness;
        Model.MaxThicknessSpecified = false;
        auto form = Open(TestLayers());
        form->Thickness.Value->WriteValue(c.Thickness);
        form->Thickness.Unit->SetText(c.Unit);
        form->NSubLayers->WriteValue(c.SubLayers);
        if (c.Answer) Script.ExpectMessage(kQuestionCaption, kQuestionText, *c.Answer);
        const std::size_t promptsBefore = Script.Shown().size();
        ClickButton(*form, c.Button);
        ASSERT_EQ(Script.Shown().size(), promptsBefore + (c.Answer ? 1 : 0));
        if (c.Answer) {
            EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error);
            EXPECT_EQ(Script.Shown().back().Buttons, MessageButtons::YesNo);
        }
        EXPECT_EQ(form->Layers[0].NSubLayer, c.Stored);
        EXPECT_EQ(form->Layers[0].Thickness, c.Thickness);
        EXPECT_EQ(Model.MaxThickness, c.MaxThickness == 0 ? 5.0 : c.MaxThickness);
        EXPECT_FALSE(Model.MaxThicknessSpecified);
        // OK closes with OK whatever the answer.
        if (std::string_view(c.Button) == "OKBtn") {
            EXPECT_EQ(form->result(), QDialog::Accepted);
        }
    }
}

// A layer too thick for the sublayers a column holds is not offered an adjustment: the question names
// the count it would need ("more than 999" where no column holds it, never a saturated integer) and the
// room left, and asks whether to keep the typed count. Yes keeps it and closes; No keeps the dialog open
// on the layer with nothing read back. The other three layers take 3 + 4 + 5 sublayers of the 999.
TEST_F(LayerDataFormTest, TheSublayerAdjustmentNeverOffersMoreThanTheColumnHolds) {
    const struct {
        double Thickness;
        const char* Needed;  // nullptr: the adjustment is offered
        MessageAnswer Answer;
    } cases[] = {
        {1e300, "more than 999", MessageAnswer::Yes},
        {1e300, "more than 999", MessageAnswer::No},
        {1e308, "more than 999", MessageAnswer::Yes},
        {6000.0, "more than 999", MessageAnswer::No},  // 1200.9
        {4980.0, "996", MessageAnswer::No},            // 996.9: what a column holds, not this one
        {4000.0, nullptr, MessageAnswer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Thickness << " m, answer " << static_cast<int>(c.Answer));
        auto form = Open(TestLayers());
        int others = 0;
        for (std::size_t i = 1; i < form->Layers.size(); ++i) others += form->Layers[i].NSubLayer;
        const SLayer before = form->Layers[0];
        form->Thickness.Value->WriteValue(c.Thickness);
        form->Thickness.Unit->SetText("m");
        form->NSubLayers->WriteValue(2);
        form->Name->setText("edited");
        if (c.Needed == nullptr) {
            Script.ExpectMessage(kQuestionCaption, kQuestionText, c.Answer);
        } else {
            Script.ExpectMessage(
                kQuestionCaption,
                "Sublayer thickness is greater than the maximum permitted, and this layer would need " +
                    QString(c.Needed) +
                    " sublayers to keep below it. A column holds at most 999 sublayers in all, which leaves "
                    "at most " +
                    QString::number(999 - others) +
                    " for this layer. Would you like to keep the number of sublayers as typed? Choose No to "
                    "change the thickness, or cancel and raise the maximum sublayer thickness.",
                c.Answer);
        }
        ClickButton(*form, "OKBtn");
        Script.Verify();
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Buttons, MessageButtons::YesNo);
        EXPECT_EQ(Script.Shown().back().Text.contains("2147483647"), false);
        if (c.Answer == MessageAnswer::Yes) {
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_EQ(form->Layers[0].NSubLayer, c.Needed ? 2 : 800) << "4000 m by 5 m: trunc(800.9)";
            EXPECT_EQ(form->Layers[0].Thickness, c.Thickness);
        } else {
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->result(), 0) << "not closed";
            EXPECT_EQ(form->Layers[0], before) << "nothing is read back";
            EXPECT_EQ(form->Name->text(), "edited") << "the typed values stay for mending";
            // A move is refused the same way: the layer stays shown.
            Script.ExpectMessage(kQuestionCaption, "would need", MessageAnswer::No, TextMatch::Contains);
            ClickButton(*form, "NextBtn");
            Script.Verify();
            EXPECT_EQ(form->LayerIndex, 0);
            EXPECT_EQ(form->Layers[0], before);
            ClickButton(*form, "CancelBtn");
            EXPECT_EQ(form->result(), QDialog::Rejected);
        }
    }
}

// Each button reads the shown layer back, then moves; at the ends it does nothing at all. The shown
// layer's name is edited before the click, so a read-back shows in the dialog's list.
TEST_F(LayerDataFormTest, NavigationReadsBackBeforeEveryMoveAndDoesNothingAtTheEnds) {
    struct Case {
        int Start;
        const char* Button;
        std::optional<int> Target;  // nullopt: nothing happens
        int Count = 4;              // LayerCount; the list holds 4 layers
    };
    const Case cases[] = {
        {0, "FirstBtn", std::nullopt},
        {0, "PreviousBtn", std::nullopt},
        {0, "NextBtn", 1},
        {0, "LastBtn", 3},
        {2, "FirstBtn", 0},
        {2, "PreviousBtn", 1},
        {2, "NextBtn", 3},
        {2, "LastBtn", 3},
        {3, "NextBtn", std::nullopt},
        {3, "LastBtn", std::nullopt},
        {3, "PreviousBtn", 2},
        // A number of layers above what the list holds moves only over the layers there are.
        {2, "LastBtn", 3, 6},
        {3, "NextBtn", std::nullopt, 6},
        {9, "NextBtn", std::nullopt, 6},  // an index beyond the list opens on the last layer
        // A smaller number of layers bounds the moves.
        {0, "LastBtn", 1, 2},
        {1, "NextBtn", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " " + c.Button + " of " + std::to_string(c.Count));
        auto form = Open(TestLayers(), c.Start, c.Count);
        const int shown = form->LayerIndex;
        ASSERT_LT(shown, 4);
        form->Name->setText("edited");
        form->PageControl->setCurrentWidget(form->SymbolSheet);
        ClickButton(*form, c.Button);

        const int now = c.Target.value_or(shown);
        EXPECT_EQ(form->LayerIndex, now);
        EXPECT_EQ(form->Navigator->NumberText->text(), QString::number(now + 1));
        EXPECT_EQ(form->Layers[shown].Name, c.Target ? "edited" : TestLayer(shown, 0).Name);
        if (c.Target) {
            EXPECT_EQ(form->Name->text(), QString::fromStdString(TestLayer(now, 0).Name));
            EXPECT_EQ(form->PageControl->currentWidget(), form->LayerTab);
            EXPECT_EQ(VisibleFractureTabs(*form),
                      now == 0 ? QStringList{} : QStringList{QString("Fracture%1Tab").arg(now)});
        } else {
            EXPECT_EQ(form->Name->text(), "edited");
            EXPECT_EQ(form->PageControl->currentWidget(), form->SymbolSheet);
        }
        ASSERT_EQ(form->Layers.size(), 4u);  // nothing added or removed
    }
}

TEST_F(LayerDataFormTest, AnEmptyListShowsAndReadsNothing) {
    auto form = Open({}, 0, 3);
    ClickButton(*form, "NextBtn");
    ClickButton(*form, "LastBtn");
    ClickButton(*form, "OKBtn");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->Layers.empty());
    EXPECT_EQ(form->LayerIndex, 0);
}

// The type chosen shows its sheet alone and makes it active; only that sheet is read on OK, and only
// the sets the type has.
TEST_F(LayerDataFormTest, OnlyTheSheetOfTheChosenTypeIsStored) {
    struct Case {
        int Type;
        QStringList Tabs;
    };
    const Case cases[] = {{0, {}}, {1, {"Fracture1Tab"}}, {2, {"Fracture2Tab"}}, {3, {"Fracture3Tab"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        auto form = Open(TestLayers(), 2);  // a layer of type 2
        form->FractureButtons->button(c.Type)->click();
        EXPECT_EQ(VisibleFractureTabs(*form), c.Tabs);
        EXPECT_EQ(form->PageControl->currentWidget(),
                  c.Type == 0 ? form->LayerTab : form->FractureSheets[c.Type - 1].Tab);
        // Every sheet gets its own values, different from the layer's and from each other sheet's.
        for (int d = 1; d <= 3; ++d) {
            const TFractureSheet& sheet = form->FractureSheets[d - 1];
            for (int set = 0; set < d; ++set) {
                sheet.Spacing[set]->WriteValue(100 * d + set);
                sheet.Opening[set]->WriteValue(0.125 * d + set);
                sheet.NumSum[set]->WriteValue(1000 * d + set);
            }
            sheet.DispCoef->WriteValue(0.5 * d);
            sheet.DistCoef->WriteValue(0.25 * d);
            sheet.uSpacing->SetText("in");
            sheet.uOpenSize->SetText("mil");
            sheet.uDispCoef->SetText("ft2/a");
            sheet.uDCoef->SetText("in3/lb");
        }
        ClickButton(*form, "OKBtn");

        const SFractures before = TestLayer(2, 2).Fractures;
        SFractures expected = before;
        const int d = c.Type;
        if (d >= 1) {
            expected.Spacing1 = 100 * d, expected.Thickness1 = 0.125 * d, expected.Number1 = 1000 * d;
            expected.Dispersion = 0.5 * d, expected.Distribution = 0.25 * d;
            expected.uSpacing = "in", expected.uThickness = "mil";
            expected.uDispersion = "ft2/a", expected.uDistribution = "in3/lb";
        }
        if (d >= 2) {
            expected.Spacing2 = 100 * d + 1, expected.Thickness2 = 0.125 * d + 1,
            expected.Number2 = 1000 * d + 1;
        }
        if (d == 3) {
            expected.Spacing3 = 302, expected.Thickness3 = 2.375, expected.Number3 = 3002;
            expected.Porosity = expected.Retardation = -1.0;
        }
        EXPECT_EQ(form->Layers[2].FractureType, c.Type);
        EXPECT_EQ(form->Layers[2].Fractures, expected);
    }
}

TEST_F(LayerDataFormTest, MovingTheMouseOverTheGridDescribesTheSymbolUnderIt) {
    auto form = Open(TestLayers(), 0);  // library "Sand and Gravel", 18 descriptions
    TSymbolGrid& grid = *form->Symbol->SymbolGrid;
    const auto moveTo = [&](SymbolCell cell) {
        const QPointF at = QRectF(grid.CellRect(cell)).center();
        QMouseEvent move(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&grid, &move);
        return form->Symbol->StatusBar->currentMessage();
    };
    EXPECT_EQ(moveTo({1, 2}), "Symbol 9\n");  // 6 x 1 + 2 = 8: the ninth description
    EXPECT_EQ(moveTo({2, 5}), "Symbol 18\n");

    // "Clays" describes two symbols only; beyond them the status bar keeps what it showed.
    form->Symbol->LibraryCombo->setCurrentIndex(1);
    EXPECT_EQ(moveTo({0, 1}), "Silty clay\n");
    EXPECT_EQ(moveTo({1, 0}), "Silty clay\n");
}

// OK takes every value as typed, also those a run refuses (a run names them): the layer shown and a
// fractured one keep them, and the dialog closes.
TEST_F(LayerDataFormTest, OkTakesTheValuesARunRefusesAsTyped) {
    struct Case {
        const char* Field;  // the edit, on the layer shown (layer 2, fractured in two dimensions)
        const char* Typed;
        std::function<double(const SLayer&)> Stored;
        double Expected;
    };
    const Case cases[] = {
        {"DistCoef0", "-0.001", [](const SLayer& l) { return l.DistCoef; }, -0.001},
        {"DryDensityEdit", "-1.9", [](const SLayer& l) { return l.DryDensity; }, -1.9},
        {"PorosityEdit", "1.5", [](const SLayer& l) { return l.Porosity; }, 1.5},
        {"PorosityEdit", "0", [](const SLayer& l) { return l.Porosity; }, 0.0},
        {"NSubLayers", "-2", [](const SLayer& l) { return l.NSubLayer; }, -2.0},
        {"thicknessEdit", "0", [](const SLayer& l) { return l.Thickness; }, 0.0},
        {"HydroDispCoef", "-1", [](const SLayer& l) { return l.HydroDispCoef; }, -1.0},
        {"DispCoef2", "0", [](const SLayer& l) { return l.Fractures.Dispersion; }, 0.0},
        {"OpeningS21", "-0.1", [](const SLayer& l) { return l.Fractures.Thickness1; }, -0.1},
        {"Spacing22", "0", [](const SLayer& l) { return l.Fractures.Spacing2; }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Field << " " << c.Typed);
        auto form = Open(TestLayers(), 2);
        ASSERT_EQ(form->Layers[2].FractureType, 2);
        auto* edit = form->findChild<QLineEdit*>(c.Field);
        ASSERT_NE(edit, nullptr);
        edit->setText(c.Typed);
        ClickButton(*form, "OKBtn");
        Script.Verify();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(c.Stored(form->Layers[2]), c.Expected);
    }
}

}  // namespace
}  // namespace quellix
