/*
 * Finds an import layout's columns among a file's column names, ignoring case. It also accepts the
 * shortened names that dBase and Paradox exports write. FieldNameLimit gives each format's length
 * limit, FieldNameWithin shortens a name to fit it, and NamesTarget applies both to one candidate.
 * MatchColumnsByName takes each target in turn and keeps the first file column that names it.
 */
#include "results/exchange/ColumnMatching.h"

#include "results/exchange/OutputExchange.h"

#include <algorithm>
#include <cctype>

namespace quellix {

std::string FieldNameWithin(std::string_view column, std::size_t limit) {
    // With a limit of 10, "Concentration_at_Depth_12" (25 characters) becomes "Conc_12" (7), which
    // fits.
    if (column.size() <= limit) return std::string(column);
    const std::string_view depthPrefix = "Concentration_at_Depth_";
    std::string shorter;
    if (column == "Concentration")
        shorter = "Conc";
    else if (column.substr(0, depthPrefix.size()) == depthPrefix)
        shorter = "Conc_" + std::string(column.substr(depthPrefix.size()));
    if (!shorter.empty() && shorter.size() <= limit) return shorter;
    // This is reached when no shorter form applies or the shorter one is still too long, and the
    // name is simply cut to the limit.
    return std::string(column.substr(0, limit));
}

std::size_t FieldNameLimit(ExchangeFormat format) {
    return format == ExchangeFormat::Dbase ? 10 : format == ExchangeFormat::Paradox ? 25 : 0;
}

bool SameColumnName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps std::tolower away from negative char values, for
               // which its behaviour is undefined.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool NamesTarget(std::string_view name, std::string_view target, std::size_t limit) {
    return SameColumnName(name, target) ||
           (limit > 0 && SameColumnName(name, FieldNameWithin(target, limit)));
}

std::vector<std::string> DepthLayoutColumns() {
    return {"Time", "Depth", "Concentration"};
}

std::vector<std::string> TimeLayoutColumns(int nDepths) {
    std::vector<std::string> columns = {"Times"};
    for (int k = 1; k <= nDepths; ++k) columns.push_back(DepthColumnName(k));
    return columns;
}

ColumnMatch MatchColumnsByName(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                               ExchangeFormat format) {
    const std::size_t limit = FieldNameLimit(format);
    ColumnMatch match;
    for (const std::string& target : targets) {
        for (const FileColumn& column : columns) {
            // Only the first matching file column is used, and later duplicates are ignored. The
            // entries come out in target order, and a target with no match gets no entry.
            if (NamesTarget(column.Name, target, limit)) {
                match.push_back({target, false, column.Name, column.Position});
                break;
            }
        }
    }
    return match;
}

}  // namespace quellix
