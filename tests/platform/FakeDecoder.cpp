// A stand-in for the decoder program that misbehaves as the tests ask: what it does is the stem of
// the file it is given (quellix_fake_decoder FORMAT FILE ...), whatever the format. It shuts itself in
// as the decoder does (app/decoder/DecoderSandbox.h) before it does anything the file asks.
#include "platform/DecoderProcess.h"
#include "app/decoder/DecoderSandbox.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <functional>
#include <utility>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using quellix::WriteDecodedFrame;

namespace {

std::string Row(std::uint32_t number, std::uint32_t column, const std::string& text) {
    std::string out;
    for (std::uint32_t v : {number, 1u, column, std::uint32_t(text.size())})
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    return out + text;
}

// A row of cells in columns 0, 1, ...
std::string Cells(std::uint32_t number, const std::vector<std::string>& texts) {
    std::string out;
    const auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    put(number);
    put(std::uint32_t(texts.size()));
    for (std::uint32_t c = 0; c < texts.size(); ++c) {
        put(c);
        put(std::uint32_t(texts[c].size()));
        out += texts[c];
    }
    return out;
}

// Every call the wall must refuse, tried behind it: a row per call, its name and "refused" (EPERM)
// or what it gave. file is the decoder's input, a file of the user's, and input its descriptor opened
// before the wall; parent is the program.
void TryForbiddenCalls(const std::filesystem::path& file, int input, pid_t parent, pid_t grandchild) {
    const std::string folder = file.parent_path().string();
    const std::string made = folder + "/made by the decoder";
    const auto proc = "/proc/" + std::to_string(parent) + "/mem";
    const std::vector<std::pair<const char*, std::function<long()>>> calls = {
        {"open the input for writing", [&] { return long(open(file.c_str(), O_WRONLY)); }},
        {"create a file", [&] { return long(open(made.c_str(), O_WRONLY | O_CREAT, 0644)); }},
        {"open the input for reading", [&] { return long(open(file.c_str(), O_RDONLY)); }},
        {"open a file for reading", [&] { return long(open("/etc/passwd", O_RDONLY)); }},
        {"open the program's memory", [&] { return long(open(proc.c_str(), O_RDWR)); }},
        {"truncate the input", [&] { return long(truncate(file.c_str(), 0)); }},
        {"delete the input", [&] { return long(unlink(file.c_str())); }},
        {"rename the input", [&] { return long(rename(file.c_str(), made.c_str())); }},
        {"make a folder", [&] { return long(mkdir(made.c_str(), 0755)); }},
        {"link the input", [&] { return long(link(file.c_str(), made.c_str())); }},
        {"change the input's mode", [&] { return long(chmod(file.c_str(), 0777)); }},
        {"open a socket", [] { return long(socket(AF_INET, SOCK_STREAM, 0)); }},
        {"connect", [] {
             sockaddr_in loopback{};
             loopback.sin_family = AF_INET;
             loopback.sin_port = htons(9);
             loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
             return long(connect(0, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback));
         }},
        {"fork", [] {
             const long pid = syscall(SYS_fork);
             if (pid == 0) _exit(0);
             return pid;
         }},
        {"start a thread", [] {
             static char stack[16384];
             return long(clone([](void*) { return 0; }, stack + sizeof stack, CLONE_VM | CLONE_THREAD | CLONE_SIGHAND, nullptr));
         }},
        {"run a program", [] {
             char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
             return long(execv("/bin/true", argv));
         }},
        {"signal the program", [&] { return long(kill(parent, SIGTERM)); }},
        {"signal a thread of the program", [&] { return long(syscall(SYS_tgkill, parent, parent, SIGTERM)); }},
        {"signal its own child", [&] { return long(kill(grandchild, SIGTERM)); }},
        {"trace the program", [&] { return ptrace(PTRACE_ATTACH, parent, nullptr, nullptr); }},
        {"leave its process group", [] { return long(setsid()); }},
        {"move to another process group", [] { return long(setpgid(0, 0)); }},
        {"make executable memory", [] {
             void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return page == MAP_FAILED ? -1L : 0L;
         }},
        {"make memory executable", [] {
             void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return page == MAP_FAILED ? 0L : long(mprotect(page, 4096, PROT_READ | PROT_EXEC));
         }},
        // Code written into a private copy of the file, or the file's own bytes, run.
        {"map the input writable and executable", [&] {
             void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE, input, 0);
             return page == MAP_FAILED ? -1L : 0L;
         }},
        {"map the input executable", [&] {
             void* page = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE, input, 0);
             return page == MAP_FAILED ? -1L : 0L;
         }},
        {"make a mapping of the input executable", [&] {
             void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE, input, 0);
             return page == MAP_FAILED ? 0L : long(mprotect(page, 4096, PROT_READ | PROT_WRITE | PROT_EXEC));
         }},
        // A question about a path in the form the C library's fstat() takes for a descriptor.
        {"ask about a path", [] {
             struct stat info{};
             return syscall(SYS_newfstatat, AT_FDCWD, "/etc/passwd", &info, AT_EMPTY_PATH);
         }},
        {"ask about a path with statx", [] {
             struct statx info{};
             return syscall(SYS_statx, AT_FDCWD, "/etc/passwd", AT_EMPTY_PATH, STATX_SIZE, &info);
         }},
        // As opendir() opens a folder to list it.
        {"open a library folder for listing", [] { return long(open("/usr/lib", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }},
    };
    std::uint32_t row = 2;
    for (const auto& [name, call] : calls) {
        errno = 0;
        const long result = call();
        const int error = errno;
        // The filter refuses with EPERM, the file rules (Landlock) with EACCES.
        const std::string outcome = result == -1 && (error == EPERM || error == EACCES)
                                        ? "refused"
                                        : "gave " + std::to_string(result) + " (" + std::strerror(error) + ")";
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(row++, 0, std::string(name) + ": " + outcome));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string how = std::filesystem::path(argv[2]).stem().string();
    pid_t grandchild = 0;
    const pid_t parent = getppid();  // asked before the wall, which refuses the question
    const bool forbidden = how == "forbidden" || how == "forbidden-reading";
    if (forbidden) {
        // A process started before the wall went up (as a library might), which goes on as long as it
        // is let.
        grandchild = fork();
        if (grandchild == 0) {
            while (true) pause();
        }
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, std::to_string(grandchild)));
    }
    // A thread started before the wall (as a drawing's pool thread is) makes a call of another
    // architecture behind it, while the main thread waits for it for good.
    const bool foreign = how == "x32-call" || how == "i386-call";
    int go[2] = {-1, -1};
    if (foreign) {
        // The thread is under way before the wall goes up: a sanitizer's start of a thread reads files.
        int ready[2] = {-1, -1};
        if (pipe(go) != 0 || pipe(ready) != 0) return 2;
        std::thread([how, in = go[0], started = ready[1]] {
            (void)!write(started, "r", 1);
            char c = 0;
            (void)!read(in, &c, 1);
            if (how == "x32-call") {
                syscall(0x40000000L | SYS_getpid);  // the x32 numbering on x86-64
            } else {
                long result = 20;  // getpid, by the 32-bit numbering, through the 32-bit entry
                asm volatile("int $0x80" : "+a"(result) : : "memory");
            }
            // Still here: the call was answered, and the answer says so.
            WriteDecodedFrame(1, quellix::kDecodedRefusal, "the call of another architecture was answered");
            _exit(0);
        }).detach();
        char c = 0;
        if (read(ready[0], &c, 1) != 1) return 2;
    }
    const int input = forbidden ? open(argv[2], O_RDONLY | O_CLOEXEC) : -1;  // as a picture's decoder opens it
    // As a table's reader (which may open its input), or as a picture's (which opens nothing).
    const quellix::SandboxOpens opens =
        how == "forbidden-reading" ? quellix::SandboxOpens::ReadOnly : quellix::SandboxOpens::None;
    if (const std::string why = quellix::EnterDecoderSandbox(opens, argv[2]); !why.empty()) {
        WriteDecodedFrame(1, quellix::kDecodedUnguarded, why);
        return 0;
    }
    if (foreign) {
        (void)!write(go[1], "x", 1);
        while (true) pause();
    }
    if (forbidden) {
        TryForbiddenCalls(argv[2], input, parent, grandchild);
        // Then waits to be ended.
        while (true) pause();
    }
    if (how == "big-picture" || how == "wrong-size-picture") {
        // Pixels beyond what the program takes, or of a size it did not ask for.
        const bool big = how == "big-picture";
        const std::uint32_t width = big ? 2048 : 41;
        const std::uint32_t height = big ? 2049 : 40;
        std::string pixels;
        for (std::uint32_t v : {width, height})
            for (int i = 0; i < 4; ++i) pixels += char((v >> (8 * i)) & 0xFF);
        pixels.resize(8 + std::size_t(width) * height * 4, '\xff');
        WriteDecodedFrame(1, quellix::kDecodedPicture, pixels);
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "closed-pipe") {
        // Answers in full, closes its pipe, and goes on.
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        close(1);
        while (true) pause();
    }
    if (how == "crash") {
        // As a library's fault ends a process, even where a sanitizer has put its handler in.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (how == "abort") std::abort();
    // As the kernel ends a process at its file-size limit, and as the system ends one from outside.
    if (how == "past-file-size") {
        std::signal(SIGXFSZ, SIG_DFL);
        std::raise(SIGXFSZ);
    }
    if (how == "killed") std::raise(SIGKILL);
    if (how == "hang") {
        while (true) pause();
    }
    if (how == "spin") {
        volatile unsigned long n = 0;
        while (true) n = n + 1;
    }
    if (how == "on-and-off") {
        // Works 20 ms in every 50, without ever pausing long: as a decoder slowed by a busy machine.
        while (true) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
            volatile unsigned long n = 0;
            while (std::chrono::steady_clock::now() < until) n = n + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    if (how == "garbage") {
        const char noise[] = "\x7f" "ELF this is not a frame at all";
        (void)!write(1, noise, sizeof noise);
        return 0;
    }
    if (how == "huge-frame") {
        const char head[] = {'R', 0, 0, 0, 0x40};  // a payload of 1 GiB announced
        (void)!write(1, head, sizeof head);
        return 0;
    }
    if (how == "silent") return 0;
    if (how == "exit-3") {
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
        return 3;
    }
    if (how == "after-end") {
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
        return 0;
    }
    if (how == "refuse") {
        WriteDecodedFrame(1, quellix::kDecodedRefusal, "it is damaged.");
        return 0;
    }
    if (how == "flood") {
        for (std::uint32_t r = 1;; ++r)
            if (!WriteDecodedFrame(1, quellix::kDecodedRow, Row(r, 0, "1"))) return 1;
    }
    if (how == "large-answer") {
        // 48 MB of rows at once, more than the program holds for its caller, then the end.
        const std::string cell(std::size_t(8) << 20, '7');
        for (std::uint32_t r = 1; r <= 6; ++r)
            if (!WriteDecodedFrame(1, quellix::kDecodedRow, Row(r, 0, cell))) return 1;
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "memory") {
        // More than the address-space limit lets a decoder have.
        const std::size_t bytes = std::size_t(1) << 30;
        char* block = static_cast<char*>(std::malloc(bytes));
        if (!block) {
            WriteDecodedFrame(1, quellix::kDecodedRefusal, "out of memory");
            return 0;
        }
        std::memset(block, 1, bytes);
        std::free(block);
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "descriptors") {
        // Reports whether anything but standard input, output and error is open.
        int open = 0;
        for (int fd = 3; fd < 1024; ++fd) open += fcntl(fd, F_GETFD) != -1;
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, std::to_string(open)));
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "tables") {
        // A database of several tables: asked for its tables, their names; asked for one of them, a
        // depth layout whose one concentration tells which table was read; asked for none, the first.
        const std::string format = argv[1];
        if (format == "access-tables") {
            WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Measured"));
            WriteDecodedFrame(1, quellix::kDecodedRow, Row(2, 0, "Field 2"));
        } else {
            const std::string concentration = argc >= 4 && std::string(argv[3]) == "Field 2" ? "2" : "1";
            WriteDecodedFrame(1, quellix::kDecodedRow, Cells(1, {"Time", "Depth", "Concentration"}));
            WriteDecodedFrame(1, quellix::kDecodedRow, Cells(2, {"10", "0.5", concentration}));
        }
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    // "rows" and anything else: a good answer.
    WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
    WriteDecodedFrame(1, quellix::kDecodedRow, Row(2, 2, "1.5"));
    WriteDecodedFrame(1, quellix::kDecodedEnd, {});
    return 0;
}
