#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/types.h>

// A local FTP server for the update check's tests: Debian's python3-pyftpdlib run by Debian's own
// python3 on 127.0.0.1 and a free port, serving a folder read-only. Nothing but 127.0.0.1 is ever
// contacted. The server is ended by its process id when the object goes away.
namespace quellix::test {

// The interpreter that has pyftpdlib: /usr/bin/python3 (a python3 found first on PATH may lack it).
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// A TCP port on 127.0.0.1 that nothing listens on at the moment of the call.
int FreeLocalPort();

class FtpServer {
  public:
    // Anonymous logins when userName is empty; otherwise only that user with that password.
    explicit FtpServer(std::filesystem::path root, std::string userName = {}, std::string password = {});
    // An anonymous server that waits greetingDelay after each connection before it greets, holding up
    // every client meanwhile: a slow server within the client's waits.
    FtpServer(std::filesystem::path root, std::chrono::milliseconds greetingDelay);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Whether the server answers (it was started and took connections within 10 s). When it does not,
    // Problem() says why; under CI (CI=true) that is a failure, elsewhere a reason to skip.
    bool Running() const { return Pid > 0; }
    const std::string& Problem() const { return Why; }
    int Port() const { return PortNumber; }
    // "127.0.0.1:<port>".
    std::string Address() const;

  private:
    void Launch(std::vector<std::string> arguments);

    pid_t Pid = -1;
    int PortNumber = 0;
    std::string Why;
};

// True when the environment says the tests run under continuous integration (CI=true), where a test
// that cannot start its server fails instead of being skipped.
bool UnderCi();

// A socket on 127.0.0.1 that takes connections (the kernel completes them) and never answers.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return PortNumber; }

  private:
    int Socket = -1;
    int PortNumber = 0;
};

}  // namespace quellix::test
