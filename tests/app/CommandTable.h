#pragma once

#include "app/CommandStates.h"

#include <array>
#include <string_view>
#include <vector>

namespace quellix {

// Which commands of the main window each event turns on or off, written out by hand rather than taken
// from the code, so that a change to the program's table shows up here: each row a command group with
// the object names of its menus, items and buttons, each column an event; "on" enables, "off"
// disables, "" leaves the command as it was.
struct CommandTableRow {
    Command Group;
    std::vector<std::string_view> Objects;
    std::array<std::string_view, kCommandEventCount> Cells;
};

inline constexpr std::array<CommandEvent, kCommandEventCount> kTableEvents = {
    CommandEvent::Built,
    CommandEvent::MasterFoundAtStart,
    CommandEvent::MasterMissingAtStart,
    CommandEvent::MasterFoundInPreferences,
    CommandEvent::MasterMissingInPreferences,
    CommandEvent::ProjectOpened,
    CommandEvent::ProjectClosed,
    CommandEvent::ModelWindowActivated,
    CommandEvent::LibraryWindowActivated,
    CommandEvent::LastChildClosed,
};

inline const std::vector<CommandTableRow>& CommandTable() {
    //                                 a      b      c      d      e      f      g      h      i      j
    static const std::vector<CommandTableRow> table = {
        {Command::ProjectAndLibraryMenus,
         {"ProjectsMenu", "SymbolLibrariesMenu"},
         {"on", "on", "off", "on", "off", "", "", "", "", ""}},
        {Command::NewOpenProjectButtons,
         {"NewProjectBtn", "OpenProjectBtn"},
         {"on", "on", "off", "on", "off", "", "", "", "", ""}},
        {Command::CloseProjectButton,
         {"CloseProjectBtn"},
         {"on", "off", "off", "on", "off", "on", "off", "", "", ""}},
        {Command::SaveCloseProjectItems,
         {"SaveProjectMenuItem", "CloseProjectMenuItem", "SaveProject1", "CloseProject1"},
         {"off", "", "", "", "", "on", "off", "", "", ""}},
        {Command::ModelsMenu, {"ModelsMenu"}, {"off", "", "", "", "", "on", "off", "", "", ""}},
        {Command::NewOpenModelButtons,
         {"NewModelBtn", "OpenModelBtn"},
         {"on", "off", "off", "", "off", "on", "off", "", "", ""}},
        {Command::NewOpenModelPopupItems,
         {"NewModel1", "OpenModel1"},
         {"off", "", "", "", "", "on", "off", "", "", "on"}},
        {Command::ImportVersion6,
         {"Version6MenuItem"},
         {"off", "", "off", "", "off", "on", "off", "", "", ""}},
        {Command::ListProjectButton, {"ListProjectBtn"}, {"off", "", "", "", "", "on", "off", "", "", ""}},
        {Command::ModelCommands,
         {"SaveModelMenuItem", "SaveAs", "CloseModelMenuItem", "SaveModelBtn", "SaveAsBtn", "CloseModelBtn",
          "RunBtn", "PrintMenuItem", "PrintModelBtn"},
         {"off", "", "", "", "", "", "off", "on", "off", "off"}},
        {Command::SaveLibrary, {"SaveLibraryMenuItem"}, {"off", "", "", "", "", "", "", "off", "on", ""}},
        // Close Library is enabled by Open Library, not by a library window's activation.
        {Command::CloseLibrary, {"CloseLibraryMenuItem"}, {"off", "", "", "", "", "", "", "off", "", ""}},
    };
    return table;
}

}  // namespace quellix
