#pragma once

#include "platform/Database.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// A parameterised query on a Database with a current row, through which the storage code reads and
// writes one table.
//
// The query selects rows of its base table (given to the constructor; it is never parsed out of the
// SQL). Parameters appear in the SQL as :Name and are set by name before Open(); every parameter of
// the query must have a value, values set for names the query lacks are ignored (so a dataset keeps
// its values across SetSql()). Open() fetches every row at once and holds it in memory with its
// rowid; Edit/Post and Delete write to the row they were read from, Insert/Post appends the new
// row at the end of the rows and makes it current. The INSERT, UPDATE and DELETE statements are
// prepared once and reused while the same columns are set, so thousands of rows posted inside one
// transaction cost one compile.
//
// Editable queries begin with SELECT and name their base table in FROM without an alias; for other
// queries (DISTINCT, compound, aliased, ORDER BY a column position) the rows are read only and
// Edit/Delete raise. Identifiers in the generated SQL are double-quoted.
//
// Reading a column:
// - Names compare without regard to ASCII case. A column the query lacks raises (FindField() asks
//   without raising).
// - NULL, and any column while there is no current row (an empty selection, or past the last row),
//   reads as 0, 0.0, false or empty text.
// - Conversions: a double read as integer is cut toward zero; text read as a number takes its
//   longest leading decimal number in C-locale form ("12.5 m" is 12.5, "abc" is 0) and "NaN" is
//   NaN; a number read as yes/no is true when it is not 0; an integer read as text is its decimal
//   form, a double the shortest text that reads back as the same double ("0.1", "5", "1e-05").
// - GetInt() raises when the value does not fit a 32-bit integer (or is NaN).
// - Between Insert()/Edit() and Post() the getters read the row being written.
//
// Writing: a NaN is stored as the text "NaN", as SQLite has no NaN (it would become NULL); a yes/no
// is stored as 1 or 0; a posted row reads back the values as they were set (the file holds them
// with SQLite's column affinity). Moving while a row is being written raises; Close() discards it.
//
// Not copyable and not movable; the database must outlive its datasets' use (a dataset whose
// database has been destroyed raises on every operation).
class Dataset {
  public:
    // `table`: the base table that Post() and Delete() write; empty for a read-only query.
    Dataset(Database& db, std::string table, std::string sql);
    // The whole table, in rowid order, opened as a table rather than as a query.
    static Dataset Table(Database& db, std::string table);
    ~Dataset();

    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const std::string& TableName() const { return table_; }
    const std::string& Sql() const { return sql_; }
    // Replaces the query text; only while closed.
    void SetSql(std::string sql);

    void SetParamInt(std::string_view name, std::int64_t value);
    void SetParamText(std::string_view name, std::string_view value);

    // Runs the query text as a statement that returns no rows, with the parameters set (see
    // Database::Execute for `option`).
    void Execute(int option = 6);

    // Runs the query and fetches its rows; the first row becomes current. Opening an open dataset
    // runs the query again.
    void Open();
    void Close();
    bool IsOpen() const { return state_ != State::Closed; }

    // Rows held; 0 while closed.
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    void First();
    void Last();
    void Next();
    void Prior();
    // Past the last row (after Next() on it), or no rows, or closed.
    bool Eof() const;
    // Before the first row (after Prior() on it), or no rows, or closed.
    bool Bof() const;

    // Starts a new, empty row (every column NULL until set).
    void Insert();
    // Starts changing the current row; raises when there is none.
    void Edit();
    // Writes the row started by Insert() or Edit(): an INSERT of the columns set, or an UPDATE of the
    // columns changed. Raises when no row was started; a failed Post keeps the row for Cancel().
    void Post();
    // Discards the row started by Insert() or Edit().
    void Cancel();
    // Deletes the current row; the next row (or, for the last one, the row before) becomes current.
    // On an empty selection it does nothing; past the last row (or before the first) it raises. A row
    // being inserted is discarded instead; an edit is dropped and the row deleted.
    void Delete();

    // Whether the query has this column; never raises (false while closed).
    bool FindField(std::string_view column) const;
    // The query's columns in result order; empty while closed.
    const std::vector<std::string>& ColumnNames() const { return columns_; }

    // The position of a column among ColumnNames(), for the getters by position below: a loop over many
    // rows looks its columns up once. Raises as the getters by name do.
    std::size_t FieldIndex(std::string_view column) const;

    bool IsNull(std::string_view column) const;
    int GetInt(std::string_view column) const;
    double GetDouble(std::string_view column) const;
    std::string GetText(std::string_view column) const;
    bool GetBool(std::string_view column) const;
    // By position (FieldIndex), with the conversions of the getters by name; only for a position below
    // ColumnNames().size() of the dataset as it is open.
    bool IsNullAt(std::size_t index) const;
    double GetDoubleAt(std::size_t index) const;

    // Only between Insert()/Edit() and Post().
    void SetInt(std::string_view column, std::int64_t value);
    void SetDouble(std::string_view column, double value);
    void SetText(std::string_view column, std::string_view value);
    void SetBool(std::string_view column, bool value);

  private:
    friend class Database;
    enum class State { Closed, Browse, Inserting, Editing };
    struct Row {
        std::int64_t rowid = 0;
        std::vector<SqlValue> values;
    };

    Database& Db() const;
    void Release();
    void RequireOpen(std::string_view what) const;
    void RequireBrowsing(std::string_view what) const;
    void RequireWritable(std::string_view what) const;
    bool HasCurrentRow() const;
    std::size_t ColumnIndex(std::string_view column) const;
    const SqlValue& Value(std::string_view column) const;
    const SqlValue& ValueAt(std::size_t index) const;
    void SetValue(std::string_view column, SqlValue value);
    void SetParam(std::string_view name, SqlValue value);
    void PostInsert();
    void PostEdit();
    [[noreturn]] void Misuse(const std::string& message) const;

    Database* db_;
    std::string table_;
    std::string sql_;
    std::vector<SqlParameter> params_;

    State state_ = State::Closed;
    std::vector<std::string> columns_;
    std::map<std::string, std::size_t, detail::LessNoCase> columnIndex_;
    std::deque<Row> rows_;  // a deque: the deleter removes rows from the front, one at a time
    bool hasRowids_ = false;
    std::ptrdiff_t pos_ = 0;  // index of the current row; -1 before the first, size() past the last

    std::vector<SqlValue> buffer_;  // the row being inserted or edited
    std::vector<bool> assigned_;    // the columns of buffer_ that were set

    detail::Statement select_;
    std::string selectSql_;                  // the query text select_ was compiled from
    std::vector<std::string> writeColumns_;  // the columns insert_ and update_ were built for
    detail::Statement insert_;
    std::vector<std::size_t> insertColumns_;
    std::string insertSql_;
    detail::Statement update_;
    std::vector<std::size_t> updateColumns_;
    std::string updateSql_;
    detail::Statement delete_;
    std::string deleteSql_;
};

// The number that GetDouble() reads from a value (the conversions above), for rows read without a
// dataset (PreparedStatement).
double SqlNumber(const SqlValue& value);

}  // namespace quellix
