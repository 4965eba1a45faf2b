#pragma once

#include "model/records/OutputRecords.h"

#include <optional>
#include <string>
#include <vector>

// The grid through which a comparison data set is typed in or edited: rows of three cells, the time, the
// depth and the concentration, as text. A cell that is not a number (an empty one among them) reads as
// -1, and a typed -1 counts as an empty cell.
namespace quellix {

struct GridRow {
    std::string Time;
    std::string Depth;
    std::string Conc;

    bool operator==(const GridRow&) const = default;
};

// The rows of the grid, top down, read into a set. A row whose time is given and differs from the time
// of the output time being read starts a new output time with the row's depth and concentration as they
// read (-1 stays -1). Any other row continues the current output time: its depth and concentration
// (0 for an empty cell) become one more depth, unless all three cells are empty, which skips the row;
// rows before the first time are skipped too. nDepths ends as the number of depths of the last time.
//
// When the rows hold at least one time, the set's name (uTime), nTimes, nDepths and times are replaced
// and true is returned; otherwise the set is left as it was and false is returned.
bool ReadGridIntoSet(const std::vector<GridRow>& rows, const std::string& name, SOutput& set);

// What OK refuses in the rows before they are read, or nullopt when the grid can be kept as typed: a cell
// whose text is not a number ("Row 2: the depth "abc" is not a number."), and a row with a depth or
// concentration above the first time ("Row 1: the row has no time, and no row above gives one."), which the
// reading would drop. Rows count from 1, as the grid numbers them. Empty cells (blanks only) are not refused;
// a wholly empty row is ignored.
struct GridFault {
    int Row = 0;     // from 0, as in rows
    int Column = 0;  // 0 time, 1 depth, 2 concentration
    std::string Message;
};
std::optional<GridFault> GridProblem(const std::vector<GridRow>& rows);

// The rows that show a set in the grid: one per output time and depth, times outer, each cell the
// value's text by FormatNumber, followed by three empty rows.
std::vector<GridRow> GridRowsOfSet(const SOutput& set);

// The number of empty rows below the data of a set shown in the grid.
inline constexpr int kGridSpareRows = 3;

}  // namespace quellix
