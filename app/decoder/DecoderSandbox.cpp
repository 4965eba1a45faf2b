#include "app/decoder/DecoderSandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace quellix {

namespace {

class Filter {
  public:
    // Every call not allowed fails with EPERM: a library that tries something it may not do gets an
    // error it can report, and the tests can see each refusal.
    Filter() : Context(seccomp_init(SCMP_ACT_ERRNO(EPERM))) {}
    ~Filter() {
        if (Context) seccomp_release(Context);
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool Allow(int call) { return Result(seccomp_rule_add(Context, SCMP_ACT_ALLOW, call, 0)); }
    bool Allow(int call, scmp_arg_cmp condition) {
        return Result(seccomp_rule_add(Context, SCMP_ACT_ALLOW, call, 1, condition));
    }
    bool Allow(int call, scmp_arg_cmp first, scmp_arg_cmp second) {
        return Result(seccomp_rule_add(Context, SCMP_ACT_ALLOW, call, 2, first, second));
    }
    // Every thread of the process is put behind the filter, not only the calling one. A call of
    // another architecture (an x32 or a 32-bit call, which no library of the decoder makes, and which
    // the rules below, written for the native calls, do not describe) ends the whole process at once:
    // ended only in its thread, it would leave the others waiting for it until the time limit.
    int Load() {
        if (const int rc = seccomp_attr_set(Context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS); rc != 0) return rc;
        if (const int rc = seccomp_attr_set(Context, SCMP_FLTATR_CTL_TSYNC, 1); rc != 0) return rc;
        return seccomp_load(Context);
    }
    bool Made() const { return Context != nullptr; }
    int Error = 0;

  private:
    bool Result(int rc) {
        if (rc != 0 && Error == 0) Error = -rc;
        return rc == 0;
    }
    scmp_filter_ctx Context;
};

std::string Reason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : Value(fd) {}
    ~Descriptor() {
        if (Value >= 0) close(Value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int Value;
};

// Files may be opened, for reading, only beneath these: the input itself, the library folder and the
// fonts. Empty on success, or why the rules could not be made: without Landlock in the kernel (before
// Linux 5.13, left out or switched off) or where it is refused (a container's own filter may answer
// EPERM), the filter alone would let the reader open any file the user may read, so the caller reads
// nothing.
std::string ReadOnlyBeneath(const std::filesystem::path& input) {
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        const int error = errno;
        if (error == ENOSYS || error == EOPNOTSUPP)
            return "the kernel offers no Landlock file rules to keep its reader to the file";
        return Reason("the kernel refused the Landlock file rules", error);
    }
    // Every right on files and folders of the first version is handled, so all are refused but those
    // the rules give.
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs =
        LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
        LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
        LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
        LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
        LANDLOCK_ACCESS_FS_MAKE_SYM;
    const Descriptor ruleset(int(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
    if (ruleset.Value < 0) return Reason("the kernel refused the file rules", errno);
    const auto allow = [&](const char* path, std::uint64_t rights) {
        const Descriptor beneath(open(path, O_PATH | O_CLOEXEC));
        if (beneath.Value < 0) return true;  // nothing there to read
        landlock_path_beneath_attr rule{};
        rule.allowed_access = rights;
        rule.parent_fd = beneath.Value;
        return syscall(SYS_landlock_add_rule, ruleset.Value, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    };
    if ((!input.empty() && !allow(input.c_str(), LANDLOCK_ACCESS_FS_READ_FILE)) ||
        !allow("/usr/lib", LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR) ||
        !allow("/usr/share/fonts", LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR))
        return Reason("the kernel refused a file rule", errno);
    if (syscall(SYS_landlock_restrict_self, ruleset.Value, 0) != 0) return Reason("the kernel refused the file rules", errno);
    return {};
}

}  // namespace

#ifdef QUELLIX_SANITIZE
// Behind the filter the leak checker cannot stop the decoder's threads at its end (it would clone and
// trace them) and fails the exit, so it is off in the programs that enter it; the decoder ends without
// freeing anyway.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
#endif

std::string EnterDecoderSandbox(SandboxOpens opens, const std::filesystem::path& input) {
    // Without it the kernel installs no filter for an unprivileged process; with it no program the
    // decoder could start would gain rights (it cannot start one anyway).
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return Reason("the kernel refused to drop new privileges", errno);
    if (opens == SandboxOpens::ReadOnly)
        if (std::string why = ReadOnlyBeneath(input); !why.empty()) return why;
    Filter filter;
    if (!filter.Made()) return "the filter could not be made";

#ifdef QUELLIX_SANITIZE
    // A sanitized build checks whether memory may be read (a vtable before each member call, a value
    // it prints) by writing it into a pipe of its own: without one every such check fails.
    for (int call : {SCMP_SYS(pipe), SCMP_SYS(pipe2)}) filter.Allow(call);
#endif
    // Reading what is open, answering on the pipe, and closing.
    for (int call : {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(write),
                     SCMP_SYS(writev), SCMP_SYS(lseek), SCMP_SYS(fstat), SCMP_SYS(close)})
        filter.Allow(call);
    // Only the old fstat call answers about a descriptor alone. The C library's fstat() is
    // fstatat(fd, "", AT_EMPTY_PATH), which answers about any path given instead of "" (the filter
    // cannot read the path), so it is refused where nothing may be opened: a library that asks gets
    // EPERM, as for an unreadable file.
    // Looking at a descriptor's flags, and setting them (a file opened without waiting is set back to
    // blocking reads; F_SETFL changes nothing but such status flags); duplicating descriptors or taking
    // locks is refused.
    for (int command : {F_GETFD, F_GETFL, F_SETFD, F_SETFL}) filter.Allow(SCMP_SYS(fcntl), SCMP_A1(SCMP_CMP_EQ, scmp_datum_t(command)));
    // Memory, but no executable page at all: every library (and every character set converter, see
    // the decoder) is loaded before the wall, so code can neither be written nor mapped from the file
    // it reads. mremap keeps a mapping's protection.
    for (int call : {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise)}) filter.Allow(call);
    filter.Allow(SCMP_SYS(mmap), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    filter.Allow(SCMP_SYS(mprotect), SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
    // Time, waiting, and the few questions a library asks about its own process.
    for (int call : {SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(nanosleep),
                     SCMP_SYS(clock_nanosleep), SCMP_SYS(futex), SCMP_SYS(sched_yield), SCMP_SYS(pause),
                     SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getrandom)})
        filter.Allow(call);
    // Signals: its own handlers and mask, and a signal to itself only (abort() raises SIGABRT so).
    for (int call : {SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack)})
        filter.Allow(call);
    filter.Allow(SCMP_SYS(tgkill), SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid())),
                 SCMP_A1(SCMP_CMP_EQ, scmp_datum_t(gettid())));
    filter.Allow(SCMP_SYS(exit));
    filter.Allow(SCMP_SYS(exit_group));
    // A stricter wall may be put up inside this one (a filter only ever takes rights away, and of two
    // the stricter answer holds).
    filter.Allow(SCMP_SYS(seccomp), SCMP_A0(SCMP_CMP_EQ, SECCOMP_SET_MODE_FILTER));
    filter.Allow(SCMP_SYS(seccomp), SCMP_A0(SCMP_CMP_EQ, SECCOMP_GET_ACTION_AVAIL));
    filter.Allow(SCMP_SYS(seccomp), SCMP_A0(SCMP_CMP_EQ, SECCOMP_GET_NOTIF_SIZES));
    for (int option : {PR_SET_NO_NEW_PRIVS, PR_GET_NO_NEW_PRIVS, PR_SET_SECCOMP, PR_GET_SECCOMP})
        filter.Allow(SCMP_SYS(prctl), SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(option)));
    if (opens == SandboxOpens::ReadOnly) {
        // Looking up files by name, as libraries do before they open them (the file rules do not
        // cover such questions: they answer about any file, never with its content).
        filter.Allow(SCMP_SYS(newfstatat));
        filter.Allow(SCMP_SYS(statx));
        filter.Allow(SCMP_SYS(faccessat));
        filter.Allow(SCMP_SYS(faccessat2));
        filter.Allow(SCMP_SYS(readlink));
        filter.Allow(SCMP_SYS(getdents64));
        // Opening for reading only: no writing, creating, truncating or appending, no unnamed
        // temporary file. O_RDONLY is 0, so the access mode and those flags must all be clear.
        // O_TMPFILE holds O_DIRECTORY, which a folder opened for listing has: only its own bit counts.
        const scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
        filter.Allow(SCMP_SYS(openat), SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0));
    }
    if (filter.Error != 0) return Reason("the filter could not be made", filter.Error);
    if (const int rc = filter.Load(); rc != 0) return Reason("the kernel refused the filter", -rc);
    return {};
}

}  // namespace quellix
