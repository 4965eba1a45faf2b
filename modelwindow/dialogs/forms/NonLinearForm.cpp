/*
 * Builds and drives the Non-Linear Sorption dialog: one tab for the sorption type, its iteration
 * limit and minimum reference concentration, and one tab for the two coefficients of one layer at
 * a time. FreundlichData and LangmuirData are both edited, and ShownType names the record the
 * controls hold at any moment. Each change of type, each layer move and OK first read the controls
 * back into that record, then show the next values. RecordOf picks the record from the radio item
 * that SorptionItemOf gives for a type. The layer navigator's count, read-back and show hooks tie
 * its buttons to NavigableCount, ReadLayerCoefficientControls and ShowMovedTo.
 */
#include "modelwindow/dialogs/forms/NonLinearForm.h"

#include "controls/forms/FloatEdit.h"
#include "controls/forms/IntegerEdit.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "model/units/UnitNames.h"
#include "modelwindow/dialogs/NonLinearRules.h"
#include "platform/forms/TabPages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstddef>
#include <utility>

namespace quellix {

// QPointer turns null by itself once the dialog object is destroyed.
QPointer<TNonLinearForm> NonLinearForm;

namespace {

// The help topic handed to TInputDialog together with the help file.
constexpr int kHelpTopic = 244;

// The labels of the coefficients and the formula of each type, as the program has always shown them.
struct TypeTexts {
    const char* Coeff1;
    const char* Coeff2;
    const char* Formula;
};
// Also the Formula label's text before any type has been shown; ShowTypeControls uses the Langmuir
// set for every type but none and Freundlich.
constexpr TypeTexts kFreundlichTexts = {"Coefficient Kf", "Exponent E", "S = Kf * c ** E"};
constexpr TypeTexts kLangmuirTexts = {"Parameter Sm", "Parameter b", "S = (Sm b c)/(1 + b c)"};

// AddFieldRow returns the row's label as a QWidget; the cast takes it to be a QLabel, and the
// object name lets it be found by name like the other controls.
QLabel* AsLabel(QWidget* label, const QString& objectName) {
    auto* result = static_cast<QLabel*>(label);
    result->setObjectName(objectName);
    return result;
}

}  // namespace

TNonLinearForm::TNonLinearForm(QWidget* owner, std::filesystem::path helpFile)
    : TInputDialog(owner, "NonLinearForm", "Non-Linear Sorption", std::move(helpFile), kHelpTopic) {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    MakeTabsReachable(*PageControl1);

    // The type and the values that do not depend on the layer.
    SorptionDataSheet = new QWidget;
    SorptionDataSheet->setObjectName("SorptionDataSheet");
    {
        QWidget& sheet = *SorptionDataSheet;
        SorptionRadio =
            new TRadioGroup("Non-linear Sorption Type", {"None", "Freundlich", "Langmuir"}, 3, &sheet);
        SorptionRadio->setObjectName("SorptionRadio");
        SorptionItems = SorptionRadio->Items();
        // Only clicks reach SorptionRadioClick; FormActivate selects the stored type itself and
        // then calls ShowSelectedType directly.
        connect(SorptionItems, &QButtonGroup::idClicked, this, &TNonLinearForm::SorptionRadioClick);

        NIterationE = new TIntegerEdit(&sheet);
        NIterationE->setObjectName("NIterationE");
        MinRefConc = MakeValueUnitField(sheet, "MinRefConcE", "MinRefConcC", kConcUnitsPlainMicro);

        auto* grid = new QGridLayout;
        MaxIterationL =
            AsLabel(AddFieldRow(*grid, 0, "Maximum Number of Iterations", NIterationE), "MaxIterationL");
        MinRefConcL =
            AsLabel(AddFieldRow(*grid, 1, "Minimium Reference Concentration", MinRefConc), "MinRefConcL");
        auto* layout = new QVBoxLayout(&sheet);
        layout->addWidget(SorptionRadio);
        layout->addLayout(grid);
        layout->addStretch(1);
    }
    PageControl1->addTab(SorptionDataSheet, "Sorption Data");

    // The coefficients of one layer at a time.
    LayerSheet = new QWidget;
    LayerSheet->setObjectName("LayerSheet");
    {
        QWidget& sheet = *LayerSheet;
        Navigator =
            new TListNavigator({"LayerNumE", {"FirstBtn", "PreviousBtn", "NextBtn", "LastBtn"}, {}}, &sheet);
        // The buttons move over NavigableCount entries, so with None selected there is nothing to
        // move over; the read-back hook stores the shown layer, and the show hook moves
        // CurrentLayer to the new index.
        Navigator->Count = [this] { return NavigableCount(); };
        Navigator->ReadShown = [this] { ReadLayerCoefficientControls(); };
        Navigator->ShowEntry = [this](int index) { ShowMovedTo(index); };
        auto* numberLabel = new QLabel("Layer Number", &sheet);
        numberLabel->setBuddy(Navigator->NumberText);
        auto* numberRow = new QHBoxLayout;
        numberRow->addWidget(numberLabel);
        numberRow->addWidget(Navigator);
        numberRow->addStretch(1);

        Coef1 = MakeValueUnitField(sheet, "Coef1E", "uCoef", kDistCoefUnits);
        Coef2E = MakeFloatEdit(sheet, "Coef2E");
        auto* grid = new QGridLayout;
        Coef1Label = AsLabel(AddFieldRow(*grid, 0, "Coefficient 1", Coef1), "Coef1Label");
        Coef2Label = AsLabel(AddFieldRow(*grid, 1, "Coefficent 2", Coef2E), "Coef2Label");
        Formula = new QLabel(kFreundlichTexts.Formula, &sheet);
        Formula->setObjectName("Formula");
        IsothermUnitL = new QLabel(&sheet);
        IsothermUnitL->setObjectName("IsothermUnitL");
        IsothermUnitL->setWordWrap(true);

        auto* layout = new QVBoxLayout(&sheet);
        layout->addLayout(numberRow);
        layout->addLayout(grid);
        layout->addWidget(Formula);
        layout->addWidget(IsothermUnitL);
        layout->addStretch(1);
    }
    PageControl1->addTab(LayerSheet, "Layer Data");

    const Buttons buttons =
        NewButtons({"OKBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OKBtnClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(ButtonRow(buttons));
}

// Item 1 is Freundlich and item 2 Langmuir; item 0 (None) and any other item have no record, and
// every caller checks for null before touching one.
const SFreundlich* TNonLinearForm::RecordOf(int sorptionType) const {
    switch (SorptionItemOf(sorptionType)) {
        case 1:
            return &FreundlichData;
        case 2:
            return &LangmuirData;
        default:
            return nullptr;
    }
}

// Reuses the const overload; the records are members of this non-const object, so dropping const
// from the result never writes through a const object.
SFreundlich* TNonLinearForm::RecordOf(int sorptionType) {
    return const_cast<SFreundlich*>(std::as_const(*this).RecordOf(sorptionType));
}

int TNonLinearForm::SelectedType() const {
    return SorptionTypeOfItem(SorptionRadio->ItemIndex());
}

// Zero when the shown type has no record, so both coefficient methods and the layer buttons then
// do nothing.
int TNonLinearForm::NavigableCount() const {
    const SFreundlich* record = RecordOf(ShownType);
    return record == nullptr ? 0 : SorptionLayerCount(*record, NumLayers);
}

void TNonLinearForm::FormActivate() {
    // Centres the dialog on the screen it is on; with no screen it stays where it is.
    if (const QScreen* shown = screen()) move(shown->availableGeometry().center() - rect().center());
    // Each showing starts at layer 1 (index 0) and on the first tab.
    CurrentLayer = 0;
    Navigator->SetIndex(0);
    // The stored type is selected as a click would select it: the controls of the type are shown and
    // every layer gets an entry in its record. Nothing has been shown yet, so nothing is read back.
    ShownType = kNoSorption;
    SorptionRadio->SetItemIndex(SorptionItemOf(SorptionType));
    ShowSelectedType();
    PageControl1->setCurrentWidget(SorptionDataSheet);
}

void TNonLinearForm::SorptionRadioClick() {
    // A click before activation changes nothing in the records.
    if (!Activated()) return;
    // What the controls show belongs to the type selected before; it goes back into that record.
    ReadScalars(ShownType);
    ReadLayerCoefficientControls();
    ShowSelectedType();
}

void TNonLinearForm::ShowSelectedType() {
    const int type = SelectedType();
    // Sizing comes first because the bounds check of ShowLayerCoefficients uses the record's layer
    // count.
    if (SFreundlich* record = RecordOf(type)) SizeLayerCoefficients(*record, NumLayers);
    ShowTypeControls(type);
    // Set before the values are shown, since ShowLayerCoefficients reads RecordOf(ShownType).
    ShownType = type;
    ShowScalars(type);
    // The coefficient edits show the selected type's entry too, so that the next read-back cannot store
    // the other type's values into it.
    ShowLayerCoefficients();
}

void TNonLinearForm::ShowTypeControls(int sorptionType) {
    const bool some = sorptionType != kNoSorption;
    for (QWidget* control : {static_cast<QWidget*>(MaxIterationL), static_cast<QWidget*>(NIterationE),
                             static_cast<QWidget*>(MinRefConcL)}) {
        control->setVisible(some);
    }
    MinRefConc.SetVisible(some);
    PageControl1->setTabVisible(PageControl1->indexOf(LayerSheet), some);
    // For None the labels and formula keep the texts of the type shown before; they sit on the
    // hidden layer tab.
    if (!some) return;
    const TypeTexts& texts = sorptionType == kFreundlichSorption ? kFreundlichTexts : kLangmuirTexts;
    Coef1Label->setText(texts.Coeff1);
    Coef2Label->setText(texts.Coeff2);
    Formula->setText(texts.Formula);
    IsothermUnitL->setText(QString::fromStdString(IsothermUnitNote(sorptionType, uConc)));
}

void TNonLinearForm::ShowScalars(int sorptionType) {
    const SFreundlich* record = RecordOf(sorptionType);
    if (record == nullptr) return;
    NIterationE->WriteValue(record->Iterations);
    MinRefConc.Show(record->MinConc, record->uMinConc);
}

void TNonLinearForm::ReadScalars(int sorptionType) {
    SFreundlich* record = RecordOf(sorptionType);
    if (record == nullptr) return;
    record->Iterations = NIterationE->Value();
    MinRefConc.Read(record->MinConc, record->uMinConc);
}

void TNonLinearForm::ShowLayerCoefficients() {
    const SFreundlich* record = RecordOf(ShownType);
    // CurrentLayer is not reset when the type changes, so it is checked against the layer count of
    // the record now shown.
    if (record == nullptr || CurrentLayer < 0 || CurrentLayer >= NavigableCount()) return;
    const auto i = static_cast<std::size_t>(CurrentLayer);
    Coef1.Show(record->Coeff1[i], record->uCoeff[i]);
    Coef2E->WriteValue(record->Coeff2[i]);
}

void TNonLinearForm::ReadLayerCoefficientControls() {
    SFreundlich* record = RecordOf(ShownType);
    if (record == nullptr || CurrentLayer < 0 || CurrentLayer >= NavigableCount()) return;
    const auto i = static_cast<std::size_t>(CurrentLayer);
    Coef1.Read(record->Coeff1[i], record->uCoeff[i]);
    record->Coeff2[i] = Coef2E->Value();
}

// The navigator's show hook; index counts from 0.
void TNonLinearForm::ShowMovedTo(int index) {
    CurrentLayer = index;
    ShowLayerCoefficients();
}

void TNonLinearForm::OKBtnClick() {
    // The controls show the selected type's values (ShownType follows every selection).
    SorptionType = SelectedType();
    // The last edits reach the records only here; the model window copies the records back on OK
    // only, so a dialog closed otherwise leaves the model unchanged.
    ReadScalars(ShownType);
    ReadLayerCoefficientControls();
    accept();
}

}  // namespace quellix
