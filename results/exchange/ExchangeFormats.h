#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// The files that exported results are written to and comparison data sets are read from. Every file
// starts with a line of the table's column names; numbers are written by FormatNumber ("." as decimal
// separator, no grouping, 15 significant digits) and read in the C locale, whatever the user's locale.
namespace quellix {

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

// The file's name in double quotes, as the messages name a file.
std::string QuotedFileName(const std::filesystem::path& file);

}  // namespace quellix
