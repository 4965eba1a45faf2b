#pragma once

#include "results/exchange/ColumnMatching.h"
#include "results/exchange/ExchangeFormats.h"
#include "results/exchange/OutputExchange.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rows of numbers that an import reads from a file of any import format, in the depth layout or
// the time layout, with the bounds it keeps to and the messages that refuse a file.
namespace quellix {

class WorkProgress;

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
// matched without regard to case; a text cell may be quoted ("…"), separators inside it belonging to it
// and two quotes inside it standing for one, so that `10,0,"1,5"` holds the cell "1,5", which is no number
// ("." is the decimal point) and is refused as such; other columns (an ID among them) are ignored. A
// line of text with a field that holds something to the right of the last field of the line of names
// is refused, as that field would be lost (a comma-separated file written with decimal commas has such
// lines); empty fields there, as spreadsheet programs leave them, are no values and pass. A workbook's
// row is read no further than the last named column. Lines end in LF, CR LF or CR. A text file is
// UTF-8 (a byte order mark before it is passed over) or UTF-16 of either byte order with its mark.
// Blank lines are skipped. Each result row holds the named columns' values in the order of the names.
// A number may carry the minus sign U+2212 in place of "-", as some programs write it.
// Raises ExchangeFileError with these messages:
//   The file has no column "Depth".
//   The file has no column "Y", chosen for Depth.        (a source by name that the file lacks)
//   Line 3 of the file is not a row of numbers: column 2 (Depth) holds "abc".   (lines from 1)
//   Line 3 of the file is not a row of numbers: column 5 (Y, for Depth) is empty.
//   Line 2 of the file is not a row of numbers: it has 4 fields, but the line of names (line 1) has 3.
//     Is the decimal mark of the file a comma? This import reads "." as the decimal mark and "," as
//     the separator of fields.                     (the question for comma-separated text only)
//   Line 4 of the file is longer than 1 MB, more than a line of this import holds.
//   The file "…" cannot be read: it has more than 1048576 rows, the most an import reads.   (text files)
//   The file "…" cannot be read: it is UTF-32 text, which this import does not read. Save it as …
//   The file "…" cannot be read: it holds NUL bytes, as UTF-16 text without its byte order mark does, …
//   Line 4200 of the file takes the import past 8388608 numbers, the most an import keeps.
//   The file holds no data.                              (no row below the names)
// and, for a workbook, with its row, sheet and column:
//   Row 3 of sheet Data is not a row of numbers: column B (Depth) holds "abc".
//   Row 2 of sheet Data is not a row of numbers: column C (Concentration) is empty.
// and, for a table that names no sheet (dBase, Paradox, Access, HTML, XML, the older spreadsheets), with
// its row as the file counts it: the record from 1 where the names are no record (dBase, Paradox,
// Access, XML: the 4th <Row> is row 4), the row from the line of names as 1 where they are a row (HTML):
//   Row 3 of the table is not a row of numbers: column 2 (Depth) holds "abc".
ExchangeRows ParseExchangeText(std::string_view text, char separator, const std::vector<std::string>& columns,
                               const ColumnMatch& match = {});

// The rows (Time, Depth, Concentration) of an import file in the depth layout.
ExchangeRows ParseDepthImport(std::string_view text, char separator);
// The rows (Times, then the concentrations at depths 1 to nDepths) of an import file in the time
// layout. It must hold the depth record and at least one time ("The file holds no data." otherwise),
// and no time twice:
//   The time 2.5 appears twice in the file: on line 3 and on line 5.
// The depth record is the first row whose time is negative, as the time export writes it (-1), or else
// the first row; since the records are taken in ascending time, it must hold the lowest time:
//   Line 5 of the file holds the time 10, below the time 100 of the depth record on line 2.
ExchangeRows ParseTimeImport(std::string_view text, char separator, int nDepths);

// The same, read from a file in any import format. Raises ExchangeFileError naming the file when it
// cannot be read or is not a workbook of its format, and with the messages above. Before anything is
// opened the file must be a regular file (not a folder, a named pipe or a device) of at most
// kMaxForeignFileBytes (text: kMaxTextImportBytes):
//   The file "…" cannot be read: it is a named pipe, not a file.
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
