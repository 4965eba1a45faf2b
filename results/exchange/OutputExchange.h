#pragma once

#include "model/records/OutputRecords.h"
#include "results/exchange/ExchangeTables.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The exchange tables of a project database, through which the results of a run are exported to a file
// and comparison data sets are imported from one, in two layouts:
// - by depth, the table ExportOutput (columns Time, Depth, Concentration): one row per output time and
//   depth, times outer. It exists in every project database and is emptied and refilled for each use;
//   its rows stay after an export or import.
// - by time, the table ExportOutputTime: a depth record, then one row per output time with one
//   column Concentration_at_Depth_<k> per output depth (k from 1). It exists only while one export or
//   import by time runs (TimeExchangeScope).
// Values are stored as the set holds them; nothing is converted.
namespace quellix {

class Database;
class WorkProgress;

inline constexpr std::string_view kDepthExchangeTable = "ExportOutput";
inline constexpr std::string_view kTimeExchangeTable = "ExportOutputTime";

// The most depths the time layout carries: SQLite's default limit of 2000 columns per table, less the
// ID and Times columns of the export form.
inline constexpr int kMaxExchangeDepths = 1998;

// Rows of numbers read from an import file, all of one width, held one after the other.
struct ExchangeRows {
    std::size_t Width = 0;
    std::vector<double> Values;      // Width values per row, row after row
    std::vector<std::size_t> Lines;  // the line of the file (row of the worksheet) of each row, from 1

    ExchangeRows() = default;
    // Rows given as lists of equal length, on lines 1, 2, ...
    ExchangeRows(std::initializer_list<std::vector<double>> rows);

    std::size_t Size() const { return Lines.size(); }
    std::span<const double> Row(std::size_t r) const { return {Values.data() + r * Width, Width}; }
};

// "Concentration_at_Depth_<k>", k from 1.
std::string DepthColumnName(int k);

// The statements that create ExportOutputTime for nDepths depths (1 to kMaxExchangeDepths; otherwise
// std::invalid_argument), built from whole numbers only. The export form has the columns ID (the key),
// Times and the depth columns; the import form Times (the key) and the depth columns.
std::string TimeExportTableSql(int nDepths);
std::string TimeImportTableSql(int nDepths);

// Creates ExportOutputTime by the given statement, first dropping a table of that name left behind by
// an earlier failure, and drops it again when it goes out of scope, however the scope is left.
class TimeExchangeScope {
  public:
    TimeExchangeScope(Database& db, const std::string& createSql);
    ~TimeExchangeScope();
    TimeExchangeScope(const TimeExchangeScope&) = delete;
    TimeExchangeScope& operator=(const TimeExchangeScope&) = delete;

  private:
    Database& Db;
};

// Export. Both fill their table in one transaction.
// The functions of the export and the import that take a progress report to it every few thousand rows
// and, when the user cancels, raise WorkCancelled (platform/WorkProgress.h), a transaction rolled back.
// Empties ExportOutput and writes one row (Time, Depth, Concentration) per output time and depth of
// output, times outer, depths inner, for nTimes times of nDepths depths.
void FillDepthExchange(Database& db, const SOutput& output, WorkProgress* progress = nullptr);
// Writes into the (empty) export form of ExportOutputTime the depth record (ID 0, Times -1, column k
// the depth k - 1 of the first output time) and then one row per output time i (ID i + 1, Times its
// time, column k the concentration at depth k - 1).
void FillTimeExchange(Database& db, const SOutput& output, WorkProgress* progress = nullptr);

// Every row of an exchange table with its column names: ExportOutput in the order the rows were
// written, ExportOutputTime in that order too (ID order for an export).
ExchangeTable ReadExchange(Database& db, std::string_view table, WorkProgress* progress = nullptr);

// Import.
// Both write in one transaction and hold no more than a page of rows besides the ones given.
// Empties ExportOutput and appends the rows, each (Time, Depth, Concentration), in their order.
void AppendDepthExchange(Database& db, const ExchangeRows& rows, WorkProgress* progress = nullptr);
// Appends to the import form of ExportOutputTime the rows, each Times and then the nDepths
// concentrations. A repeated time breaks the table's key and raises DatabaseError.
void AppendTimeExchange(Database& db, int nDepths, const ExchangeRows& rows,
                        WorkProgress* progress = nullptr);

// Both read the table a page of rows at a time, so that only the set itself is held.
// The comparison set that ExportOutput holds, read in the order its rows were written: consecutive
// rows of one time (compared exactly) make one output time; a time that comes back after another
// starts a new output time. nDepths is the number of depths of the last time; name goes into uTime.
SOutput ReadDepthExchangeSet(Database& db, const std::string& name, WorkProgress* progress = nullptr);
// The comparison set that the import form of ExportOutputTime holds, read in ascending Times: the first
// row is the depth record (its columns give the depths of every time; its Times is not used), each
// further row one output time. nTimes is the number of rows less one, nDepths the given count.
SOutput ReadTimeExchangeSet(Database& db, int nDepths, const std::string& name,
                            WorkProgress* progress = nullptr);

}  // namespace quellix
