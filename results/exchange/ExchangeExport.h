#pragma once

#include "results/exchange/ExchangeFormats.h"
#include "results/exchange/ExchangeTables.h"

#include <filesystem>
#include <string>
#include <vector>

// The export of a table to a file of any export format.
namespace quellix {

class WorkProgress;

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

}  // namespace quellix
