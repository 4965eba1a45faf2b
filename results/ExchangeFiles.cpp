#include "results/ExchangeFiles.h"

#include "platform/NumberText.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <set>
#include <sstream>

namespace quellix {

namespace fs = std::filesystem;

namespace {

const char* const kLineEnd = "\r\n";

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

[[noreturn]] void CannotWrite(const fs::path& file, const std::string& reason) {
    throw ExchangeFileError("The file " + Quoted(file) + " could not be written: " + reason);
}

// The temporary name a file is written under before it takes its own: beside it, so that the rename
// stays on one file system.
fs::path PartialName(const fs::path& file) {
    fs::path partial = file;
    partial += ".partial";
    return partial;
}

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
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(std::strerror(errno));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("the disk refused the data");
}

// libxlsxwriter writes numbers with printf, which follows the C library's locale; the program's numbers
// take "." whatever locale the user runs under.
class CNumberLocale {
  public:
    CNumberLocale() : C(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (C) Previous = uselocale(C);
    }
    ~CNumberLocale() {
        if (!C) return;
        uselocale(Previous);
        freelocale(C);
    }
    CNumberLocale(const CNumberLocale&) = delete;
    CNumberLocale& operator=(const CNumberLocale&) = delete;

  private:
    locale_t C;
    locale_t Previous = LC_GLOBAL_LOCALE;
};

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(error));
}

void WriteWorkbook(const fs::path& partial, const ExchangeTable& table) {
    if (table.Rows.size() > kMaxWorksheetRows)
        throw std::runtime_error("a worksheet holds at most " + std::to_string(kMaxWorksheetRows) + " rows");
    const CNumberLocale numbers;
    lxw_workbook_options options{};
    // Rows are written in order, so the worksheet can go to disk row by row.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(partial.c_str(), &options);
    if (!workbook) throw std::runtime_error("the workbook could not be started");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    try {
        if (!sheet) throw std::runtime_error("the worksheet could not be added");
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.Columns[c].c_str(), nullptr));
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
        workbook_close(workbook);
        throw;
    }
    Check(workbook_close(workbook));
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// A cell without the blanks and the one pair of double quotes around it.
std::string_view Cell(std::string_view text) {
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = Trim(text.substr(1, text.size() - 2));
    return text;
}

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

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsBlankLine(const std::vector<std::string_view>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](std::string_view cell) { return cell.empty(); });
}

[[noreturn]] void NoData() {
    throw ExchangeFileError("The file holds no data.");
}

}  // namespace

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

void WriteExchangeFile(const fs::path& file, const ExchangeTable& table, ExchangeFormat format) {
    const fs::path partial = PartialName(file);
    try {
        if (format == ExchangeFormat::Xlsx)
            WriteWorkbook(partial, table);
        else
            WriteText(partial, DelimitedText(table, format == ExchangeFormat::Csv ? ',' : '\t'));
        fs::rename(partial, file);
    } catch (const std::exception& error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        CannotWrite(file, error.what());
    }
}

std::string ReadExchangeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ExchangeFileError("The file " + Quoted(file) + " could not be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ExchangeFileError("The file " + Quoted(file) + " could not be read.");
    return text.str();
}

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
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> cells = SplitCells(line, separator);
        if (IsBlankLine(cells)) continue;
        if (header) {
            header = false;
            for (const std::string& name : columns) {
                const auto found = std::find_if(cells.begin(), cells.end(),
                                                [&](std::string_view cell) { return EqualNoCase(cell, name); });
                if (found == cells.end()) throw ExchangeFileError("The file has no column \"" + name + "\".");
                index.push_back(static_cast<std::size_t>(found - cells.begin()));
            }
            continue;
        }
        std::vector<double>& row = rows.emplace_back();
        for (std::size_t i : index) {
            const std::optional<double> value = i < cells.size() ? ParseDouble(cells[i]) : std::nullopt;
            if (!value)
                throw ExchangeFileError("Line " + std::to_string(lineNumber) + " of the file is not a row of numbers.");
            row.push_back(*value);
        }
    }
    if (rows.empty()) NoData();
    return rows;
}

std::vector<std::vector<double>> ParseDepthImport(std::string_view text, char separator) {
    return ParseExchangeText(text, separator, {"Time", "Depth", "Concentration"});
}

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

std::optional<int> DepthCountFromText(std::string_view text) {
    const std::optional<int> count = ParseInt(text);
    if (!count || *count < 1 || *count > kMaxExchangeDepths) return std::nullopt;
    return count;
}

}  // namespace quellix
