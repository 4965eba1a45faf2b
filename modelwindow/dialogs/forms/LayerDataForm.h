#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"
#include "model/records/LayerRecords.h"
#include "model/records/ModelDocument.h"

#include <QPointer>
#include <QString>

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TRadioGroup;
class TSymbolChooser;
class TUnitCombo;

// One of the three fracture sheets of the Layer Data dialog. Sheet d (1 to 3) edits the first d
// fracture sets; the arrays hold the sets in order, and only their first d entries exist.
struct TFractureSheet {
    QWidget* Tab = nullptr;
    std::array<TFloatEdit*, 3> Spacing{};
    std::array<TFloatEdit*, 3> Opening{};
    std::array<TIntegerEdit*, 3> NumSum{};
    TFloatEdit* DispCoef = nullptr;
    TFloatEdit* DistCoef = nullptr;
    TUnitCombo* uSpacing = nullptr;
    TUnitCombo* uOpenSize = nullptr;
    TUnitCombo* uDispCoef = nullptr;
    TUnitCombo* uDCoef = nullptr;
};

// The "Layer Data" dialog: edits the layers of a model one at a time (values, fractures and the symbol
// that fills the layer in the diagram). The opening command sets Layers, LayerCount (the model's number
// of layers) and LayerIndex (the layer shown first, from 0) and, on OK, takes Layers back. Reading a
// layer back checks its sublayer thickness against the model's maximum sublayer thickness.
class TLayerDataForm : public TInputDialog {
    Q_OBJECT

  public:
    // model: the model of the window that opens the dialog. Its working units (model.Units) convert the
    // typed thickness; its MaxThickness bounds the sublayer thickness, and a MaxThickness of 0 becomes
    // 5.0 there the first time a layer is read back (kept even when the dialog is cancelled).
    // customColors, when given, are the user's custom colours that the colour picker offers and changes.
    TLayerDataForm(QWidget* owner, ModelDocument& model, std::vector<TLibrary> libraries,
                   std::filesystem::path bitmapDir, std::array<std::string, 16>* customColors,
                   std::filesystem::path helpFile);

    std::vector<SLayer> Layers;
    int LayerIndex = 0;  // from 0
    int LayerCount = 0;  // the model's number of layers; the buttons move within it

    // The layer at LayerIndex into the controls, and back (with the sublayer question). Both do nothing
    // when LayerIndex names no layer of the list. ReadLayerControls returns false, having read nothing,
    // when the user chose to mend a layer that would need more sublayers than the column has room for.
    void ShowLayerData();
    bool ReadLayerControls();

    // The layers the buttons move over: LayerCount, but never more than Layers holds.
    int NavigableCount() const;

    // The selected item of Fractures (0 "None" to 3 "3 Dimensional"), -1 when none is selected; and
    // its selection from code (an item outside 0..3 selects none), which shows the sheet of the type.
    int FractureItem() const;
    void SelectFracture(int item);

    TListNavigator* Navigator = nullptr;  // LayerNumText, FirstBtn, PreviousBtn, NextBtn, LastBtn
    QTabWidget* PageControl = nullptr;
    QWidget* LayerTab = nullptr;
    QWidget* SymbolSheet = nullptr;

    QWidget* LayerDataPanel = nullptr;
    QLineEdit* Name = nullptr;
    TIntegerEdit* NSubLayers = nullptr;
    TValueUnitField Thickness;   // thicknessEdit, uThickness
    TValueUnitField DryDensity;  // DryDensityEdit, uDryDensity
    TFloatEdit* PorosityEdit = nullptr;
    TValueUnitField HydroDispCoef;  // HydroDispCoef, uHDisp
    TValueUnitField DistCoef;       // DistCoef0, uDistCoef
    TRadioGroup* Fractures = nullptr;
    QButtonGroup* FractureButtons = nullptr;  // ids 0 to 3, as the items

    // The symbol sheet's controls: LibraryCombo, SymbolGrid, StatusBar, ForegroundColorRect,
    // BackgroundColorRect, ForegroundColor, BackgroundColor, FillSizeEdit.
    TSymbolChooser* Symbol = nullptr;

    // Fracture1Tab, Fracture2Tab, Fracture3Tab.
    std::array<TFractureSheet, 3> FractureSheets;

  protected:
    void FormActivate() override;

  private:
    QWidget* NewLayerTab();
    QWidget* NewFractureTab(int dimensions);
    void FracturesClick();
    void OKBtnClick();
    // Shows the layer at LayerIndex after a move and makes LayerTab the active page.
    void ShowMovedTo(int index);

    ModelDocument& Model;
};

extern QPointer<TLayerDataForm> LayerDataForm;

}  // namespace quellix
