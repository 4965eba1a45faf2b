#pragma once

#include <stdexcept>
#include <string>

namespace quellix {

// A failure of the database layer: the reason (SQLite's own message, ours for misuse of a dataset, or
// for a file that cannot be written "The project Site cannot be written: it is read-only."), the SQL
// text of the statement that failed, and SQLite's extended result code (0 when the layer itself
// refused the call). what() is the reason alone: it reaches the user through the application's error
// box, where a statement would say nothing to them; Statement() keeps it for the programmer.
class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message, const std::string& statement = {}, int code = 0)
        : std::runtime_error(message), message_(message), statement_(statement), code_(code) {}

    const std::string& Message() const { return message_; }
    const std::string& Statement() const { return statement_; }
    int Code() const { return code_; }
    // The file could not be written because it, its folder or its file system is read-only
    // (SQLITE_READONLY and its extended codes): nothing was changed.
    bool ReadOnly() const { return (code_ & 0xff) == 8; }

  private:
    std::string message_;
    std::string statement_;
    int code_;
};

}  // namespace quellix
