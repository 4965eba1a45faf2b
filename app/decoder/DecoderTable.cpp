// The table of the decoder's formats: each one's reader or converter and the character sets it loads.
#include "app/decoder/DecoderTable.h"

#include "app/decoder/ForeignFileReaders.h"

#include <iterator>
#include <string>
#include <vector>

namespace quellix {

namespace {

// The code pages an older workbook may name (its reader converts from the one named), UTF-16 among
// them; an Access database is in UTF-16 or, of the oldest kind, in CP1252; markup's reader has its
// own converters beyond the common ones. Each converter costs its loading (some 0.5 ms) on every run
// of its format.
constexpr const char* kWorkbookSets[] = {
    "CP437",  "CP737",  "CP775",  "CP850",  "CP852",  "CP855",  "CP857",  "CP858",  "CP860",  "CP861",
    "CP862",  "CP863",  "CP864",  "CP865",  "CP866",  "CP869",  "CP874",  "CP932",  "CP936",  "CP949",
    "CP950",  "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255", "CP1256", "CP1257", "CP1258",
    "CP1361", "MACINTOSH", "UTF-16LE", nullptr};
constexpr const char* kCommonSets[] = {"CP1252", "UTF-16LE", nullptr};
// An enhanced metafile's text is UTF-16, which its converter makes UTF-8.
constexpr const char* kMetafileTextSets[] = {"UTF-16LE", nullptr};

// Every format the decoder reads, by the name the program asks for (ReadDecodedRows for sheets,
// ReadPictureFile for pictures). A new reader of a sheet-like format is a function of the SheetReader
// signature (results/exchange/WorkbookReader.h), one line here and its library linked in
// app/decoder/decoder.cmake; the program then reads the format with ReadDecodedRows("name", ...) and
// gets the time and memory limits, the row and cell bounds and the messages of every other format.
constexpr DecoderFormat kFormats[] = {
    {"xls", &DecodeXlsRows, nullptr, nullptr, &PrepareXls, kWorkbookSets},
    {"paradox", &ReadParadoxRows, nullptr},
    {"dbase", &ReadDbaseRows, nullptr},
    {"html", &ReadHtmlRows, nullptr, nullptr, nullptr, kCommonSets},
    {"wks", &ReadWksRows, nullptr},
    {"quattro", &ReadQuattroRows, nullptr},
    {"xml", &ReadXmlRows, nullptr, nullptr, nullptr, kCommonSets},
    {"access", &ReadAccessRows, nullptr, &ReadAccessTableRows, nullptr, kCommonSets},
    {"access-tables", &DecodeAccessTableNames, nullptr, nullptr, nullptr, kCommonSets},
    {"emf", nullptr, &EmfToSvg, nullptr, nullptr, kMetafileTextSets},
    {"wmf", nullptr, &WmfToSvg, nullptr, &PrepareWmf},
};

}  // namespace

void DecodeAccessTableNames(const std::filesystem::path& file, const SheetRowSink& sink) {
    const std::vector<std::string> names = AccessTableNames(file);
    for (std::size_t i = 0; i < names.size(); ++i) sink(SheetRow{i + 1, {SheetCell{0, names[i]}}, {}});
}

const DecoderFormat* FindDecoderFormat(std::string_view name) {
    for (const DecoderFormat& format : kFormats)
        if (format.Name == name) return &format;
    return nullptr;
}

}  // namespace quellix
