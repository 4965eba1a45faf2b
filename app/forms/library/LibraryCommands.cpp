/*
 * Each command opens its dialog modally through the interaction service and touches the master
 * database only after OK, Delete only after a further Yes. New writes the new record itself, while
 * Open only returns the chosen ID for the caller to load.
 */
#include "app/forms/library/LibraryCommands.h"

#include "app/forms/library/LibraryNewForm.h"
#include "app/forms/library/LibrarySelectForm.h"
#include "controls/symbols/LibraryStore.h"
#include "platform/Database.h"
#include "platform/forms/Interaction.h"

namespace quellix {

std::optional<TLibrary> NewLibraryCommand(Database& master, const std::filesystem::path& helpFile,
                                          QWidget* owner) {
    // The dialog gets the IDs already stored so it can refuse a duplicate.
    TNewLibraryForm form(LibraryIds(master), helpFile, owner);
    if (UiInteraction().Exec(form) != QDialog::Accepted) return std::nullopt;
    TLibrary library = NewLibraryRecord(form.LibraryId(), form.LibraryName());
    // The record is stored before returning, so the library exists in the database even if the
    // caller never opens a window for it.
    SaveLibrary(master, library);
    return library;
}

std::optional<std::string> OpenLibraryCommand(Database& master, const std::filesystem::path& helpFile,
                                              QWidget* owner) {
    TSelectLibraryForm form("Select Library", LibraryIds(master), helpFile, owner);
    if (UiInteraction().Exec(form) != QDialog::Accepted) return std::nullopt;
    return form.ChosenId();
}

bool DeleteLibraryCommand(Database& master, bool childWindowOpen, const std::filesystem::path& helpFile,
                          QWidget* owner) {
    // Checked before any dialog, so the database never changes under an open model or library
    // window.
    if (childWindowOpen) {
        UiInteraction().Message("Delete Model", "Please close Opened Models/Libraries before using Delete.",
                                MessageIcon::None, MessageButtons::Ok);
        return false;
    }
    TSelectLibraryForm form("Delete Library", LibraryIds(master), helpFile, owner);
    if (UiInteraction().Exec(form) != QDialog::Accepted) return false;
    const std::optional<std::string> id = form.ChosenId();
    // OK with no item chosen deletes nothing and counts as not deleted.
    if (!id) return false;
    const QString question = "Delete Symbol Library: " + QString::fromStdString(*id) + " ?";
    // Any answer but Yes keeps the library.
    if (UiInteraction().Message("Delete Library", question, MessageIcon::Error, MessageButtons::YesNo) !=
        MessageAnswer::Yes) {
        return false;
    }
    DeleteLibrary(master, *id);
    return true;
}

MessageAnswer AskSaveLibrary(const std::string& libraryName) {
    const QString text =
        "Symbol Library : " + QString::fromStdString(libraryName) + " has not been saved. Save Library now?";
    return UiInteraction().Message("Symbol Library Not Saved", text, MessageIcon::Error,
                                   MessageButtons::YesNoCancel);
}

}  // namespace quellix
