// File > Symbol Libraries (the library list, New, Open and Delete Library) and the diagram printing hook.
#include "app/forms/MainForm.h"

#include "app/forms/library/LibraryCommands.h"
#include "app/forms/library/MainLibrariesForm.h"
#include "controls/symbols/LibraryStore.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/forms/ModelPainter.h"
#include "platform/DatabaseError.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QMdiArea>

namespace quellix {

// Reads the symbol library list from the master database into Libraries, which the library dialogs
// and the check after a restore both use; a DatabaseError is shown to the user and any other
// exception passes up.
void TMainForm::LoadLibraryList() {
    try {
        Libraries = quellix::LoadLibraryList(ProjectsDataBase);
    } catch (const DatabaseError& error) {
        // Emptied rather than left as it was, so a failed read makes ReadLibrariesAgain find no
        // library kept and close every open library window.
        Libraries.clear();
        UiInteraction().Message("Error", QString::fromStdString("The symbol libraries cannot be read:\n" + error.Message()),
                                MessageIcon::Error, MessageButtons::Ok);
    }
}

void TMainForm::NewLibBtnClick() {
    const std::optional<TLibrary> created = NewLibraryCommand(ProjectsDataBase, HelpFilePath, this);
    if (!created) return;
    // The new window's caption is the library's Pref, and it is started on the new library, which
    // gets its Pref and Name.
    OpenLibraryWindow(QString::fromStdString(created->Pref))->NewLibrary(created->Pref, created->Name);
}

void TMainForm::OpenLibBtnClick() {
    const std::optional<std::string> id = OpenLibraryCommand(ProjectsDataBase, HelpFilePath, this);
    if (!id) return;
    // Only Close Library is enabled here; the caption reads "Library: " followed by the chosen id.
    Menus.CloseLibraryMenuItem->setEnabled(true);
    OpenLibraryWindow("Library: " + QString::fromStdString(*id))->OpenLibrary(*id);
}

void TMainForm::DeleteLibBtnClick() {
    // The second argument tells the command whether any child window, model or library, is open;
    // the list is read again only when the command reports true.
    if (DeleteLibraryCommand(ProjectsDataBase, !MdiArea()->subWindowList().isEmpty(), HelpFilePath, this))
        LoadLibraryList();
}

void TMainForm::InstallDiagramPrinting() {
    // The hook PrintMenuItemClick calls, which throws if it is unset; the diagram is printed from
    // offset 0 at the window image's full width and height.
    PrintModel = [this](TDataForm& window, QPrinter& printer) {
        quellix::PrintModel(printer, window.Model, Preferences,
                            DiagramImage{0, window.Image.width(), window.Image.height()}, window.Diagram);
    };
}

}  // namespace quellix
