#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace quellix::test {

// Sets an environment variable for the scope, and puts the old value back (or takes it away again).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : Name(name) {
        if (const char* old = std::getenv(name)) Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (Old)
            setenv(Name, Old->c_str(), 1);
        else
            unsetenv(Name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* Name;
    std::optional<std::string> Old;
};

}  // namespace quellix::test
