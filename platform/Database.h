#pragma once

#include "platform/DatabaseError.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quellix {

class Dataset;

// A value as SQLite holds it: NULL, a 64-bit integer, a double or UTF-8 text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// A named parameter of a statement. The name is written without the ':' that marks it in the SQL
// text ("ModelID" for ":ModelID") and is matched without regard to ASCII case.
struct SqlParameter {
    std::string name;
    SqlValue value;
};

// Why a database file, or one to be made under that name, could not be written, in the words of the
// refusal of a write to it (Database): "it is read-only", "it is marked immutable", "this program may
// not write in its folder "…". Make the folder writable", "its disk is read-only"; nothing when it can.
std::optional<std::string> DatabaseWriteRefusal(const std::filesystem::path& file);

// `name` as an SQL identifier in double quotes ("General", "All"), embedded quotes doubled.
std::string QuoteIdentifier(std::string_view name);

namespace detail {
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The value of a column (from 0) of a statement's current row.
SqlValue ColumnValue(sqlite3_stmt* statement, int column);

bool EqualsNoCase(std::string_view a, std::string_view b);
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
}  // namespace detail

// One connection to an SQLite database file (a project database or the master database).
//
// Open() opens an existing file only: a missing file is an error that names it, and no file is
// ever created except by Create(). A file that is not an SQLite database is refused at Open().
// Every connection waits up to 30 s for a lock held by another connection before a statement
// fails. A file that may not be replaced (FindReplaceObstacle: marked read-only or immutable, or in a
// folder that may not be written in, where its journal goes) is opened read only, so that every write
// to it fails with "The <description> cannot be written: it is read-only." (or "...: it is marked
// immutable.", or "...: this program may not write in its folder "…". Make the folder writable.",
// or "...: its disk is read-only."). Closing the connection closes
// every dataset on it; the datasets can be opened again once the connection is open again (on the
// same or another file).
//
// Not copyable and not movable: datasets refer to their database by address.
class Database {
  public:
    Database();
    explicit Database(const std::filesystem::path& file);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new empty database file and opens it; fails when the file exists already.
    static Database Create(const std::filesystem::path& file);

    void Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // The open file; empty while closed.
    const std::filesystem::path& Path() const { return path_; }
    // What stands under the open file's name now: the file that was opened, nothing (it was moved or
    // deleted meanwhile), or another file (replaced, or put back as a copy). Same while closed.
    enum class NamedFile { Same, Missing, Other };
    NamedFile FileUnderName() const;
    // Writes what the connection holds (its committed content, also of a file that has been deleted
    // meanwhile) to the new file `target` through SQLite's online backup, beside it first and then
    // renamed, as CopyDatabaseFile does. Raises DatabaseError when target exists or the copy fails
    // (target then does not exist).
    void WriteCopy(const std::filesystem::path& target) const;
    // How the messages name the file ("project Site", "Main Database"); kept when the connection is
    // closed and opened again. By default "database file" and the file's name in quotes.
    void SetDescription(std::string description) { description_ = std::move(description); }

    // Runs one statement that returns no rows (CREATE, DROP, ALTER, INSERT, UPDATE, DELETE).
    // `option` is the caller's statement option; it is accepted for the call sites' sake and has no
    // effect: every failure raises a DatabaseError. Every parameter of the statement must be given,
    // and every parameter given must occur in the statement.
    void Execute(std::string_view sql, int option = 6);
    void Execute(std::string_view sql, const std::vector<SqlParameter>& parameters, int option = 6);

    // Transactions nest: the outermost Begin() starts a write transaction, inner ones set savepoints.
    // Commit() and Rollback() end the innermost level. Use these rather than BEGIN/COMMIT text.
    // After a rollback, datasets opened inside the transaction hold rows that may no longer exist:
    // open them again.
    void Begin();
    void Commit();
    void Rollback();
    // Number of open transaction levels, 0 outside any transaction. Safe to ask from another thread
    // than the one using the connection (the backup timer asks while an import works on a thread).
    int TransactionDepth() const { return depth_.load(); }

    // Whether a table of this name exists (table names compare without regard to ASCII case).
    bool TableExists(std::string_view table);
    // The column names of a table in their declared order; empty when the table does not exist.
    std::vector<std::string> TableColumns(std::string_view table);

  private:
    friend class Dataset;
    friend class PreparedStatement;
    struct CreateTag {};
    Database(const std::filesystem::path& file, CreateTag);

    void OpenFile(const std::filesystem::path& file, int flags);
    sqlite3* Handle(std::string_view sql = {}) const;
    // Prepares exactly one statement; a second statement in `sql` is an error.
    detail::Statement Prepare(std::string_view sql) const;
    // As Prepare(), but returns null instead of raising when SQLite cannot compile the text.
    detail::Statement TryPrepare(std::string_view sql) const;
    // Steps once; returns true for a row, false when done; raises (and resets) on failure.
    bool Step(sqlite3_stmt* statement, std::string_view sql) const;
    // Binds every named parameter of the statement from `parameters` and returns how many of
    // `parameters` were used; a parameter of the statement without a value raises.
    int BindParameters(sqlite3_stmt* statement, std::string_view sql,
                       const std::vector<SqlParameter>& parameters) const;
    void Bind(sqlite3_stmt* statement, int index, const SqlValue& value, std::string_view sql) const;
    // Runs a statement to its end. `allowUnused`: parameters that the statement lacks are ignored;
    // `allowRows`: a statement that returns rows is stepped through instead of refused.
    void Run(std::string_view sql, const std::vector<SqlParameter>& parameters, bool allowUnused,
             bool allowRows);
    [[noreturn]] void Fail(std::string_view sql) const;
    // The error of the statement that failed last, in words for the user.
    DatabaseError LastError(std::string_view sql) const;

    void Attach(Dataset* dataset);
    void Detach(Dataset* dataset);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::string description_;
    std::atomic<int> depth_{0};
    std::vector<Dataset*> datasets_;
    // The device and file number of the file opened, to tell it from another put under its name.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

// One statement compiled once and run again and again with new values: the rows of a large table
// written inside one transaction (Run), or read one at a time without holding them all (Step).
// Parameters are named in the SQL text as for Database::Execute and set by their position from 1, in
// the order they first appear; they keep their values from one run to the next. A double that is NaN
// is stored as the text "NaN", as a dataset stores it. The database must outlive the statement.
class PreparedStatement {
  public:
    PreparedStatement(Database& db, std::string sql);

    void SetInt(int position, std::int64_t value);
    void SetDouble(int position, double value);
    // Runs the statement with the values set and makes it ready for the next ones; raises DatabaseError
    // with the database's message on failure.
    void Run();
    // A query: moves to its next row, true while there is one. After the last row (false) the
    // statement is ready to run again.
    bool Step();
    // A column (from 0) of the current row; read numbers with SqlNumber (Dataset.h).
    SqlValue Value(int column) const;

  private:
    Database& db_;
    std::string sql_;
    detail::Statement statement_;
};

// Rolls the transaction back when it goes out of scope without Commit(), so that an exception
// in the middle of a save leaves the file as it was.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    void Rollback();

  private:
    Database& db_;
    int level_ = 0;
    bool done_ = false;
};

// Copies the SQLite database file `source` to `target` through SQLite's online backup, read on a
// read-only connection of its own. The copy holds exactly the transactions committed when it was taken,
// also while other connections have the file open (it is never torn by a write in between). It is
// written beside target first and then replaces it in one step, so a failure (a missing source, a file
// that is no database, a lock held for longer than lockWaitMs, a full disk: it throws DatabaseError)
// leaves target as it was.
//
// The copy is flushed to disk before it takes target's name. The partial copy is named target +
// ".partial" (its journal target + ".partial-journal"), listed as a PartialFile (SafeFiles.h); both are
// removed when the copy fails. A target or folder marked read-only is refused before anything is written.
void CopyDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target,
                      int lockWaitMs = 2000);

// Why `file` is not a sound database: it does not exist or is empty, SQLite cannot open it read only,
// or its quick check finds a fault ("file is not a database", "database disk image is malformed", or the
// first finding of the check). Empty when the file opens read only and passes the quick check.
std::string DatabaseFileProblem(const std::filesystem::path& file, int lockWaitMs = 2000);

// Opens the database file for writing once, so that a journal that a crash left beside it is played
// back into it, and returns DatabaseFileProblem of the file then (empty for a sound database).
std::string SettleDatabaseFile(const std::filesystem::path& file, int lockWaitMs = 2000);

// Puts the database `source` in place of the database file `target`, through SQLite: target is opened
// first, so that a journal a crash left beside it is rolled back into it (never into the new content),
// and the pages of source are then written into it in one transaction of its own, which a failure or a
// crash rolls back. A target that SQLite cannot open as a database (damaged) is replaced whole by a copy
// written beside it, its journal removed first. A missing target is created as a copy. Raises
// DatabaseError, with target as it was, when source is not a sound database (DatabaseFileProblem) or the
// copy fails; and when the result does not pass the quick check. A target marked read-only is refused
// (DatabaseError::ReadOnly) before anything is written.
void RestoreDatabaseFile(const std::filesystem::path& source, const std::filesystem::path& target,
                         int lockWaitMs = 2000);

}  // namespace quellix
