// The rows of a sheet on the decoder's pipe: the decoder writes each as a row frame (EncodeSheetRow),
// the program reads them back with the bounds of a worksheet (ReadDecodedRows, ReadXlsRows).
#include "results/exchange/DecodedRows.h"

#include "platform/DecoderProcess.h"

#include <cstdint>
#include <optional>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// A worksheet's name holds at most 31 characters; more bytes than these are not a name.
constexpr std::size_t kMaxSheetNameBytes = 4 * 31;

void Put32(std::string& out, std::size_t value) {
    for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// Reads a row frame, trusting nothing in it.
class RowPayload {
  public:
    explicit RowPayload(std::string_view payload) : Rest(payload) {}

    std::uint32_t Next32() {
        if (Rest.size() < 4) Nonsense();
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(Rest[std::size_t(i)]);
        Rest.remove_prefix(4);
        return value;
    }

    std::string_view Take(std::size_t n) {
        if (Rest.size() < n) Nonsense();
        const std::string_view taken = Rest.substr(0, n);
        Rest.remove_prefix(n);
        return taken;
    }

    bool Empty() const { return Rest.empty(); }

    [[noreturn]] static void Nonsense() {
        throw DecoderFailure("its reader answered with something that is not the file's content.");
    }

  private:
    std::string_view Rest;
};

}  // namespace

std::string EncodeSheetRow(const SheetRow& row) {
    std::string out;
    Put32(out, row.Number);
    Put32(out, row.Cells.size());
    for (const SheetCell& cell : row.Cells) {
        Put32(out, cell.Column);
        Put32(out, cell.Text.size());
        out += cell.Text;
    }
    // A worksheet's name follows the cells; a table of another kind has none.
    if (!row.Sheet.empty()) {
        Put32(out, row.Sheet.size());
        out += row.Sheet;
    }
    return out;
}

void ReadDecodedRows(const std::string& format, const fs::path& file, const SheetRowSink& sink,
                     const SheetWidth& width, const WorkProgress* cancel,
                     const std::vector<std::string>& arguments) {
    SheetRow row;
    // Rows come in ascending numbers; a table's line of names, which is no record of its file, is row 0.
    std::optional<std::size_t> lastRow;
    const auto take = [&](char tag, std::string_view payload) {
        if (tag != kDecodedRow) RowPayload::Nonsense();
        RowPayload in(payload);
        row.Number = in.Next32();
        if (lastRow && row.Number <= *lastRow) RowPayload::Nonsense();
        if (row.Number > kMaxSheetRowNumber)
            throw WorkbookError("it has more than " + std::to_string(kMaxSheetRowNumber) + " rows.");
        lastRow = row.Number;
        const std::size_t count = in.Next32();
        if (count > kMaxSheetColumns)
            throw WorkbookError("a row holds more than " + std::to_string(kMaxSheetColumns) + " cells.");
        row.Cells.clear();
        bool beyond = false;  // a cell beyond the width has been kept
        std::size_t nextColumn = 0;
        std::size_t rowBytes = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t column = in.Next32();
            const std::size_t length = in.Next32();
            if (column < nextColumn || column >= kMaxSheetColumns) RowPayload::Nonsense();
            nextColumn = column + 1;
            // A character takes at most 4 bytes of UTF-8.
            if (length > 4 * kMaxCellCharacters)
                throw WorkbookError("a cell holds more than " + std::to_string(kMaxCellCharacters) + " characters.");
            const std::string_view text = in.Take(length);
            if (text.empty()) continue;
            rowBytes += text.size();
            if (rowBytes > kMaxRowTextBytes)
                throw WorkbookError("a row holds more than " + std::to_string(kMaxRowTextBytes >> 20) + " MB of text.");
            if (column >= width.Columns) {
                if (beyond) continue;
                beyond = true;
            }
            row.Cells.push_back({column, std::string(text)});
        }
        if (!in.Empty()) {
            const std::size_t length = in.Next32();
            if (length > kMaxSheetNameBytes) RowPayload::Nonsense();
            const std::string_view sheet = in.Take(length);
            if (sheet != row.Sheet) row.Sheet = sheet;
        }
        if (!in.Empty()) RowPayload::Nonsense();
        if (!row.Cells.empty()) sink(row);
    };
    try {
        RunDecoder(format, file, arguments, take, {}, cancel);
    } catch (const DecoderRefusal& refusal) {
        throw WorkbookError(refusal.what());
    }
}

void ReadXlsRows(const fs::path& file, const SheetRowSink& sink, const SheetWidth& width,
                 const WorkProgress* cancel) {
    ReadDecodedRows("xls", file, sink, width, cancel);
}

}  // namespace quellix
