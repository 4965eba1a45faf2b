#include "controls/forms/EditPenDialog.h"

#include "controls/forms/PenStyleForm.h"
#include "platform/forms/Interaction.h"

namespace quellix {

bool TEditPenDialog::Execute() {
    if (Pen == nullptr) return false;
    try {
        TPenStyleForm form(*Pen, HelpFile, Owner);
        return UiInteraction().Exec(form) == QDialog::Accepted;
    } catch (...) {
        // A failing dialog counts as a cancelled edit; the form wrote nothing, as only OK writes.
        return false;
    }
}

}  // namespace quellix
