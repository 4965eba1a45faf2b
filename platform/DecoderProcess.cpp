// The decoder runner: the child's process group, its frames read under the time limit, the program's lookup.
#include "platform/DecoderProcess.h"

#include "platform/DecoderClock.h"
#include "platform/WorkProgress.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fstream>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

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

std::atomic<long long>& DefaultTimeMs() {
    static std::atomic<long long> ms{0};
    return ms;
}

std::mutex& ProgramMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& SetProgram() {
    static fs::path program;
    return program;
}

// The child: its own process group (so that it and anything it started end together), limits, the
// pipe as standard output, nothing else open, then the decoder. Only calls that are safe between fork
// and exec in a threaded program.
[[noreturn]] void StartChild(const char* program, char* const* argv, char* const* environment, int pipeOut,
                             const DecoderLimits& limits) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlim_t cpu = rlim_t(DecoderProcessorLimit(limits.Time).count());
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
    execve(program, argv, environment);
    _exit(127);
}

// The program's environment for the decoder, with the C library's restartable sequences left off: the
// kernel ends a decoder for a call of another architecture (app/decoder/DecoderSandbox.h) with SIGSYS,
// but where another of its threads has such a sequence registered, some kernels report the end as
// SIGSEGV, which would be told as a crash on a damaged file. The decoder has no use for them.
std::vector<std::string> DecoderEnvironment() {
    constexpr std::string_view kTunables = "GLIBC_TUNABLES=";
    constexpr std::string_view kNoSequences = "glibc.pthread.rseq=0";
    std::vector<std::string> environment;
    bool tuned = false;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string variable(*entry);
        if (variable.starts_with(kTunables)) {
            variable += (variable.size() > kTunables.size() ? ":" : "") + std::string(kNoSequences);
            tuned = true;
        }
        environment.push_back(std::move(variable));
    }
    if (!tuned) environment.push_back(std::string(kTunables) + std::string(kNoSequences));
    return environment;
}

// The process groups of the decoders now running, ended all at once when the program exits.
std::mutex& GroupsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<pid_t>& Groups() {
    static std::set<pid_t> groups;
    return groups;
}

void EndGroupsAtExit() {
    EndRunningDecoders();
}

// A decoder's process group: ended whole, and its leader reaped, however the run ends. The leader's
// process id stays taken until it is reaped, so the group is never confused with another.
class Child {
  public:
    explicit Child(pid_t pid) : Pid(pid) {
        // Also here, so that the group exists before anything is sent to it.
        setpgid(pid, pid);
        const std::lock_guard lock(GroupsMutex());
        Groups().insert(pid);
        // Registered after the set is made, so that it runs before the set is destroyed.
        static const bool registered = std::atexit(EndGroupsAtExit) == 0;
        (void)registered;
    }
    ~Child() {
        if (Pid > 0) {
            Kill();
            Reap();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Kill() {
        if (Pid > 0) kill(-Pid, SIGKILL);
        if (Pid > 0) kill(Pid, SIGKILL);  // should it not have reached setpgid yet
    }
    // Whether the leader has ended (it stays a zombie until Reap).
    bool Ended() {
        siginfo_t info{};
        while (waitid(P_PID, id_t(Pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == EINTR) {
        }
        return info.si_pid == Pid;
    }
    // Ends whatever is left of the group and reaps the leader; its wait status.
    int Reap() {
        Kill();
        int status = 0;
        while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
        }
        {
            const std::lock_guard lock(GroupsMutex());
            Groups().erase(Pid);
        }
        Pid = -1;
        return status;
    }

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

DecoderFailure Nonsense() {
    return DecoderFailure("its reader answered with something that is not the file's content.");
}

// The time a thread has waited for a processor, from its schedstat (the second field, in nanoseconds),
// or nothing where the kernel keeps none or the thread is gone.
std::optional<std::chrono::milliseconds> WaitedForProcessor(const std::string& schedstat) {
    std::ifstream in(schedstat);
    unsigned long long running = 0, waiting = 0;
    if (!(in >> running >> waiting)) return std::nullopt;
    return std::chrono::milliseconds(waiting / 1000000);
}

// The time the threads of the process have waited for a processor, together: a thread that waits on
// another (the drawing's pool thread) waits as long as that one waits for a processor, and the decoder
// starts no thread behind its wall, so the sum overstates the waiting at most by the few it has.
// Nothing when it cannot be read.
std::optional<std::chrono::milliseconds> ProcessWaitedForProcessor(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) return std::nullopt;
    std::optional<std::chrono::milliseconds> together;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        if (const auto waited = WaitedForProcessor(tasks + "/" + entry->d_name + "/schedstat"))
            together = together.value_or(std::chrono::milliseconds(0)) + *waited;
    }
    closedir(folder);
    return together;
}

// Frames read and not yet handed on are held up to this many bytes; beyond it the reading waits for
// the caller, and the decoder, blocked on a full pipe, is not charged for that time.
constexpr std::size_t kHeldFrameBytes = std::size_t(32) << 20;

struct Frame {
    char Tag;
    std::string Payload;
};

// One decoder run: the pipe is read, the frames parsed and the time kept on a thread of its own, so
// that the decoder never waits on the caller's handling of its rows; the caller hands the frames on.
class Run {
  public:
    Run(pid_t pid, int readEnd, const DecoderLimits& limits, std::chrono::steady_clock::time_point started)
        : Decoder(pid), DecoderPid(pid), ReadEnd(readEnd), Limits(limits), Started(started) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            WakeRead.Value = ends[0];
            WakeWrite.Value = ends[1];
        }
    }

    // Runs on the reading thread.
    void Read() {
        try {
            ReadAnswer();
            const int status = WaitForEnd();
            const std::lock_guard lock(Mutex);
            Status = status;
        } catch (...) {
            Decoder.Kill();
            const std::lock_guard lock(Mutex);
            Failure = std::current_exception();
        }
        {
            const std::lock_guard lock(Mutex);
            Finished = true;
        }
        Changed.notify_all();
    }

    // The caller's side: hands each frame to sink until the run has ended. Rethrows the reading's
    // failure; WorkCancelled on Cancel.
    void HandOn(const DecodedFrameSink& sink, const WorkProgress* cancel) {
        std::unique_lock lock(Mutex);
        while (true) {
            if (cancel && cancel->Cancelled()) throw WorkCancelled();
            if (!Frames.empty()) {
                Frame frame = std::move(Frames.front());
                Frames.pop_front();
                HeldBytes -= frame.Payload.size();
                Changed.notify_all();
                lock.unlock();
                sink(frame.Tag, frame.Payload);
                lock.lock();
                continue;
            }
            if (Finished) break;
            Changed.wait_for(lock, std::chrono::milliseconds(cancel ? 50 : 200));
        }
        if (Failure) std::rethrow_exception(Failure);
    }

    // Asks the reading thread to end the decoder and stop.
    void Stop() {
        {
            const std::lock_guard lock(Mutex);
            Stopping = true;
        }
        Changed.notify_all();
        if (WakeWrite.Value >= 0) (void)!write(WakeWrite.Value, "x", 1);
    }

    Child Decoder;
    int Status = 0;
    bool Ended = false;
    std::optional<std::string> Refusal;
    bool Unguarded = false;  // the refusal is the decoder's failure to shut itself in

  private:
    // The decoder's times so far; for what cannot be read (the decoder has ended), the last reading.
    DecoderTimes Times() {
        using namespace std::chrono;
        clockid_t clock{};
        timespec now{};
        if (clock_getcpuclockid(DecoderPid, &clock) == 0 && clock_gettime(clock, &now) == 0)
            Last.Processor = milliseconds(now.tv_sec * 1000 + now.tv_nsec / 1000000);
        if (const auto waited = ProcessWaitedForProcessor(DecoderPid)) DecoderWaited = *waited;
        // The reading thread's own waiting for a processor: the decoder, its pipe full, waits for it.
        if (const auto waited = WaitedForProcessor("/proc/thread-self/schedstat")) {
            if (!ReaderWaitedAtStart) ReaderWaitedAtStart = *waited;
            ReaderWaited = *waited - *ReaderWaitedAtStart;
        }
        Last.Waiting = DecoderWaited + ReaderWaited;
        Last.Elapsed = duration_cast<milliseconds>(steady_clock::now() - Started);
        Last.Held = HeldTime;
        return Last;
    }

    // How long the decoder may still go on by its own time; 0 or less once its time is up.
    std::chrono::milliseconds Left() { return Limits.Time - OwnDecoderTime(Times()); }

    [[noreturn]] void OutOfTime() {
        Decoder.Kill();
        throw DecoderFailure(DecoderTimeMessage(Last, Limits.Time));
    }

    // Ends the reading when the caller has asked for it.
    void CheckStop() {
        const std::lock_guard lock(Mutex);
        if (Stopping) throw WorkCancelled();
    }

    void Hold(Frame frame) {
        std::unique_lock lock(Mutex);
        HeldBytes += frame.Payload.size();
        Frames.push_back(std::move(frame));
        Changed.notify_all();
        if (HeldBytes <= kHeldFrameBytes) return;
        const auto waitFrom = std::chrono::steady_clock::now();
        Changed.wait(lock, [this] { return HeldBytes <= kHeldFrameBytes || Stopping; });
        HeldTime += std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - waitFrom);
    }

    void ReadAnswer() {
        std::string buffer;
        std::size_t used = 0;  // bytes of buffer taken by whole frames already handed on
        std::vector<char> chunk(std::size_t(1) << 16);
        while (true) {
            CheckStop();
            const std::chrono::milliseconds left = Left();
            if (left.count() <= 0) OutOfTime();
            // Woken by the answer, by Stop, or at the time left (a second at most, to read the clock
            // again): a reading thread that wakes seldom while the decoder says nothing waits seldom for
            // a processor itself.
            pollfd waiting[2] = {{ReadEnd, POLLIN, 0}, {WakeRead.Value, POLLIN, 0}};
            const int ready = poll(waiting, WakeRead.Value >= 0 ? 2 : 1,
                                   int(std::min<long long>(left.count(), WakeRead.Value >= 0 ? 1000 : 50)));
            if (ready > 0 && !(waiting[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (ready < 0 && errno != EINTR)
                throw DecoderFailure(std::string("its reader could not be read: ") + std::strerror(errno));
            if (ready <= 0) continue;
            const ssize_t n = read(ReadEnd, chunk.data(), chunk.size());
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                throw DecoderFailure(std::string("its reader could not be read: ") + std::strerror(errno));
            }
            if (n == 0) break;
            // Nothing may follow the last frame.
            if (Ended || Refusal) throw Nonsense();
            buffer.append(chunk.data(), std::size_t(n));
            while (buffer.size() - used >= 5) {
                const char tag = buffer[used];
                const std::uint32_t length = Le32(buffer.data() + used + 1);
                if (length > Limits.FrameBytes) throw Nonsense();
                if (buffer.size() - used - 5 < length) break;
                const std::string_view payload(buffer.data() + used + 5, length);
                used += 5 + length;
                if (Ended || Refusal) throw Nonsense();
                if (tag == kDecodedEnd) {
                    if (length != 0) throw Nonsense();
                    Ended = true;
                } else if (tag == kDecodedRefusal || tag == kDecodedUnguarded) {
                    Refusal = std::string(payload.substr(0, 1000));
                    Unguarded = tag == kDecodedUnguarded;
                } else if (tag == kDecodedRow || tag == kDecodedPicture) {
                    Hold(Frame{tag, std::string(payload)});
                } else {
                    throw Nonsense();
                }
            }
            buffer.erase(0, used);
            used = 0;
        }
        if (!buffer.empty()) throw Nonsense();
    }

    // The pipe has closed: the decoder's end is waited for under the same deadline and Cancel (one
    // that closed its pipe and goes on is ended with its group).
    int WaitForEnd() {
        while (!Decoder.Ended()) {
            CheckStop();
            const std::chrono::milliseconds left = Left();
            if (left.count() <= 0) OutOfTime();
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left.count(), 5)));
        }
        return Decoder.Reap();
    }

    pid_t DecoderPid;
    DecoderTimes Last;
    std::chrono::milliseconds DecoderWaited{0};
    std::chrono::milliseconds ReaderWaited{0};
    std::optional<std::chrono::milliseconds> ReaderWaitedAtStart;
    Fd WakeRead;
    Fd WakeWrite;
    int ReadEnd;
    const DecoderLimits& Limits;
    const std::chrono::steady_clock::time_point Started;
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<Frame> Frames;
    std::size_t HeldBytes = 0;
    std::chrono::milliseconds HeldTime{0};
    bool Stopping = false;
    bool Finished = false;
    std::exception_ptr Failure;
};

}  // namespace

std::chrono::milliseconds DefaultDecoderTime() {
    const long long ms = DefaultTimeMs().load();
    return std::chrono::milliseconds(ms > 0 ? ms : 5000);
}

void SetDefaultDecoderTime(std::chrono::milliseconds time) {
    DefaultTimeMs().store(time.count());
}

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
    std::vector<std::string> variables = DecoderEnvironment();
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw DecoderFailure(std::string("its reader could not be started: ") + std::strerror(errno));
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    // A pipe of 1 MB, not 64 KB: a large answer crosses it in a few turns of the two processes, not in
    // hundreds, each of which waits for a core on a loaded machine (time charged to the decoder).
    // Left as it is where the system refuses.
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw DecoderFailure(std::string("its reader could not be started: ") + std::strerror(errno));
    if (pid == 0) StartChild(argv[0], argv.data(), environment.data(), writeEnd.Value, limits);
    Run run(pid, readEnd.Value, limits, started);
    writeEnd.Close();
    fcntl(readEnd.Value, F_SETFL, fcntl(readEnd.Value, F_GETFL) | O_NONBLOCK);
    std::thread reading([&run] { run.Read(); });
    try {
        run.HandOn(sink, cancel);
    } catch (...) {
        run.Stop();
        reading.join();
        throw;
    }
    reading.join();
    const int status = run.Status;
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU) throw DecoderFailure(DecoderProcessorMessage(limits.Time));
        // The filter's answer to a call of another architecture (app/decoder/DecoderSandbox.h).
        if (signal == SIGSYS)
            throw DecoderFailure("its reader was ended at once for a system call of another architecture, which no "
                                 "reader of the program makes.");
        // The decoder may write no file (its file-size limit is 0): one that tries is ended by that
        // limit, for what the program's own code does, never for the file's content.
        if (signal == SIGXFSZ)
            throw DecoderFailure("its reader was ended for writing a file, which the program's readers may not do: a "
                                 "fault of the program's, not of the file.");
        // Only the system ends it so (its processor time's last limit, a lack of memory), or the user.
        if (signal == SIGKILL)
            throw DecoderFailure("its reader was ended from outside (signal 9), as by the system when memory runs "
                                 "short: no sign that the file is damaged.");
        throw DecoderFailure("its reader stopped on it (signal " + std::to_string(signal) + "), as on a damaged file.");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && !run.Ended && !run.Refusal)
            throw DecoderFailure(std::string("the program's file reader ") + kDecoderName + " could not be started.");
        throw DecoderFailure("its reader stopped on it (exit status " + std::to_string(WEXITSTATUS(status)) +
                             "), as on a damaged file.");
    }
    if (run.Refusal && run.Unguarded)
        throw DecoderFailure("the program's file reader could not shut itself off from the system (" + *run.Refusal +
                             "), so it read nothing of it: a fault of the program's, not of the file.");
    if (run.Refusal) throw DecoderRefusal(*run.Refusal);
    if (!run.Ended) throw DecoderFailure("its reader stopped before the end of its answer.");
}

void EndRunningDecoders() {
    const std::lock_guard lock(GroupsMutex());
    for (const pid_t group : Groups()) kill(-group, SIGKILL);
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
