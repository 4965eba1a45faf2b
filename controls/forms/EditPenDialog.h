#pragma once

#include "model/records/VeskPen.h"

#include <filesystem>

class QWidget;

namespace quellix {

// Runs the "Line Properties" dialog (TPenStyleForm) on a pen, as a form's pen button does:
//   EditPenDialog.Pen = &Preferences.ModelLine;
//   if (EditPenDialog.Execute()) ModelLinePreview->SetPen(Preferences.ModelLine);
// The dialog is shown modally through the interaction service.
class TEditPenDialog {
  public:
    // owner: the window the dialog is shown over (may be null).
    explicit TEditPenDialog(QWidget* owner = nullptr) : Owner(owner) {}

    // The pen to edit, set by the caller before every Execute and valid while it runs.
    TVeskPen* Pen = nullptr;
    // The help file that the dialog's Help button opens.
    std::filesystem::path HelpFile;

    // True when the dialog closed with OK; only then has the pen changed. Cancel, a missing pen or an
    // exception while the dialog is created or shown leave the pen as it was and give false.
    bool Execute();

  private:
    QWidget* Owner = nullptr;
};

}  // namespace quellix
