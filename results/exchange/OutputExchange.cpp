/*
 * Moves sets between SOutput values and the two exchange tables of a project database. Export
 * fills a table from a set in one transaction. Import appends parsed file rows through
 * PagedAppend, then reads the table back into a set with ForEachRow, which pages by rowid so no
 * dataset holds the whole table. The time layout's table must exist first: TimeExchangeScope
 * creates it from TimeExportTableSql or TimeImportTableSql and drops it afterwards, and the
 * nDepths given later names the depth columns that the appends and reads use. Each long loop
 * reports to the optional progress, which may end the work by throwing.
 */
#include "results/exchange/OutputExchange.h"

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "platform/WorkProgress.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>

namespace quellix {

namespace {

const std::string kDepthColumnPrefix = "Concentration_at_Depth_";

// The key column text and each depth column end in ", ", so the constraint follows a trailing
// comma and space. For the import form with nDepths 2 the result is "CREATE TABLE ExportOutputTime
// (Times DOUBLE, Concentration_at_Depth_1 DOUBLE, Concentration_at_Depth_2 DOUBLE,  CONSTRAINT
// PrimaryKey PRIMARY KEY (Times) )".
std::string TimeTableSql(int nDepths, const std::string& keyColumns, const std::string& key) {
    // The range check comes before any text is built, so no statement is made with no depth
    // columns or with more than the column limit allows.
    if (nDepths < 1 || nDepths > kMaxExchangeDepths)
        throw std::invalid_argument("The number of depths is outside 1 to " + std::to_string(kMaxExchangeDepths) +
                                    ".");
    std::string sql = "CREATE TABLE ExportOutputTime (" + keyColumns;
    for (int k = 1; k <= nDepths; ++k) sql += DepthColumnName(k) + " DOUBLE, ";
    sql += " CONSTRAINT PrimaryKey PRIMARY KEY (" + key + ") )";
    return sql;
}

// The first n entries of a list whose count field may claim more than it holds.
std::size_t Held(int count, std::size_t size) {
    // A negative count becomes 0, and the result never passes the vector's size: count 5 with 3
    // entries gives 3, and count -2 gives 0.
    return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

void DropTimeTable(Database& db) {
    // Checking first lets both the scope's constructor and its destructor call this whether or not
    // the table is there.
    if (db.TableExists(kTimeExchangeTable)) db.Execute("DROP TABLE ExportOutputTime");
}

// The rows of a table appended through a dataset that selects none, opened again after each page so
// that the rows posted are not all held in memory.
class PagedAppend {
  public:
    // The "WHERE 0" select loads none of the table's existing rows, so opening costs the same
    // however large the table is.
    PagedAppend(Database& db, std::string_view table)
        : Rows(db, std::string(table), "SELECT * FROM " + QuoteIdentifier(table) + " WHERE 0") {
        Rows.Open();
    }

    void Insert() {
        // Posted counts calls and is raised before the insert, so the 4096th, 8192nd, ... insert
        // first reopens the dataset and lets go of the rows posted through it. Callers set the
        // fields and Post through Rows after each Insert.
        if (++Posted % kPageRows == 0) Rows.Open();
        Rows.Insert();
    }

    Dataset Rows;

  private:
    static constexpr std::size_t kPageRows = 4096;
    std::size_t Posted = 0;
};

// The count comes back as a double. An empty result gives 0 and a negative value is clamped to 0
// before the cast; the number only sizes a progress step.
std::uint64_t RowCount(Database& db, std::string_view table) {
    Dataset count(db, "", "SELECT count(*) AS \"Rows\" FROM " + QuoteIdentifier(table));
    count.Open();
    const double rows = count.Eof() ? 0.0 : count.GetDouble("Rows");
    count.Close();
    return static_cast<std::uint64_t>(std::max(rows, 0.0));
}

// Calls read with the dataset on each row of the table in the order written (rowid order), a page of
// rows at a time.
template <class Read>
void ForEachRow(Database& db, std::string_view table, Read read, WorkProgress* progress) {
    BeginStep(progress, "Reading the data set", RowCount(db, table));
    std::uint64_t done = 0;
    Dataset rows(db, "",
                 "SELECT rowid AS \"RowKey\", * FROM " + QuoteIdentifier(table) +
                     " WHERE rowid > :After ORDER BY rowid LIMIT 65536");
    // Starting below every possible rowid makes the first page begin at the table's first row.
    // After each row, after holds that row's rowid, so the next Open fetches the following 65536
    // rows, and a page that comes back empty ends the loop.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    while (true) {
        rows.SetParamInt("After", after);
        rows.Open();
        if (rows.Eof()) break;
        for (; !rows.Eof(); rows.Next()) {
            after = static_cast<std::int64_t>(rows.GetDouble("RowKey"));
            read(rows);
            if (++done % kRowsPerReport == 0) Advance(progress, done);
        }
    }
    rows.Close();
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

// Dropping first keeps CREATE from failing on a table that an interrupted earlier scope left
// behind.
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

void FillDepthExchange(Database& db, const SOutput& output, WorkProgress* progress) {
    // The transaction covers the delete too, so when a failure or a cancel rolls it back part way,
    // the previous rows are still in place.
    Transaction transaction(db);
    db.Execute("DELETE FROM \"ExportOutput\"");
    Dataset table = Dataset::Table(db, std::string(kDepthExchangeTable));
    table.Open();
    // With nTimes 2 and nDepths 3 over full vectors, 6 rows are written. A count larger than its
    // vector holds is cut to the vector's size, so no index runs past the end of Times or Depths.
    const std::size_t times = Held(output.nTimes, output.Times.size());
    // Held with SIZE_MAX only turns a negative nDepths into 0. The total may exceed the rows
    // actually written when a time holds fewer depths than nDepths.
    BeginStep(progress, "Copying the results into the project", times * Held(output.nDepths, SIZE_MAX));
    std::uint64_t done = 0;
    for (std::size_t i = 0; i < times; ++i) {
        const SOutputTime& time = output.Times[i];
        const std::size_t depths = Held(output.nDepths, time.Depths.size());
        for (std::size_t j = 0; j < depths; ++j) {
            if (++done % kRowsPerReport == 0) Advance(progress, done);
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

void FillTimeExchange(Database& db, const SOutput& output, WorkProgress* progress) {
    Transaction transaction(db);
    Dataset table = Dataset::Table(db, std::string(kTimeExchangeTable));
    table.Open();
    const std::size_t times = Held(output.nTimes, output.Times.size());
    BeginStep(progress, "Copying the results into the project", times);
    // The depth record is taken only from the first time, and every later row's column k is read
    // against that time's depth k - 1. With no times not even the record is written. Two times of
    // three depths give rows with ID 0, 1 and 2.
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
        // A row of the time layout holds up to kMaxExchangeDepths values: a report every few rows.
        if ((i + 1) % 64 == 0) Advance(progress, i + 1);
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

ExchangeTable ReadExchange(Database& db, std::string_view table, WorkProgress* progress) {
    // Unlike ForEachRow, this walks one open dataset and keeps every row, reading each value as a
    // double under the table's own column names, so the result grows with the table.
    BeginStep(progress, "Reading the table", RowCount(db, table));
    Dataset rows = Dataset::Table(db, std::string(table));
    rows.Open();
    ExchangeTable result;
    result.Columns = rows.ColumnNames();
    for (; !rows.Eof(); rows.Next()) {
        // The count passed is the number of the row about to be read, counted from 1, as in the
        // other loops' reports.
        if ((result.Rows.size() + 1) % kRowsPerReport == 0) Advance(progress, result.Rows.size() + 1);
        std::vector<double>& row = result.Rows.emplace_back();
        row.reserve(result.Columns.size());
        for (const std::string& column : result.Columns) row.push_back(rows.GetDouble(column));
    }
    return result;
}

ExchangeRows::ExchangeRows(std::initializer_list<std::vector<double>> rows) {
    Width = rows.size() == 0 ? 0 : rows.begin()->size();
    for (const std::vector<double>& row : rows) {
        if (row.size() != Width) throw std::invalid_argument("The rows are not all of one width.");
        Values.insert(Values.end(), row.begin(), row.end());
        Lines.push_back(Lines.size() + 1);
    }
}

void AppendDepthExchange(Database& db, const ExchangeRows& rows, WorkProgress* progress) {
    Transaction transaction(db);
    // Emptying inside the transaction means a failed import keeps the rows that were there before.
    db.Execute("DELETE FROM \"ExportOutput\"");
    PagedAppend table(db, kDepthExchangeTable);
    BeginStep(progress, "Copying the rows into the project", rows.Size());
    for (std::size_t r = 0; r < rows.Size(); ++r) {
        if ((r + 1) % kRowsPerReport == 0) Advance(progress, r + 1);
        // Only the first three values of each row are used, in the order Time, Depth,
        // Concentration; any further values are ignored.
        const std::span<const double> row = rows.Row(r);
        table.Insert();
        table.Rows.SetDouble("Time", row[0]);
        table.Rows.SetDouble("Depth", row[1]);
        table.Rows.SetDouble("Concentration", row[2]);
        table.Rows.Post();
    }
    table.Rows.Close();
    transaction.Commit();
}

void AppendTimeExchange(Database& db, int nDepths, const ExchangeRows& rows, WorkProgress* progress) {
    // Each row needs Times plus nDepths values, so nDepths 3 needs Width 4 or more, and values
    // past that are ignored. With no rows nothing is checked or written.
    if (rows.Size() > 0 && rows.Width < static_cast<std::size_t>(nDepths) + 1)
        throw std::invalid_argument("The rows hold fewer depths than the table.");
    std::vector<std::string> columns;
    // The names are built once and reused for every row, which may carry up to kMaxExchangeDepths
    // of them.
    for (int k = 1; k <= nDepths; ++k) columns.push_back(DepthColumnName(k));
    Transaction transaction(db);
    // Rows are only appended. The table is not emptied first, so rows already in it stay, and
    // their times still count against the key.
    PagedAppend table(db, kTimeExchangeTable);
    BeginStep(progress, "Copying the rows into the project", rows.Size());
    for (std::size_t r = 0; r < rows.Size(); ++r) {
        if ((r + 1) % 64 == 0) Advance(progress, r + 1);
        const std::span<const double> row = rows.Row(r);
        table.Insert();
        table.Rows.SetDouble("Times", row[0]);
        for (std::size_t k = 0; k < columns.size(); ++k) table.Rows.SetDouble(columns[k], row[k + 1]);
        table.Rows.Post();
    }
    table.Rows.Close();
    transaction.Commit();
}

SOutput ReadDepthExchangeSet(Database& db, const std::string& name, WorkProgress* progress) {
    SOutput set;
    set.uTime = name;
    ForEachRow(
        db, kDepthExchangeTable,
        [&](const Dataset& row) {
            const double t = row.GetDouble("Time");
            const SOutputDepth depth{row.GetDouble("Depth"), row.GetDouble("Concentration")};
            // A new output time starts only when the time differs from the previous row's. Times
            // 0, 0, 1, 0 give three output times: 0 with two depths, then 1, then 0. Rows of one
            // time need not share a depth count.
            if (set.Times.empty() || set.Times.back().Time != t) {
                SOutputTime& time = set.Times.emplace_back();
                time.Time = t;
            }
            set.Times.back().Depths.push_back(depth);
        },
        progress);
    // With no rows, nDepths keeps the value a new SOutput starts with, and nTimes becomes 0.
    if (!set.Times.empty()) set.nDepths = static_cast<int>(set.Times.back().Depths.size());
    set.nTimes = static_cast<int>(set.Times.size());
    return set;
}

SOutput ReadTimeExchangeSet(Database& db, int nDepths, const std::string& name, WorkProgress* progress) {
    std::vector<std::string> columns;
    for (int k = 1; k <= nDepths; ++k) columns.push_back(DepthColumnName(k));
    // A negative nDepths counts as no depths, giving rows of Times alone.
    const auto depths = static_cast<std::size_t>(std::max(nDepths, 0));
    // Every row as it is stored, Times first, then put in ascending Times as the table's key orders them.
    std::vector<double> values;
    ForEachRow(
        db, kTimeExchangeTable,
        [&](const Dataset& row) {
            values.push_back(row.GetDouble("Times"));
            for (const std::string& column : columns) values.push_back(row.GetDouble(column));
        },
        progress);
    const std::size_t width = depths + 1;
    // Each stored row added width values, so count is the number of rows read.
    const std::size_t count = values.size() / width;
    std::vector<std::size_t> order(count);
    for (std::size_t r = 0; r < count; ++r) order[r] = r;
    // The indices are sorted rather than the values, and each row is found at index times width.
    // Stable sorting keeps equal Times in rowid order. Stored Times 5, -1, 2 give the order 1, 2,
    // 0: the row with -1 becomes the depth record, and the times are 2 and 5.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a * width] < values[b * width]; });

    SOutput set;
    set.uTime = name;
    set.nDepths = nDepths;
    // One row goes to the depth record, so n rows give n - 1 output times. No rows give an empty
    // set whose nDepths is still the given count.
    set.nTimes = count > 0 ? static_cast<int>(count - 1) : 0;
    set.Times.resize(static_cast<std::size_t>(set.nTimes));
    if (count == 0) return set;
    // The first row is the depth record: its columns give the depths of every time.
    const double* depthRecord = &values[order[0] * width];
    for (std::size_t i = 0; i < set.Times.size(); ++i) {
        const double* row = &values[order[i + 1] * width];
        SOutputTime& time = set.Times[i];
        time.Time = row[0];
        time.Depths.resize(depths);
        for (std::size_t k = 0; k < depths; ++k) time.Depths[k] = {depthRecord[k + 1], row[k + 1]};
    }
    return set;
}

}  // namespace quellix
