#pragma once

#include <stdexcept>
#include <string>

namespace quellix {

// A failure of the database layer: SQLite's own message (or ours, for misuse of a dataset), the SQL
// text of the statement that failed, and SQLite's extended result code (0 when the layer itself
// refused the call). The statement never holds a value: values reach SQLite only as bound
// parameters, so the text can be shown to the user as it stands.
class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message, const std::string& statement = {}, int code = 0)
        : std::runtime_error(statement.empty() ? message : message + "\nStatement: " + statement),
          message_(message),
          statement_(statement),
          code_(code) {}

    const std::string& Message() const { return message_; }
    const std::string& Statement() const { return statement_; }
    int Code() const { return code_; }

  private:
    std::string message_;
    std::string statement_;
    int code_;
};

}  // namespace quellix
