// The older spreadsheets among the foreign readers: Lotus WKS/WK1 and Quattro WQ1, both decoded by
// libwps, which hands their cells to a librevenge spreadsheet interface.

#include "app/decoder/ForeignFileInput.h"
#include "app/decoder/ForeignFileReaders.h"

#include <libwps/libwps.h>
#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Collects the cells of the document's first sheet and hands them on a row at a time. libwps sends
// a sheet's cells row by row, left to right; a cell carries its column and row (from 0), a number
// cell its value, and every cell its shown text through the text calls. An exception of the sink is
// kept and raised once the library has returned: it must not travel through the library.
class FirstSheetCells : public librevenge::RVNGSpreadsheetInterface {
  public:
    // Only a reference to the sink is kept, so the sink must outlive this object; in
    // ReadOldSpreadsheet it does.
    explicit FirstSheetCells(const SheetRowSink& sink) : Sink(sink) {}

    // Called once parse has returned. It hands on a row still pending when the first sheet never
    // closed; after closeSheet the row is empty, so nothing goes twice. Then it raises the first
    // kept exception.
    void Finish() {
        FlushRow();
        if (Failure) std::rethrow_exception(Failure);
    }
    // True once any sheet was opened, even one with no cells.
    bool SawSheet() const { return Sheets > 0; }

    // Cells are read only while this count is exactly 1, so the second and later sheets are passed
    // over.
    void openSheet(const librevenge::RVNGPropertyList&) override { ++Sheets; }
    // The first sheet's last row has no following row to flush it, so it is handed on here.
    void closeSheet() override {
        if (Sheets == 1) FlushRow();
    }
    // Text and value are reset first so nothing carries over from the previous cell. A cell
    // lacking a column or row leaves InCell false, so its text and its close are ignored.
    void openSheetCell(const librevenge::RVNGPropertyList& properties) override {
        if (!Reading()) return;
        InCell = true;
        Text.clear();
        Value.reset();
        try {
            const librevenge::RVNGProperty* column = properties["librevenge:column"];
            const librevenge::RVNGProperty* row = properties["librevenge:row"];
            if (!column || !row) {
                InCell = false;
                return;
            }
            const int c = column->getInt(), r = row->getInt();
            // Each refusal thrown in this block is caught below and kept, not let through the
            // library.
            if (c < 0 || r < 0) throw WorkbookError("it has a cell at a negative row or column; it is damaged.");
            CheckForeignColumn(static_cast<std::size_t>(c));
            CellColumn = static_cast<std::size_t>(c);
            // The library counts rows from 0 and the sink from 1: library row 0 becomes row 1, the
            // names row. A change of row number flushes the row gathered so far, which relies on
            // cells arriving row by row.
            const auto rowNumber = static_cast<std::size_t>(r) + 1;
            if (rowNumber != Row.Number) {
                FlushRow();
                Row.Number = rowNumber;
            }
            const librevenge::RVNGProperty* type = properties["librevenge:value-type"];
            const librevenge::RVNGProperty* value = properties["librevenge:value"];
            // Only these four value types give a number. Any other type, or a missing value,
            // leaves Value empty, so the cell's shown text is used.
            if (type && value) {
                const librevenge::RVNGString kind = type->getStr();
                if (kind == "float" || kind == "double" || kind == "percentage" || kind == "currency")
                    Value = value->getDouble();
            }
        } catch (...) {
            Fail();
        }
    }
    // A number wins over the shown text: a value of 2.5 is handed on as "2.5" whatever format
    // showed it. A cell whose text ends up empty adds nothing, and a row left without cells is not
    // sent.
    void closeSheetCell() override {
        if (!Reading() || !InCell) return;
        InCell = false;
        std::string text = Value ? ShortestNumberText(*Value) : Text;
        if (!text.empty()) Row.Cells.push_back({CellColumn, std::move(text)});
    }
    // Text is ignored once a number is known, since it will be replaced. The 1 MiB cap is checked
    // before each append, so the last piece can carry Text somewhat past it.
    void insertText(const librevenge::RVNGString& text) override {
        if (Reading() && InCell && !Value && Text.size() < (1u << 20)) Text.append(text.cstr(), text.size());
    }
    void insertTab() override {
        if (Reading() && InCell) Text += '\t';
    }
    void insertSpace() override {
        if (Reading() && InCell) Text += ' ';
    }
    // A line break becomes a space, so a cell's text stays on one line.
    void insertLineBreak() override {
        if (Reading() && InCell) Text += ' ';
    }

    // The remaining events change nothing: only sheets, cells and the text calls above build rows.
    void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
    void startDocument(const librevenge::RVNGPropertyList&) override {}
    void endDocument() override {}
    void definePageStyle(const librevenge::RVNGPropertyList&) override {}
    void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
    void openPageSpan(const librevenge::RVNGPropertyList&) override {}
    void closePageSpan() override {}
    void openHeader(const librevenge::RVNGPropertyList&) override {}
    void closeHeader() override {}
    void openFooter(const librevenge::RVNGPropertyList&) override {}
    void closeFooter() override {}
    void defineSheetNumberingStyle(const librevenge::RVNGPropertyList&) override {}
    void openSheetRow(const librevenge::RVNGPropertyList&) override {}
    void closeSheetRow() override {}
    void defineChartStyle(const librevenge::RVNGPropertyList&) override {}
    void openChart(const librevenge::RVNGPropertyList&) override {}
    void closeChart() override {}
    void openChartTextObject(const librevenge::RVNGPropertyList&) override {}
    void closeChartTextObject() override {}
    void openChartPlotArea(const librevenge::RVNGPropertyList&) override {}
    void closeChartPlotArea() override {}
    void insertChartAxis(const librevenge::RVNGPropertyList&) override {}
    void openChartSerie(const librevenge::RVNGPropertyList&) override {}
    void closeChartSerie() override {}
    void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
    void openParagraph(const librevenge::RVNGPropertyList&) override {}
    void closeParagraph() override {}
    void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
    void openSpan(const librevenge::RVNGPropertyList&) override {}
    void closeSpan() override {}
    void openLink(const librevenge::RVNGPropertyList&) override {}
    void closeLink() override {}
    void defineSectionStyle(const librevenge::RVNGPropertyList&) override {}
    void openSection(const librevenge::RVNGPropertyList&) override {}
    void closeSection() override {}
    void insertField(const librevenge::RVNGPropertyList&) override {}
    void openOrderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    void openListElement(const librevenge::RVNGPropertyList&) override {}
    void closeListElement() override {}
    void openFootnote(const librevenge::RVNGPropertyList&) override {}
    void closeFootnote() override {}
    void openComment(const librevenge::RVNGPropertyList&) override {}
    void closeComment() override {}
    void openFrame(const librevenge::RVNGPropertyList&) override {}
    void closeFrame() override {}
    void insertBinaryObject(const librevenge::RVNGPropertyList&) override {}
    void openTextBox(const librevenge::RVNGPropertyList&) override {}
    void closeTextBox() override {}
    void openTable(const librevenge::RVNGPropertyList&) override {}
    void openTableRow(const librevenge::RVNGPropertyList&) override {}
    void closeTableRow() override {}
    void openTableCell(const librevenge::RVNGPropertyList&) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
    void closeTable() override {}
    void openGroup(const librevenge::RVNGPropertyList&) override {}
    void closeGroup() override {}
    void defineGraphicStyle(const librevenge::RVNGPropertyList&) override {}
    void drawRectangle(const librevenge::RVNGPropertyList&) override {}
    void drawEllipse(const librevenge::RVNGPropertyList&) override {}
    void drawPolygon(const librevenge::RVNGPropertyList&) override {}
    void drawPolyline(const librevenge::RVNGPropertyList&) override {}
    void drawPath(const librevenge::RVNGPropertyList&) override {}
    void drawConnector(const librevenge::RVNGPropertyList&) override {}
    void insertEquation(const librevenge::RVNGPropertyList&) override {}

  private:
    // Reading: the first sheet, and no exception kept yet.
    bool Reading() const { return Sheets == 1 && !Failure; }

    void FlushRow() {
        if (Failure || Row.Cells.empty()) return;
        try {
            // Cells normally arrive left to right already; the stable sort orders any that do not,
            // and keeps cells of one column in arrival order.
            std::stable_sort(Row.Cells.begin(), Row.Cells.end(),
                             [](const SheetCell& a, const SheetCell& b) { return a.Column < b.Column; });
            Sink(Row);
        } catch (...) {
            // An exception from the sink is kept here, and the row is still cleared below.
            Fail();
        }
        Row.Cells.clear();
    }

    void Fail() {
        // Only the first exception is kept; later ones are dropped.
        if (!Failure) Failure = std::current_exception();
    }

    const SheetRowSink& Sink;
    // The number of sheets opened so far, not the index of the one being read.
    int Sheets = 0;
    // The row being gathered; its Number is the 1-based row of the sheet.
    SheetRow Row;
    bool InCell = false;
    std::size_t CellColumn = 0;
    std::string Text;
    // Set only for the four numeric value types.
    std::optional<double> Value;
    std::exception_ptr Failure;
};

// Both kinds are a chain of records, each a 16-bit type and a 16-bit length before its data, from the
// BOF record to the EOF record (type 1). A file whose chain breaks off or runs past its end is refused
// before the library reads it: the library would read what is there and say nothing of the rest.
void CheckRecordChain(const std::string& bytes) {
    // Reads a little-endian 16-bit word: the bytes 0x34 0x12 give 0x1234. The caller checks that
    // both bytes lie within the file.
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    // Example: a BOF record 00 00 02 00 plus 2 data bytes moves at to 6. An EOF record 01 00 00 00
    // then ends the walk. Bytes after the EOF record are not examined.
    std::size_t at = 0;
    while (true) {
        if (at + 4 > bytes.size()) throw WorkbookError("it breaks off before its end record; it is damaged.");
        const unsigned type = word(at), length = word(at + 2);
        // The first record must have type 0 and length 2; anything else is not one of these two
        // kinds.
        if (at == 0 && (type != 0 || length != 2)) throw WorkbookError("it does not begin as a spreadsheet of its kind.");
        if (at + 4 + length > bytes.size()) throw WorkbookError("a record runs past the end of the file; it is damaged.");
        at += 4 + length;
        if (type == 1) return;
    }
}

void ReadOldSpreadsheet(const fs::path& file, const SheetRowSink& sink, const std::vector<libwps::WPSCreator>& wanted,
                        const char* kindName) {
    // The whole file is read within the limit, then the empty file and a broken record chain are
    // refused before libwps sees the bytes.
    const std::string bytes = ReadForeignFile(file);
    if (bytes.empty()) throw WorkbookError("it is empty.");
    CheckRecordChain(bytes);
    librevenge::RVNGStringStream input(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned>(bytes.size()));
    // These are out parameters of the format check below, which reports the kind, creator and
    // encoding need it found.
    libwps::WPSKind kind = libwps::WPS_TEXT;
    libwps::WPSCreator creator = libwps::WPS_MSWORKS;
    bool needEncoding = false;
    const libwps::WPSConfidence confidence =
        libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needEncoding);
    // All three must hold. A Quattro file given to ReadWksRows reports WPS_QUATTRO_PRO, which is
    // not in its wanted list, so it is refused as "not a Lotus spreadsheet".
    if (confidence != libwps::WPS_CONFIDENCE_EXCELLENT || kind != libwps::WPS_SPREADSHEET ||
        std::find(wanted.begin(), wanted.end(), creator) == wanted.end())
        throw WorkbookError(std::string("it is not a ") + kindName + " spreadsheet.");
    // The format check read from the stream, so parsing must start again at byte 0.
    input.seek(0, librevenge::RVNG_SEEK_SET);
    FirstSheetCells cells(sink);
    // Files of these kinds name no character set; Western European is what their programs wrote.
    const libwps::WPSResult result = libwps::WPSDocument::parse(&input, &cells, "", needEncoding ? "CP850" : "");
    // Finish runs before the result is judged, so the pending last row is handed on and a kept
    // sink or limit exception is raised ahead of the damage message.
    cells.Finish();
    if (result != libwps::WPS_OK) throw WorkbookError(std::string("it is a damaged ") + kindName + " spreadsheet.");
    // A file that parses but opens no sheet is refused; rows cannot have been sent in that case.
    if (!cells.SawSheet()) throw WorkbookError("it holds no sheet.");
}

}  // namespace

void ReadWksRows(const fs::path& file, const SheetRowSink& sink) {
    // The works program of the same years wrote its spreadsheets as WKS files too.
    ReadOldSpreadsheet(file, sink, {libwps::WPS_LOTUS, libwps::WPS_MSWORKS}, "Lotus");
}

void ReadQuattroRows(const fs::path& file, const SheetRowSink& sink) {
    // Only the creator WPS_QUATTRO_PRO is accepted.
    ReadOldSpreadsheet(file, sink, {libwps::WPS_QUATTRO_PRO}, "Quattro");
}

}  // namespace quellix
