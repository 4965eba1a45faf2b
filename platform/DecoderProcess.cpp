#include "platform/DecoderProcess.h"

#include "platform/WorkProgress.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace quellix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDecoderName = "quellix_decode";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

std::mutex& ProgramMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& SetProgram() {
    static fs::path program;
    return program;
}

std::string Seconds(std::chrono::milliseconds time) {
    const long long ms = time.count();
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " seconds";
}

// The child: limits, the pipe as standard output, nothing else open, then the decoder. Only calls that
// are safe between fork and exec in a threaded program.
[[noreturn]] void StartChild(const char* program, char* const* argv, int pipeOut, const DecoderLimits& limits) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlim_t cpu = rlim_t(limits.Time.count() / 1000 + 2);
    const rlimit cpuLimit{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &cpuLimit);
    if (kLimitAddressSpace) {
        const rlimit memory{rlim_t(limits.AddressSpaceBytes), rlim_t(limits.AddressSpaceBytes)};
        setrlimit(RLIMIT_AS, &memory);
    }
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &none);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(pipeOut, 1) < 0 || dup2(null, 2) < 0) _exit(127);
    if (close_range(3, ~0U, 0) != 0) {
        const long open = sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (open > 0 && open < 65536 ? open : 65536); ++fd) close(fd);
    }
    signal(SIGPIPE, SIG_DFL);
    execv(program, argv);
    _exit(127);
}

// Ends the child if it still runs, and reaps it.
class Child {
  public:
    explicit Child(pid_t pid) : Pid(pid) {}
    ~Child() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            Wait();
        }
    }
    int Wait() {
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
        Pid = -1;
        return status;
    }
    void Kill() { kill(Pid, SIGKILL); }

  private:
    pid_t Pid;
};

class Fd {
  public:
    explicit Fd(int fd = -1) : Value(fd) {}
    ~Fd() { Close(); }
    void Close() {
        if (Value >= 0) close(Value);
        Value = -1;
    }
    int Value;
};

std::uint32_t Le32(const char* p) {
    return std::uint32_t(static_cast<unsigned char>(p[0])) | std::uint32_t(static_cast<unsigned char>(p[1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(p[2])) << 16 | std::uint32_t(static_cast<unsigned char>(p[3])) << 24;
}

[[noreturn]] void Nonsense() {
    throw DecoderFailure("its reader answered with something that is not the file's content.");
}

}  // namespace

fs::path DecoderProgram() {
    {
        const std::lock_guard lock(ProgramMutex());
        if (!SetProgram().empty()) return SetProgram();
    }
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = self.parent_path() / kDecoderName;
        if (fs::is_regular_file(beside, error)) return beside;
    }
    if (const char* build = std::getenv("QUELLIX_BINARY_DIR"); build && *build) {
        const fs::path inBuild = fs::path(build) / "app" / kDecoderName;
        if (fs::is_regular_file(inBuild, error)) return inBuild;
    }
    return {};
}

void SetDecoderProgram(const fs::path& program) {
    const std::lock_guard lock(ProgramMutex());
    SetProgram() = program;
}

void RunDecoder(const std::string& format, const fs::path& file, const std::vector<std::string>& arguments,
                const DecodedFrameSink& sink, const DecoderLimits& limits, const WorkProgress* cancel) {
    const fs::path program = DecoderProgram();
    if (program.empty())
        throw DecoderFailure(std::string("the program's file reader ") + kDecoderName + " is missing beside it.");
    // Everything the child needs is made before the fork.
    std::vector<std::string> words = {program.string(), format, file.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw DecoderFailure(std::string("its reader could not be started: ") + std::strerror(errno));
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw DecoderFailure(std::string("its reader could not be started: ") + std::strerror(errno));
    if (pid == 0) StartChild(argv[0], argv.data(), writeEnd.Value, limits);
    Child child(pid);
    writeEnd.Close();
    fcntl(readEnd.Value, F_SETFL, fcntl(readEnd.Value, F_GETFL) | O_NONBLOCK);

    const auto deadline = started + limits.Time;
    std::string buffer;
    std::size_t used = 0;  // bytes of buffer taken by whole frames already handed on
    bool ended = false;
    std::optional<std::string> refusal;
    char chunk[1 << 16];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            child.Kill();
            throw DecoderFailure("reading it took longer than " + Seconds(limits.Time) + ".");
        }
        if (cancel && cancel->Cancelled()) {
            child.Kill();
            throw WorkCancelled();
        }
        pollfd waiting{readEnd.Value, POLLIN, 0};
        const int ready = poll(&waiting, 1, int(std::min<long long>(left.count(), cancel ? 100 : 1000)));
        if (ready < 0 && errno != EINTR) throw DecoderFailure(std::string("its reader could not be read: ") + std::strerror(errno));
        if (ready <= 0) continue;
        const ssize_t n = read(readEnd.Value, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            throw DecoderFailure(std::string("its reader could not be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        // Nothing may follow the last frame.
        if (ended || refusal) Nonsense();
        buffer.append(chunk, std::size_t(n));
        while (buffer.size() - used >= 5) {
            const char tag = buffer[used];
            const std::uint32_t length = Le32(buffer.data() + used + 1);
            if (length > limits.FrameBytes) Nonsense();
            if (buffer.size() - used - 5 < length) break;
            const std::string_view payload(buffer.data() + used + 5, length);
            used += 5 + length;
            if (ended || refusal) Nonsense();
            if (tag == kDecodedEnd) {
                if (length != 0) Nonsense();
                ended = true;
            } else if (tag == kDecodedRefusal) {
                refusal = std::string(payload.substr(0, 1000));
            } else if (tag == kDecodedRow || tag == kDecodedPicture) {
                sink(tag, payload);
            } else {
                Nonsense();
            }
        }
        buffer.erase(0, used);
        used = 0;
    }
    const int status = child.Wait();
    if (!buffer.empty()) Nonsense();
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU) throw DecoderFailure("reading it took longer than " + Seconds(limits.Time) + ".");
        throw DecoderFailure("its reader stopped on it (signal " + std::to_string(signal) + "), as on a damaged file.");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && !ended && !refusal)
            throw DecoderFailure(std::string("the program's file reader ") + kDecoderName + " could not be started.");
        throw DecoderFailure("its reader stopped on it (exit status " + std::to_string(WEXITSTATUS(status)) +
                             "), as on a damaged file.");
    }
    if (refusal) throw DecoderRefusal(*refusal);
    if (!ended) throw DecoderFailure("its reader stopped before the end of its answer.");
}

bool WriteDecodedFrame(int fd, char tag, std::string_view payload) {
    char head[5] = {tag};
    const std::uint32_t length = std::uint32_t(payload.size());
    for (int i = 0; i < 4; ++i) head[1 + i] = char((length >> (8 * i)) & 0xFF);
    const auto all = [fd](const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = write(fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    };
    return all(head, sizeof head) && all(payload.data(), payload.size());
}

}  // namespace quellix
