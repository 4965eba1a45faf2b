/*
 * Converts between the rows of a three-column text grid (time, depth, concentration) and an output
 * data set, in both directions. A row whose time differs from the time before it starts a new
 * time; the rows after it add depths to that time.
 */
#include "results/OutputDataGrid.h"

#include "platform/NumberText.h"

#include <optional>

namespace quellix {

namespace {

// The value of a cell; -1 when it is not a number.
double CellValue(const std::string& text) {
    return ParseDouble(text).value_or(-1.0);
}

}  // namespace

bool ReadGridIntoSet(const std::vector<GridRow>& rows, const std::string& name, SOutput& set) {
    std::vector<SOutputTime> times;
    int nDepths = 0;
    for (const GridRow& row : rows) {
        const double t = CellValue(row.Time);
        double d = CellValue(row.Depth);
        double c = CellValue(row.Conc);
        // Example: rows (1, 0, 5), ( , 2, ) and (2, 0, 3) give time 1 with depths 0 and 2
        // (concentration 0), then time 2. Only rows that start no time have a missing value
        // replaced by 0.
        if (t != -1.0 && (times.empty() || t != times.back().Time)) {
            SOutputTime& time = times.emplace_back();
            time.Time = t;
            time.Depths.push_back({d, c});
            nDepths = 1;
            continue;
        }
        if (t == -1.0 && d == -1.0 && c == -1.0) continue;
        if (times.empty()) continue;
        if (d == -1.0) d = 0.0;
        if (c == -1.0) c = 0.0;
        times.back().Depths.push_back({d, c});
        nDepths = static_cast<int>(times.back().Depths.size());
    }
    if (times.empty()) return false;
    set.uTime = name;
    set.nTimes = static_cast<int>(times.size());
    // This is the depth count of the last time only.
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
    rows.resize(rows.size() + kGridSpareRows);
    return rows;
}

}  // namespace quellix
