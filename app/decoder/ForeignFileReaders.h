#pragma once

#include "results/exchange/WorkbookReader.h"

#include <filesystem>
#include <string>
#include <vector>

// Readers of the import formats that other programs' libraries decode: Paradox tables (pxlib), dBase
// tables (shapelib), HTML pages (libxml2's HTML parser), Lotus WKS/WK1 and Quattro WQ1 spreadsheets
// (libwps), XML (Qt's stream reader) and Access databases (mdbtools). Each hands the rows of its table
// to a sink as the workbook readers do: row 1 holds the column names (a table's field names, a page's
// first row), the rows below it the records, so that the import treats every format alike. Each raises
// WorkbookError with the reason when the file is not of its format, is damaged or is beyond the limits
// of WorkbookReader.h (kMaxForeignFileBytes, kMaxForeignColumns); an exception from the sink passes through.
namespace quellix {

void ReadParadoxRows(const std::filesystem::path& file, const SheetRowSink& sink);
void ReadDbaseRows(const std::filesystem::path& file, const SheetRowSink& sink);
// The first table of the page; a table inside one of its cells is not read.
void ReadHtmlRows(const std::filesystem::path& file, const SheetRowSink& sink);
// The first sheet; a file of the other of the two kinds is refused.
void ReadWksRows(const std::filesystem::path& file, const SheetRowSink& sink);
void ReadQuattroRows(const std::filesystem::path& file, const SheetRowSink& sink);
// Records are the elements whose children all hold text only (or, with no children, whose attributes
// are the fields): each field is named by its "name" attribute or else by its element (attribute)
// name. The first record's fields name the columns; a later record's new field adds a column.
void ReadXmlRows(const std::filesystem::path& file, const SheetRowSink& sink);
// The first table of the database that is not a system table.
void ReadAccessRows(const std::filesystem::path& file, const SheetRowSink& sink);

// The user tables of an Access database, in catalog order, and the rows of one of them by name.
std::vector<std::string> AccessTableNames(const std::filesystem::path& file);
void ReadAccessTableRows(const std::filesystem::path& file, const std::string& table, const SheetRowSink& sink);

}  // namespace quellix
