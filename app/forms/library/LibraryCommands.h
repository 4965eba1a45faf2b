#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "platform/forms/Interaction.h"

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

// The commands of File > Symbol Libraries as the main window runs them. Each shows its dialog and
// messages through the interaction service and works on the master database; database errors
// propagate to the caller's exception box. The main window reads its Libraries again after a library
// is created or deleted here.
namespace quellix {

class Database;

// New Library: "Create New Library"; on OK the new library, with kNewLibrarySlots slots "Unused", is
// written to the master database at once and returned, for the main window to open in a library window
// captioned with its ID. nullopt on Cancel.
std::optional<TLibrary> NewLibraryCommand(Database& master, const std::filesystem::path& helpFile,
                                          QWidget* owner = nullptr);

// Open Library: "Select Library"; the ID chosen, for the main window to enable Close Library and open the
// library in a library window captioned "Library: " and the ID. nullopt on Cancel or when no item was chosen.
std::optional<std::string> OpenLibraryCommand(Database& master, const std::filesystem::path& helpFile,
                                              QWidget* owner = nullptr);

// Delete Library. childWindowOpen: a model or library window is open; then it says
// "Please close Opened Models/Libraries before using Delete." and does nothing. Otherwise "Delete Library"
// and the question "Delete Symbol Library: <ID> ?"; on Yes removes the library's rows (its bitmap files
// stay). Returns whether a library was deleted.
bool DeleteLibraryCommand(Database& master, bool childWindowOpen, const std::filesystem::path& helpFile,
                          QWidget* owner = nullptr);

// The question of Close Library and Exit about a library window whose library is not saved:
// "Symbol Library : <name> has not been saved. Save Library now?" (caption "Symbol Library Not Saved").
// Yes, No, or Cancel, which keeps the window (and stops Exit), as at the model windows' questions.
MessageAnswer AskSaveLibrary(const std::string& libraryName);

}  // namespace quellix
