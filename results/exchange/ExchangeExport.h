#pragma once

#include "results/exchange/ExchangeFormats.h"
#include "results/exchange/ExchangeTables.h"

#include "platform/SafeFiles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The export of a table to a file of any export format.
namespace quellix {

class WorkProgress;

// The sentence, with what to do, of an obstacle that the disk shows before anything is written:
// "the file is read-only. Make it writable, or choose another name.", "the folder is read-only. Choose
// another folder.", ...; nothing for ReplaceObstacle::None.
std::optional<std::string> ObstacleText(ReplaceObstacle obstacle);

// Writes table to file in the format: the file appears whole, replacing one of that name, or not at all
// (it is written beside it as a PartialFile, flushed to disk and renamed over it); a failed write leaves
// nothing open and nothing beside it. Raises ExchangeFileError naming the file, with the cause and what
// to do, ending with a full stop:
//   The file "…" could not be written: the disk is full. Free some space on it, or choose another folder.
//   The file "…" could not be written: the folder "…" does not exist. Choose another folder.
//   The file "…" could not be written: the file is read-only. Make it writable, or choose another name.
//   The file "…" could not be written: the folder is read-only. Choose another folder.
//   The file "…" could not be written: this program may not write in the folder. Choose another folder.
//   The file "…" could not be written: the file is in use. Close it in the program that uses it, or choose another name.
// (a file marked read-only or immutable, or a folder that may not be written in, is refused before
// anything is written; a write the system denies is told by what the disk then shows in the way), also
// for the formats that are no file (Clipboard) or that cannot be written here (Access).
// Numbers keep 15 significant digits in the text formats and every digit in the binary ones and the
// workbook. dBase numeric fields N(width, decimals) hold plain digits and a point, no exponent: each
// column's field is as wide as its numbers need to keep 15 significant digits, up to the 255
// characters the header can declare (a number too small for the decimals that fit is rounded to them;
// one with more than 255 whole digits refuses the export).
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
