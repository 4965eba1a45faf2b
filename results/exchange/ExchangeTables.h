#pragma once

#include <string>
#include <vector>

// The table that an export writes, in whatever format, and how it is written: what the export, its
// writers, the exchange tables of a project database and the clipboard share.
namespace quellix {

// A table of numbers under a line of column names, as the exchange files carry it.
struct ExchangeTable {
    std::vector<std::string> Columns;
    std::vector<std::vector<double>> Rows;  // one value per column each

    bool operator==(const ExchangeTable&) const = default;
};

// How an export is written. Without the title line, the formats that carry the column names as the
// table's first line (text, the workbooks and spreadsheets, HTML, Word, SYLK, DIF, RTF, PDF) leave that
// line out; the formats whose fields have names (Paradox, dBase, SPSS, SQL, XML, LDIF) keep them.
struct ExportOptions {
    bool TitleLine = true;
};

// The table as text with the separator between cells and CR LF line ends, and as an HTML page with one
// table (the cells escaped) under the title: what the clipboard export puts on the clipboard, and what
// the CSV, tab-separated and HTML exports write.
std::string ExchangeDelimitedText(const ExchangeTable& table, char separator, const ExportOptions& options = {});
std::string ExchangeHtml(const ExchangeTable& table, const std::string& title, const ExportOptions& options = {});

}  // namespace quellix
