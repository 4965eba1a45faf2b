/*
 * Writes a table of numbers to an exchange file, either as a workbook or as comma- or
 * tab-separated text, and reads such text back into rows of numbers. Each write goes first to a
 * ".partial" name beside the target and is renamed onto the target only once it has succeeded. On
 * a failure the partial file is removed and the reason is rethrown as ExchangeFileError naming the
 * target. Workbooks are written by libxlsxwriter under the C numeric locale, then read back with
 * zlib to confirm that the worksheet holds every row. Reading finds the wanted columns by name in
 * the first non-blank line and turns each later non-blank line into numbers.
 */
#include "results/ExchangeFiles.h"

#include "platform/NumberText.h"

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <set>
#include <sstream>
#include <vector>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Every text file written here ends its lines with CR LF. The reader accepts these line ends
// because Trim strips the trailing CR.
const char* const kLineEnd = "\r\n";

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

// Wraps a low-level reason in a message that names the target file rather than the partial one.
[[noreturn]] void CannotWrite(const fs::path& file, const std::string& reason) {
    throw ExchangeFileError("The file " + Quoted(file) + " could not be written: " + reason);
}

// The temporary name a file is written under before it takes its own: beside it, so that the rename
// stays on one file system.
fs::path PartialName(const fs::path& file) {
    // For example, report.csv is written as report.csv.partial.
    fs::path partial = file;
    partial += ".partial";
    return partial;
}

// Writes the header line from the column names, then one line per row with each number as
// FormatNumber gives it. A row may hold fewer or more cells than there are columns; each row is
// written as it stands.
std::string DelimitedText(const ExchangeTable& table, char separator) {
    std::string text;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        if (c > 0) text += separator;
        text += table.Columns[c];
    }
    text += kLineEnd;
    for (const std::vector<double>& row : table.Rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += separator;
            text += FormatNumber(row[c]);
        }
        text += kLineEnd;
    }
    return text;
}

void WriteText(const fs::path& partial, const std::string& text) {
    // Binary mode keeps the CR LF line ends from being translated. trunc empties any partial file
    // left by an earlier failed attempt.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    // errno from the failed open supplies the reason shown to the user.
    if (!out) throw std::runtime_error(std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffered data, so the check on the next line also covers the last write.
    // Without this explicit close, a failure at flush would happen unseen in the destructor.
    out.close();
    if (!out) throw std::runtime_error("the disk refused the data");
}

// libxlsxwriter writes numbers with printf, which follows the C library's locale; the program's numbers
// take "." whatever locale the user runs under.
class CNumberLocale {
  public:
    // uselocale switches only the calling thread, so other threads keep their locale. If newlocale
    // fails, C is null, nothing is switched and nothing is restored later.
    CNumberLocale() : C(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (C) Previous = uselocale(C);
    }
    ~CNumberLocale() {
        if (!C) return;
        // Restores whatever was in force before, which may be the global locale itself.
        uselocale(Previous);
        freelocale(C);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

  private:
    locale_t C;
    locale_t Previous = LC_GLOBAL_LOCALE;
};

// Turns a libxlsxwriter status into an exception carrying the library's own text, so writing stops
// at the first cell that fails.
void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

// Reads `size` bytes at `at` as a little-endian number, starting from the last byte. For example,
// bytes 1 and 2 at size 2 give 1 + 2·256 = 513. Reading past the end throws instead of reading
// beyond the string.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    if (at + static_cast<std::size_t>(size) > bytes.size())
        throw std::runtime_error("the workbook is cut short");
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Reads the written workbook back: its worksheet must unpack whole (the sizes and the checksum of the
// archive) and hold `rows` rows to its closing tag. The library writes the worksheet through a temporary
// file and does not see the write errors of that file (a full disk), which would leave a workbook with
// the rows up to the error and report success.
void CheckWorkbook(const fs::path& file, std::size_t rows) {
    // The whole archive is read into memory. Reaching end of file is expected here; any other read
    // failure is reported.
    std::ifstream in(file, std::ios::binary);
    const std::string zip{std::istreambuf_iterator<char>(in), {}};
    if (!in.good() && !in.eof()) throw std::runtime_error("the workbook cannot be read back");
    // The end record of the archive, then its directory of entries.
    constexpr std::size_t kEndSize = 22;
    // Searches backwards from the last place the end record can start. The search gives up once
    // more than 22 + 65535 bytes would follow the record.
    if (zip.size() < kEndSize) throw std::runtime_error("the workbook is cut short");
    std::size_t end = zip.size() - kEndSize;
    while (Little(zip, end, 4) != 0x06054b50) {
        if (end == 0 || zip.size() - end > kEndSize + 65535)
            throw std::runtime_error("the workbook is no archive");
        --end;
    }
    // The end record gives the number of directory entries and the offset where the directory
    // starts.
    const std::size_t entries = Little(zip, end + 10, 2);
    std::size_t at = Little(zip, end + 16, 4);
    const std::string sheetName = "xl/worksheets/sheet1.xml";
    for (std::size_t e = 0; e < entries; ++e) {
        if (Little(zip, at, 4) != 0x02014b50) throw std::runtime_error("the workbook's directory is damaged");
        const std::uint32_t method = Little(zip, at + 10, 2), crc = Little(zip, at + 16, 4),
                            packed = Little(zip, at + 20, 4), size = Little(zip, at + 24, 4);
        const std::size_t nameLength = Little(zip, at + 28, 2), extra = Little(zip, at + 30, 2),
                          comment = Little(zip, at + 32, 2), local = Little(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, nameLength);
        // Steps past this directory record: 46 fixed bytes, then its name, extra field and
        // comment, using the lengths read above.
        at += 46 + nameLength + extra + comment;
        if (name != sheetName) continue;
        // The worksheet must be deflated, and its local header must carry its own signature. Its
        // data begin after that header's 30 bytes plus the header's own name and extra lengths,
        // which can differ from the directory's.
        if (method != Z_DEFLATED || Little(zip, local, 4) != 0x04034b50)
            throw std::runtime_error("the worksheet is not stored as expected");
        const std::size_t data = local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2);
        if (data + packed > zip.size()) throw std::runtime_error("the workbook is cut short");

        // Uses raw deflate (negative window bits) because zip entries carry no zlib header.
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw std::runtime_error("the worksheet cannot be unpacked");
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
        stream.avail_in = packed;
        // Unpacks in 64 KiB chunks, so the unpacked worksheet is never held whole in memory.
        std::vector<char> chunk(1 << 16);
        const std::string rowTag = "<row ";
        // The end of the text unpacked before this chunk, shorter than a tag, so that a tag across two
        // chunks is counted once; and the last characters of the whole text.
        std::string tail, last;
        std::size_t rowsFound = 0, unpacked = 0;
        uLong check = crc32(0L, Z_NULL, 0);
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = static_cast<uInt>(chunk.size());
            rc = inflate(&stream, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) break;
            const std::size_t got = chunk.size() - stream.avail_out;
            // No output without the end of the stream means inflate cannot go on. The check after
            // the loop then reports the worksheet as not whole.
            if (got == 0 && rc != Z_STREAM_END) break;
            check = crc32(check, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(got));
            unpacked += got;
            std::string text = tail;
            text.append(chunk.data(), got);
            // rowTag has 5 characters and tail keeps the last 4. So a chunk ending in "<ro" joined
            // with a next chunk starting "w " counts one tag, and no whole tag can sit in the tail
            // to be counted twice.
            for (std::size_t found = text.find(rowTag); found != std::string::npos;
                 found = text.find(rowTag, found + 1))
                ++rowsFound;
            tail = text.substr(text.size() - std::min(text.size(), rowTag.size() - 1));
            last.append(chunk.data(), got);
            // Only the last 64 characters are kept, which is enough to find the worksheet's
            // closing tag.
            if (last.size() > 64) last.erase(0, last.size() - 64);
        }
        inflateEnd(&stream);
        // Compares the result with the size and checksum recorded in the directory. A worksheet
        // cut short by a write error fails here or in the row count below.
        if (rc != Z_STREAM_END || unpacked != size || check != crc)
            throw std::runtime_error("the worksheet does not unpack whole");
        // Every row, header included, must appear as a row element, and the text must end with the
        // closing tag.
        if (rowsFound != rows || last.find("</worksheet>") == std::string::npos)
            throw std::runtime_error("the worksheet holds " + std::to_string(rowsFound) + " of " +
                                     std::to_string(rows) + " rows");
        return;
    }
    // Reached when no directory entry has the expected worksheet name.
    throw std::runtime_error("the workbook holds no worksheet");
}

// The row limit is checked before the library is started.
void WriteWorkbook(const fs::path& partial, const ExchangeTable& table) {
    if (table.Rows.size() > kMaxWorksheetRows)
        throw std::runtime_error("a worksheet holds at most " + std::to_string(kMaxWorksheetRows) + " rows");
    // The C locale stays in force until the function returns, so every number written, including
    // during the close, takes ".".
    const CNumberLocale numbers;
    lxw_workbook_options options{};
    // Rows are written in order, so the worksheet can go to disk row by row.
    options.constant_memory = LXW_TRUE;
    // The worksheet goes through temporary files: beside the workbook, on the disk it is written to,
    // not in the system's temporary folder (which may be small, or full).
    std::string folder = partial.parent_path().empty() ? std::string(".") : partial.parent_path().string();
    options.tmpdir = folder.data();
    // workbook_new_opt only prepares the workbook; the file is assembled when workbook_close runs.
    lxw_workbook* workbook = workbook_new_opt(partial.c_str(), &options);
    if (!workbook) throw std::runtime_error("the workbook could not be started");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    try {
        if (!sheet) throw std::runtime_error("the worksheet could not be added");
        // Row 0 holds the column names, and table row r goes to worksheet row r + 1.
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.Columns[c].c_str(),
                                         nullptr));
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < table.Rows[r].size(); ++c) {
                const double value = table.Rows[r][c];
                const auto col = static_cast<lxw_col_t>(c);
                // A worksheet cell holds no infinity or NaN: those keep their text.
                if (std::isfinite(value))
                    Check(worksheet_write_number(sheet, row, col, value, nullptr));
                else
                    Check(worksheet_write_string(sheet, row, col, FormatNumber(value).c_str(), nullptr));
            }
        }
    } catch (...) {
        // Closes the workbook before the error leaves, so it is released. The close's own result
        // is ignored because the first error is the one reported.
        workbook_close(workbook);
        throw;
    }
    // A successful close may still have lost data in the temporary file, so the workbook is read
    // back. For example, 3 table rows mean 4 row elements are expected, counting the header.
    Check(workbook_close(workbook));
    CheckWorkbook(partial, table.Rows.size() + 1);
}

// Only space, tab and CR count as blank. CR matters for lines that end in CR LF, since the parser
// splits at LF only.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A cell without the blanks and the one pair of double quotes around it.
std::string_view Cell(std::string_view text) {
    // For example, ` " 1.5 " ` gives `1.5`. Only one pair of quotes is removed, so `""x""` gives
    // `"x"`.
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = Trim(text.substr(1, text.size() - 2));
    return text;
}

// Splits at every separator with no regard to quotes. n separators give n + 1 cells, and an empty
// line gives one empty cell.
std::vector<std::string_view> SplitCells(std::string_view line, char separator) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        cells.push_back(Cell(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return cells;
}

// Compares byte by byte through std::tolower, so "time" matches "Time". Strings of different
// lengths never match.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A line holding only separators and blanks, such as ",,", counts as blank and is skipped.
bool IsBlankLine(const std::vector<std::string_view>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](std::string_view cell) { return cell.empty(); });
}

[[noreturn]] void NoData() {
    throw ExchangeFileError("The file holds no data.");
}

}  // namespace

// Tab-separated text gets .txt. Any format not listed gives an empty string.
std::string ExchangeExtension(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Xlsx:
            return ".xlsx";
        case ExchangeFormat::Csv:
            return ".csv";
        case ExchangeFormat::Tsv:
            return ".txt";
    }
    return {};
}

// fs::rename replaces an existing target, so the old file stays whole until the new one is
// complete. A failing rename is handled by the same catch as a failing write.
void WriteExchangeFile(const fs::path& file, const ExchangeTable& table, ExchangeFormat format) {
    const fs::path partial = PartialName(file);
    try {
        if (format == ExchangeFormat::Xlsx)
            WriteWorkbook(partial, table);
        else
            WriteText(partial, DelimitedText(table, format == ExchangeFormat::Csv ? ',' : '\t'));
        fs::rename(partial, file);
    } catch (const std::exception& error) {
        // Removing the partial file may fail too. That error is dropped so the one that stopped
        // the write is the one reported.
        std::error_code ignored;
        fs::remove(partial, ignored);
        CannotWrite(file, error.what());
    }
}

std::string ReadExchangeFile(const fs::path& file) {
    // Binary mode keeps the bytes unchanged; the parser handles CR itself.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ExchangeFileError("The file " + Quoted(file) + " could not be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ExchangeFileError("The file " + Quoted(file) + " could not be read.");
    return text.str();
}

// The first non-blank line is the header. Each name in `columns` is looked up among its cells
// without regard to case; the first match wins and a missing name throws. Each later non-blank
// line gives one row holding those cells' numbers in the order of `columns`, and other cells are
// ignored. For example, the header "Depth;Time;x;Concentration" with the depth-import names gives
// index {1, 0, 3}.
std::vector<std::vector<double>> ParseExchangeText(std::string_view text, char separator,
                                                   const std::vector<std::string>& columns) {
    // A byte order mark, as spreadsheet programs write it before UTF-8 text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::vector<double>> rows;
    std::vector<std::size_t> index;  // the cell of each named column
    bool header = true;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // A last line without a line end is still read, and a final line end adds no empty line.
        start = end + 1;
        // Blank lines and the header are counted too, so messages give the line number an editor
        // would show.
        ++lineNumber;
        const std::vector<std::string_view> cells = SplitCells(line, separator);
        if (IsBlankLine(cells)) continue;
        if (header) {
            header = false;
            for (const std::string& name : columns) {
                const auto found = std::find_if(cells.begin(), cells.end(), [&](std::string_view cell) {
                    return EqualNoCase(cell, name);
                });
                if (found == cells.end()) throw ExchangeFileError("The file has no column \"" + name + "\".");
                index.push_back(static_cast<std::size_t>(found - cells.begin()));
            }
            continue;
        }
        std::vector<double>& row = rows.emplace_back();
        for (std::size_t i : index) {
            // A row shorter than the header, or a cell that is not a number, stops the whole read.
            const std::optional<double> value = i < cells.size() ? ParseDouble(cells[i]) : std::nullopt;
            if (!value)
                throw ExchangeFileError("Line " + std::to_string(lineNumber) +
                                        " of the file is not a row of numbers.");
            row.push_back(*value);
        }
    }
    // A file holding only a header, or only blank lines, gives no rows and is rejected.
    if (rows.empty()) NoData();
    return rows;
}

std::vector<std::vector<double>> ParseDepthImport(std::string_view text, char separator) {
    return ParseExchangeText(text, separator, {"Time", "Depth", "Concentration"});
}

// Wants a column named Times plus one column per depth, named by DepthColumnName for 1 to nDepths.
// At least two rows are required, and no time may appear twice; times are compared by exact
// equality of the parsed values.
std::vector<std::vector<double>> ParseTimeImport(std::string_view text, char separator, int nDepths) {
    std::vector<std::string> columns = {"Times"};
    for (int k = 1; k <= nDepths; ++k) columns.push_back(DepthColumnName(k));
    std::vector<std::vector<double>> rows = ParseExchangeText(text, separator, columns);
    if (rows.size() < 2) NoData();
    std::set<double> times;
    for (const std::vector<double>& row : rows) {
        if (!times.insert(row.front()).second)
            throw ExchangeFileError("The time " + FormatNumber(row.front()) + " appears twice in the file.");
    }
    return rows;
}

// Accepts 1 to kMaxExchangeDepths inclusive. Text that is not an integer, or is out of range,
// gives nothing.
std::optional<int> DepthCountFromText(std::string_view text) {
    const std::optional<int> count = ParseInt(text);
    if (!count || *count < 1 || *count > kMaxExchangeDepths) return std::nullopt;
    return count;
}

}  // namespace quellix
