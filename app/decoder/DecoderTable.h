#pragma once

#include "results/exchange/WorkbookReader.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The decoder program's formats (see platform/DecoderProcess.h for how the program runs it).
namespace quellix {

// A reader's or converter's refusal of its file; what() completes "The file X cannot be read: ".
// Sheet readers may raise WorkbookError instead, with the same kind of reason.
class DecodeRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A reader of a sheet-like file: hands its rows to the sink, top down (results/exchange/WorkbookReader.h).
using SheetReader = void (*)(const std::filesystem::path& file, const SheetRowSink& sink);
// The same for one table of a file that holds several, named by the decoder's third argument.
using NamedSheetReader = void (*)(const std::filesystem::path& file, const std::string& table,
                                  const SheetRowSink& sink);
// A converter of a picture: bytes holds the file's length bytes followed by kMetafilePadding zeros;
// the result is an SVG drawing of width by height pixels.
using PictureConverter = std::string (*)(std::string& bytes, std::size_t length, int width, int height);

// One format of the table: its name, as the program asks for it, and either its reader or its
// converter; a reader of a file of several tables also has the reader of a named one.
struct DecoderFormat {
    std::string_view Name;
    SheetReader Sheet = nullptr;
    PictureConverter Picture = nullptr;
    NamedSheetReader NamedSheet = nullptr;
    // What the reader or converter needs from the system (its fonts, its tables, its libraries' types),
    // done before the decoder shuts itself in (app/decoder/DecoderSandbox.h): a converter opens nothing
    // behind the wall.
    void (*Prepare)() = nullptr;
    // The character sets the reader's or converter's library may convert from, ended by nullptr: their
    // converters are loaded before the wall, behind which no code can be loaded.
    const char* const* CharacterSets = nullptr;
};

// The table's entry of that name, or nullptr.
const DecoderFormat* FindDecoderFormat(std::string_view name);

// The readers and converters of the table.
void DecodeXlsRows(const std::filesystem::path& file, const SheetRowSink& sink);
// The user tables of an Access database as rows of one cell each, in catalog order.
void DecodeAccessTableNames(const std::filesystem::path& file, const SheetRowSink& sink);
std::string EmfToSvg(std::string& bytes, std::size_t length, int width, int height);
std::string WmfToSvg(std::string& bytes, std::size_t length, int width, int height);
// Creates the library's state for WmfToSvg and loads the fonts a drawing's text may name.
void PrepareWmf();
// Quiets GLib and registers the types of libgsf, which reads the container of DecodeXlsRows's files.
void PrepareXls();

}  // namespace quellix
