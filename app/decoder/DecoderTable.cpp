#include "app/decoder/DecoderTable.h"

#include "results/ForeignFileReaders.h"

#include <iterator>
#include <string>
#include <vector>

namespace quellix {

namespace {

// Every format the decoder reads, by the name the program asks for (ReadDecodedRows for sheets,
// ReadPictureFile for pictures). A new reader of a sheet-like format is a function of the SheetReader
// signature (results/WorkbookReader.h), one line here and its library linked in
// app/decoder/decoder.cmake; the program then reads the format with ReadDecodedRows("name", ...) and
// gets the time and memory limits, the row and cell bounds and the messages of every other format.
constexpr DecoderFormat kFormats[] = {
    {"xls", &DecodeXlsRows, nullptr},
    {"paradox", &ReadParadoxRows, nullptr},
    {"dbase", &ReadDbaseRows, nullptr},
    {"html", &ReadHtmlRows, nullptr},
    {"wks", &ReadWksRows, nullptr},
    {"quattro", &ReadQuattroRows, nullptr},
    {"xml", &ReadXmlRows, nullptr},
    {"access", &ReadAccessRows, nullptr, &ReadAccessTableRows},
    {"access-tables", &DecodeAccessTableNames, nullptr},
    {"emf", nullptr, &EmfToSvg},
    {"wmf", nullptr, &WmfToSvg, nullptr, &PrepareWmf, true},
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
