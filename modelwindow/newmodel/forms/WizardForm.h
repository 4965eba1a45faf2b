#pragma once

#include "controls/forms/InputDialog.h"

#include <QPointer>

#include <array>
#include <filesystem>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace quellix {

class TDataForm;

// The "New Model Wizard": walks the user through the input of a new regular model by running the
// input commands of the model window it was given, one step after another (general data, layers,
// boundary conditions, run parameters, the ticked special features). It holds no model data: each
// command applies its own dialog to the window's model on OK, and the wizard moves on whatever the
// dialog's result. Finish (OK) and Cancel close it at any step with no difference to the model.
class TWizardForm : public TInputDialog {
    Q_OBJECT

  public:
    // The last step: the special features have been entered and only Finish is left.
    static constexpr int kLastStep = 5;

    TWizardForm(QWidget* owner, TDataForm& window, std::filesystem::path helpFile);

    // One step forward or back; each opens the dialogs of the step it reaches.
    void NextBtnClick();
    void BackBtnClick();

    // The current step, 0 to kLastStep.
    int Step = 0;

    QLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Wizard = nullptr;
    // Disabled: it only shows the step; node i is step i, the last step keeps node 4 selected.
    QTreeWidget* Tree = nullptr;
    QFrame* Panel = nullptr;
    QFrame* TextPanel = nullptr;
    QLabel* InfoText = nullptr;
    QFrame* SpecialPanel = nullptr;
    QCheckBox* DecayBox = nullptr;
    QCheckBox* ProfileBox = nullptr;
    QCheckBox* SorptionBox = nullptr;
    QCheckBox* SinkBox = nullptr;
    QCheckBox* TimeVaryingBox = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* FinishBtn = nullptr;

  protected:
    // Back to step 0, the first time the wizard is shown.
    void FormActivate() override;

  private:
    void ShowText(int step);
    void SelectNode(int node);
    // The commands of the ticked special-feature boxes, in the boxes' order.
    void EditSpecialFeatures();

    // Null once the window is gone; the wizard then opens nothing.
    QPointer<TDataForm> Window;
};

}  // namespace quellix
