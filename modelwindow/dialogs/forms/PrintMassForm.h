#pragma once

#include "controls/forms/InputDialog.h"

#include <QPointer>

#include <filesystem>

class QPushButton;

namespace quellix {

class TRadioGroup;

// The "Print Mass in Base" dialog: whether the report shows the mass into and out of the base. The
// model window copies PrintMassInBase in and, on OK only, back.
class TPrintMassForm : public TInputDialog {
    Q_OBJECT

  public:
    TPrintMassForm(QWidget* owner, std::filesystem::path helpFile);

    // Sets PrintMassInBase exactly when "Yes" is selected and closes the dialog with OK.
    void OKBtnClick();

    bool PrintMassInBase = false;

    // "Print Mass": the radio items "No" (0) and "Yes" (1) in two columns.
    TRadioGroup* PrintMassGroup = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override;
};

// The dialog while the Print Mass in Base command shows it.
extern QPointer<TPrintMassForm> PrintMassForm;

}  // namespace quellix
