#pragma once

#include <csignal>

#include <sys/resource.h>

namespace quellix::test {

// While it lives, no file of this process grows beyond `bytes`: writes past it fail (EFBIG, the signal of
// an oversized file ignored) as they would on a full disk, in the temporary folder as anywhere.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &Previous);
        rlimit limit = Previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        PreviousSignal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit Previous{};
    void (*PreviousSignal)(int) = SIG_DFL;
};

}  // namespace quellix::test
