/*
 * Checks, reads and writes the rows of an editable grid of time, depth and concentration text.
 * GridProblem reports the first cell that is no number, or a row with values before any row gives
 * a time; ReadGridIntoSet builds an SOutput from the rows; GridRowsOfSet turns a set back into
 * rows with spare empty rows below. Both the check and the reading take -1 as an empty cell.
 */
#include "results/exchange/OutputDataGrid.h"

#include "platform/NumberText.h"

#include <optional>

namespace quellix {

namespace {

// The value of a cell; -1 when it is not a number.
double CellValue(const std::string& text) {
    // A typed -1 and text that is no number give the same value here.
    return ParseDouble(text).value_or(-1.0);
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::optional<GridFault> GridProblem(const std::vector<GridRow>& rows) {
    static constexpr const char* kColumns[] = {"time", "depth", "concentration"};
    bool timed = false;  // a time has been given in a row above
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const GridRow& row = rows[r];
        const int at = static_cast<int>(r);
        const std::string number = "Row " + std::to_string(r + 1);
        const std::string* cells[] = {&row.Time, &row.Depth, &row.Conc};
        for (int c = 0; c < 3; ++c) {
            const std::string& text = *cells[c];
            // Blank cells pass this check; only text that is not blank and no number is refused.
            if (!Blank(text) && !ParseDouble(text))
                return GridFault{at, c,
                                 number + ": the " + kColumns[c] + " \"" + text + "\" is not a number."};
        }
        // A typed -1 counts as an empty cell, as the reading takes it.
        if (CellValue(row.Time) != -1.0) {
            timed = true;
        } else if (!timed && (CellValue(row.Depth) != -1.0 || CellValue(row.Conc) != -1.0)) {
            return GridFault{at, 0, number + ": the row has no time, and no row above gives one."};
        }
    }
    return std::nullopt;
}

bool ReadGridIntoSet(const std::vector<GridRow>& rows, const std::string& name, SOutput& set) {
    std::vector<SOutputTime> times;
    int nDepths = 0;
    for (const GridRow& row : rows) {
        const double t = CellValue(row.Time);
        double d = CellValue(row.Depth);
        double c = CellValue(row.Conc);
        // A new time starts only where the time differs from the last one: rows (1,0,5), ( ,2,6),
        // (1,4,7), (2,0,3) give time 1 with three depths and time 2 with one.
        if (t != -1.0 && (times.empty() || t != times.back().Time)) {
            SOutputTime& time = times.emplace_back();
            time.Time = t;
            time.Depths.push_back({d, c});
            nDepths = 1;
            continue;
        }
        if (t == -1.0 && d == -1.0 && c == -1.0) continue;
        // Rows before the first time are dropped; GridProblem refuses those that hold values.
        if (times.empty()) continue;
        if (d == -1.0) d = 0.0;
        if (c == -1.0) c = 0.0;
        times.back().Depths.push_back({d, c});
        nDepths = static_cast<int>(times.back().Depths.size());
    }
    if (times.empty()) return false;
    set.uTime = name;
    set.nTimes = static_cast<int>(times.size());
    // Holds the depth count of the last time only.
    set.nDepths = nDepths;
    set.Times = std::move(times);
    return true;
}

std::vector<GridRow> GridRowsOfSet(const SOutput& set) {
    std::vector<GridRow> rows;
    for (const SOutputTime& time : set.Times) {
        for (const SOutputDepth& depth : time.Depths)
            rows.push_back({FormatNumber(time.Time), FormatNumber(depth.depth), FormatNumber(depth.conc)});
    }
    // Empty rows below the data leave room for typing more.
    rows.resize(rows.size() + kGridSpareRows);
    return rows;
}

}  // namespace quellix
