// The main window's symbol library windows: New and Open Library open one, Save and Close act on it.
#include "app/forms/MainForm.h"

#include "app/forms/library/MainLibrariesForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace quellix {
namespace {

// The main window as a library window's host.
class MainFormLibraryHost final : public LibraryWindowHost {
  public:
    // Holds a reference to the main form, so the form must outlive every library window this host
    // serves.
    explicit MainFormLibraryHost(TMainForm& owner) : Owner(owner) {}

    Database& MasterDatabase() override { return Owner.ProjectsDataBase; }
    std::filesystem::path BitmapFolder() const override { return Owner.Preferences.BitmapDir; }
    std::filesystem::path HelpFile() const override { return HelpFilePath; }
    // Reading the list again after a store lets the library dialogs see the stored library.
    void LibraryStored() override { Owner.LoadLibraryList(); }
    // Goes through CloseLibBtnClick, so the close acts on the active library window, with its
    // QueryClose question and the menu update.
    void CloseLibraryWindow() override { Owner.CloseLibBtnClick(); }

  private:
    TMainForm& Owner;
};

}  // namespace

TMainLibrariesForm* TMainForm::OpenLibraryWindow(const QString& caption) {
    // The library form places itself in a sub-window of ClientArea, so its parent widget is that
    // sub-window, which is titled, maximized and made active.
    auto* window = new TMainLibrariesForm(*ClientArea, std::make_unique<MainFormLibraryHost>(*this));
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    child->setWindowTitle(caption);
    child->showMaximized();
    ClientArea->setActiveSubWindow(child);
    return window;
}

TMainLibrariesForm* TMainForm::ActiveLibraryWindow() const {
    QMdiSubWindow* child = ActiveChild();
    // Only an active child whose "Tag" property equals kLibraryWindowTag counts; no active child,
    // or a model window, gives nullptr.
    if (!child || child->property("Tag").toInt() != kLibraryWindowTag) return nullptr;
    return qobject_cast<TMainLibrariesForm*>(child->widget());
}

void TMainForm::SaveLibBtnClick() {
    if (TMainLibrariesForm* window = ActiveLibraryWindow()) window->SaveLibrary();
}

void TMainForm::CloseLibBtnClick() {
    TMainLibrariesForm* window = ActiveLibraryWindow();
    if (!window) return;
    if (!window->QueryClose()) return;
    // Deleting the sub-window also deletes the library form it holds, as the form is its child
    // widget.
    delete window->parentWidget();
    // Save and Close Library are disabled only when the child that becomes active is not a library
    // window.
    if (!ActiveLibraryWindow()) {
        Menus.CloseLibraryMenuItem->setEnabled(false);
        Menus.SaveLibraryMenuItem->setEnabled(false);
    }
}

}  // namespace quellix
