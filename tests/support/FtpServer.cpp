#include "tests/support/FtpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

// Declared for posix_spawn, which hands the child this process's environment as it stands.
extern char** environ;

namespace quellix::test {

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A listening socket on 127.0.0.1 and a port the system picks; returns the socket and sets port.
int ListenOnFreePort(int& port) {
    // A backlog of 4, then getsockname reads back the port the kernel gave. Any failed step closes
    // the socket before throwing, so the descriptor does not leak.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("cannot create a socket");
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(s);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return s;
}

// Readiness probe: a blocking connect succeeds only once something listens on the port, and the
// connection is closed at once.
bool Answers(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in address = Loopback(port);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

}  // namespace

// The socket is closed before returning, which frees the port for the server to bind in its own
// process.
int FreeLocalPort() {
    int port = 0;
    close(ListenOnFreePort(port));
    return port;
}

// Only the exact value true counts, so CI=1 or CI=TRUE give false.
bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

FtpServer::FtpServer(std::filesystem::path root, std::string userName, std::string password) {
    // Without an executable interpreter nothing is spawned: Pid stays -1 and PortNumber stays 0.
    if (access(kSystemPython, X_OK) != 0) {
        Why = std::string(kSystemPython) + " is missing (scripts/install-deps.sh installs it)";
        return;
    }
    PortNumber = FreeLocalPort();
    std::vector<std::string> arguments = {
        kSystemPython, "-m",         "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(PortNumber),
        "-d",          root.string()};
    // The -u/-P pair is added only with a user name, so an empty userName leaves password unused.
    if (!userName.empty()) {
        arguments.insert(arguments.end(), {"-u", userName, "-P", password});
    }
    Launch(std::move(arguments));
}

FtpServer::FtpServer(std::filesystem::path root, std::chrono::milliseconds greetingDelay) {
    if (access(kSystemPython, X_OK) != 0) {
        Why = std::string(kSystemPython) + " is missing (scripts/install-deps.sh installs it)";
        return;
    }
    PortNumber = FreeLocalPort();
    // pyftpdlib serves every connection from one loop, so sleeping before the greeting holds it up.
    const char* const script =
        "import sys, time\n"
        "from pyftpdlib.authorizers import DummyAuthorizer\n"
        "from pyftpdlib.handlers import FTPHandler\n"
        "from pyftpdlib.servers import FTPServer\n"
        "port, root, delay = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]) / 1000\n"
        "class Slow(FTPHandler):\n"
        "    def handle(self):\n"
        "        time.sleep(delay)\n"
        "        FTPHandler.handle(self)\n"
        "authorizer = DummyAuthorizer()\n"
        "authorizer.add_anonymous(root)\n"
        "Slow.authorizer = authorizer\n"
        "FTPServer(('127.0.0.1', port), Slow).serve_forever()\n";
    // The script's argv[1..3] are the port, the root and the delay in whole milliseconds, which it
    // divides by 1000, so 1500 ms sleeps 1.5 s before each greeting.
    Launch({kSystemPython, "-c", script, std::to_string(PortNumber), root.string(),
            std::to_string(greetingDelay.count())});
}

void FtpServer::Launch(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // argv points into the strings of arguments, which stays alive until posix_spawn has returned;
    // the null entry ends the list.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The server's log goes nowhere.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn takes kSystemPython as a path, not as a name to look up on PATH, and returns an
    // error number rather than setting errno.
    const int spawned = posix_spawn(&pid, kSystemPython, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        Why = "cannot start " + std::string(kSystemPython) + ": " + std::strerror(spawned);
        return;
    }
    // Up to a minute for the server to listen (a loaded machine starts Python slowly); it ends at once
    // when pyftpdlib is not installed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Polled every 50 ms: a child that has already exited is reaped here and reported before
        // the port is probed again.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Why = "python3 -m pyftpdlib ended at once (is python3-pyftpdlib installed?)";
            return;
        }
        if (Answers(PortNumber)) {
            Pid = pid;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On timeout the child is killed and reaped so that no zombie stays behind; Pid remains -1,
    // since it is set only once the server answers.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Why = "the FTP server did not listen within 60 s";
}

FtpServer::~FtpServer() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    // Up to 5 s to end; then it is killed.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
}

std::string FtpServer::Address() const {
    return "127.0.0.1:" + std::to_string(PortNumber);
}

// Never calls accept, so a client's connection completes but nothing is ever read or sent; a
// failure to listen throws out of this constructor.
SilentServer::SilentServer() {
    Socket = ListenOnFreePort(PortNumber);
}

SilentServer::~SilentServer() {
    if (Socket >= 0) close(Socket);
}

}  // namespace quellix::test
