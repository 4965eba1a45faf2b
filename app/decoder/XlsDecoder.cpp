// The older binary workbook (XLS) through FreeXL, which runs only in the decoder program.
#include "app/decoder/DecoderTable.h"

#include <freexl.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Damaged() {
    throw WorkbookError("it is damaged.");
}

[[noreturn]] void NoWorksheet() {
    throw WorkbookError("it holds no worksheet.");
}

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct XlsCloser {
    void operator()(const void* handle) const { freexl_close(handle); }
};

// The most cells a sheet may claim for its file's size: every cell that holds something takes at
// least 6 bytes of the file, and a sheet of that many cells is read in well under a second; empty
// cells come free up to a sheet of 64 Ki cells.
std::uint64_t MostCellsFor(std::uintmax_t fileBytes) {
    return 65536 + std::uint64_t(fileBytes) * 16;
}

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// FreeXL sets aside a cell for every cell a sheet's dimensions record claims as soon as it opens the
// file, so the claim is checked first: the file's bytes are searched for dimensions records (type
// 0x0200, 14 bytes: first row, row after the last, first column, column after the last, 0), and one
// that is sound and claims more than the file can hold refuses the file. A record split across the
// container's sectors escapes the search; the decoder's limits still hold for it.
void CheckClaimedCells(const fs::path& file, std::uintmax_t size) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = bytes.find(std::string("\x00\x02\x0e\x00", 4)); at != std::string::npos && at + 18 <= bytes.size();
         at = bytes.find(std::string("\x00\x02\x0e\x00", 4), at + 1)) {
        const std::uint32_t firstRow = Le(bytes, at + 4, 4);
        const std::uint32_t endRow = Le(bytes, at + 8, 4);
        const std::uint32_t firstColumn = Le(bytes, at + 12, 2);
        const std::uint32_t endColumn = Le(bytes, at + 14, 2);
        const bool sound = firstRow <= endRow && endRow <= 65536 && firstColumn <= endColumn && endColumn <= 256 &&
                           Le(bytes, at + 16, 2) == 0;
        if (sound && std::uint64_t(endRow) * endColumn > MostCellsFor(size))
            throw WorkbookError("it claims more cells than it holds.");
    }
}

}  // namespace

void DecodeXlsRows(const fs::path& file, const SheetRowSink& sink) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw WorkbookError("it cannot be opened.");
    // Comparison data of the older format (at most 65,536 rows) fit in far less.
    if (size > (std::uintmax_t(256) << 20)) throw WorkbookError("it is larger than the XLS workbooks the program reads.");
    CheckClaimedCells(file, size);
    const void* opened = nullptr;
    if (freexl_open(file.c_str(), &opened) != FREEXL_OK) {
        if (opened) freexl_close(opened);
        throw WorkbookError("it is not an XLS workbook, or it is damaged.");
    }
    const std::unique_ptr<const void, XlsCloser> handle(opened);
    unsigned int sheets = 0;
    if (freexl_get_info(opened, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) NoWorksheet();
    if (freexl_select_active_worksheet(opened, 0) != FREEXL_OK) NoWorksheet();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(opened, &rows, &columns) != FREEXL_OK) Damaged();
    if (std::uint64_t(rows) * columns > MostCellsFor(size)) throw WorkbookError("it claims more cells than it holds.");
    SheetRow row;
    // The sheet's name goes with every row, for the messages about a row.
    if (const char* name = nullptr; freexl_get_worksheet_name(opened, 0, &name) == FREEXL_OK && name)
        row.Sheet = name;
    for (unsigned int r = 0; r < rows; ++r) {
        row.Number = r + 1;
        row.Cells.clear();
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(opened, r, c, &cell) != FREEXL_OK) Damaged();
            std::string text;
            switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = std::to_string(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = NumberText(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = cell.value.text_value ? cell.value.text_value : "";
                    break;
                default:
                    break;
            }
            if (!text.empty()) row.Cells.push_back({c, std::move(text)});
        }
        if (!row.Cells.empty()) sink(row);
    }
}

}  // namespace quellix
