/*
 * Loads an import's source file whole into memory, refusing anything that is not a regular file or
 * is larger than kMaxForeignFileBytes, and supplies the limits and number text that the imports
 * share. Size is checked before opening and again while reading, since the file may change in
 * between.
 */
#include "results/ForeignFileInput.h"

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
    if (size > kMaxForeignFileBytes)
        throw WorkbookError("it is larger than " + std::to_string(kMaxForeignFileBytes >> 20) +
                            " MB, the most this import reads.");
}

std::string ReadForeignFile(const fs::path& file) {
    CheckForeignFileSize(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WorkbookError("it cannot be opened.");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(fs::file_size(file)));
    // Read no further than the limit, should the file grow meanwhile.
    char chunk[1 << 16];
    // The condition also admits the last short chunk: read fails on it, but gcount still holds the
    // bytes it got, so the loop ends only when a read brings nothing.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxForeignFileBytes) throw WorkbookError("it grew beyond the size this import reads.");
    }
    if (in.bad()) throw WorkbookError("it cannot be read.");
    return bytes;
}

std::string ShortestNumberText(double value) {
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back to the same double, so 64
    // bytes is always enough.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CheckForeignColumn(std::size_t column) {
    if (column >= kMaxForeignColumns)
        throw WorkbookError("it has a cell beyond column " + std::to_string(kMaxForeignColumns) +
                            ", more columns than this import reads.");
}

}  // namespace quellix
