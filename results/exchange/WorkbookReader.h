#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The first worksheet of a workbook file, read row by row so that a large sheet is never held whole:
// XLSX (a zip of XML parts, through minizip and Qt's XML reader) and the older binary XLS (FreeXL, in
// the decoder program; see platform/DecoderProcess.h).
namespace quellix {

class WorkProgress;

// The largest file the decoder's readers of other programs' formats take: 64 MiB, several times a
// worksheet full of rows (a million rows of the depth layout in text are about 30 MB), and small enough
// that a decoder's tables stay within a few hundred MB. A larger file is refused before any library
// sees it.
inline constexpr std::uintmax_t kMaxForeignFileBytes = 64ull << 20;
// The most columns a table may have or a cell may lie in: a worksheet's 16384, far more than the
// time layout's kMaxExchangeDepths + 2.
inline constexpr std::size_t kMaxForeignColumns = 16384;

// A file that is not a workbook of its format, or one that is damaged; what() is the reason.
class WorkbookError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One cell: its column (from 0) and its content as text. A number is given as text that reads back to
// the same value in the C locale; a string as it stands; an error value ("#DIV/0!") as its text.
struct SheetCell {
    std::size_t Column = 0;
    std::string Text;
};

// A row that holds at least one cell: its number (from 1) and its cells in column order.
struct SheetRow {
    std::size_t Number = 0;
    std::vector<SheetCell> Cells;
    std::string Sheet;  // the worksheet's name, for the messages; empty when the file gives none
};

using SheetRowSink = std::function<void(const SheetRow&)>;

// What a sheet may hold, whatever its file claims: the columns and rows of the largest worksheet, the
// longest text of a cell; and for a workbook's table of shared strings, their number and their text's
// size in all. A file beyond them is refused, so that a small crafted file cannot take the memory or
// the time of a large one.
inline constexpr std::size_t kMaxSheetColumns = 16384;
inline constexpr std::size_t kMaxSheetRowNumber = 1048576;
inline constexpr std::size_t kMaxCellCharacters = 32767;
inline constexpr std::size_t kMaxRowTextBytes = std::size_t(16) << 20;
inline constexpr std::size_t kMaxSharedStrings = std::size_t(1) << 20;
inline constexpr std::size_t kMaxSharedStringBytes = std::size_t(64) << 20;

// A worksheet's column letters, "A", "B", ..., "Z", "AA", ..., for the column from 0.
std::string SheetColumnLetters(std::size_t column);

// How far along its rows a sheet is read. The caller narrows Columns once it knows which columns it
// needs (when its sink has seen the line of names); every later row then holds its cells of the
// columns below Columns and, beyond them, at most its first cell that is not empty, so that the
// caller still sees that the row is not blank.
struct SheetWidth {
    std::size_t Columns = kMaxSheetColumns;
};

// Hands each row of the workbook's first worksheet to sink, top down, each no wider than width.
// Raises WorkbookError; an exception from sink passes through. The XLS reader runs in the decoder and
// raises DecoderFailure (platform/DecoderProcess.h) when the decoder dies, runs out of time or answers
// nonsense.
// With cancel, the user's Cancel is seen at every piece of the archive unpacked and raises WorkCancelled.
// The archive is opened without waiting and only when it is a regular file.
void ReadXlsxRows(const std::filesystem::path& file, const SheetRowSink& sink, const SheetWidth& width = {},
                  const WorkProgress* cancel = nullptr);
void ReadXlsRows(const std::filesystem::path& file, const SheetRowSink& sink, const SheetWidth& width = {},
                 const WorkProgress* cancel = nullptr);

// The rows of a file in a format the decoder program reads (its name in the decoder's table, "xls"),
// with the bounds above. Raises WorkbookError with the decoder's reason when it refuses the file, and
// DecoderFailure as above. With cancel, the user's Cancel ends the decoder at once and raises
// WorkCancelled, also while the decoder is still silent.
// The arguments follow the file on the decoder's command line (the table of a file of several).
void ReadDecodedRows(const std::string& format, const std::filesystem::path& file, const SheetRowSink& sink,
                     const SheetWidth& width = {}, const WorkProgress* cancel = nullptr,
                     const std::vector<std::string>& arguments = {});

}  // namespace quellix
