#pragma once

#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/SorptionRecords.h"

#include <QPointer>

#include <filesystem>
#include <string>

class QButtonGroup;
class QLabel;
class QTabWidget;
class QWidget;

namespace quellix {

class TIntegerEdit;
class TListNavigator;
class TRadioGroup;

// "Non-Linear Sorption": the kind of non-linear sorption of a model (none, Freundlich or Langmuir), its
// iteration limit and minimum reference concentration, and one pair of coefficients per layer. The model
// window copies FreundlichData, LangmuirData, SorptionType and NumLayers in and, on OK only, SorptionType
// and both records back. Both records are edited side by side: switching the type keeps each set.
class TNonLinearForm : public TInputDialog {
    Q_OBJECT

  public:
    TNonLinearForm(QWidget* owner, std::filesystem::path helpFile);

    SFreundlich FreundlichData;
    SLangmuir LangmuirData;
    int SorptionType = 0;  // 0 none, 4 Freundlich, 8 Langmuir
    int CurrentLayer = 0;  // the layer whose coefficients are shown, from 0
    int NumLayers = 0;     // the model's number of layers
    std::string uConc;     // the model's concentration unit, for the note on the isotherm's unit

    // The coefficients of layer CurrentLayer of the selected type's record into Coef1E, uCoef and Coef2E,
    // and back. Both do nothing with "None" selected or when the record has no entry for the layer.
    void ShowLayerCoefficients();
    void ReadLayerCoefficientControls();

    // A click on an item of SorptionRadio: shows the controls of the type and the selected type's
    // values, giving every layer an entry first. The values shown for the type selected before are read
    // back into its record, so switching back and forth loses nothing typed.
    void SorptionRadioClick();

    // The layers the buttons move over: NumLayers, but only those the selected type's record holds.
    int NavigableCount() const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* SorptionDataSheet = nullptr;
    QWidget* LayerSheet = nullptr;

    // Items "None", "Freundlich", "Langmuir"; in the button group the ids are the item indexes.
    TRadioGroup* SorptionRadio = nullptr;
    QButtonGroup* SorptionItems = nullptr;
    QLabel* MaxIterationL = nullptr;
    TIntegerEdit* NIterationE = nullptr;
    QLabel* MinRefConcL = nullptr;
    TValueUnitField MinRefConc;  // MinRefConcE, MinRefConcC

    TListNavigator* Navigator = nullptr;  // LayerNumE, FirstBtn, PreviousBtn, NextBtn, LastBtn
    QLabel* Coef1Label = nullptr;
    TValueUnitField Coef1;  // Coef1E, uCoef
    QLabel* Coef2Label = nullptr;
    TFloatEdit* Coef2E = nullptr;
    QLabel* Formula = nullptr;
    QLabel* IsothermUnitL = nullptr;  // the unit of c in the isotherm (IsothermUnitNote)

  protected:
    void FormActivate() override;

  private:
    // The record of a stored type (4 Freundlich, any other but 0 Langmuir); null for 0.
    SFreundlich* RecordOf(int sorptionType);
    const SFreundlich* RecordOf(int sorptionType) const;
    // The type of the selected item (0 with none selected).
    int SelectedType() const;
    // Gives every layer an entry in the selected type's record, then shows the type's controls and
    // values (of layer CurrentLayer), which the controls then hold.
    void ShowSelectedType();
    // Shows or hides the controls of a type and writes its labels and formula.
    void ShowTypeControls(int sorptionType);
    // Shows the iteration limit and minimum reference concentration of a type's record, and back.
    void ShowScalars(int sorptionType);
    void ReadScalars(int sorptionType);
    void ShowMovedTo(int index);
    void OKBtnClick();

    // The type whose values the controls show (they are read back into its record).
    int ShownType = 0;
};

// The dialog while the Non-Linear Sorption command shows it.
extern QPointer<TNonLinearForm> NonLinearForm;

}  // namespace quellix
