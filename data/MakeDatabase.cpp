// Build tool: creates a fresh SQLite database file from SQL scripts.
//
//   quellix_make_database SCHEMA.sql [MORE.sql ...] OUTPUT.mdb
//
// The scripts run in order, in one transaction on a temporary file beside OUTPUT, which replaces
// OUTPUT only when every statement succeeded, so a failed build never leaves a half-made database behind. Any
// failure is reported on stderr with a non-zero exit status.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "quellix_make_database: %s\n", message.c_str());
    return 1;
}

// Runs script on a new database at path; an empty result means success, else the error text.
std::string CreateDatabase(const std::filesystem::path& path, const std::string& script) {
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(opened);
        sqlite3_close(db);
        return "cannot create " + path.string() + ": " + error;
    }
    const std::string wrapped = "BEGIN;\n" + script + "\nCOMMIT;\n";
    char* message = nullptr;
    std::string error;
    if (sqlite3_exec(db, wrapped.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
    }
    if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close " + path.string();
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: quellix_make_database SCHEMA.sql [MORE.sql ...] OUTPUT.mdb");
    const std::filesystem::path outputPath = argv[argc - 1];

    std::ostringstream script;
    for (int i = 1; i < argc - 1; ++i) {
        const std::filesystem::path part = argv[i];
        std::ifstream file(part, std::ios::binary);
        if (!file) return Fail("cannot read " + part.string());
        std::ostringstream text;
        text << file.rdbuf();
        if (file.bad()) return Fail("cannot read " + part.string());
        if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) return Fail(part.string() + " is empty");
        script << text.str() << "\n";
    }

    std::error_code ec;
    if (outputPath.has_parent_path()) std::filesystem::create_directories(outputPath.parent_path(), ec);
    if (ec) return Fail("cannot create the folder of " + outputPath.string() + ": " + ec.message());

    std::filesystem::path temporary = outputPath;
    temporary += ".tmp";
    std::filesystem::remove(temporary, ec);
    const std::string error = CreateDatabase(temporary, script.str());
    if (!error.empty()) {
        std::filesystem::remove(temporary, ec);
        return Fail(outputPath.string() + ": " + error);
    }
    std::filesystem::rename(temporary, outputPath, ec);
    if (ec) {
        const std::string reason = ec.message();
        std::filesystem::remove(temporary, ec);
        return Fail("cannot write " + outputPath.string() + ": " + reason);
    }
    return 0;
}
