/*
 * Moves output data sets through two database tables. ExportOutput holds one row per time and
 * depth. ExportOutputTime holds one row per time, with a column per depth, after a header row that
 * carries the depths. Create ExportOutputTime through TimeExchangeScope before filling or reading
 * it; the scope drops the table again when it ends.
 */
#include "results/OutputExchange.h"

#include "platform/Database.h"
#include "platform/Dataset.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace quellix {

namespace {

const std::string kDepthColumnPrefix = "Concentration_at_Depth_";

std::string TimeTableSql(int nDepths, const std::string& keyColumns, const std::string& key) {
    if (nDepths < 1 || nDepths > kMaxExchangeDepths)
        throw std::invalid_argument("The number of depths is outside 1 to " + std::to_string(kMaxExchangeDepths) +
                                    ".");
    std::string sql = "CREATE TABLE ExportOutputTime (" + keyColumns;
    // Each depth column ends in ", ", which also separates the last one from the constraint.
    for (int k = 1; k <= nDepths; ++k) sql += DepthColumnName(k) + " DOUBLE, ";
    sql += " CONSTRAINT PrimaryKey PRIMARY KEY (" + key + ") )";
    return sql;
}

// The first n entries of a list whose count field may claim more than it holds.
std::size_t Held(int count, std::size_t size) {
    // A negative count reads as 0, and a count above the list's size is cut to that size.
    return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

void DropTimeTable(Database& db) {
    if (db.TableExists(kTimeExchangeTable)) db.Execute("DROP TABLE ExportOutputTime");
}

}  // namespace

std::string DepthColumnName(int k) {
    return kDepthColumnPrefix + std::to_string(k);
}

std::string TimeExportTableSql(int nDepths) {
    return TimeTableSql(nDepths, "ID LONG, Times DOUBLE, ", "ID");
}

std::string TimeImportTableSql(int nDepths) {
    return TimeTableSql(nDepths, "Times DOUBLE, ", "Times");
}

// Dropping first clears a table that an earlier scope failed to drop, so that the CREATE does not
// fail.
TimeExchangeScope::TimeExchangeScope(Database& db, const std::string& createSql) : Db(db) {
    DropTimeTable(Db);
    Db.Execute(createSql);
}

TimeExchangeScope::~TimeExchangeScope() {
    try {
        DropTimeTable(Db);
    } catch (const DatabaseError&) {
        // A connection that fails here failed before; the next scope drops the table first.
    }
}

// Writes one row per depth of each time, within the counts nTimes and nDepths. Rows already in the
// table are deleted inside the same transaction.
void FillDepthExchange(Database& db, const SOutput& output) {
    Transaction transaction(db);
    db.Execute("DELETE FROM \"ExportOutput\"");
    Dataset table = Dataset::Table(db, std::string(kDepthExchangeTable));
    table.Open();
    const std::size_t times = Held(output.nTimes, output.Times.size());
    for (std::size_t i = 0; i < times; ++i) {
        const SOutputTime& time = output.Times[i];
        const std::size_t depths = Held(output.nDepths, time.Depths.size());
        for (std::size_t j = 0; j < depths; ++j) {
            table.Insert();
            table.SetDouble("Time", time.Time);
            table.SetDouble("Depth", time.Depths[j].depth);
            table.SetDouble("Concentration", time.Depths[j].conc);
            table.Post();
        }
    }
    table.Close();
    transaction.Commit();
}

// The first row (ID 0, Times -1) holds the depths of the first time, and each time i follows as ID
// i + 1 with its concentrations. Example: times 5 and 10 at depths 0 and 2 give the rows (0, -1,
// 0, 2), (1, 5, c, c) and (2, 10, c, c).
void FillTimeExchange(Database& db, const SOutput& output) {
    Transaction transaction(db);
    Dataset table = Dataset::Table(db, std::string(kTimeExchangeTable));
    table.Open();
    const std::size_t times = Held(output.nTimes, output.Times.size());
    if (times > 0) {
        const SOutputTime& first = output.Times.front();
        table.Insert();
        table.SetInt("ID", 0);
        table.SetDouble("Times", -1.0);
        const std::size_t depths = Held(output.nDepths, first.Depths.size());
        for (std::size_t k = 0; k < depths; ++k)
            table.SetDouble(DepthColumnName(static_cast<int>(k) + 1), first.Depths[k].depth);
        table.Post();
    }
    for (std::size_t i = 0; i < times; ++i) {
        const SOutputTime& time = output.Times[i];
        table.Insert();
        table.SetInt("ID", static_cast<std::int64_t>(i) + 1);
        table.SetDouble("Times", time.Time);
        const std::size_t depths = Held(output.nDepths, time.Depths.size());
        for (std::size_t k = 0; k < depths; ++k)
            table.SetDouble(DepthColumnName(static_cast<int>(k) + 1), time.Depths[k].conc);
        table.Post();
    }
    table.Close();
    transaction.Commit();
}

// Every column is read as a double, so the result holds numbers only, one row per record.
ExchangeTable ReadExchange(Database& db, std::string_view table) {
    Dataset rows = Dataset::Table(db, std::string(table));
    rows.Open();
    ExchangeTable result;
    result.Columns = rows.ColumnNames();
    for (; !rows.Eof(); rows.Next()) {
        std::vector<double>& row = result.Rows.emplace_back();
        row.reserve(result.Columns.size());
        for (const std::string& column : result.Columns) row.push_back(rows.GetDouble(column));
    }
    return result;
}

// Despite its name, this deletes the table's rows first. Each row needs at least three entries;
// otherwise at() throws and Commit is never reached.
void AppendDepthExchange(Database& db, const std::vector<std::vector<double>>& rows) {
    Transaction transaction(db);
    db.Execute("DELETE FROM \"ExportOutput\"");
    Dataset table = Dataset::Table(db, std::string(kDepthExchangeTable));
    table.Open();
    for (const std::vector<double>& row : rows) {
        table.Insert();
        table.SetDouble("Time", row.at(0));
        table.SetDouble("Depth", row.at(1));
        table.SetDouble("Concentration", row.at(2));
        table.Post();
    }
    table.Close();
    transaction.Commit();
}

// Each row needs nDepths + 1 entries: the time, then one concentration per depth.
void AppendTimeExchange(Database& db, int nDepths, const std::vector<std::vector<double>>& rows) {
    Transaction transaction(db);
    Dataset table = Dataset::Table(db, std::string(kTimeExchangeTable));
    table.Open();
    for (const std::vector<double>& row : rows) {
        table.Insert();
        table.SetDouble("Times", row.at(0));
        for (int k = 1; k <= nDepths; ++k) table.SetDouble(DepthColumnName(k), row.at(static_cast<std::size_t>(k)));
        table.Post();
    }
    table.Close();
    transaction.Commit();
}

// Consecutive records with an equal time are joined into one time, in the order the table yields
// them. nDepths ends as the depth count of the last time.
SOutput ReadDepthExchangeSet(Database& db, const std::string& name) {
    Dataset table = Dataset::Table(db, std::string(kDepthExchangeTable));
    table.Open();
    SOutput set;
    set.uTime = name;
    for (; !table.Eof(); table.Next()) {
        const double t = table.GetDouble("Time");
        const SOutputDepth depth{table.GetDouble("Depth"), table.GetDouble("Concentration")};
        if (!set.Times.empty() && set.Times.back().Time == t) {
            set.Times.back().Depths.push_back(depth);
        } else {
            SOutputTime& time = set.Times.emplace_back();
            time.Time = t;
            time.Depths.push_back(depth);
        }
        set.nDepths = static_cast<int>(set.Times.back().Depths.size());
    }
    set.nTimes = static_cast<int>(set.Times.size());
    return set;
}

SOutput ReadTimeExchangeSet(Database& db, int nDepths, const std::string& name) {
    Dataset table(db, "", "SELECT * FROM \"ExportOutputTime\" ORDER BY \"Times\"");
    table.Open();
    SOutput set;
    set.uTime = name;
    set.nDepths = nDepths;
    // The header row is not a time, so it is taken off the count.
    set.nTimes = std::max(table.RecordCount() - 1, 0);
    set.Times.resize(static_cast<std::size_t>(set.nTimes));
    for (SOutputTime& time : set.Times) time.Depths.resize(static_cast<std::size_t>(nDepths));
    // With no records, the set has no times.
    if (table.Eof()) return set;
    // The sort on Times puts the header row (Times -1) first whenever every real time exceeds -1.
    for (int k = 1; k <= nDepths; ++k) {
        const double depth = table.GetDouble(DepthColumnName(k));
        for (SOutputTime& time : set.Times) time.Depths[static_cast<std::size_t>(k) - 1].depth = depth;
    }
    // Steps past the header row, so that the loop below reads the times in order.
    table.Next();
    for (SOutputTime& time : set.Times) {
        time.Time = table.GetDouble("Times");
        for (int k = 1; k <= nDepths; ++k)
            time.Depths[static_cast<std::size_t>(k) - 1].conc = table.GetDouble(DepthColumnName(k));
        table.Next();
    }
    return set;
}

}  // namespace quellix
