#pragma once

#include "results/exchange/ExchangeFormats.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How an import finds the columns of its layout in a file: by their names, by the shorter names that a
// table format's export gave them, or by the file's column the user chose for each.
namespace quellix {

// The name a column takes in a format whose field names hold at most `limit` characters (dBase 10,
// Paradox 25): the column's own name when it fits, else "Conc" for "Concentration" and "Conc_<k>" for
// "Concentration_at_Depth_<k>", else the name cut to the limit. An import of such a file matches the
// layout's columns through the same function.
std::string FieldNameWithin(std::string_view column, std::size_t limit);

// The longest field name of a format's files, for FieldNameWithin: dBase 10, Paradox 25, 0 (no limit)
// for the others.
std::size_t FieldNameLimit(ExchangeFormat format);

// Whether two column names are the same without regard to case (of the ASCII letters).
bool SameColumnName(std::string_view a, std::string_view b);

// Whether a file's column of that name is the target's: the target's name, or with a limit above 0 the
// shorter name FieldNameWithin gives it, without regard to case.
bool NamesTarget(std::string_view name, std::string_view target, std::size_t limit);

// Where an import finds one of its layout's columns (the target: "Time", "Concentration_at_Depth_2") in
// the file: the file's column of that name (matched without regard to case), or the file's column at
// that position (from 1) whatever its name. A target without a source is found by its own name.
struct ColumnSource {
    std::string Target;
    bool ByPosition = false;
    std::string Name;
    std::size_t Position = 0;

    bool operator==(const ColumnSource&) const = default;
};
using ColumnMatch = std::vector<ColumnSource>;

// A column of an import file as its line of names gives it: its position (from 1) and its name.
struct FileColumn {
    std::size_t Position = 0;
    std::string Name;

    bool operator==(const FileColumn&) const = default;
};

// The columns an import of the layout reads: Time, Depth and Concentration by depth; Times and
// Concentration_at_Depth_<k> for k = 1 to nDepths by time.
std::vector<std::string> DepthLayoutColumns();
std::vector<std::string> TimeLayoutColumns(int nDepths);

// The sources of the targets found by their names among the file's columns (by name, or by the shorter
// name a table format's export gave them, FieldNameWithin); a target the file does not name is left out.
ColumnMatch MatchColumnsByName(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                               ExchangeFormat format);

}  // namespace quellix
