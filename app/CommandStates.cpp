#include "app/CommandStates.h"

namespace quellix {

namespace {

constexpr CommandChange _ = CommandChange::Unchanged;
constexpr CommandChange on = CommandChange::On;
constexpr CommandChange off = CommandChange::Off;

// Rows in the order of Command, columns in the order of CommandEvent: built, master found at start,
// missing at start, found in Preferences, missing in Preferences, project opened, project closed, model
// window activated, library window activated, last child closed. Close Library is enabled by Open
// Library itself, not by a library window's activation.
constexpr CommandChange kTable[kCommandCount][kCommandEventCount] = {
    /* ProjectAndLibraryMenus */ {on, on, off, on, off, _, _, _, _, _},
    /* NewOpenProjectButtons  */ {on, on, off, on, off, _, _, _, _, _},
    /* CloseProjectButton     */ {on, off, off, on, off, on, off, _, _, _},
    /* SaveCloseProjectItems  */ {off, _, _, _, _, on, off, _, _, _},
    /* ModelsMenu             */ {off, _, _, _, _, on, off, _, _, _},
    /* NewOpenModelButtons    */ {on, off, off, _, off, on, off, _, _, _},
    /* NewOpenModelPopupItems */ {off, _, _, _, _, on, off, _, _, on},
    /* ImportVersion6         */ {off, _, off, _, off, on, off, _, _, _},
    /* ListProjectButton      */ {off, _, _, _, _, on, off, _, _, _},
    /* ModelCommands          */ {off, _, _, _, _, _, off, on, off, off},
    /* SaveLibrary            */ {off, _, _, _, _, _, _, off, on, _},
    /* CloseLibrary           */ {off, _, _, _, _, _, _, off, _, _},
};

}  // namespace

CommandChange ChangeOf(Command command, CommandEvent event) {
    return kTable[static_cast<std::size_t>(command)][static_cast<std::size_t>(event)];
}

void ApplyCommandEvent(CommandEvent event, CommandStateMap& states) {
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const CommandChange change = ChangeOf(static_cast<Command>(i), event);
        if (change != CommandChange::Unchanged) states[i] = change == CommandChange::On;
    }
}

}  // namespace quellix
