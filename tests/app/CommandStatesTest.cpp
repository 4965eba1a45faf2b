#include "app/CommandStates.h"

#include "tests/app/CommandTable.h"

#include <gtest/gtest.h>

namespace quellix {
namespace {

// Every event from two starting states, all on and all off, so that a command an event must leave
// alone is caught whichever state it had.
TEST(CommandStatesTest, EveryEventSetsItsRowsAndLeavesTheOthers) {
    ASSERT_EQ(CommandTable().size(), kCommandCount);
    for (std::size_t column = 0; column < kCommandEventCount; ++column) {
        for (const bool before : {true, false}) {
            CommandStateMap states;
            states.fill(before);
            ApplyCommandEvent(kTableEvents[column], states);
            for (const CommandTableRow& row : CommandTable()) {
                const std::string_view cell = row.Cells[column];
                const bool expected = cell.empty() ? before : cell == "on";
                EXPECT_EQ(states[static_cast<std::size_t>(row.Group)], expected)
                    << "event column " << char('a' + column) << ", row " << row.Objects.front()
                    << ", starting " << (before ? "on" : "off");
            }
        }
    }
}

}  // namespace
}  // namespace quellix
