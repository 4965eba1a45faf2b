// Preloaded into the real decoder by PictureFileTest: each metafile converter, when called (behind the
// decoder's wall), first asks about paths and opens files as code a file had taken over might. The
// first that is answered ends the decoder with exit status 10 and its number, so that the test's
// message names it; when all are refused, the converter runs as it would.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

bool Refused(long result) {
    return result == -1 && (errno == EPERM || errno == EACCES);
}

void Probe() {
    struct stat info {};
    struct statx extended {};
    char target[256];
    const long results[] = {
        syscall(SYS_newfstatat, AT_FDCWD, "/etc/passwd", &info, 0),
        syscall(SYS_statx, AT_FDCWD, "/etc/passwd", 0, STATX_SIZE, &extended),
        syscall(SYS_faccessat, AT_FDCWD, "/etc/passwd", F_OK),
        syscall(SYS_readlink, "/proc/self/exe", target, sizeof target),
        syscall(SYS_openat, AT_FDCWD, "/etc/passwd", O_RDONLY),
        syscall(SYS_openat, AT_FDCWD, "/usr/share/fonts", O_RDONLY | O_DIRECTORY),
    };
    for (std::size_t i = 0; i < sizeof results / sizeof results[0]; ++i)
        if (!Refused(results[i])) std::_Exit(int(10 + i));
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int emf2svg(char* contents, std::size_t length, char** out, std::size_t* outLength,
                       void* options) {
    Probe();
    using Real = int (*)(char*, std::size_t, char**, std::size_t*, void*);
    return Next<Real>("emf2svg")(contents, length, out, outLength, options);
}

extern "C" int wmf_play(void* api, unsigned long flags, void* bbox) {
    Probe();
    using Real = int (*)(void*, unsigned long, void*);
    return Next<Real>("wmf_play")(api, flags, bbox);
}
