// The import: the lines of an import table collected into rows of the named columns, from text read a
// piece at a time or from each format's reader, and the checks of the time layout.
#include "results/exchange/ImportRows.h"

#include "platform/BoundedFile.h"
#include "platform/DecoderProcess.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"
#include "platform/WorkProgress.h"
#include "results/exchange/WorkbookReader.h"

#include <algorithm>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace quellix {

namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void NoData() {
    throw ExchangeFileError("The file holds no data.");
}

// Where a line of an import table is: "Line 3 of the file" of text, "Row 3 of sheet Data" of a
// workbook, "Row 3 of the table" of a table that names no sheet (dBase, HTML, XML, ...), whose rows are
// no lines of its file. `sheet`: nothing for text, empty for a table.
std::string LinePlace(std::size_t line, const std::optional<std::string>& sheet) {
    if (!sheet) return "Line " + std::to_string(line) + " of the file";
    if (sheet->empty()) return "Row " + std::to_string(line) + " of the table";
    return "Row " + std::to_string(line) + " of sheet " + *sheet;
}

// The same within a sentence once the sheet or table is named: "line 3", "row 3".
std::string LaterPlace(std::size_t line, const std::optional<std::string>& sheet) {
    return (sheet ? "row " : "line ") + std::to_string(line);
}

// What a row is of, after its number: "", " of sheet Data", " of the table".
std::string PlaceSuffix(const std::optional<std::string>& sheet) {
    if (!sheet) return "";
    return sheet->empty() ? " of the table" : " of sheet " + *sheet;
}

// Visits the cells of one line of an import table left to right with their index (from 0) and text,
// until the visitor returns false. Cells that a worksheet leaves out are not visited.
using CellVisitor = std::function<bool(std::size_t, std::string_view)>;

class TableLine {
  public:
    virtual ~TableLine() = default;
    virtual void Visit(const CellVisitor& visit) const = 0;
    // The worksheet's name for a row of a workbook, empty for a row of a table that names no sheet;
    // nothing for a line of text.
    virtual std::optional<std::string> Sheet() const { return std::nullopt; }
    // The separator of a line of text, whose fields are counted against its line of names; '\0' for a
    // row of a table, whose cells are the table's own.
    virtual char FieldSeparator() const { return '\0'; }
};

// A line of text, split at the separator only as far as the visitor asks. A cell that opens with a
// double quote (after blanks) runs to the quote that closes it, separators inside it included, and two
// quotes inside it stand for one, as spreadsheet programs write text: `10,0,"1,5"` is three cells, the
// last "1,5". A quote left open, or followed by more than blanks before the separator, makes no quoted
// cell: the cell is then what the line holds up to the separator (after an open quote, up to its end).
class TextLine : public TableLine {
  public:
    TextLine(std::string_view line, char separator) : Line(line), Separator(separator) {}

    char FieldSeparator() const override { return Separator; }

    void Visit(const CellVisitor& visit) const override {
        std::size_t start = 0;
        for (std::size_t index = 0;; ++index) {
            std::size_t end = 0;
            const std::string_view cell = Next(start, end);
            if (!visit(index, cell) || end == std::string_view::npos) return;
            start = end + 1;
        }
    }

  private:
    bool Blank(char c) const { return c == ' ' || c == '\r' || (c == '\t' && Separator != '\t'); }

    // The cell that begins at start; end is set to the separator after it (npos at the line's end).
    std::string_view Next(std::size_t start, std::size_t& end) const {
        std::size_t open = start;
        while (open < Line.size() && Blank(Line[open])) ++open;
        if (open < Line.size() && Line[open] == '"') {
            std::string text;
            bool doubled = false, textAfter = false;
            for (std::size_t at = open + 1; at < Line.size() && !textAfter; ++at) {
                if (Line[at] != '"') continue;
                if (at + 1 < Line.size() && Line[at + 1] == '"') {
                    doubled = true;
                    ++at;
                    continue;
                }
                std::size_t after = at + 1;
                while (after < Line.size() && Blank(Line[after])) ++after;
                if (after < Line.size() && Line[after] != Separator) {
                    textAfter = true;
                    continue;
                }
                end = after < Line.size() ? after : std::string_view::npos;
                const std::string_view inside = Line.substr(open + 1, at - open - 1);
                if (!doubled) return Trim(inside);
                for (std::size_t k = 0; k < inside.size(); ++k) {
                    text += inside[k];
                    if (inside[k] == '"') ++k;
                }
                return Trim(Held.emplace_back(std::move(text)));
            }
            if (!textAfter) {  // left open: the rest of the line
                end = std::string_view::npos;
                return Trim(Line.substr(start));
            }
        }
        end = Line.find(Separator, start);
        return Trim(Line.substr(start, end == std::string_view::npos ? end : end - start));
    }

    std::string_view Line;
    char Separator;
    // The texts of cells whose doubled quotes were made single, as long as the line is read.
    mutable std::deque<std::string> Held;
};

// A row of a worksheet.
class WorksheetLine : public TableLine {
  public:
    explicit WorksheetLine(const SheetRow& row) : Row(row) {}

    void Visit(const CellVisitor& visit) const override {
        for (const SheetCell& cell : Row.Cells)
            if (!visit(cell.Column, Trim(cell.Text))) return;
    }
    // A table of another kind (dBase, HTML, ...) names no sheet: its rows are the table's.
    std::optional<std::string> Sheet() const override { return Row.Sheet; }

  private:
    const SheetRow& Row;
};

// Takes the lines of an import table one by one: the first line that is not blank names the columns,
// each further one that is not blank becomes a row of the named columns' values. Only the rows are
// kept, so the memory taken is that of the numbers read.
class RowCollector {
  public:
    // Sees every text of the line of names, once the named columns have been found; may raise
    // ExchangeFileError to refuse the file.
    using NamesCheck = std::function<void(const std::vector<std::string_view>&)>;

    // Sees the file's columns once its line of names is read (to read no further than the names).
    using NamesSink = std::function<void(const std::vector<FileColumn>&)>;

    // nameLimit: the longest field name of the file's format (0 for none); a column then also matches
    // the shorter name its export gave it (FieldNameWithin). match: the file's column of each target
    // that it names.
    explicit RowCollector(const std::vector<std::string>& columns, std::size_t nameLimit = 0, NamesCheck check = {},
                          const ColumnMatch& match = {})
        : Columns(columns), NameLimit(nameLimit), Match(match), SourceNames(columns.size()), Cells(columns.size()),
          Check(std::move(check)) {
        Rows.Width = columns.size();
    }

    void StopAtNames(NamesSink sink) { OnNames = std::move(sink); }

    void Add(std::size_t lineNumber, const TableLine& line) {
        if (!SheetName) SheetName = line.Sheet();
        if (!NamesRead) {
            ReadNames(lineNumber, line);
            return;
        }
        std::fill(Cells.begin(), Cells.end(), std::nullopt);
        if (Wanted.empty()) return;
        std::size_t next = 0;  // the first entry of Wanted not yet reached
        const std::size_t last = Wanted.back().first;
        // A line of text is read to its end, to count its fields; a table's row no further than the
        // last named cell.
        const bool counted = line.FieldSeparator() != '\0';
        std::size_t fields = 0;  // up to the last that holds something
        line.Visit([&](std::size_t index, std::string_view text) {
            while (next < Wanted.size() && Wanted[next].first < index) ++next;
            // Two targets may take the same cell.
            for (std::size_t w = next; w < Wanted.size() && Wanted[w].first == index; ++w) Cells[Wanted[w].second] = text;
            if (!text.empty()) fields = index + 1;
            return index < last || counted;
        });
        const bool anyNamed = std::any_of(Cells.begin(), Cells.end(), [](const std::optional<std::string_view>& cell) {
            return cell && !cell->empty();
        });
        if (!anyNamed && IsBlank(line)) return;
        if (counted && fields > std::max(NamesWidth, last + 1))
            TooManyFields(lineNumber, line, fields, last + 1);
        if (Rows.Values.size() + Cells.size() > kMaxImportNumbers)
            throw ExchangeFileError(LinePlace(lineNumber, line.Sheet()) + " takes the import past " +
                                    std::to_string(kMaxImportNumbers) + " numbers, the most an import keeps.");
        for (std::size_t k = 0; k < Cells.size(); ++k) {
            const std::optional<double> value = Cells[k] ? CellNumber(*Cells[k]) : std::nullopt;
            if (!value) NotNumbers(lineNumber, line, k);
            Rows.Values.push_back(*value);
        }
        Rows.Lines.push_back(lineNumber);
    }

    // The sheet the rows came from; nothing for a text file.
    const std::optional<std::string>& Sheet() const { return SheetName; }

    // The cell index of the last named column, once the names are read.
    std::optional<std::size_t> LastNamedCell() const {
        if (Wanted.empty()) return std::nullopt;
        return Wanted.back().first;
    }

    ExchangeRows Finish() {
        if (Rows.Size() == 0) NoData();
        return std::move(Rows);
    }

  private:
    // The line and the cell, as the user finds them: a worksheet's column by its letters, a text's or a
    // table's by its number; the file's name of the column, and the target it was taken for when that
    // name is another.
    [[noreturn]] void NotNumbers(std::size_t lineNumber, const TableLine& line, std::size_t k) const {
        const std::optional<std::string> sheet = line.Sheet();
        std::size_t cell = 0;
        for (const auto& [index, column] : Wanted)
            if (column == k) cell = index;
        const std::string& source = SourceNames[k];
        const std::string named =
            source.empty() || SameColumnName(source, Columns[k]) ? Columns[k] : source + ", for " + Columns[k];
        std::string text = Cells[k] ? std::string(*Cells[k]) : std::string();
        // A cell is quoted as far as a message can hold it.
        if (text.size() > 64) text = text.substr(0, 60) + "...";
        throw ExchangeFileError(LinePlace(lineNumber, sheet) + " is not a row of numbers: column " +
                                (sheet && !sheet->empty() ? SheetColumnLetters(cell) : std::to_string(cell + 1)) +
                                " (" + named + ") " +
                                (Cells[k] && !Cells[k]->empty() ? "holds \"" + text + "\"" : "is empty") + ".");
    }

    // A line of text with a field that holds something beyond the columns of the line of names (and
    // beyond a column chosen by its position): the field would be lost. A comma-separated file from a
    // program that writes numbers with a decimal comma splits each such number in two.
    [[noreturn]] void TooManyFields(std::size_t lineNumber, const TableLine& line, std::size_t fields,
                                    std::size_t chosen) const {
        std::string message = LinePlace(lineNumber, line.Sheet()) + " is not a row of numbers: it has " +
                              std::to_string(fields) + " fields, but ";
        if (chosen > NamesWidth)
            message += "the import reads only " + std::to_string(chosen) + " columns of the file.";
        else
            message += "the line of names (line " + std::to_string(NamesLine) + ") has " +
                       std::to_string(NamesWidth) + ".";
        if (line.FieldSeparator() == ',')
            message += " Is the decimal mark of the file a comma? This import reads \".\" as the decimal mark "
                       "and \",\" as the separator of fields.";
        throw ExchangeFileError(message);
    }

    // A cell's number; the minus sign U+2212 (as some programs write negative numbers) counts as "-".
    static std::optional<double> CellNumber(std::string_view text) {
        static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
        if (text.find(kMinusSign) == std::string_view::npos) return ParseDouble(text);
        std::string plain(text);
        for (std::size_t at = plain.find(kMinusSign); at != std::string::npos; at = plain.find(kMinusSign, at))
            plain.replace(at, kMinusSign.size(), "-");
        return ParseDouble(plain);
    }

    const ColumnSource* SourceOf(const std::string& target) const {
        for (const ColumnSource& source : Match)
            if (source.Target == target) return &source;
        return nullptr;
    }

    static bool IsBlank(const TableLine& line) {
        bool blank = true;
        line.Visit([&](std::size_t, std::string_view text) {
            blank = text.empty();
            return blank;
        });
        return blank;
    }

    void ReadNames(std::size_t lineNumber, const TableLine& line) {
        std::vector<std::optional<std::size_t>> found(Columns.size());
        std::vector<const ColumnSource*> sources(Columns.size());
        for (std::size_t k = 0; k < Columns.size(); ++k) sources[k] = SourceOf(Columns[k]);
        std::vector<std::string_view> names;
        std::vector<FileColumn> fileColumns;
        std::size_t width = 0;
        line.Visit([&](std::size_t index, std::string_view text) {
            if (!text.empty()) {
                fileColumns.push_back({index + 1, std::string(text)});
                width = index + 1;
            }
            names.push_back(text);
            for (std::size_t k = 0; k < Columns.size(); ++k) {
                if (found[k]) continue;
                const ColumnSource* source = sources[k];
                const bool named = source ? !source->ByPosition && SameColumnName(text, source->Name)
                                          : NamesTarget(text, Columns[k], NameLimit);
                if (named) {
                    found[k] = index;
                    SourceNames[k] = std::string(text);
                }
            }
            return true;
        });
        if (fileColumns.empty()) return;
        NamesRead = true;
        NamesLine = lineNumber;
        NamesWidth = width;
        if (OnNames) OnNames(fileColumns);
        for (std::size_t k = 0; k < Columns.size(); ++k) {
            const ColumnSource* source = sources[k];
            if (source && source->ByPosition) {
                if (source->Position < 1 || source->Position > kMaxSheetColumns)
                    throw ExchangeFileError("The file has no column " + std::to_string(source->Position) +
                                            ", chosen for " + Columns[k] + ".");
                found[k] = source->Position - 1;
                SourceNames[k] = source->Position <= names.size() ? std::string(names[source->Position - 1]) : "";
            }
            if (!found[k]) {
                if (source)
                    throw ExchangeFileError("The file has no column \"" + source->Name + "\", chosen for " +
                                            Columns[k] + ".");
                throw ExchangeFileError("The file has no column \"" + Columns[k] + "\".");
            }
            Wanted.emplace_back(*found[k], k);
        }
        std::sort(Wanted.begin(), Wanted.end());
        if (Check) Check(names);
    }

    const std::vector<std::string>& Columns;
    std::size_t NameLimit;
    ColumnMatch Match;
    bool NamesRead = false;
    std::size_t NamesLine = 0;   // the line of names, from 1
    std::size_t NamesWidth = 0;  // its fields, up to the last that names something
    NamesSink OnNames;
    std::vector<std::string> SourceNames;  // the file's name of each target's column
    std::vector<std::pair<std::size_t, std::size_t>> Wanted;  // (cell, column) in cell order, once named
    std::vector<std::optional<std::string_view>> Cells;       // the named cells of the current line
    NamesCheck Check;
    std::optional<std::string> SheetName;
    ExchangeRows Rows;
};

// A byte order mark, as spreadsheet programs write it before UTF-8 text.
std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

[[noreturn]] void LineTooLong(std::size_t lineNumber) {
    throw ExchangeFileError("Line " + std::to_string(lineNumber) + " of the file is longer than " +
                            SizeText(kMaxImportLineBytes) + ", more than a line of this import holds.");
}

// Lines end in LF, CR LF or a CR alone (as older spreadsheet programs write them), as a spreadsheet
// program reads them.
void CollectText(std::string_view text, char separator, RowCollector& rows) {
    text = WithoutByteOrderMark(text);
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end - start > kMaxImportLineBytes) LineTooLong(lineNumber + 1);
        rows.Add(++lineNumber, TextLine(text.substr(start, end - start), separator));
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

[[noreturn]] void CannotRead(const fs::path& file, const std::string& reason) {
    throw ExchangeFileError("The file " + QuotedFileName(file) + " cannot be read: " + reason);
}

// The file opened for an import: a regular file within the size limit, nothing else opened.
std::unique_ptr<BoundedFile> OpenImportFile(const fs::path& file, std::uintmax_t limit = kMaxForeignFileBytes) {
    try {
        return std::make_unique<BoundedFile>(file, limit);
    } catch (const BoundedFileError& refusal) {
        CannotRead(file, refusal.what());
    }
}

// How the text file's first bytes say it is encoded: UTF-16 by its byte order mark (the decoder of its
// byte order), else UTF-8 (nothing). UTF-32 text, and text with NUL bytes and no mark (UTF-16 without
// its mark, or no text at all), are refused naming what they are.
std::optional<Utf16ToUtf8> TextEncodingOf(const fs::path& file, std::string_view start) {
    const auto save = " Save it as UTF-8 text, or as UTF-16 text with its byte order mark.";
    if (start.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) || start.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        CannotRead(file, std::string("it is UTF-32 text, which this import does not read.") + save);
    if (start.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(false);
    if (start.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(true);
    if (start.find('\0') != std::string_view::npos)
        CannotRead(file, std::string("it holds NUL bytes, as UTF-16 text without its byte order mark does, which this "
                                     "import does not read.") + save);
    return std::nullopt;
}

// The lines of a text file, read a piece at a time so that the file is never held whole, and no line
// beyond kMaxImportLineBytes. A Cancel is seen at every piece, however long its lines.
void CollectFile(const fs::path& file, char separator, RowCollector& rows, WorkProgress* progress) {
    const std::unique_ptr<BoundedFile> in = OpenImportFile(file, kMaxTextImportBytes);
    BeginStep(progress, "Reading the file", in->Size());
    std::vector<char> chunk(1 << 16);
    std::string line;
    std::size_t lineNumber = 0;
    std::uint64_t bytes = 0;
    bool afterCr = false;  // the last piece ended in CR: an LF that starts the next one belongs to it
    const auto endLine = [&] {
        // As many rows as a worksheet and the decoded formats hold: the rows' numbers are kept, so a
        // file of short lines would otherwise take far more memory than its size.
        if (++lineNumber > kMaxSheetRowNumber)
            CannotRead(file, "it has more than " + std::to_string(kMaxSheetRowNumber) + " rows, the most an import reads.");
        rows.Add(lineNumber, TextLine(lineNumber == 1 ? WithoutByteOrderMark(line) : std::string_view(line), separator));
        line.clear();
        if (lineNumber % kRowsPerReport == 0) Advance(progress, bytes);
    };
    std::optional<Utf16ToUtf8> utf16;
    std::string decoded;
    bool first = true;
    while (true) {
        if (progress && progress->Cancelled()) throw WorkCancelled();
        std::size_t n = 0;
        try {
            n = in->Read(chunk.data(), chunk.size());
        } catch (const BoundedFileError& refusal) {
            CannotRead(file, refusal.what());
        }
        std::string_view piece(chunk.data(), n);
        if (first) {
            utf16 = TextEncodingOf(file, piece);
            first = false;
        }
        if (utf16) {
            decoded.clear();
            if (n > 0)
                utf16->Append(piece, decoded);
            else
                utf16->Finish(decoded);
            piece = decoded;
        }
        if (n == 0 && piece.empty()) break;
        bytes += n;
        if (piece.empty()) continue;
        if (afterCr && piece.front() == '\n') piece.remove_prefix(1);
        afterCr = false;
        while (!piece.empty()) {
            const std::size_t end = piece.find_first_of("\r\n");
            const std::size_t taken = end == std::string_view::npos ? piece.size() : end;
            if (line.size() + taken > kMaxImportLineBytes) LineTooLong(lineNumber + 1);
            line.append(piece.substr(0, taken));
            if (end == std::string_view::npos) break;
            const bool crLf = piece[end] == '\r' && end + 1 < piece.size() && piece[end + 1] == '\n';
            if (piece[end] == '\r' && end + 1 == piece.size()) afterCr = true;
            piece.remove_prefix(end + (crLf ? 2 : 1));
            endLine();
        }
    }
    if (!line.empty()) endLine();
}

// An import format other than text: the name of its reader in the decoder program (app/decoder), which
// reads every foreign format in a child process with limits, and what the user calls a file of it.
struct ImportReader {
    const char* Decoder;
    const char* Kind;
};

ImportReader ReaderOf(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::Xlsx:
            return {"", "a workbook"};  // read in the program by our own bounded reader
        case ExchangeFormat::Xls:
            return {"xls", "a workbook"};
        case ExchangeFormat::Paradox:
            return {"paradox", "a Paradox table"};
        case ExchangeFormat::Dbase:
            return {"dbase", "a dBase table"};
        case ExchangeFormat::Html:
            return {"html", "an HTML table"};
        case ExchangeFormat::Wks:
            return {"wks", "a Lotus spreadsheet"};
        case ExchangeFormat::Quattro:
            return {"quattro", "a Quattro spreadsheet"};
        case ExchangeFormat::Xml:
            return {"xml", "an XML table"};
        case ExchangeFormat::Access:
            return {"access", "an Access database"};
        default:
            throw ExchangeFileError("Files of this format cannot be imported.");
    }
}

// Hands the lines of the import file to rows. `sheet`, when given, is set to the name of the worksheet
// the rows came from.
void CollectImportFile(const fs::path& file, ExchangeFormat format, RowCollector& rows, WorkProgress* progress,
                       const std::string& table, std::optional<std::string>* sheet = nullptr) {
    if (format == ExchangeFormat::Csv || format == ExchangeFormat::Tsv) {
        CollectFile(file, format == ExchangeFormat::Csv ? ',' : '\t', rows, progress);
        return;
    }
    // Before a library or the decoder sees the file: a regular file within the limit, opened without
    // waiting. A file that cannot be opened is not called a damaged workbook.
    OpenImportFile(file);
    // Once the names are read, rows are read no further than the last named column.
    SheetWidth width;
    // A sheet's size is known only at its end: the rows read so far are reported.
    BeginStep(progress, "Reading the file", 0);
    std::uint64_t sheetRows = 0;
    const SheetRowSink sink = [&](const SheetRow& row) {
        if (++sheetRows % kRowsPerReport == 0) Advance(progress, sheetRows);
        rows.Add(row.Number, WorksheetLine(row));
        if (const std::optional<std::size_t> last = rows.LastNamedCell()) width.Columns = *last + 1;
    };
    const ImportReader reader = ReaderOf(format);
    try {
        if (format == ExchangeFormat::Xlsx)
            ReadXlsxRows(file, sink, width, progress);
        else if (format == ExchangeFormat::Xls)
            ReadXlsRows(file, sink, width, progress);
        else
            ReadDecodedRows(reader.Decoder, file, sink, width, progress,
                            table.empty() ? std::vector<std::string>{} : std::vector<std::string>{table});
    } catch (const WorkbookError& error) {
        throw ExchangeFileError("The file " + QuotedFileName(file) + " is not " + reader.Kind + " that can be read: " +
                                error.what());
    } catch (const DecoderFailure& failure) {
        throw ExchangeFileError("The file " + QuotedFileName(file) + " cannot be read: " + failure.what());
    }
    if (sheet) *sheet = rows.Sheet();
}

ExchangeRows ReadImportTable(const fs::path& file, ExchangeFormat format, const std::vector<std::string>& columns,
                             WorkProgress* progress, const std::string& table, const ColumnMatch& match,
                             RowCollector::NamesCheck check = {}, std::optional<std::string>* sheet = nullptr) {
    RowCollector rows(columns, FieldNameLimit(format), std::move(check), match);
    CollectImportFile(file, format, rows, progress, table, sheet);
    return rows.Finish();
}

// A time layout holds as many depths as it has depth columns: a file with more of them than were asked
// for is refused, as keeping the first ones would drop the others without a word.
RowCollector::NamesCheck TimeLayoutDepthCount(int nDepths) {
    return [nDepths](const std::vector<std::string_view>& names) {
        // A depth column under its full name, or under the shorter one a table format with short field
        // names was given by the export (FieldNameWithin: "Conc_<k>").
        const std::string shortPrefix = "Conc_";
        const std::size_t prefix = DepthColumnName(1).size() - 1;  // the name without its number
        std::set<int> depths;
        for (std::string_view text : names) {
            if (text.size() > prefix) {
                const std::optional<int> k = ParseInt(text.substr(prefix));
                if (k && *k >= 1 && SameColumnName(text, DepthColumnName(*k))) depths.insert(*k);
            }
            if (text.size() > shortPrefix.size() && SameColumnName(text.substr(0, shortPrefix.size()), shortPrefix)) {
                const std::optional<int> k = ParseInt(text.substr(shortPrefix.size()));
                if (k && *k >= 1) depths.insert(*k);
            }
        }
        const int held = static_cast<int>(depths.size());
        if (held > nDepths) {
            throw ExchangeFileError("The file holds " + std::to_string(held) + " depths, but " +
                                    std::to_string(nDepths) + (nDepths == 1 ? " was" : " were") +
                                    " asked for: give the number of depths of the file.");
        }
    };
}

// The checks of a time layout: a depth record and a time, no time twice, the depth record lowest.
// `sheet`: the worksheet the rows came from, nothing for a text file.
ExchangeRows CheckedTimeRows(ExchangeRows rows, const std::optional<std::string>& sheet = std::nullopt) {
    const std::size_t n = rows.Size();
    if (n < 2) NoData();
    const auto time = [&](std::size_t r) { return rows.Values[r * rows.Width]; };
    std::vector<double> sorted(n);
    for (std::size_t r = 0; r < n; ++r) sorted[r] = time(r);
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> repeated;
    for (std::size_t r = 1; r < n; ++r)
        if (sorted[r] == sorted[r - 1] && (repeated.empty() || repeated.back() != sorted[r])) repeated.push_back(sorted[r]);
    if (!repeated.empty()) {
        // The first time in file order that comes again, and where it comes again.
        for (std::size_t r = 0; r < n; ++r) {
            if (!std::binary_search(repeated.begin(), repeated.end(), time(r))) continue;
            std::size_t again = r + 1;
            while (again < n && time(again) != time(r)) ++again;
            throw ExchangeFileError("The time " + FormatNumber(time(r)) + " appears twice in the file: on " +
                                    LaterPlace(rows.Lines[r], sheet) + " and on " +
                                    LaterPlace(rows.Lines[again], sheet) + PlaceSuffix(sheet) + ".");
        }
    }
    std::size_t depthRecord = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (time(r) < 0.0) {
            depthRecord = r;
            break;
        }
    }
    for (std::size_t r = 0; r < n; ++r) {
        if (time(r) < time(depthRecord))
            throw ExchangeFileError(LinePlace(rows.Lines[r], sheet) + " holds the time " + FormatNumber(time(r)) +
                                    ", below the time " + FormatNumber(time(depthRecord)) + " of the depth record on " +
                                    LaterPlace(rows.Lines[depthRecord], sheet) + ".");
    }
    return rows;
}

}  // namespace

ExchangeRows ParseExchangeText(std::string_view text, char separator, const std::vector<std::string>& columns,
                               const ColumnMatch& match) {
    RowCollector rows(columns, 0, {}, match);
    CollectText(text, separator, rows);
    return rows.Finish();
}

ExchangeRows ParseDepthImport(std::string_view text, char separator) {
    return ParseExchangeText(text, separator, DepthLayoutColumns());
}

ExchangeRows ParseTimeImport(std::string_view text, char separator, int nDepths) {
    const std::vector<std::string> columns = TimeLayoutColumns(nDepths);
    RowCollector rows(columns, 0, TimeLayoutDepthCount(nDepths));
    CollectText(text, separator, rows);
    return CheckedTimeRows(rows.Finish());
}

ExchangeRows ReadDepthImport(const fs::path& file, ExchangeFormat format, WorkProgress* progress,
                             const std::string& table, const ColumnMatch& match) {
    return ReadImportTable(file, format, DepthLayoutColumns(), progress, table, match);
}

ExchangeRows ReadTimeImport(const fs::path& file, ExchangeFormat format, int nDepths, WorkProgress* progress,
                            const std::string& table, const ColumnMatch& match) {
    std::optional<std::string> sheet;
    // Depths the user matched are those imported; the count of the file's depth columns is checked only
    // where the names alone decide.
    ExchangeRows rows = ReadImportTable(file, format, TimeLayoutColumns(nDepths), progress, table, match,
                                        match.empty() ? TimeLayoutDepthCount(nDepths) : RowCollector::NamesCheck{},
                                        &sheet);
    return CheckedTimeRows(std::move(rows), sheet);
}

namespace {

// Raised through the readers once the line of names is read.
struct NamesFound {};

}  // namespace

std::vector<FileColumn> ReadImportColumns(const fs::path& file, ExchangeFormat format, WorkProgress* progress,
                                          const std::string& table) {
    const std::vector<std::string> none;
    RowCollector rows(none);
    std::vector<FileColumn> columns;
    rows.StopAtNames([&](const std::vector<FileColumn>& found) {
        columns = found;
        throw NamesFound{};
    });
    try {
        CollectImportFile(file, format, rows, progress, table);
    } catch (const NamesFound&) {
        return columns;
    }
    NoData();
}

std::vector<std::string> ImportTableNames(const fs::path& file, ExchangeFormat format,
                                          WorkProgress* progress) {
    if (format != ExchangeFormat::Access) return {};
    OpenImportFile(file);
    std::vector<std::string> names;
    try {
        BeginStep(progress, "Reading the tables of the database", 0);
        ReadDecodedRows(
            "access-tables", file,
            [&](const SheetRow& row) {
                if (!row.Cells.empty() && row.Cells.front().Column == 0)
                    names.push_back(row.Cells.front().Text);
            },
            {}, progress);
    } catch (const WorkbookError& error) {
        throw ExchangeFileError("The file " + QuotedFileName(file) +
                                " is not an Access database that can be read: " + error.what());
    } catch (const DecoderFailure& failure) {
        throw ExchangeFileError("The file " + QuotedFileName(file) + " cannot be read: " + failure.what());
    }
    return names;
}

std::optional<int> DepthCountFromText(std::string_view text) {
    const std::optional<int> count = ParseInt(text);
    if (!count || *count < 1 || *count > kMaxExchangeDepths) return std::nullopt;
    return count;
}

}  // namespace quellix
