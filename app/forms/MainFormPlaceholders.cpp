// Commands of the main window whose work comes with their own dialogs and services: the symbol library
// window. The menus, buttons and their enabling are in place; until its work is added, each of these
// does nothing.
#include "app/forms/MainForm.h"

namespace quellix {

// File > Symbol Libraries: Save and Close act on a symbol library window.
void TMainForm::SaveLibBtnClick() {}
void TMainForm::CloseLibBtnClick() {}

}  // namespace quellix
