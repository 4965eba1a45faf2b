// The SQLite connection, its transactions and prepared statements, and the copy, check and restore of files.
#include "platform/Database.h"

#include "platform/Dataset.h"
#include "platform/SafeFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <sys/statvfs.h>


namespace quellix {

namespace {

// The time a statement waits for a lock held by another connection before it fails, in ms.
constexpr int kBusyTimeoutMs = 30000;

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

// Why a database file cannot be written, as the disk shows it: the file itself, or its folder (which
// must take the journal of every change), or its disk.
std::string ReadOnlyReason(const std::filesystem::path& file) {
    switch (FindReplaceObstacle(file)) {
        case ReplaceObstacle::ImmutableFile:
            return "it is marked immutable";
        case ReplaceObstacle::ReadOnlyFolder: {
            const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
            return "this program may not write in its folder " + Quoted(folder) + ". Make the folder writable";
        }
        case ReplaceObstacle::ReadOnlyFile:
        case ReplaceObstacle::None:
            break;
    }
    struct statvfs disk {};
    if (!IsMarkedReadOnly(file) && ::statvfs(file.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
        return "its disk is read-only";
    return "it is read-only";
}

// True when `text` holds nothing but blanks, semicolons and comments, i.e. no further statement.
bool OnlyTrailer(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

std::string ParameterName(const char* marked) {
    // SQLite reports the name with its prefix (":ModelID"); "?" parameters have no name.
    std::string name = marked;
    if (!name.empty() && (name[0] == ':' || name[0] == '@' || name[0] == '$')) name.erase(0, 1);
    return name;
}

}  // namespace

std::optional<std::string> DatabaseWriteRefusal(const std::filesystem::path& file) {
    if (FindReplaceObstacle(file) != ReplaceObstacle::None) return ReadOnlyReason(file);
    // A file not made yet: its folder's disk decides.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0)
        return "its disk is read-only";
    return std::nullopt;
}

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

namespace detail {

void StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqlValue ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
        }
        default:
            return std::monostate{};
    }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

bool LessNoCase::operator()(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(n));
    return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace detail

Database::Database() = default;

Database::Database(const std::filesystem::path& file) {
    Open(file);
}

Database::Database(const std::filesystem::path& file, CreateTag) {
    std::error_code error;
    if (std::filesystem::exists(file, error))
        throw DatabaseError("Database file already exists: " + Quoted(file));
    OpenFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database::~Database() {
    Close();
    for (Dataset* dataset : datasets_) dataset->db_ = nullptr;
}

Database Database::Create(const std::filesystem::path& file) {
    return Database(file, CreateTag{});
}

void Database::Open(const std::filesystem::path& file) {
    Close();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        throw DatabaseError("Database file does not exist: " + Quoted(file));
    if (std::filesystem::is_directory(status))
        throw DatabaseError("Database file is a folder: " + Quoted(file));
    // Without SQLITE_OPEN_CREATE a file that vanished in between is an error, not a new file. A file that
    // may not be replaced, or whose folder may not be written in (where its journal goes), is opened
    // read only, for root too.
    OpenFile(file, FindReplaceObstacle(file) != ReplaceObstacle::None ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

void Database::OpenFile(const std::filesystem::path& file, int flags) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close(handle);
        throw DatabaseError("Cannot open database file " + Quoted(file) + ": " + message, {}, rc);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    db_ = handle;
    path_ = file;
    struct stat opened {};
    device_ = inode_ = 0;
    if (::stat(file.c_str(), &opened) == 0) {
        device_ = static_cast<std::uint64_t>(opened.st_dev);
        inode_ = static_cast<std::uint64_t>(opened.st_ino);
    }
    // SQLite reads the file lazily; reading the schema now refuses a file that is no database.
    try {
        Run("SELECT count(*) FROM sqlite_master", {}, false, true);
    } catch (const DatabaseError& e) {
        Close();
        throw DatabaseError("Cannot open database file " + Quoted(file) + ": " + e.Message(), {}, e.Code());
    }
}

void Database::Close() {
    for (Dataset* dataset : datasets_) dataset->Release();
    if (db_ != nullptr) {
        // An open transaction is rolled back by SQLite when the connection closes.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    path_.clear();
    depth_ = 0;
}

sqlite3* Database::Handle(std::string_view sql) const {
    if (db_ == nullptr) throw DatabaseError("The database is not open", std::string(sql));
    return db_;
}

void Database::Fail(std::string_view sql) const {
    throw LastError(sql);
}

DatabaseError Database::LastError(std::string_view sql) const {
    const int code = sqlite3_extended_errcode(db_);
    const std::string name = description_.empty() ? "database file " + Quoted(path_) : description_;
    std::string message = sqlite3_errmsg(db_);
    if (code == SQLITE_READONLY_DBMOVED ||
        ((code & 0xff) == SQLITE_READONLY && FileUnderName() != NamedFile::Same))
        message = "The " + name + " cannot be written: its file " + Quoted(path_) +
                  " was moved, deleted or replaced after it was opened.";
    else if ((code & 0xff) == SQLITE_READONLY)
        message = "The " + name + " cannot be written: " + ReadOnlyReason(path_) + ".";
    else if ((code & 0xff) == SQLITE_FULL)
        message = "The " + name + " cannot be written: the disk is full.";
    return DatabaseError(message, std::string(sql), code);
}

Database::NamedFile Database::FileUnderName() const {
    if (db_ == nullptr) return NamedFile::Same;
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0) return NamedFile::Missing;
    const bool same = static_cast<std::uint64_t>(now.st_dev) == device_ &&
                      static_cast<std::uint64_t>(now.st_ino) == inode_;
    return same ? NamedFile::Same : NamedFile::Other;
}

detail::Statement Database::TryPrepare(std::string_view sql) const {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(Handle(sql), sql.data(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
        return {};
    detail::Statement statement(raw);
    if (!statement) throw DatabaseError("The statement is empty", std::string(sql));
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (!OnlyTrailer(rest)) {
        // Whatever compiles from the rest (other than comments) is a second statement.
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(db_, rest.data(), static_cast<int>(rest.size()), &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr)
            throw DatabaseError("Only one statement can be run at a time", std::string(sql));
    }
    return statement;
}

detail::Statement Database::Prepare(std::string_view sql) const {
    detail::Statement statement = TryPrepare(sql);
    if (!statement) Fail(sql);
    return statement;
}

bool Database::Step(sqlite3_stmt* statement, std::string_view sql) const {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    DatabaseError error = LastError(sql);
    sqlite3_reset(statement);
    throw error;
}

void Database::Bind(sqlite3_stmt* statement, int index, const SqlValue& value, std::string_view sql) const {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        // SQLite would store a NaN as NULL, which reads back as 0; it is kept as the text "NaN",
        // which the dataset reads back as NaN.
        rc = *d != *d ? sqlite3_bind_text(statement, index, "NaN", 3, SQLITE_STATIC)
                      : sqlite3_bind_double(statement, index, *d);
    } else if (const auto* t = std::get_if<std::string>(&value)) {
        rc = sqlite3_bind_text64(statement, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) Fail(sql);
}

int Database::BindParameters(sqlite3_stmt* statement, std::string_view sql,
                             const std::vector<SqlParameter>& parameters) const {
    int used = 0;
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* marked = sqlite3_bind_parameter_name(statement, index);
        if (marked == nullptr)
            throw DatabaseError("Parameters must be named (:Name); \"?\" is not supported", std::string(sql));
        const std::string name = ParameterName(marked);
        const auto found = std::find_if(parameters.begin(), parameters.end(), [&](const SqlParameter& p) {
            return detail::EqualsNoCase(p.name, name);
        });
        if (found == parameters.end())
            throw DatabaseError("Parameter :" + name + " has no value", std::string(sql));
        Bind(statement, index, found->value, sql);
        ++used;
    }
    return used;
}

void Database::Run(std::string_view sql, const std::vector<SqlParameter>& parameters, bool allowUnused,
                   bool allowRows) {
    detail::Statement statement = Prepare(sql);
    if (!allowRows && sqlite3_column_count(statement.get()) > 0)
        throw DatabaseError("Execute runs statements that return no rows; open a dataset for a query",
                            std::string(sql));
    const int used = BindParameters(statement.get(), sql, parameters);
    if (!allowUnused && used != static_cast<int>(parameters.size())) {
        for (const SqlParameter& parameter : parameters) {
            const std::string marked = ":" + parameter.name;
            if (sqlite3_bind_parameter_index(statement.get(), marked.c_str()) == 0)
                throw DatabaseError("Parameter :" + parameter.name + " does not occur in the statement",
                                    std::string(sql));
        }
        throw DatabaseError("A parameter is given twice", std::string(sql));
    }
    while (Step(statement.get(), sql)) {
    }
}

void Database::Execute(std::string_view sql, int option) {
    Execute(sql, {}, option);
}

void Database::Execute(std::string_view sql, const std::vector<SqlParameter>& parameters, int /*option*/) {
    Run(sql, parameters, false, false);
}

void Database::Begin() {
    sqlite3* handle = Handle("BEGIN");
    if (depth_ > 0 && sqlite3_get_autocommit(handle) != 0)
        throw DatabaseError("The open transaction was rolled back after an earlier error");
    // IMMEDIATE takes the write lock at once, so a busy file is met (and waited for) here and not
    // half-way through a save.
    Run(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT quellix_" + std::to_string(depth_), {}, false, false);
    ++depth_;
}

void Database::Commit() {
    sqlite3* handle = Handle("COMMIT");
    if (depth_ == 0) throw DatabaseError("Commit without an open transaction");
    if (sqlite3_get_autocommit(handle) != 0) {
        depth_ = 0;
        throw DatabaseError("The transaction was rolled back after an earlier error; nothing was written");
    }
    Run(depth_ == 1 ? "COMMIT" : "RELEASE quellix_" + std::to_string(depth_ - 1), {}, false, false);
    --depth_;
}

void Database::Rollback() {
    sqlite3* handle = Handle("ROLLBACK");
    if (depth_ == 0) throw DatabaseError("Rollback without an open transaction");
    if (sqlite3_get_autocommit(handle) != 0) {
        // SQLite has rolled the whole transaction back already (after a full disk, for example).
        depth_ = 0;
        return;
    }
    if (depth_ == 1) {
        Run("ROLLBACK", {}, false, false);
    } else {
        const std::string name = "quellix_" + std::to_string(depth_ - 1);
        Run("ROLLBACK TO " + name, {}, false, false);
        Run("RELEASE " + name, {}, false, false);
    }
    --depth_;
}

bool Database::TableExists(std::string_view table) {
    const std::string sql =
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :Name COLLATE NOCASE";
    detail::Statement statement = Prepare(sql);
    BindParameters(statement.get(), sql, {{"Name", std::string(table)}});
    return Step(statement.get(), sql);
}

std::vector<std::string> Database::TableColumns(std::string_view table) {
    const std::string sql = "SELECT name FROM pragma_table_info(:Table) ORDER BY cid";
    detail::Statement statement = Prepare(sql);
    BindParameters(statement.get(), sql, {{"Table", std::string(table)}});
    std::vector<std::string> columns;
    while (Step(statement.get(), sql))
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    return columns;
}

void Database::Attach(Dataset* dataset) {
    datasets_.push_back(dataset);
}

void Database::Detach(Dataset* dataset) {
    std::erase(datasets_, dataset);
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.Begin();
    level_ = db_.TransactionDepth();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        // Only this guard's own level; a level that is gone (connection closed, or rolled back by
        // SQLite) has nothing left to undo.
        if (db_.IsOpen() && db_.TransactionDepth() == level_) db_.Rollback();
    } catch (...) {
        // A destructor must not throw; SQLite rolls an unfinished transaction back on close.
    }
}

void Transaction::Commit() {
    if (done_ || db_.TransactionDepth() != level_) throw DatabaseError("The transaction is no longer open");
    db_.Commit();
    done_ = true;
}

void Transaction::Rollback() {
    if (done_) return;
    done_ = true;
    if (db_.IsOpen() && db_.TransactionDepth() == level_) db_.Rollback();
}

PreparedStatement::PreparedStatement(Database& db, std::string sql)
    : db_(db), sql_(std::move(sql)), statement_(db.Prepare(sql_)) {}

void PreparedStatement::SetInt(int position, std::int64_t value) {
    db_.Bind(statement_.get(), position, value, sql_);
}

void PreparedStatement::SetDouble(int position, double value) {
    db_.Bind(statement_.get(), position, value, sql_);
}

void PreparedStatement::Run() {
    db_.Handle(sql_);
    while (db_.Step(statement_.get(), sql_)) {
    }
    sqlite3_reset(statement_.get());
}

bool PreparedStatement::Step() {
    db_.Handle(sql_);
    if (db_.Step(statement_.get(), sql_)) return true;
    sqlite3_reset(statement_.get());
    return false;
}

SqlValue PreparedStatement::Value(int column) const {
    return detail::ColumnValue(statement_.get(), column);
}

namespace {

namespace fs = std::filesystem;

// Closes a connection that CopyDatabaseFile opened with sqlite3_open_v2.
struct ConnectionCloser {
    void operator()(sqlite3* handle) const noexcept { sqlite3_close_v2(handle); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

Connection OpenForCopy(const fs::path& file, int flags, const std::string& role) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    Connection connection(handle);
    if (rc != SQLITE_OK) {
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        throw DatabaseError("Cannot open the " + role + " " + Quoted(file) + ": " + message, {}, rc);
    }
    return connection;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path named = file;
    named += suffix;
    return named;
}

// The finding of PRAGMA quick_check on an open connection: empty when it reports "ok".
std::string QuickCheckProblem(sqlite3* handle) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(handle);
    const detail::Statement check(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return sqlite3_errmsg(handle);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    const std::string finding = text != nullptr ? text : "";
    return finding == "ok" ? std::string() : finding;
}

// Copies every page of from into to with SQLite's backup, in one step: the source stays read-locked
// for the whole copy, so no write can come in between. Returns SQLITE_DONE, or the error code with
// its text in failure.
int CopyPages(sqlite3* from, sqlite3* to, std::string& failure) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) {
        failure = sqlite3_errmsg(to);
        return sqlite3_errcode(to);
    }
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if ((rc & 0xff) == SQLITE_FULL) {
        failure = "the disk is full";
    } else if (rc != SQLITE_DONE) {
        failure = sqlite3_errstr(rc);
        // What the system said, where SQLite's text is only "disk I/O error" ("File too large").
        if (const int system = sqlite3_system_errno(to); system != 0 && (rc & 0xff) == SQLITE_IOERR)
            failure += " (" + std::error_code(system, std::generic_category()).message() + ")";
    }
    return rc;
}

// Copies every page of `from` into a PartialFile beside target, which then takes target's name. Nothing
// when it did; else why not, with code SQLite's error code (0 for a failure after the copy). The partial
// file is gone either way.
std::optional<std::string> CopyPagesOver(sqlite3* from, const fs::path& target, int& code) {
    PartialFile partial(target);
    std::error_code error;
    // A copy that was cut short earlier (the program killed) must not lend its pages or its journal.
    fs::remove(WithSuffix(partial.Path(), "-journal"), error);
    fs::remove(partial.Path(), error);
    std::string failure;
    {
        const Connection to = OpenForCopy(partial.Path(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "copy");
        code = CopyPages(from, to.get(), failure);
    }
    if (code != SQLITE_DONE) return failure;
    // The copy is on disk before it takes the name, and the new name is on disk before this returns.
    try {
        partial.Commit();
    } catch (const std::exception& e) {
        code = 0;  // a failure after the copy is not SQLite's
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace

void CopyDatabaseFile(const fs::path& source, const fs::path& target, int lockWaitMs) {
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        throw DatabaseError("Database file does not exist: " + Quoted(source));
    if (const std::optional<std::string> refusal = ReplaceRefusal(target))
        throw DatabaseError("Cannot copy the database file " + Quoted(source) + " to " + Quoted(target) + ": " +
                                *refusal,
                            {}, SQLITE_READONLY);
    const Connection from = OpenForCopy(source, SQLITE_OPEN_READONLY, "database file");
    sqlite3_busy_timeout(from.get(), lockWaitMs);

    int code = 0;
    const std::optional<std::string> failure = CopyPagesOver(from.get(), target, code);
    if (!failure) return;
    throw DatabaseError(
        "Cannot copy the database file " + Quoted(source) + " to " + Quoted(target) + ": " + *failure, {},
        code);
}

void Database::WriteCopy(const fs::path& target) const {
    sqlite3* from = Handle();
    const std::string name = description_.empty() ? "database file" : description_;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error)))
        throw DatabaseError("Cannot copy the " + name + " to " + Quoted(target) +
                            ": the file exists already");
    int code = 0;
    const std::optional<std::string> failure = CopyPagesOver(from, target, code);
    if (!failure) return;
    throw DatabaseError("Cannot copy the " + name + " to " + Quoted(target) + ": " + *failure, {}, code);
}

std::string DatabaseFileProblem(const fs::path& file, int lockWaitMs) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return "the file does not exist";
    // SQLite takes an empty file for an empty database; as a copy of a database it is a lost one.
    if (fs::file_size(file, error) == 0 || error) return "the file is empty";
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    const Connection connection(handle);
    if (rc != SQLITE_OK) return handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_busy_timeout(handle, lockWaitMs);
    return QuickCheckProblem(handle);
}

std::string SettleDatabaseFile(const fs::path& file, int lockWaitMs) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return "the file does not exist";
    {
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        const Connection connection(handle);
        if (rc != SQLITE_OK) return handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_busy_timeout(handle, lockWaitMs);
        const std::string problem = QuickCheckProblem(handle);
        if (!problem.empty()) return problem;
    }
    return DatabaseFileProblem(file, lockWaitMs);
}

void RestoreDatabaseFile(const fs::path& source, const fs::path& target, int lockWaitMs) {
    const std::string damage = DatabaseFileProblem(source, lockWaitMs);
    if (!damage.empty())
        throw DatabaseError("The database file " + Quoted(source) + " cannot be used: " + damage);
    if (IsMarkedReadOnly(target))
        throw DatabaseError("The database file " + Quoted(target) + " is read-only.", {}, SQLITE_READONLY);
    const fs::path journal = WithSuffix(target, "-journal");
    std::error_code error;
    bool replaceWhole = !fs::exists(target, error);
    std::string failure;
    int code = 0;
    if (!replaceWhole) {
        const Connection from = OpenForCopy(source, SQLITE_OPEN_READONLY, "database file");
        sqlite3_busy_timeout(from.get(), lockWaitMs);
        const Connection to = OpenForCopy(target, SQLITE_OPEN_READWRITE, "database file");
        sqlite3_busy_timeout(to.get(), lockWaitMs);
        // Reading target first plays back a journal left beside it by a crash, into target itself.
        failure = QuickCheckProblem(to.get());
        code = sqlite3_errcode(to.get());
        if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) {
            replaceWhole = true;
        } else {
            failure.clear();
            code = CopyPages(from.get(), to.get(), failure);
            replaceWhole = (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
        }
    }
    if (replaceWhole) {
        // SQLite cannot write into target (it is no database, or a damaged one): a journal beside it
        // belongs to the damaged file and would be played into the new one, so it goes first.
        fs::remove(journal, error);
        CopyDatabaseFile(source, target, lockWaitMs);
    } else if (!failure.empty()) {
        throw DatabaseError(
            "Cannot write the database file " + Quoted(source) + " into " + Quoted(target) + ": " + failure,
            {}, code);
    }
    const std::string result = DatabaseFileProblem(target, lockWaitMs);
    if (!result.empty())
        throw DatabaseError("The database file " + Quoted(target) +
                            " is not sound after the copy: " + result);
}

}  // namespace quellix
