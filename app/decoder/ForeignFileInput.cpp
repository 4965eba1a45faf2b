/*
 * Guards what the foreign readers read. A path must name a regular file no larger than
 * kMaxForeignFileBytes, and the read is then bounded by the same limit. Doubles become their
 * shortest round-trip text, and a column index at or past kMaxForeignColumns is refused. Each
 * refusal is a WorkbookError whose message finishes a sentence about the file.
 */
#include "app/decoder/ForeignFileInput.h"

#include "platform/BoundedFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

void CheckForeignFileSize(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status)) throw WorkbookError("it is not a file that can be opened.");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw WorkbookError("its size cannot be read.");
    // The message gives the limit in whole megabytes, rounded down by the shift: a limit of 3 MiB
    // plus one byte still reads as 3.
    if (size > kMaxForeignFileBytes)
        throw WorkbookError("it is larger than " + std::to_string(kMaxForeignFileBytes >> 20) +
                            " MB, the most this import reads.");
}

std::string ReadForeignFile(const fs::path& file) {
    CheckForeignFileSize(file);
    // Opened without waiting and checked again once open; read no further than the limit, should the
    // file grow meanwhile.
    try {
        return ReadBoundedFile(file, kMaxForeignFileBytes);
    } catch (const BoundedFileError& refusal) {
        // The bounded read's refusal becomes the WorkbookError the readers raise, with the same
        // message.
        throw WorkbookError(refusal.what());
    }
}

std::string ShortestNumberText(double value) {
    char buffer[64];
    // With no format given, to_chars writes the shortest text that parses back to the same double;
    // 64 bytes hold any such text, so result.ptr marks its end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CheckForeignColumn(std::size_t column) {
    // Columns count from 0, so column kMaxForeignColumns is the first one refused, while the
    // message counts from 1.
    if (column >= kMaxForeignColumns)
        throw WorkbookError("it has a cell beyond column " + std::to_string(kMaxForeignColumns) +
                            ", more columns than this import reads.");
}

}  // namespace quellix
