#pragma once

#include "controls/forms/InputDialog.h"

#include <QPointer>

#include <filesystem>

class QFrame;
class QPushButton;

namespace quellix {

class TFloatEdit;

// The "Maximum Sublayer Thickness" dialog: the largest thickness a sublayer may have, in the model's
// working length unit (no unit of its own). The value is taken as typed, also 0 or a negative one; the
// model window copies MaxThickness in and, on OK only, back.
class TMaxLayerThicknessForm : public TInputDialog {
    Q_OBJECT

  public:
    TMaxLayerThicknessForm(QWidget* owner, std::filesystem::path helpFile);

    // Stores the edit's value into MaxThickness and closes the dialog with OK.
    void OKBtnClick();

    double MaxThickness = 0.0;

    QFrame* Panel1 = nullptr;
    TFloatEdit* MaxThicknessE = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;
};

// The dialog while the Maximum Sublayer Thickness command shows it.
extern QPointer<TMaxLayerThicknessForm> MaxLayerThicknessForm;

}  // namespace quellix
