#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The first worksheet of a workbook file, read row by row so that a large sheet is never held whole:
// XLSX (a zip of XML parts, through minizip and Qt's XML reader) and the older binary XLS (FreeXL).
namespace quellix {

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
    std::string Sheet;  // the worksheet's name, for the messages; empty when the workbook gives none
};

using SheetRowSink = std::function<void(const SheetRow&)>;

// Hands each row of the workbook's first worksheet to sink, top down. Raises WorkbookError; an
// exception from sink passes through.
void ReadXlsxRows(const std::filesystem::path& file, const SheetRowSink& sink);
void ReadXlsRows(const std::filesystem::path& file, const SheetRowSink& sink);

}  // namespace quellix
