#pragma once

#include "results/exchange/OutputExchange.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The files that exported results are written to and comparison data sets are read from. Every file
// starts with a line of the table's column names; numbers are written by FormatNumber ("." as decimal
// separator, no grouping, 15 significant digits) and read in the C locale, whatever the user's locale.
namespace quellix {

class WorkProgress;

// The file formats of an export and an import. XLSX is a workbook with one worksheet, the numbers as
// numeric cells; CSV separates the cells by ",", tab-separated text by a tab. Text lines end in CR LF.
// Xls is the older binary workbook, Wks and Quattro the older spreadsheets' record files, Paradox and
// Dbase tables, Word a document holding one table, Clipboard the system clipboard (no file). The XML
// export writes <Table>, in it one <Row> per row and in that one element per column, named as the
// column and holding its number: <Row><Time>10</Time><Depth>0.5</Depth></Row>.
enum class ExchangeFormat {
    Xlsx,
    Csv,
    Tsv,
    Xls,
    Paradox,
    Dbase,
    Html,
    Word,
    Sylk,
    Dif,
    Wks,
    Quattro,
    Sql,
    Xml,
    Access,
    Clipboard,
    Rtf,
    Spss,
    Pdf,
    Ldif,
};

// The file name extension of a format (".xlsx", ".csv", ".txt", ".xls", ...); empty for the clipboard.
std::string ExchangeExtension(ExchangeFormat format);

// A file that could not be written or read, or an import file that does not hold a data set; what()
// is the message for the user.
class ExchangeFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The most rows a worksheet holds below its line of column names.
inline constexpr std::size_t kMaxWorksheetRows = 1048575;

// How an export is written. Without the title line, the formats that carry the column names as the
// table's first line (text, the workbooks and spreadsheets, HTML, Word, SYLK, DIF, RTF, PDF) leave that
// line out; the formats whose fields have names (Paradox, dBase, SPSS, SQL, XML, LDIF) keep them.
struct ExportOptions {
    bool TitleLine = true;
};

// Writes table to file in the format: the file appears whole, replacing one of that name, or not at all
// (it is written beside it as a PartialFile, flushed to disk and renamed over it); a failed write leaves
// nothing open and nothing beside it. Raises ExchangeFileError naming the file, with the cause and what
// to do, ending with a full stop:
//   The file "…" could not be written: the disk is full. Free some space on it, or choose another folder.
//   The file "…" could not be written: the folder "…" does not exist. Choose another folder.
//   The file "…" could not be written: the file is read-only. Make it writable, or choose another name.
// (a file or folder the user marked read-only is refused before anything is written), also for the
// formats that are no file (Clipboard) or that cannot be written here (Access).
// Numbers keep 15 significant digits in the text formats and every digit in the binary ones and the
// workbook, except dBase, whose numeric fields of at most 20 characters hold 13 to 15 in a column where
// a number takes an exponent (every number of that column then takes one).
// A format's limits (the rows and columns of a worksheet, the fields of a table) refuse a larger table
// with the reason.
// With a progress, a Cancel ends the write by WorkCancelled, the partial file removed (the text formats,
// the workbook and the Paradox and dBase tables see it every few thousand rows, the PDF file after each
// page, the others once they are written).
void WriteExchangeFile(const std::filesystem::path& file, const ExchangeTable& table, ExchangeFormat format,
                       const ExportOptions& options = {}, WorkProgress* progress = nullptr);

// The table's columns that are named, in the table's order, with their values.
ExchangeTable SelectedColumns(const ExchangeTable& table, const std::vector<std::string>& names);

// The table as text with the separator between cells and CR LF line ends, and as an HTML page with one
// table (the cells escaped) under the title: what the clipboard export puts on the clipboard.
std::string ExchangeDelimitedText(const ExchangeTable& table, char separator, const ExportOptions& options = {});
std::string ExchangeHtml(const ExchangeTable& table, const std::string& title, const ExportOptions& options = {});

// The name a column takes in a format whose field names hold at most `limit` characters (dBase 10,
// Paradox 25): the column's own name when it fits, else "Conc" for "Concentration" and "Conc_<k>" for
// "Concentration_at_Depth_<k>", else the name cut to the limit. An import of such a file matches the
// layout's columns through the same function.
std::string FieldNameWithin(std::string_view column, std::size_t limit);

// Where an import finds one of its layout's columns (the target: "Time", "Concentration_at_Depth_2") in
// the file: the file's column of that name (matched without regard to case), or the file's column at
// that position (from 1) whatever its name. A target without a source is found by its own name.
struct ColumnSource {
    std::string Target;
    bool ByPosition = false;
    std::string Name;
    std::size_t Position = 0;

    bool operator==(const ColumnSource&) const = default;
};
using ColumnMatch = std::vector<ColumnSource>;

// A column of an import file as its line of names gives it: its position (from 1) and its name.
struct FileColumn {
    std::size_t Position = 0;
    std::string Name;

    bool operator==(const FileColumn&) const = default;
};

// The columns an import of the layout reads: Time, Depth and Concentration by depth; Times and
// Concentration_at_Depth_<k> for k = 1 to nDepths by time.
std::vector<std::string> DepthLayoutColumns();
std::vector<std::string> TimeLayoutColumns(int nDepths);

// The sources of the targets found by their names among the file's columns (by name, or by the shorter
// name a table format's export gave them, FieldNameWithin); a target the file does not name is left out.
ColumnMatch MatchColumnsByName(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                               ExchangeFormat format);

// The largest text file an import reads. Text is read a line at a time and only its numbers are kept,
// so it may be larger than the files the libraries decode (kMaxForeignFileBytes), with long lines:
// it holds no more rows than they do (kMaxSheetRowNumber, results/exchange/WorkbookReader.h), names included.
inline constexpr std::uintmax_t kMaxTextImportBytes = std::uintmax_t(128) << 20;

// The most numbers an import keeps, in any format: 8 bytes each while they are read, and twice that
// in the data set made of them, so that the program stays within a few hundred MB. A million rows
// of the depth layout are 3 million; 4,198 times of 1998 depths are 8,388,004.
inline constexpr std::size_t kMaxImportNumbers = std::size_t(1) << 23;

// The largest line a text import reads: a time layout of kMaxExchangeDepths depths, every number
// written with 17 digits and an exponent, takes about 50 KB; a longer line is no table of numbers.
inline constexpr std::size_t kMaxImportLineBytes = std::size_t(1) << 20;

// Import files: a table whose first line names the columns; text has its cells separated by the
// separator (',' or a tab), a workbook's first worksheet has them in its cells. The named columns are
// matched without regard to case, text cells may be quoted; other columns (an ID among them) are
// ignored, and a line is split no further than the last named column. Lines end in LF, CR LF or CR.
// Blank lines are skipped. Each result row holds the named columns' values in the order of the names.
// A number may carry the minus sign U+2212 in place of "-", as some programs write it.
// Raises ExchangeFileError with these messages:
//   The file has no column "Depth".
//   The file has no column "Y", chosen for Depth.        (a source by name that the file lacks)
//   Line 3 of the file is not a row of numbers: column 2 (Depth) holds "abc".   (lines from 1)
//   Line 3 of the file is not a row of numbers: column 5 (Y, for Depth) is empty.
//   Line 4 of the file is longer than 1 MB, more than a line of this import holds.
//   The file "…" cannot be read: it has more than 1048576 rows, the most an import reads.   (text files)
//   Line 4200 of the file takes the import past 8388608 numbers, the most an import keeps.
//   The file holds no data.                              (no row below the names)
// and, for a workbook, with its row, sheet and column:
//   Row 3 of sheet Data is not a row of numbers: column B (Depth) holds "abc".
//   Row 2 of sheet Data is not a row of numbers: column C (Concentration) is empty.
// and, for a table that names no sheet (dBase, Paradox, HTML, XML, the older spreadsheets), with its
// row counted from the line of names as 1:
//   Row 3 of the table is not a row of numbers: column 2 (Depth) holds "abc".
ExchangeRows ParseExchangeText(std::string_view text, char separator, const std::vector<std::string>& columns,
                               const ColumnMatch& match = {});

// The rows (Time, Depth, Concentration) of an import file in the depth layout.
ExchangeRows ParseDepthImport(std::string_view text, char separator);
// The rows (Times, then the concentrations at depths 1 to nDepths) of an import file in the time
// layout. It must hold the depth record and at least one time ("The file holds no data." otherwise),
// and no time twice: "The time 2.5 appears twice in the file: on line 3 and on line 5." The depth record is the first row
// whose time is negative, as the time export writes it (-1), or else the first row; since the
// records are taken in ascending time, it must hold the lowest time:
//   Line 5 of the file holds the time 10, below the time 100 of the depth record on line 2.
ExchangeRows ParseTimeImport(std::string_view text, char separator, int nDepths);

// The same, read from a file in any import format. Raises ExchangeFileError naming the file when it
// cannot be read or is not a workbook of its format, and with the messages above. Before anything is
// opened the file must be a regular file (not a folder, a named pipe or a device) of at most
// kMaxForeignFileBytes (text: kMaxTextImportBytes): "The file "…" cannot be read: it is a named pipe, not a file."
// With a progress, a Cancel ends the reading by WorkCancelled, seen at every piece of the file read
// (a decoder's child process ended).
// table names the table of an Access database to read; empty, the first. match names the file's
// column of each target; with a match, the time layout takes the depths matched, whatever other depth
// columns the file holds.
ExchangeRows ReadDepthImport(const std::filesystem::path& file, ExchangeFormat format,
                             WorkProgress* progress = nullptr, const std::string& table = {},
                             const ColumnMatch& match = {});
ExchangeRows ReadTimeImport(const std::filesystem::path& file, ExchangeFormat format, int nDepths,
                            WorkProgress* progress = nullptr, const std::string& table = {},
                            const ColumnMatch& match = {});

// The columns that the import file's line of names (its first line that is not blank) names, in their
// order; the bounds, messages and Cancel of the import.
std::vector<FileColumn> ReadImportColumns(const std::filesystem::path& file, ExchangeFormat format,
                                          WorkProgress* progress = nullptr, const std::string& table = {});

// The tables of an import file of a format that holds several (Access), in the file's order; empty
// for the other formats. Raises ExchangeFileError naming the file when it cannot be read; with a
// progress, WorkCancelled after a Cancel.
std::vector<std::string> ImportTableNames(const std::filesystem::path& file, ExchangeFormat format,
                                          WorkProgress* progress = nullptr);

// The number of depths typed for a time import: a whole number from 1 to kMaxExchangeDepths, or nullopt.
std::optional<int> DepthCountFromText(std::string_view text);

}  // namespace quellix
