#pragma once

#include "results/exchange/WorkbookReader.h"

#include <string>
#include <string_view>

// A sheet's rows on the decoder's pipe (platform/DecoderProcess.h): one row frame per row that holds a
// cell. Its payload is the row's number, its number of cells, then for each cell its column and the
// length of its text, each 4 bytes little endian, then the text (UTF-8).
namespace quellix {

// The decoder's side.
std::string EncodeSheetRow(const SheetRow& row);

}  // namespace quellix
