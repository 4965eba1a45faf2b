// The dataset on a query of a Database, and the number conversion its getters share with prepared statements.
#include "platform/Dataset.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace quellix {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The query text with the base table's rowid put in front of its result columns, or empty when
// the text does not begin with SELECT.
std::string WithRowid(const std::string& sql, const std::string& table) {
    std::size_t at = 0;
    while (at < sql.size() && IsBlank(sql[at])) ++at;
    constexpr std::string_view kSelect = "SELECT";
    // The size check makes sql[at + 6] a valid index, and the blank required after SELECT refuses
    // "SELECTED" and "SELECT*". For "  select a FROM t" with table t the result is `  select
    // "t".rowid, a FROM t`, with the leading blanks and the keyword's own case kept.
    if (sql.size() < at + kSelect.size() + 1 ||
        !detail::EqualsNoCase(std::string_view(sql).substr(at, kSelect.size()), kSelect) ||
        !IsBlank(sql[at + kSelect.size()]))
        return {};
    at += kSelect.size();
    return sql.substr(0, at) + " " + QuoteIdentifier(table) + ".rowid," + sql.substr(at);
}

// When integral is true the value is in integer, otherwise in real; the default, integral 0, is
// what every text without a leading number yields.
struct Number {
    bool integral = true;
    std::int64_t integer = 0;
    double real = 0.0;
};

// The longest leading decimal number of a text, in C-locale form; 0 when there is none.
Number ParseNumber(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    Number number;
    // The text "NaN" is how a NaN double is stored, so it reads back as NaN instead of as 0.
    if (text == "NaN" || text == "nan") {
        number.integral = false;
        number.real = std::numeric_limits<double>::quiet_NaN();
        return number;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan", which are no numbers here.
    if (text.empty() || !(IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1]))))
        return number;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double real = 0.0;
    // from_chars stops at the end of the longest number it can read, so "12abc" gives 12. A value
    // beyond double's range ("1e400") fails here and gives 0.
    const auto realEnd = std::from_chars(first, last, real, std::chars_format::general);
    if (realEnd.ec != std::errc()) return number;
    std::uint64_t magnitude = 0;
    // The text is integral only when the integer parse ends where the real parse ends. "12.5"
    // stops the integer at '.', and "1e3" stops it at 'e', so both become reals (12.5, 1000.0).
    const auto intEnd = std::from_chars(first, last, magnitude);
    // A negative magnitude may reach 2^63, so "-9223372036854775808" stays an integer. 0 -
    // magnitude wraps in unsigned arithmetic and the cast then yields INT64_MIN. A larger
    // magnitude makes from_chars fail and falls through to the double.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (intEnd.ec == std::errc() && intEnd.ptr == realEnd.ptr && magnitude <= limit) {
        number.integer =
            negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
        return number;
    }
    number.integral = false;
    number.real = negative ? -real : real;
    return number;
}

// NULL reads as 0.0, and text as its leading number, so "abc" is 0.0.
double ToDouble(const SqlValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* t = std::get_if<std::string>(&value)) {
        const Number n = ParseNumber(*t);
        return n.integral ? static_cast<double>(n.integer) : n.real;
    }
    return 0.0;
}

// to_chars writes the shortest text that reads back to the same double, so 0.1 gives "0.1". NULL
// gives the empty string.
std::string ToText(const SqlValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        if (std::isnan(*d)) return "NaN";
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, end.ptr);
    }
    if (const auto* t = std::get_if<std::string>(&value)) return *t;
    return {};
}

// ValueAt returns a reference, so the NULL it returns without a current row must outlive every
// call.
const SqlValue kNull{};

}  // namespace

Dataset::Dataset(Database& db, std::string table, std::string sql)
    : db_(&db), table_(std::move(table)), sql_(std::move(sql)) {
    // Registering with the database lets it reach every dataset on it when the connection closes.
    db_->Attach(this);
}

Dataset Dataset::Table(Database& db, std::string table) {
    // The text begins with SELECT, so Open can put the rowid in front and the rows can be edited
    // and deleted.
    std::string sql = "SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid";
    return Dataset(db, std::move(table), std::move(sql));
}

Dataset::~Dataset() {
    // Release finalizes the statements while the connection is still there; only then is the
    // dataset taken off the database's list.
    Release();
    if (db_ != nullptr) db_->Detach(this);
}

// Every use of the connection goes through here, so a null db_ raises a DatabaseError naming the
// table instead of being dereferenced.
Database& Dataset::Db() const {
    if (db_ == nullptr) Misuse("The database of this dataset no longer exists");
    return *db_;
}

void Dataset::Misuse(const std::string& message) const {
    const std::string where = table_.empty() ? "" : " (table " + QuoteIdentifier(table_) + ")";
    // The error carries code 0, the layer's own refusal, and the query text as its statement.
    throw DatabaseError(message + where, sql_);
}

void Dataset::Release() {
    Close();
    // Statements must be finalized before their connection closes.
    select_.reset();
    selectSql_.clear();
    insert_.reset();
    insertColumns_.clear();
    update_.reset();
    updateColumns_.clear();
    writeColumns_.clear();
    delete_.reset();
}

// The cached SELECT is compiled again at the next Open, because selectSql_ no longer equals sql_.
void Dataset::SetSql(std::string sql) {
    if (IsOpen()) Misuse("Close the dataset before replacing its query text");
    sql_ = std::move(sql);
}

// A name already set, in any ASCII case, has its value replaced. Parameters stay set across Close
// and Open.
void Dataset::SetParam(std::string_view name, SqlValue value) {
    for (SqlParameter& parameter : params_) {
        if (detail::EqualsNoCase(parameter.name, name)) {
            parameter.value = std::move(value);
            return;
        }
    }
    params_.push_back({std::string(name), std::move(value)});
}

void Dataset::SetParamInt(std::string_view name, std::int64_t value) {
    SetParam(name, value);
}

void Dataset::SetParamText(std::string_view name, std::string_view value) {
    SetParam(name, std::string(value));
}

void Dataset::Execute(int /*option*/) {
    // With unused parameters allowed, values set for another query text are ignored; a statement
    // returning rows is refused.
    Db().Run(sql_, params_, true, false);
}

void Dataset::Open() {
    Database& db = Db();
    Close();
    // The statement is reused while the query text is unchanged; hasRowids_ then keeps the value
    // found when it was compiled.
    if (!select_ || selectSql_ != sql_) {
        select_.reset();
        hasRowids_ = false;
        if (!table_.empty()) {
            // A query that cannot carry the rowid (see the class comment) is read only.
            const std::string withRowid = WithRowid(sql_, table_);
            // When SQLite cannot compile the rowid form, the plain text is compiled below, and the
            // rows carry no rowid and cannot be edited or deleted.
            if (!withRowid.empty()) select_ = db.TryPrepare(withRowid);
            hasRowids_ = static_cast<bool>(select_);
        }
        if (!select_) select_ = db.Prepare(sql_);
        selectSql_ = sql_;
    }
    sqlite3_stmt* statement = select_.get();
    // A statement reused from an earlier Open is reset and unbound before the current parameters
    // are bound.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    db.BindParameters(statement, sql_, params_);

    std::vector<std::string> columns;
    std::deque<Row> rows;
    // With rowids, column 0 is the rowid and the query's own columns start at 1.
    const int first = hasRowids_ ? 1 : 0;
    bool row = db.Step(statement, sql_);
    // The columns are taken after the first step: a statement compiled before a change of the
    // table (ALTER TABLE ADD) is compiled again by that step and may have more columns.
    const int count = sqlite3_column_count(statement);
    // With rowids, a count of 1 means the query itself returned no column.
    if (count <= first) {
        sqlite3_reset(statement);
        Misuse("The query returns no columns; run it with Execute");
    }
    for (int c = first; c < count; ++c) columns.emplace_back(sqlite3_column_name(statement, c));
    for (; row; row = db.Step(statement, sql_)) {
        Row& r = rows.emplace_back();
        if (hasRowids_) r.rowid = sqlite3_column_int64(statement, 0);
        r.values.reserve(columns.size());
        for (int c = first; c < count; ++c) r.values.push_back(detail::ColumnValue(statement, c));
    }
    // Resetting after the last row ends the statement, so nothing stays open on the connection
    // between opens.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);

    // The INSERT and UPDATE statements name columns by position in columns_; a table dropped and
    // created again, or another query text, may put other columns at those positions.
    if (columns != writeColumns_) {
        insert_.reset();
        insertColumns_.clear();
        update_.reset();
        updateColumns_.clear();
        writeColumns_ = columns;
    }
    columns_ = std::move(columns);
    for (std::size_t c = 0; c < columns_.size(); ++c) columnIndex_.emplace(columns_[c], c);
    rows_ = std::move(rows);
    // The position starts on the first row; with no rows, Eof and Bof are both true.
    pos_ = 0;
    state_ = State::Browse;
}

// The compiled statements and the parameters are kept, so the next Open of the same text compiles
// nothing.
void Dataset::Close() {
    state_ = State::Closed;
    columns_.clear();
    columnIndex_.clear();
    rows_.clear();
    buffer_.clear();
    assigned_.clear();
    pos_ = 0;
}

void Dataset::RequireOpen(std::string_view what) const {
    if (!IsOpen()) Misuse(std::string(what) + ": the dataset is not open");
}

void Dataset::RequireBrowsing(std::string_view what) const {
    RequireOpen(what);
    if (state_ != State::Browse) Misuse(std::string(what) + ": post or cancel the row being written first");
}

void Dataset::RequireWritable(std::string_view what) const {
    if (table_.empty()) Misuse(std::string(what) + ": the dataset has no base table and is read only");
}

bool Dataset::HasCurrentRow() const {
    // pos_ runs from -1 (after Prior on the first row) to rows_.size() (after Next on the last);
    // neither end is a row.
    return state_ != State::Closed && pos_ >= 0 && pos_ < static_cast<std::ptrdiff_t>(rows_.size());
}

void Dataset::First() {
    RequireBrowsing("First");
    pos_ = 0;
}

void Dataset::Last() {
    RequireBrowsing("Last");
    pos_ = rows_.empty() ? 0 : static_cast<std::ptrdiff_t>(rows_.size()) - 1;
}

void Dataset::Next() {
    RequireBrowsing("Next");
    // With 3 rows, Next from position 2 gives 3 and Eof; a further Next stays at 3.
    if (pos_ < static_cast<std::ptrdiff_t>(rows_.size())) ++pos_;
}

void Dataset::Prior() {
    RequireBrowsing("Prior");
    if (pos_ >= 0) --pos_;
}

bool Dataset::Eof() const {
    // A closed dataset has no rows, so it reads as both Eof and Bof.
    return rows_.empty() || pos_ >= static_cast<std::ptrdiff_t>(rows_.size());
}

bool Dataset::Bof() const {
    return rows_.empty() || pos_ < 0;
}

void Dataset::Insert() {
    RequireBrowsing("Insert");
    RequireWritable("Insert");
    // Every column starts as NULL and unassigned; unassigned columns are left out of the INSERT,
    // so the table's defaults apply.
    buffer_.assign(columns_.size(), SqlValue{});
    assigned_.assign(columns_.size(), false);
    state_ = State::Inserting;
}

void Dataset::Edit() {
    RequireBrowsing("Edit");
    RequireWritable("Edit");
    if (!HasCurrentRow()) Misuse("Edit: there is no current row");
    if (!hasRowids_) Misuse("Edit: the rows of this query cannot be told apart and are read only");
    // The current values are copied so that reads during the edit see them, but only columns set
    // afterwards are written.
    buffer_ = rows_[static_cast<std::size_t>(pos_)].values;
    assigned_.assign(columns_.size(), false);
    state_ = State::Editing;
}

// The position is not moved, so after a cancelled Insert the current row is the one before it.
void Dataset::Cancel() {
    RequireOpen("Cancel");
    buffer_.clear();
    assigned_.clear();
    state_ = State::Browse;
}

void Dataset::Post() {
    RequireOpen("Post");
    if (state_ == State::Inserting)
        PostInsert();
    else if (state_ == State::Editing)
        PostEdit();
    else
        Misuse("Post: no row was started with Insert or Edit");
    // When PostInsert or PostEdit throws, these lines are skipped: the buffer and the Inserting or
    // Editing state stay, for a retry or a Cancel.
    buffer_.clear();
    assigned_.clear();
    state_ = State::Browse;
}

void Dataset::PostInsert() {
    Database& db = Db();
    std::vector<std::size_t> set;
    for (std::size_t c = 0; c < assigned_.size(); ++c)
        if (assigned_[c]) set.push_back(c);
    // With columns a, b, c and only b and c set, the text is INSERT INTO "t" ("b", "c") VALUES
    // (?1, ?2). It is reused while the same set of columns is posted.
    if (!insert_ || set != insertColumns_) {
        std::string names;
        std::string values;
        for (std::size_t k = 0; k < set.size(); ++k) {
            names += (k == 0 ? "" : ", ") + QuoteIdentifier(columns_[set[k]]);
            values += (k == 0 ? "?" : ", ?") + std::to_string(k + 1);
        }
        std::string sql = "INSERT INTO " + QuoteIdentifier(table_);
        sql += set.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + values + ")";
        insert_.reset();
        insert_ = db.Prepare(sql);
        insertColumns_ = set;
        insertSql_ = std::move(sql);
    }
    sqlite3_stmt* statement = insert_.get();
    for (std::size_t k = 0; k < set.size(); ++k)
        db.Bind(statement, static_cast<int>(k + 1), buffer_[set[k]], insertSql_);
    db.Step(statement, insertSql_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The new row is appended at the end, whatever the query's order, and holds the buffer as set.
    // Defaults of unassigned columns, or values changed by triggers, show only after the next
    // Open.
    rows_.push_back({sqlite3_last_insert_rowid(db.db_), std::move(buffer_)});
    pos_ = static_cast<std::ptrdiff_t>(rows_.size()) - 1;
}

void Dataset::PostEdit() {
    Database& db = Db();
    std::vector<std::size_t> set;
    for (std::size_t c = 0; c < assigned_.size(); ++c)
        if (assigned_[c]) set.push_back(c);
    Row& row = rows_[static_cast<std::size_t>(pos_)];
    // With no column set, nothing is written and the row keeps its values.
    if (set.empty()) return;
    if (!update_ || set != updateColumns_) {
        std::string sql = "UPDATE " + QuoteIdentifier(table_) + " SET ";
        for (std::size_t k = 0; k < set.size(); ++k)
            sql += (k == 0 ? "" : ", ") + QuoteIdentifier(columns_[set[k]]) + " = ?" + std::to_string(k + 1);
        // With columns 0 and 2 set, the text is UPDATE "t" SET "a" = ?1, "c" = ?2 WHERE rowid =
        // ?3.
        sql += " WHERE rowid = ?" + std::to_string(set.size() + 1);
        update_.reset();
        update_ = db.Prepare(sql);
        updateColumns_ = set;
        updateSql_ = std::move(sql);
    }
    sqlite3_stmt* statement = update_.get();
    for (std::size_t k = 0; k < set.size(); ++k)
        db.Bind(statement, static_cast<int>(k + 1), buffer_[set[k]], updateSql_);
    db.Bind(statement, static_cast<int>(set.size() + 1), row.rowid, updateSql_);
    db.Step(statement, updateSql_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // No changed row means the rowid was deleted by another statement. The row in memory keeps its
    // old values and the dataset stays in Editing.
    if (sqlite3_changes(db.db_) != 1)
        throw DatabaseError("The row being edited no longer exists in table " + QuoteIdentifier(table_),
                            updateSql_);
    row.values = std::move(buffer_);
}

void Dataset::Delete() {
    RequireOpen("Delete");
    // A row being inserted is not in the table yet, so deleting it only discards the buffer.
    if (state_ == State::Inserting) {
        Cancel();
        return;
    }
    if (state_ == State::Editing) Cancel();
    // Deleting from an empty dataset does nothing and raises nothing.
    if (rows_.empty()) return;
    if (!HasCurrentRow()) Misuse("Delete: there is no current row (the position is past the last row)");
    RequireWritable("Delete");
    if (!hasRowids_) Misuse("Delete: the rows of this query cannot be told apart and are read only");
    Database& db = Db();
    if (!delete_) {
        deleteSql_ = "DELETE FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?1";
        delete_ = db.Prepare(deleteSql_);
    }
    sqlite3_stmt* statement = delete_.get();
    db.Bind(statement, 1, rows_[static_cast<std::size_t>(pos_)].rowid, deleteSql_);
    db.Step(statement, deleteSql_);
    sqlite3_reset(statement);
    rows_.erase(rows_.begin() + pos_);
    // Deleting the last row moves to the new last row; deleting the only row leaves position 0 on
    // an empty dataset, which is Eof.
    if (pos_ >= static_cast<std::ptrdiff_t>(rows_.size()) && !rows_.empty())
        pos_ = static_cast<std::ptrdiff_t>(rows_.size()) - 1;
}

bool Dataset::FindField(std::string_view column) const {
    // While the dataset is closed, the index is empty and every column is reported missing,
    // without raising.
    return columnIndex_.find(column) != columnIndex_.end();
}

std::size_t Dataset::ColumnIndex(std::string_view column) const {
    // The messages are built only on failure: this runs for every value read or set.
    if (!IsOpen()) RequireOpen("Column " + QuoteIdentifier(column));
    const auto found = columnIndex_.find(column);
    if (found == columnIndex_.end()) Misuse("The query has no column " + QuoteIdentifier(column));
    return found->second;
}

std::size_t Dataset::FieldIndex(std::string_view column) const {
    return ColumnIndex(column);
}

const SqlValue& Dataset::Value(std::string_view column) const {
    return ValueAt(ColumnIndex(column));
}

const SqlValue& Dataset::ValueAt(std::size_t index) const {
    // During Insert or Edit the buffer is read, so a value just set reads back before Post. The
    // index is not checked here and must come from FieldIndex of the open query.
    if (state_ == State::Inserting || state_ == State::Editing) return buffer_[index];
    if (!HasCurrentRow()) return kNull;
    return rows_[static_cast<std::size_t>(pos_)].values[index];
}

bool Dataset::IsNull(std::string_view column) const {
    return std::holds_alternative<std::monostate>(Value(column));
}

// "42" gives 42; "3.9" and 3.9 give 3, and -2.5 gives -2, by truncation toward zero; NULL and
// "abc" give 0. 5000000000 or "3e9" raises, because it does not fit in an int.
int Dataset::GetInt(std::string_view column) const {
    const SqlValue& value = Value(column);
    double real = 0.0;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
            return static_cast<int>(*i);
        real = static_cast<double>(*i);
    } else if (const auto* t = std::get_if<std::string>(&value)) {
        const Number n = ParseNumber(*t);
        if (n.integral && n.integer >= std::numeric_limits<int>::min() &&
            n.integer <= std::numeric_limits<int>::max())
            return static_cast<int>(n.integer);
        real = n.integral ? static_cast<double>(n.integer) : n.real;
    } else {
        real = ToDouble(value);
    }
    real = std::trunc(real);
    // NaN fails both comparisons.
    if (!(real >= std::numeric_limits<int>::min() && real <= std::numeric_limits<int>::max()))
        Misuse("The value of column " + QuoteIdentifier(column) + " is no 32-bit integer");
    return static_cast<int>(real);
}

double Dataset::GetDouble(std::string_view column) const {
    return ToDouble(Value(column));
}

double SqlNumber(const SqlValue& value) {
    return ToDouble(value);
}

bool Dataset::IsNullAt(std::size_t index) const {
    return std::holds_alternative<std::monostate>(ValueAt(index));
}

double Dataset::GetDoubleAt(std::size_t index) const {
    return ToDouble(ValueAt(index));
}

std::string Dataset::GetText(std::string_view column) const {
    return ToText(Value(column));
}

bool Dataset::GetBool(std::string_view column) const {
    // An integer is tested directly, so no precision is lost on large values. A NaN reads false,
    // "0.5" reads true, and text without a leading number reads false.
    const SqlValue& value = Value(column);
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i != 0;
    const double real = ToDouble(value);
    return real != 0.0 && !std::isnan(real);
}

void Dataset::SetValue(std::string_view column, SqlValue value) {
    // The column is looked up first, so an unknown name raises before a wrong state does.
    const std::size_t index = ColumnIndex(column);
    if (state_ != State::Inserting && state_ != State::Editing)
        Misuse("Column " + QuoteIdentifier(column) + " can be set only after Insert or Edit");
    buffer_[index] = std::move(value);
    // A column is marked even when it is set to its current value, and is then written by Post.
    assigned_[index] = true;
}

void Dataset::SetInt(std::string_view column, std::int64_t value) {
    SetValue(column, value);
}

void Dataset::SetDouble(std::string_view column, double value) {
    SetValue(column, value);
}

void Dataset::SetText(std::string_view column, std::string_view value) {
    SetValue(column, std::string(value));
}

void Dataset::SetBool(std::string_view column, bool value) {
    // A bool is stored as the integer 1 or 0.
    SetValue(column, std::int64_t{value ? 1 : 0});
}

}  // namespace quellix
