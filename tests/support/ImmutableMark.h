#pragma once

#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quellix::test {

// While it lives, the file or folder is marked immutable (chattr +i): nobody, root included, may change,
// rename, replace or remove it, or (a folder) add or remove a name in it. Made() is false where the file
// system or the process's rights do not allow the mark (a test then skips). The mark goes with the
// object, so that the temporary folder can be removed.
class ImmutableMark {
  public:
    explicit ImmutableMark(const std::filesystem::path& path) : Path(path) { Made_ = Set(true); }
    ~ImmutableMark() {
        if (Made_) Set(false);
    }
    ImmutableMark(const ImmutableMark&) = delete;
    ImmutableMark& operator=(const ImmutableMark&) = delete;

    bool Made() const { return Made_; }

  private:
    bool Set(bool on) const {
        const int fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path Path;
    bool Made_ = false;
};

}  // namespace quellix::test
