// File > Symbol Libraries: the library list read at start, and New, Open and Delete Library.
#include "app/forms/MainForm.h"

#include "app/forms/LibraryCommands.h"
#include "controls/LibraryStore.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/forms/ModelPainter.h"
#include "platform/DatabaseError.h"
#include "platform/forms/Interaction.h"

#include <QMdiArea>

namespace quellix {

void TMainForm::LoadLibraryList() {
    try {
        Libraries = quellix::LoadLibraryList(ProjectsDataBase);
    } catch (const DatabaseError& error) {
        Libraries.clear();
        UiInteraction().Message("Error", QString::fromStdString("The symbol libraries cannot be read:\n" + error.Message()),
                                MessageIcon::Error, MessageButtons::Ok);
    }
}

void TMainForm::NewLibBtnClick() {
    NewLibraryCommand(ProjectsDataBase, HelpFilePath, this);
}

void TMainForm::OpenLibBtnClick() {
    // The library window that shows the chosen library comes with its own dialog.
    OpenLibraryCommand(ProjectsDataBase, HelpFilePath, this);
}

void TMainForm::DeleteLibBtnClick() {
    DeleteLibraryCommand(ProjectsDataBase, !MdiArea()->subWindowList().isEmpty(), HelpFilePath, this);
}

void TMainForm::InstallDiagramPrinting() {
    PrintModel = [this](TDataForm& window, QPrinter& printer) {
        quellix::PrintModel(printer, window.Model, Preferences,
                            DiagramImage{0, window.Image.width(), window.Image.height()}, window.Diagram);
    };
}

}  // namespace quellix
