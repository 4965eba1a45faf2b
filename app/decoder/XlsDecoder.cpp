// The older binary workbook (XLS) through FreeXL, which runs only in the decoder program, after its
// compound-file container has been read through libgsf.
#include "app/decoder/DecoderTable.h"

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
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
void CheckClaimedCells(const std::string& bytes, std::uintmax_t size) {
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

[[noreturn]] void DamagedContainer() {
    throw WorkbookError("its compound file, the container of its sheets, is damaged.");
}

template <typename T>
struct GsfRelease {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GsfHandle = std::unique_ptr<T, GsfRelease<T>>;

// The compound file's signature, which every workbook of BIFF5 and later opens with. FreeXL reads the
// older workbooks without a container (BIFF2 to BIFF4) as a stream of records of their own.
constexpr std::string_view kCompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// FreeXL walks the container by its own reading, which trusts the lengths it finds: the name length of
// a directory entry, say, which it converts from a 4 KB buffer on its stack however long it says it is.
// So the container is read first by libgsf, which checks its header, its allocation tables and its
// directory tree. FreeXL then looks only at the first sector of the directory, entry by entry up to the
// first named "Workbook" (BIFF8) or "Book" (BIFF5), 4 entries of 128 bytes in a sector of 512, 32 in one
// of 4096: each of these must have a name that fits the 64 bytes of its field, and the stream of the
// entry it takes must be one that libgsf finds under that name, of the entry's length (within the
// file), and reads to its end. A file without the signature is no container and is left to FreeXL.
void CheckContainer(const std::string& bytes) {
    if (!std::string_view(bytes).starts_with(kCompoundSignature)) return;
    const GsfHandle<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()), FALSE));
    if (!input) throw std::bad_alloc();
    GError* refusal = nullptr;
    const GsfHandle<GsfInfile> container(gsf_infile_msole_new(input.get(), &refusal));
    if (refusal) g_error_free(refusal);
    if (!container) DamagedContainer();
    // The header's sector size (libgsf has checked it is a power of two) and the directory's first sector.
    const std::uint32_t shift = Le(bytes, 0x1E, 2);
    if (shift != 9 && shift != 12) DamagedContainer();
    const std::size_t sector = std::size_t(1) << shift;
    const std::uint64_t directory = (std::uint64_t(Le(bytes, 0x30, 4)) + 1) * sector;
    if (directory + sector > bytes.size()) DamagedContainer();
    constexpr std::size_t kEntryBytes = 128, kNameBytes = 64, kLengthAt = 120;
    for (std::size_t entry = 0; entry < sector / kEntryBytes; ++entry) {
        const std::size_t at = std::size_t(directory) + entry * kEntryBytes;
        const std::uint32_t nameBytes = Le(bytes, at + kNameBytes, 2);
        if (nameBytes > kNameBytes) DamagedContainer();
        // The name in UTF-16 up to its terminating zero, as FreeXL compares it.
        std::string name;
        for (std::uint32_t unit = 0; unit + 2 <= nameBytes && Le(bytes, at + unit, 2) != 0; unit += 2)
            name += Le(bytes, at + unit, 2) < 0x80 ? char(Le(bytes, at + unit, 2)) : '?';
        if (name != "Workbook" && name != "Book") continue;
        const GsfHandle<GsfInput> stream(gsf_infile_child_by_name(container.get(), name.c_str()));
        if (!stream) DamagedContainer();
        const gsf_off_t length = gsf_input_size(stream.get());
        if (length < 0 || std::uint64_t(length) != Le(bytes, at + kLengthAt, 4) ||
            std::uintmax_t(length) > bytes.size())
            DamagedContainer();
        for (gsf_off_t left = length; left > 0;) {
            const gsf_off_t piece = std::min<gsf_off_t>(left, 4096);
            if (!gsf_input_read(stream.get(), std::size_t(piece), nullptr)) DamagedContainer();
            left -= piece;
        }
        return;
    }
    throw WorkbookError(
        "its compound file holds no workbook: it is another program's document, or it is damaged.");
}

// GLib's messages (libgsf warns of the containers it refuses) go nowhere: the program reads only the
// answer, and writing them would have GLib ask about the terminal, the journal and the time zone,
// which the wall refuses.
GLogWriterOutput Unheard(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

}  // namespace

void PrepareXls() {
    g_log_set_writer_func(&Unheard, nullptr, nullptr);
    gsf_init();
}

void DecodeXlsRows(const fs::path& file, const SheetRowSink& sink) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw WorkbookError("it cannot be opened.");
    // Comparison data of the older format (at most 65,536 rows) fit in far less.
    if (size > (std::uintmax_t(256) << 20)) throw WorkbookError("it is larger than the XLS workbooks the program reads.");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WorkbookError("it cannot be opened.");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CheckContainer(bytes);
    CheckClaimedCells(bytes, size);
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
