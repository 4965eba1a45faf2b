#pragma once

#include "model/records/Preferences.h"
#include "controls/symbols/SymbolLibrary.h"
#include "controls/forms/EditPenDialog.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ValueUnitField.h"

#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TListNavigator;
class TPenPreview;
class TRadioGroup;
class TSymbolColorShape;
class TUnitCombo;

// "Preferences": edits a copy of the preference record on four pages (General, Input, Output, Auto
// Backup). The caller copies the record in, shows the dialog and, on OK only, takes Preferences back;
// connecting the master database in the chosen Database Dir is the caller's too.
class TPreferencesForm : public TInputDialog {
    Q_OBJECT

  public:
    // libraries: the main window's symbol libraries in list order, offered as the default library.
    TPreferencesForm(QWidget* owner, SPref preferences, std::vector<TLibrary> libraries,
                     std::filesystem::path helpFile);

    // The record being edited; read by the caller after OK.
    SPref Preferences;

    // The series (0 to 19) whose colour the Output page shows.
    int SeriesIndex() const;

    // Reads every control into Preferences and closes the dialog with OK.
    void OkBtnClick();
    // Shows one background colour ("Color") without a gradient, a start and an end colour with one.
    void GradientClick();

    QTabWidget* PageControl1 = nullptr;
    QWidget* GeneralPage = nullptr;
    QWidget* InputPage = nullptr;
    QWidget* OutputPage = nullptr;
    QWidget* AutoBackupPage = nullptr;

    // General page. Each directory edit has a browse button (named after it, with "Btn").
    QLineEdit* DefaultDir = nullptr;
    QPushButton* DefaultDirBtn = nullptr;
    QLineEdit* DatabaseDir = nullptr;
    QPushButton* DatabaseDirBtn = nullptr;
    QLineEdit* BitmapDir = nullptr;
    QPushButton* BitmapDirBtn = nullptr;
    QComboBox* LibraryCombo = nullptr;  // the libraries' names, in list order
    TSymbolColorShape* BackgroundColor = nullptr;
    QPushButton* BackgroundColorBtn = nullptr;
    TPenPreview* ModelLinePreview = nullptr;
    QPushButton* ModelLineBtn = nullptr;
    TPenPreview* LayerLinePreview = nullptr;
    QPushButton* LayerLineBtn = nullptr;
    // The font buttons are drawn in their fonts; the font colour is the button text colour.
    QPushButton* ModelTitleBtn = nullptr;
    QPushButton* ModelTextBtn = nullptr;
    QCheckBox* DrawLeaders = nullptr;

    // Input page.
    TIntegerEdit* NSubLayers = nullptr;
    TValueUnitField Thickness;   // Thickness, uThickness
    TValueUnitField DryDensity;  // DryDensity, uDryDensity
    TFloatEdit* Porosity = nullptr;
    TValueUnitField HDisp;  // HDisp, uHDisp
    TUnitCombo* TimeCombo = nullptr;
    TUnitCombo* DepthCombo = nullptr;
    TUnitCombo* ConcCombo = nullptr;

    // Output page.
    QCheckBox* Graph3D = nullptr;
    TRadioGroup* ChartType = nullptr;  // item index = InitialChart
    QPushButton* TitleFontBtn = nullptr;
    QPushButton* AxisFontBtn = nullptr;
    QCheckBox* PtsVisible = nullptr;
    QCheckBox* ShowLegend = nullptr;
    QGroupBox* BackgroundGroup = nullptr;
    QCheckBox* Gradient = nullptr;
    TSymbolColorShape* Color1 = nullptr;
    QPushButton* Color1Btn = nullptr;
    TSymbolColorShape* Color2 = nullptr;
    QPushButton* Color2Btn = nullptr;
    // Line series colours: SeriesNum shows the series number from 1.
    TListNavigator* SeriesNavigator = nullptr;
    TIntegerEdit* SeriesNum = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* PrevBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* EndBtn = nullptr;
    TSymbolColorShape* SeriesColor = nullptr;
    QPushButton* SeriesColorBtn = nullptr;
    // Depth versus time colour grid.
    TPenPreview* ColorGridLinePreview = nullptr;
    QPushButton* ColorGridLineBtn = nullptr;
    TSymbolColorShape* ColorGridStartPreview = nullptr;
    QPushButton* ColorGridStartBtn = nullptr;
    TSymbolColorShape* ColorGridEndPreview = nullptr;
    QPushButton* ColorGridEndBtn = nullptr;
    QSpinBox* Interpolations = nullptr;  // 0 to 100

    // Auto Backup page. The interval lists hold indexes into "5 minutes" ... "2 hours".
    QCheckBox* BackUpProjectDB = nullptr;
    QComboBox* BackUpProjectsCBox = nullptr;
    QCheckBox* BackUpMainDB = nullptr;
    QComboBox* BackUpMainCBox = nullptr;
    QGroupBox* AutoUpdates = nullptr;
    QCheckBox* AutoCheckBox = nullptr;
    QComboBox* UpdatesComboBox = nullptr;  // "3 Days", "1 Week", "2 Weeks", "1 Month"

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    // Fills every control from Preferences, once, when the dialog is first shown.
    void FormActivate() override;

  private:
    void BuildGeneralPage();
    void BuildInputPage();
    void BuildOutputPage();
    void BuildAutoBackupPage();
    // A directory edit with its browse button in a grid row.
    QLineEdit* AddDirectoryRow(QGridLayout& grid, int row, const QString& name, const QString& label,
                               QPushButton*& browse);
    void BrowseDirectory(QLineEdit& edit);
    // Lets the user pick the swatch's colour; true when one was chosen (and painted).
    bool ChooseColor(TSymbolColorShape& swatch);
    void ChooseFont(QPushButton& button);
    void EditPen(TVeskPen& pen, TPenPreview& preview);

    std::vector<TLibrary> Libraries;
    TEditPenDialog EditPenDialog;
};

}  // namespace quellix
