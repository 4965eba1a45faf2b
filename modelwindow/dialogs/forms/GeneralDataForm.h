#pragma once

#include "controls/forms/InputDialog.h"
#include "model/records/GeneralRecords.h"

#include <QPointer>

#include <filesystem>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quellix {

class TFloatEdit;
class TIntegerEdit;
class TUnitCombo;

// The "General Data" dialog: the model's title, number of layers, maximum depth, Darcy velocity and the
// four parameters of the Laplace-transform inversion. The model window copies GeneralData and its two
// switches in and, on OK, takes GeneralData back. ModelType and Fractures pass through unchanged. While
// passive sinks or time-varying properties are on, the Darcy velocity is given per sink or per period:
// the velocity controls are hidden and OK leaves Velocity and uVelocity as they came in.
class TGeneralDataForm : public TInputDialog {
    Q_OBJECT

  public:
    TGeneralDataForm(QWidget* owner, std::filesystem::path helpFile);

    // Copies the controls back into GeneralData and closes the dialog with OK.
    void OkBtnClick();

    SGeneralData GeneralData;
    bool PassiveSink = false;
    bool VariableProperties = false;

    QFrame* Panel1 = nullptr;
    QLineEdit* Title = nullptr;
    // The number of layers as typed, a negative one and one beyond what a run computes too.
    TIntegerEdit* NLayers = nullptr;
    TFloatEdit* MaxDepth = nullptr;
    TUnitCombo* uMaxDepth = nullptr;
    QLabel* VelocityLabel = nullptr;
    TFloatEdit* Velocity = nullptr;
    TUnitCombo* uVelocity = nullptr;
    TFloatEdit* TAU = nullptr;
    TIntegerEdit* N = nullptr;
    TFloatEdit* SIG = nullptr;
    TFloatEdit* RNU = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QPushButton* BitBtn3 = nullptr;  // Help

  protected:
    void FormActivate() override;

  private:
    // The velocity is edited here only while neither passive sinks nor time-varying properties are on.
    bool VelocityInUse() const { return !PassiveSink && !VariableProperties; }
};

// The dialog while the General Data command shows it.
extern QPointer<TGeneralDataForm> GeneralDataForm;

}  // namespace quellix
