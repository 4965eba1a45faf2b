#pragma once

#include <array>
#include <cstddef>

namespace quellix {

// The main window's commands as groups that are always switched together.
enum class Command {
    ProjectAndLibraryMenus,  // the Projects menu and the Symbol Libraries menu
    NewOpenProjectButtons,   // NewProjectBtn, OpenProjectBtn
    CloseProjectButton,      // CloseProjectBtn
    SaveCloseProjectItems,   // Save Project, Close Project: menu items and popup items
    ModelsMenu,              // the Models menu
    NewOpenModelButtons,     // NewModelBtn, OpenModelBtn
    NewOpenModelPopupItems,  // New Model, Open Model of the window's popup menu
    ImportVersion6,          // Import Version 6 Model
    ListProjectButton,       // ListProjectBtn
    // Save Model, Save As..., Close Model (menu items and buttons), RunBtn, Print (menu item and
    // PrintModelBtn)
    ModelCommands,
    SaveLibrary,   // menu item Save Library
    CloseLibrary,  // menu item Close Library
};
inline constexpr std::size_t kCommandCount = 12;

// The events after which the window sets its commands.
enum class CommandEvent {
    Built,                       // the window as built
    MasterFoundAtStart,          // preferences read at start, master database found
    MasterMissingAtStart,        // the same, master database missing
    MasterFoundInPreferences,    // Preferences dialog OK, master database found
    MasterMissingInPreferences,  // the same, missing
    ProjectOpened,
    ProjectClosed,
    ModelWindowActivated,
    LibraryWindowActivated,
    LastChildClosed,  // Close Model left no child window
};
inline constexpr std::size_t kCommandEventCount = 10;

enum class CommandChange { Unchanged, On, Off };

// What an event does to a command group.
CommandChange ChangeOf(Command command, CommandEvent event);

// Enabled or not, by command group (index: the Command's value).
using CommandStateMap = std::array<bool, kCommandCount>;

// Sets every group that the event switches; the others keep their state.
void ApplyCommandEvent(CommandEvent event, CommandStateMap& states);

}  // namespace quellix
