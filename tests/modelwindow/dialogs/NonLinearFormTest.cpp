// The "Non-Linear Sorption" dialog driven as the model window's sorption command uses it.
#include "modelwindow/dialogs/forms/NonLinearForm.h"

#include "controls/ListNavigation.h"
#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quellix {
namespace {

// Three layers of Freundlich (k = 1) or Langmuir (k = 2) parameters, every value distinct and a short
// binary fraction, so that showing it in 15 digits and reading it back gives it back unchanged.
SFreundlich TestRecord(int k) {
    SFreundlich record;
    record.Iterations = 10 * k;
    record.MinConc = 0.25 * k;
    record.uMinConc = k == 1 ? "mg/L" : "ug/L";
    for (int layer = 0; layer < 3; ++layer) {
        record.Coeff1.push_back(k + layer / 4.0);
        record.uCoeff.push_back(layer == 1 ? "ML/G" : "mL/g");  // a typed unit that is no item
        record.Coeff2.push_back(0.5 + k / 8.0 + layer / 16.0);
    }
    return record;
}

// The items of SorptionRadio.
constexpr int kNoneItem = 0;
constexpr int kFreundlichItem = 1;
constexpr int kLangmuirItem = 2;

// What the coefficient edits show, or a layer's entry: value 1, its unit, value 2.
struct Shown {
    double Coeff1;
    std::string Unit;
    double Coeff2;
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* out) {
    *out << "{" << s.Coeff1 << ", \"" << s.Unit << "\", " << s.Coeff2 << "}";
}

class NonLinearFormTest : public ScriptedTest {
  protected:
    // The dialog as the sorption command opens it, then shown (which fills the controls).
    static std::unique_ptr<TNonLinearForm> Open(int type, SFreundlich freundlich, SLangmuir langmuir,
                                                int numLayers = 3) {
        auto form = std::make_unique<TNonLinearForm>(nullptr, "/help/Quellix.chm");
        form->FreundlichData = std::move(freundlich);
        form->LangmuirData = std::move(langmuir);
        form->NumLayers = numLayers;
        form->SorptionType = type;
        form->show();
        return form;
    }

    static void Select(TNonLinearForm& form, int item) { form.SorptionRadio->Item(item)->click(); }

    static bool LayerTabShown(const TNonLinearForm& form) {
        return form.PageControl1->isTabVisible(form.PageControl1->indexOf(form.LayerSheet));
    }

    static Shown ShownCoefficients(const TNonLinearForm& form) {
        return {form.Coef1.Value->Value(), form.Coef1.Unit->Text(), form.Coef2E->Value()};
    }
    static Shown EntryOf(const SFreundlich& record, int layer) {
        const auto i = static_cast<std::size_t>(layer);
        return {record.Coeff1.at(i), record.uCoeff.at(i), record.Coeff2.at(i)};
    }
    static void Type(TNonLinearForm& form, const Shown& values) {
        form.Coef1.Value->WriteValue(values.Coeff1);
        form.Coef1.Unit->SetText(values.Unit);
        form.Coef2E->WriteValue(values.Coeff2);
    }
};

TEST_F(NonLinearFormTest, OkWithoutEditsHandsBackWhatCameIn) {
    struct Case {
        int Type;
        int Item;
        int Returned;  // a stored type other than 0 and 4 is shown and returned as Langmuir
        const char* Coeff1Label;
        const char* Coeff2Label;
        const char* Formula;
    };
    const Case cases[] = {
        {0, kNoneItem, 0, "Coefficient 1", "Coefficent 2", "S = Kf * c ** E"},
        {4, kFreundlichItem, 4, "Coefficient Kf", "Exponent E", "S = Kf * c ** E"},
        {8, kLangmuirItem, 8, "Parameter Sm", "Parameter b", "S = (Sm b c)/(1 + b c)"},
        {12, kLangmuirItem, 8, "Parameter Sm", "Parameter b", "S = (Sm b c)/(1 + b c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.Type));
        auto form = Open(c.Type, TestRecord(1), TestRecord(2));
        EXPECT_EQ(form->windowTitle(), "Non-Linear Sorption");
        EXPECT_EQ(form->objectName(), "NonLinearForm");
        EXPECT_EQ(form->SorptionRadio->ItemIndex(), c.Item);
        EXPECT_EQ(form->PageControl1->currentWidget(), form->SorptionDataSheet);
        EXPECT_EQ(form->Navigator->NumberText->text(), "1");
        EXPECT_EQ(form->CurrentLayer, 0);
        const bool some = c.Type != 0;
        EXPECT_EQ(LayerTabShown(*form), some);
        for (QWidget* control :
             {static_cast<QWidget*>(form->NIterationE), static_cast<QWidget*>(form->MaxIterationL),
              static_cast<QWidget*>(form->MinRefConc.Value), static_cast<QWidget*>(form->MinRefConc.Unit),
              static_cast<QWidget*>(form->MinRefConcL)}) {
            EXPECT_EQ(control->isVisible(), some) << control->objectName().toStdString();
        }
        EXPECT_EQ(form->Coef1Label->text(), c.Coeff1Label);
        EXPECT_EQ(form->Coef2Label->text(), c.Coeff2Label);
        EXPECT_EQ(form->Formula->text(), c.Formula);
        if (some) {
            const SFreundlich shown = c.Item == kFreundlichItem ? TestRecord(1) : TestRecord(2);
            EXPECT_EQ(form->NIterationE->Value(), shown.Iterations);
            EXPECT_EQ(form->MinRefConc.Value->Value(), shown.MinConc);
            EXPECT_EQ(form->MinRefConc.Unit->Text(), shown.uMinConc);
            EXPECT_EQ(ShownCoefficients(*form), EntryOf(shown, 0));
        }

        ClickButton(*form, "OKBtn");
        ASSERT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(form->SorptionType, c.Returned);
        EXPECT_EQ(form->FreundlichData, TestRecord(1));
        EXPECT_EQ(form->LangmuirData, TestRecord(2));
    }
}

TEST_F(NonLinearFormTest, EachControlEditsItsFieldOfTheSelectedType) {
    for (const int item : {kFreundlichItem, kLangmuirItem}) {
        SCOPED_TRACE("item " + std::to_string(item));
        auto form = Open(item == kFreundlichItem ? 4 : 8, TestRecord(1), TestRecord(2));
        form->NIterationE->WriteValue(75);
        form->MinRefConc.Value->WriteValue(0.003);
        form->MinRefConc.Unit->SetText("mol/m3");
        Type(*form, {12.5, "cm3/g", 0.9});
        ClickButton(*form, "LastBtn");
        Type(*form, {7.75, "Ft3/slg", 0.6});  // kept as typed
        ClickButton(*form, "OKBtn");
        ASSERT_EQ(form->result(), QDialog::Accepted);

        SFreundlich edited = TestRecord(item);
        edited.Iterations = 75;
        edited.MinConc = 0.003;
        edited.uMinConc = "mol/m3";
        edited.Coeff1 = {12.5, edited.Coeff1[1], 7.75};
        edited.uCoeff = {"cm3/g", edited.uCoeff[1], "Ft3/slg"};
        edited.Coeff2 = {0.9, edited.Coeff2[1], 0.6};
        EXPECT_EQ(form->SorptionType, item == kFreundlichItem ? 4 : 8);
        EXPECT_EQ(item == kFreundlichItem ? form->FreundlichData : form->LangmuirData, edited);
        EXPECT_EQ(item == kFreundlichItem ? form->LangmuirData : form->FreundlichData,
                  TestRecord(item == kFreundlichItem ? 2 : 1));
    }
}

TEST_F(NonLinearFormTest, CancelAfterEditsHandsBackNothing) {
    const SFreundlich freundlich = TestRecord(1);
    auto form = Open(4, freundlich, TestRecord(2));
    form->NIterationE->WriteValue(3);
    Type(*form, {99, "cm3/g", 9});
    ClickButton(*form, "NextBtn");
    Select(*form, kLangmuirItem);
    ClickButton(*form, "CancelBtn");
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // The dialog's copies changed; the command copies back only on OK, so the model keeps its records.
    EXPECT_EQ(form->FreundlichData.Coeff1[0], 99);
    EXPECT_EQ(freundlich, TestRecord(1));
}

TEST_F(NonLinearFormTest, HelpOpensTopic244) {
    auto form = Open(4, TestRecord(1), TestRecord(2));
    Script.ExpectHelp(244);
    ClickButton(*form, "HelpBtn");
    EXPECT_TRUE(form->isVisible());
}

// Each button reads the shown layer back, then moves; at the ends it does nothing at all, not even read
// back. The shown layer's first coefficient is edited before the click.
TEST_F(NonLinearFormTest, NavigationReadsBackBeforeEveryMoveAndDoesNothingAtTheEnds) {
    struct Case {
        int Start;
        const char* Button;
        std::optional<int> Target;  // nullopt: nothing happens
        int NumLayers = 3;          // the lists hold 3 layers
    };
    const Case cases[] = {
        {0, "FirstBtn", std::nullopt},
        {0, "PreviousBtn", std::nullopt},
        {0, "NextBtn", 1},
        {0, "LastBtn", 2},
        {1, "FirstBtn", 0},
        {1, "PreviousBtn", 0},
        {1, "NextBtn", 2},
        {1, "LastBtn", 2},
        {2, "NextBtn", std::nullopt},
        {2, "LastBtn", std::nullopt},
        {2, "PreviousBtn", 1},
        {2, "FirstBtn", 0},
        // A model that lost a layer keeps the lost layer's coefficients but does not move onto them.
        {0, "LastBtn", 1, 2},
        {1, "NextBtn", std::nullopt, 2},
        // One layer: nowhere to go.
        {0, "NextBtn", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " " + c.Button + " of " + std::to_string(c.NumLayers));
        auto form = Open(4, TestRecord(1), TestRecord(2), c.NumLayers);
        for (int i = 0; i < c.Start; ++i) ClickButton(*form, "NextBtn");
        ASSERT_EQ(form->CurrentLayer, c.Start);
        form->Coef1.Value->WriteValue(42);
        ClickButton(*form, c.Button);

        const int now = c.Target.value_or(c.Start);
        EXPECT_EQ(form->CurrentLayer, now);
        EXPECT_EQ(form->Navigator->NumberText->text(), QString::number(now + 1));
        EXPECT_EQ(form->FreundlichData.Coeff1[c.Start], c.Target ? 42 : TestRecord(1).Coeff1[c.Start]);
        if (c.Target) {
            EXPECT_EQ(ShownCoefficients(*form), EntryOf(TestRecord(1), now));
        } else {
            EXPECT_EQ(form->Coef1.Value->Value(), 42);
        }
        ASSERT_EQ(form->FreundlichData.Coeff1.size(), 3u);  // nothing added or removed
    }
}

TEST_F(NonLinearFormTest, ChoosingATypeForAModelWithoutSorptionDataGivesEveryLayerZeroCoefficients) {
    struct Case {
        int Item;
        const char* Formula;
    };
    for (const Case c :
         {Case{kFreundlichItem, "S = Kf * c ** E"}, Case{kLangmuirItem, "S = (Sm b c)/(1 + b c)"}}) {
        SCOPED_TRACE("item " + std::to_string(c.Item));
        auto form = Open(0, {}, {});
        EXPECT_FALSE(LayerTabShown(*form));
        Select(*form, c.Item);
        EXPECT_TRUE(LayerTabShown(*form));
        EXPECT_TRUE(form->NIterationE->isVisible());
        EXPECT_EQ(form->Formula->text(), c.Formula);
        const SFreundlich& chosen = c.Item == kFreundlichItem ? form->FreundlichData : form->LangmuirData;
        const SFreundlich& other = c.Item == kFreundlichItem ? form->LangmuirData : form->FreundlichData;
        const SFreundlich expected = [] {
            SFreundlich r;
            r.Coeff1 = {0, 0, 0};
            r.uCoeff = {"m3/kg", "m3/kg", "m3/kg"};
            r.Coeff2 = {0, 0, 0};
            return r;
        }();
        EXPECT_EQ(chosen, expected);
        EXPECT_EQ(other, SFreundlich{});
        EXPECT_EQ(ShownCoefficients(*form), (Shown{0, "m3/kg", 0}));

        ClickButton(*form, "LastBtn");
        EXPECT_EQ(form->Navigator->NumberText->text(), "3");
        ClickButton(*form, "OKBtn");
        EXPECT_EQ(form->SorptionType, c.Item == kFreundlichItem ? 4 : 8);
        EXPECT_EQ(chosen, expected);
    }
}

// Beside the coefficients the dialog says in which unit c enters the isotherm: mg/L whatever the model's
// concentration unit, or the model's own unit where that has no factor to mg/L; it follows the type.
TEST_F(NonLinearFormTest, TheIsothermsConcentrationUnitIsShownBesideTheCoefficients) {
    struct Case {
        const char* ModelUnit;
        int Item;
        const char* Note;
    };
    const Case cases[] = {
        {"ug/L", kFreundlichItem, "c in mg/L: Kf is the distribution coefficient at c = 1 mg/L"},
        {"kg/m3", kLangmuirItem, "c in mg/L, b in L/mg: Sm b is the distribution coefficient at c = 0"},
        {"mol/m3", kFreundlichItem, "c in mol/m3: Kf is the distribution coefficient at c = 1 mol/m3"},
        {"mol/m3", kLangmuirItem,
         "c in mol/m3, b in 1/(mol/m3): Sm b is the distribution coefficient at c = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ModelUnit) + " item " + std::to_string(c.Item));
        auto form = std::make_unique<TNonLinearForm>(nullptr, "/help/Quellix.chm");
        form->FreundlichData = TestRecord(1);
        form->LangmuirData = TestRecord(2);
        form->NumLayers = 3;
        form->uConc = c.ModelUnit;
        form->SorptionType = c.Item == kFreundlichItem ? 8 : 4;  // the other type first
        form->show();
        Select(*form, c.Item);
        EXPECT_EQ(form->IsothermUnitL->text().toStdString(), c.Note);
        EXPECT_EQ(form->IsothermUnitL->parentWidget(), form->LayerSheet);
    }
}

// A layer added to the model after the coefficients were entered gets zero coefficients; the layers that
// had coefficients keep them.
TEST_F(NonLinearFormTest, ALayerAddedLaterGetsAnEntryAndTheOthersKeepTheirs) {
    const SFreundlich given = TestRecord(1);  // three layers
    auto form = Open(4, given, TestRecord(2), 4);
    ClickButton(*form, "LastBtn");
    EXPECT_EQ(form->CurrentLayer, 3);
    EXPECT_EQ(ShownCoefficients(*form), (Shown{0, "m3/kg", 0}));
    Type(*form, {5.5, "mL/g", 0.75});
    // Selecting the type again changes nothing that is there.
    Select(*form, kFreundlichItem);
    ClickButton(*form, "OKBtn");
    SFreundlich expected = given;
    expected.Coeff1.push_back(5.5);
    expected.uCoeff.push_back("mL/g");
    expected.Coeff2.push_back(0.75);
    EXPECT_EQ(form->FreundlichData, expected);
    // The Langmuir record is sized only when Langmuir is selected.
    EXPECT_EQ(form->LangmuirData, TestRecord(2));
}

// Each type keeps its own values through a switch: what was typed goes back into the type it was typed
// for, and the edits then show the other type's values, so one type's numbers never end up in the other.
TEST_F(NonLinearFormTest, SwitchingTypesKeepsBothSetsAndOkStoresTheTypeSelectedLast) {
    auto form = Open(4, TestRecord(1), TestRecord(2));
    ClickButton(*form, "NextBtn");
    form->NIterationE->WriteValue(33);
    Type(*form, {6.5, "cm3/g", 0.125});

    Select(*form, kLangmuirItem);
    EXPECT_EQ(form->Coef1Label->text(), "Parameter Sm");
    EXPECT_EQ(form->NIterationE->Value(), TestRecord(2).Iterations);
    EXPECT_EQ(ShownCoefficients(*form), EntryOf(TestRecord(2), 1));
    ClickButton(*form, "NextBtn");  // reads the Langmuir layer 2 back unchanged

    Select(*form, kFreundlichItem);
    EXPECT_EQ(form->Coef1Label->text(), "Coefficient Kf");
    EXPECT_EQ(form->NIterationE->Value(), 33);
    EXPECT_EQ(ShownCoefficients(*form), EntryOf(TestRecord(1), 2));
    ClickButton(*form, "PreviousBtn");
    EXPECT_EQ(ShownCoefficients(*form), (Shown{6.5, "cm3/g", 0.125}));

    Select(*form, kLangmuirItem);
    ClickButton(*form, "OKBtn");
    EXPECT_EQ(form->SorptionType, 8);
    EXPECT_EQ(form->LangmuirData, TestRecord(2));
    SFreundlich freundlich = TestRecord(1);
    freundlich.Iterations = 33;
    freundlich.Coeff1[1] = 6.5;
    freundlich.uCoeff[1] = "cm3/g";
    freundlich.Coeff2[1] = 0.125;
    EXPECT_EQ(form->FreundlichData, freundlich);
}

TEST_F(NonLinearFormTest, NoneOnOkGivesTypeZeroAndLeavesBothRecords) {
    auto form = Open(8, TestRecord(1), TestRecord(2));
    Select(*form, kNoneItem);
    EXPECT_FALSE(LayerTabShown(*form));
    EXPECT_FALSE(form->NIterationE->isVisible());
    EXPECT_FALSE(form->MinRefConc.Unit->isVisible());
    ClickButton(*form, "LastBtn");  // on the hidden sheet: moves over nothing
    EXPECT_EQ(form->CurrentLayer, 0);
    ClickButton(*form, "OKBtn");
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->SorptionType, 0);
    EXPECT_EQ(form->FreundlichData, TestRecord(1));
    EXPECT_EQ(form->LangmuirData, TestRecord(2));
}

// Records from a file whose lists and number of layers do not agree: nothing is read or written past a
// list, and no list is shortened.
TEST_F(NonLinearFormTest, ListsThatDoNotMatchTheLayersAreHandledSafely) {
    {
        SCOPED_TRACE("no layers");
        auto form = Open(4, TestRecord(1), TestRecord(2), 0);
        ClickButton(*form, "LastBtn");
        EXPECT_EQ(form->CurrentLayer, 0);
        Type(*form, {1, "cm3/g", 1});  // shows no layer, so goes nowhere
        ClickButton(*form, "OKBtn");
        EXPECT_EQ(form->FreundlichData, TestRecord(1));
    }
    {
        SCOPED_TRACE("lists of different lengths");
        SFreundlich given = TestRecord(1);
        given.uCoeff.resize(1);
        given.Coeff2.clear();
        auto form = Open(4, given, TestRecord(2), 2);
        ClickButton(*form, "LastBtn");
        EXPECT_EQ(form->CurrentLayer, 1);
        ClickButton(*form, "OKBtn");
        SFreundlich expected = given;
        expected.uCoeff = {"mL/g", "m3/kg"};
        expected.Coeff2 = {0, 0};
        EXPECT_EQ(form->FreundlichData, expected);
    }
    {
        SCOPED_TRACE("an absurd number of layers");
        auto form = Open(8, TestRecord(1), TestRecord(2), 1'000'000'000);
        ClickButton(*form, "LastBtn");
        EXPECT_EQ(form->CurrentLayer, kMaxLayerCount - 1);
        ClickButton(*form, "OKBtn");
        EXPECT_EQ(form->LangmuirData.Coeff1.size(), static_cast<std::size_t>(kMaxLayerCount));
        EXPECT_EQ(form->LangmuirData.Coeff1[2], TestRecord(2).Coeff1[2]);
    }
}

}  // namespace
}  // namespace quellix
