#pragma once

#include "app/decoder/ForeignFileReaders.h"

#include <filesystem>
#include <string>

// What the readers of foreign formats share: the size limit checked before a library opens a file,
// the file read whole within it, and numbers given as text that reads back to the same double.
namespace quellix {

// Raises WorkbookError when the file is missing, not a regular file or larger than kMaxForeignFileBytes.
void CheckForeignFileSize(const std::filesystem::path& file);
// The bytes of the file, after CheckForeignFileSize.
std::string ReadForeignFile(const std::filesystem::path& file);
// The shortest text that reads back as the same double in the C locale.
std::string ShortestNumberText(double value);
// Raises WorkbookError when a cell lies beyond kMaxForeignColumns (column from 0).
void CheckForeignColumn(std::size_t column);

}  // namespace quellix
