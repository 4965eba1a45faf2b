#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

// Files chosen by the user are opened for reading only once they are known to be regular files within
// a size limit: a folder, a named pipe or a device (/dev/zero) is refused before anything is opened, as
// is a file larger than the limit. The file is then opened without waiting (a named pipe put in its
// place meanwhile would block a plain open for ever) and the opened descriptor checked again, so that
// what is read is the regular file that was checked.
namespace quellix {

// The file cannot be read; what() completes "The file X cannot be read: " ("it is a folder.").
class BoundedFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file open for reading; closed when it goes.
class BoundedFile {
  public:
    // Raises BoundedFileError when path is missing, no regular file, larger than maxBytes or cannot be
    // opened.
    BoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // The descriptor, in blocking mode again (reads of a regular file do not wait on others).
    int Descriptor() const { return Fd; }
    // The size when it was opened, in bytes.
    std::uintmax_t Size() const { return Bytes; }

    // Reads at most size bytes into buffer; 0 at the end of the file. Raises BoundedFileError when the
    // read fails, or when the file has grown beyond its limit meanwhile.
    std::size_t Read(char* buffer, std::size_t size);
    // The rest of the file.
    std::string ReadAll();

  private:
    int Fd = -1;
    std::uintmax_t Bytes = 0;
    std::uintmax_t Limit = 0;
    std::uintmax_t Taken = 0;
};

// The reason a path is not a regular file within maxBytes, as BoundedFileError gives it, checked
// without opening it; empty when it is one.
std::string BoundedFileRefusal(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The whole file, through BoundedFile.
std::string ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// "64 MB", "512 KB", "100 bytes": a limit as the messages give it.
std::string SizeText(std::uintmax_t bytes);

}  // namespace quellix
