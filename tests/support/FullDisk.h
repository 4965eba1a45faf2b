#pragma once

#include "platform/SafeFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quellix::test {

// While it lives, the checked writes of whole files (SafeFiles' WriteAll: copies, safe writes, INI files
// and templates) take `bytes` more bytes and then fail as a disk that has filled does (ENOSPC). Each write
// takes at most `chunk` bytes, so that a copy meets short writes on its way as well.
class WritesFailAfter {
  public:
    explicit WritesFailAfter(long bytes, std::size_t chunk = 1000) {
        Left() = bytes;
        Chunk() = chunk;
        Failed() = false;
        UseFileWriteFunction(&Write);
    }
    ~WritesFailAfter() { UseFileWriteFunction(nullptr); }
    WritesFailAfter(const WritesFailAfter&) = delete;
    WritesFailAfter& operator=(const WritesFailAfter&) = delete;

    // Whether a write met the full disk.
    bool Met() const { return Failed(); }

  private:
    static std::atomic<long>& Left() {
        static std::atomic<long> left{0};
        return left;
    }
    static std::atomic<std::size_t>& Chunk() {
        static std::atomic<std::size_t> chunk{0};
        return chunk;
    }
    static std::atomic<bool>& Failed() {
        static std::atomic<bool> failed{false};
        return failed;
    }
    static long Write(int fd, const void* data, std::size_t size) {
        const long left = Left().load();
        if (left <= 0) {
            Failed() = true;
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min({size, Chunk().load(), static_cast<std::size_t>(left)});
        const long written = static_cast<long>(::write(fd, data, n));
        if (written > 0) Left() -= written;
        return written;
    }
};

// A small ext4 disk of its own (no journal, no blocks reserved for root), loop-mounted on `work`/disk
// while the object lives. Mounted() is false where the system does not let this process mount (not
// root, no loop device, no mkfs.ext4): a test then skips.
class SmallDisk {
  public:
    explicit SmallDisk(const std::filesystem::path& work, int megabytes = 8)
        : Image(work / "disk.img"), Folder_(work / "disk") {
        std::error_code error;
        std::filesystem::create_directories(Folder_, error);
        { std::ofstream(Image, std::ios::binary); }
        std::filesystem::resize_file(Image, static_cast<std::uintmax_t>(megabytes) << 20, error);
        const std::string command = "mkfs.ext4 -q -F -m 0 -O ^has_journal '" + Image.string() +
                                    "' >/dev/null 2>&1 && mount -o loop '" + Image.string() + "' '" +
                                    Folder_.string() + "' >/dev/null 2>&1";
        Mounted_ = !error && std::system(command.c_str()) == 0;
    }
    ~SmallDisk() {
        if (!Mounted_) return;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(Folder_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        // The loop device goes with the mount (mount -o loop marks it to be freed).
        if (::umount2(Folder_.c_str(), 0) != 0) ::umount2(Folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return Mounted_; }
    const std::filesystem::path& Folder() const { return Folder_; }

    // The bytes a file may still take.
    std::uintmax_t Free() const {
        struct statvfs disk {};
        if (::statvfs(Folder_.c_str(), &disk) != 0) return 0;
        return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
    }

    // Fills the disk with the file "filler" until about `room` bytes are free.
    void LeaveFree(std::uintmax_t room) {
        const std::uintmax_t free = Free();
        if (free <= room) return;
        std::ofstream filler(Folder_ / "filler", std::ios::binary | std::ios::app);
        const std::vector<char> block(4096, 'f');
        for (std::uintmax_t n = 0; n + block.size() <= free - room; n += block.size())
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
        filler.close();
        ::sync();
    }

  private:
    std::filesystem::path Image;
    std::filesystem::path Folder_;
    bool Mounted_ = false;
};

}  // namespace quellix::test
