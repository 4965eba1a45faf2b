// The spreadsheet export formats: the workbook of XML parts in a zip (XLSX), the Excel 97-2003 workbook
// (XLS) and the record files of the older spreadsheets (Lotus .wks/.wk1, Quattro .wq1).
#include "results/exchange/ExportWriters.h"

#include "platform/NumberText.h"
#include "platform/WorkProgress.h"
#include "results/exchange/WorkbookReader.h"

#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-utils.h>

#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace quellix {

namespace {

// The binary workbook (BIFF8 records in the "Workbook" stream of an OLE2 compound file) and the older
// spreadsheets' files are sequences of records, each a 16-bit type, a 16-bit length and its data,
// little-endian.
class Records {
  public:
    void U8(unsigned value) { Bytes += static_cast<char>(value & 0xFF); }
    void U16(unsigned value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Double(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        U32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
        U32(static_cast<std::uint32_t>(bits >> 32));
    }
    void Raw(std::string_view bytes) { Bytes += bytes; }

    // Starts a record of the type; End fills in its length.
    void Begin(unsigned type) {
        U16(type);
        LengthAt = Bytes.size();
        U16(0);
    }
    void End() {
        const std::size_t length = Bytes.size() - LengthAt - 2;
        Bytes[LengthAt] = static_cast<char>(length & 0xFF);
        Bytes[LengthAt + 1] = static_cast<char>((length >> 8) & 0xFF);
    }
    void Empty(unsigned type) {
        Begin(type);
        End();
    }

    std::size_t Size() const { return Bytes.size(); }
    std::string Bytes;

  private:
    std::size_t LengthAt = 0;
};

// The cells of the table as a sheet: the title line in row 0 when it is written, then the rows. A
// value that is no finite number becomes a label of its text.
template <typename Number, typename Label>
void VisitCells(const ExportJob& job, Number number, Label label) {
    const std::size_t first = job.Options.TitleLine ? 1 : 0;
    if (first) {
        for (std::size_t c = 0; c < job.Table.Columns.size(); ++c) label(0, c, job.Table.Columns[c]);
    }
    for (std::size_t r = 0; r < job.Table.Rows.size(); ++r) {
        const std::vector<double>& row = job.Table.Rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (std::isfinite(row[c]))
                number(r + first, c, row[c]);
            else
                label(r + first, c, FormatNumber(row[c]));
        }
    }
}

void CheckSize(const ExportJob& job, const char* what, std::size_t maxRows, std::size_t maxColumns) {
    const std::size_t rows = job.Table.Rows.size() + (job.Options.TitleLine ? 1 : 0);
    if (rows > maxRows)
        throw std::runtime_error(std::string(what) + " holds at most " + std::to_string(maxRows) + " rows");
    if (job.Table.Columns.size() > maxColumns)
        throw std::runtime_error(std::string(what) + " holds at most " + std::to_string(maxColumns) +
                                 " columns");
}

// UTF-8 to the 16-bit units of UTF-16, for the workbook's strings.
std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        std::size_t length = 1;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((byte & 0xF0) == 0xE0 && i + 2 < text.size()) {
            code = ((byte & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((byte & 0xF8) == 0xF0 && i + 3 < text.size()) {
            code = ((byte & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                   ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            length = 4;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

// BIFF8 limits: 65536 rows, 256 columns, labels of 255 characters.
constexpr std::size_t kXlsRows = 65536;
constexpr std::size_t kXlsColumns = 256;
constexpr unsigned kCellXf = 15;  // the first cell format, after the 15 style formats

void XlsBof(Records& out, unsigned kind) {
    out.Begin(0x0809);
    out.U16(0x0600);  // BIFF8
    out.U16(kind);    // 0x0005 workbook globals, 0x0010 worksheet
    out.U16(0x0DBB);  // build
    out.U16(0x07CC);  // year
    out.U32(0);
    out.U32(0x00000006);  // the lowest version that reads the file
    out.End();
}

// The globals the readers need to take the sheet: the code page (UTF-16), the window, four fonts and
// the 16 cell formats that a sheet's cells refer to, and the sheet's name and place in the stream.
std::size_t XlsGlobals(Records& out) {
    XlsBof(out, 0x0005);
    out.Begin(0x0042);  // CODEPAGE
    out.U16(1200);
    out.End();
    out.Begin(0x003D);  // WINDOW1
    for (unsigned value : {0u, 0u, 0x3A98u, 0x2328u, 0x0038u, 0u, 0u, 1u, 0x0258u}) out.U16(value);
    out.End();
    for (int font = 0; font < 4; ++font) {
        out.Begin(0x0031);  // FONT: 10 points, regular
        for (unsigned value : {200u, 0u, 0x7FFFu, 400u, 0u}) out.U16(value);
        for (unsigned value : {0u, 0u, 0u, 0u}) out.U8(value);
        out.U8(5);
        out.U8(0);
        out.Raw("Arial");
        out.End();
    }
    for (unsigned xf = 0; xf <= kCellXf; ++xf) {
        out.Begin(0x00E0);  // XF: font 0, the general number format
        out.U16(0);
        out.U16(0);
        out.U16(xf < kCellXf ? 0xFFF5 : 0x0001);  // a style format, or a cell format of style 0
        out.U8(0x20);                             // aligned at the bottom
        out.U8(0);
        out.U8(0);
        out.U8(xf < kCellXf ? 0xF4 : 0);
        out.U32(0);
        out.U32(0);
        out.U16(0x20C0);
        out.End();
    }
    out.Begin(0x0085);  // BOUNDSHEET
    const std::size_t offset = out.Size();
    out.U32(0);  // the sheet's place, filled in once known
    out.U16(0);  // a visible worksheet
    out.U8(6);
    out.U8(0);
    out.Raw("Sheet1");
    out.End();
    out.Empty(0x000A);  // EOF
    return offset;
}

}  // namespace

void WriteXls(const ExportJob& job) {
    CheckSize(job, "an XLS worksheet", kXlsRows, kXlsColumns);
    Records out;
    const std::size_t sheetOffsetAt = XlsGlobals(out);
    const auto sheetAt = static_cast<std::uint32_t>(out.Size());
    for (int i = 0; i < 4; ++i) out.Bytes[sheetOffsetAt + i] = static_cast<char>((sheetAt >> (8 * i)) & 0xFF);

    XlsBof(out, 0x0010);
    const std::size_t rows = job.Table.Rows.size() + (job.Options.TitleLine ? 1 : 0);
    out.Begin(0x0200);  // DIMENSIONS: first row, last row + 1, first column, last column + 1
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(rows));
    out.U16(0);
    out.U16(static_cast<unsigned>(job.Table.Columns.size()));
    out.U16(0);
    out.End();
    VisitCells(
        job,
        [&](std::size_t row, std::size_t column, double value) {
            out.Begin(0x0203);  // NUMBER
            out.U16(static_cast<unsigned>(row));
            out.U16(static_cast<unsigned>(column));
            out.U16(kCellXf);
            out.Double(value);
            out.End();
        },
        [&](std::size_t row, std::size_t column, const std::string& text) {
            std::u16string units = Utf16(text);
            if (units.size() > 255) units.resize(255);
            out.Begin(0x0204);  // LABEL, its text in UTF-16
            out.U16(static_cast<unsigned>(row));
            out.U16(static_cast<unsigned>(column));
            out.U16(kCellXf);
            out.U16(static_cast<unsigned>(units.size()));
            out.U8(1);
            for (char16_t unit : units) out.U16(unit);
            out.End();
        });
    out.Begin(0x023E);  // WINDOW2: the sheet shown and selected, with its grid
    out.U16(0x06B6);
    out.U16(0);
    out.U16(0);
    out.U32(64);
    out.U16(0);
    out.U16(0);
    out.U32(0);
    out.End();
    out.Empty(0x000A);  // EOF
    // A stream under 4096 bytes would go into the compound file's small-block stream, which not every
    // reader follows; the bytes after the last EOF are not read.
    if (out.Bytes.size() < 4096) out.Bytes.resize(4096, '\0');

    static std::once_flag started;
    std::call_once(started, [] { gsf_init(); });
    // The compound file is laid out in memory and written as the other formats are, every write checked.
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* compound = gsf_outfile_msole_new(sink);
    GsfOutput* stream = gsf_outfile_new_child(compound, "Workbook", FALSE);
    bool written = stream && gsf_output_write(stream, out.Bytes.size(),
                                              reinterpret_cast<const guint8*>(out.Bytes.data()));
    if (stream) {
        written = gsf_output_close(stream) && written;
        g_object_unref(stream);
    }
    written = gsf_output_close(GSF_OUTPUT(compound)) && written;
    g_object_unref(compound);
    written = (gsf_output_is_closed(sink) || gsf_output_close(sink)) && written;
    std::string bytes;
    if (written) {
        const guint8* laidOut = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        bytes.assign(reinterpret_cast<const char*>(laidOut), static_cast<std::size_t>(gsf_output_size(sink)));
    }
    g_object_unref(sink);
    if (!written) throw std::runtime_error("the workbook could not be laid out");
    WriteBytes(job.Partial, bytes);
}

namespace {

// The Lotus records: BOF with the version, RANGE (the cells used), NUMBER (a format byte, column,
// row, the value as an IEEE double), LABEL (a format byte, column, row, the "'" of a left-aligned
// label and its text ended by a zero; Quattro has the text's length after the "'" and no zero) and
// EOF. The format byte 0xFF is "protected, the sheet's default format". Labels hold at most 240
// characters, of ASCII: others become "?".
void WriteLotus(const ExportJob& job, unsigned version, const char* what, std::size_t maxRows, bool quattro) {
    CheckSize(job, what, maxRows, 256);
    Records out;
    out.Begin(0x0000);
    out.U16(version);
    out.End();
    const std::size_t rows = job.Table.Rows.size() + (job.Options.TitleLine ? 1 : 0);
    out.Begin(0x0006);
    out.U16(0);
    out.U16(0);
    out.U16(static_cast<unsigned>(job.Table.Columns.empty() ? 0 : job.Table.Columns.size() - 1));
    out.U16(static_cast<unsigned>(rows == 0 ? 0 : rows - 1));
    out.End();
    VisitCells(
        job,
        [&](std::size_t row, std::size_t column, double value) {
            out.Begin(0x000E);
            out.U8(0xFF);
            out.U16(static_cast<unsigned>(column));
            out.U16(static_cast<unsigned>(row));
            out.Double(value);
            out.End();
        },
        [&](std::size_t row, std::size_t column, const std::string& text) {
            out.Begin(0x000F);
            out.U8(0xFF);
            out.U16(static_cast<unsigned>(column));
            out.U16(static_cast<unsigned>(row));
            std::string label;
            for (char c : text) label += (static_cast<unsigned char>(c) < 0x80 && c >= ' ') ? c : '?';
            if (label.size() > 240) label.resize(240);
            out.U8('\'');
            if (quattro) out.U8(static_cast<unsigned>(label.size()));
            out.Raw(label);
            if (!quattro) out.U8(0);
            out.End();
        });
    out.Empty(0x0001);
    WriteBytes(job.Partial, out.Bytes);
}

}  // namespace

// A target named .wk1 is written as a 1-2-3 release 2 file (8192 rows), else as release 1A (2048).
void WriteWks(const ExportJob& job) {
    std::string extension = job.Target.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".wk1")
        WriteLotus(job, 0x0406, "a WK1 worksheet", 8192, false);
    else
        WriteLotus(job, 0x0404, "a WKS worksheet", 2048, false);
}

// Quattro's .wq1 files take the Lotus records under their own version in BOF.
void WriteQuattro(const ExportJob& job) {
    WriteLotus(job, 0x5120, "a Quattro worksheet", 8192, true);
}

namespace {

const char* const kXlsxContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

const char* const kXlsxRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

const char* const kXlsxWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

const char* const kXlsxWorkbookRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

const char* const kXlsxStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

std::string XlsxTextCell(const std::string& ref, std::string_view text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + EscapedMarkup(text) + "</t></is></c>";
}

}  // namespace

// One worksheet: the title line as text cells, every finite number as a numeric cell in its shortest
// text that reads back to the same double (every digit kept); an infinity or NaN keeps its text.
void WriteXlsx(const ExportJob& job) {
    const ExchangeTable& table = job.Table;
    if (table.Rows.size() > kMaxWorksheetRows)
        throw std::runtime_error("a worksheet holds at most " + std::to_string(kMaxWorksheetRows) + " rows");
    if (table.Columns.size() > kMaxSheetColumns)
        throw std::runtime_error("a worksheet holds at most " + std::to_string(kMaxSheetColumns) + " columns");
    std::vector<std::string> letters;
    for (std::size_t c = 0; c < table.Columns.size(); ++c) letters.push_back(SheetColumnLetters(c));
    const std::size_t first = job.Options.TitleLine ? 1 : 0;
    const std::size_t lines = table.Rows.size() + first;
    const std::string dimension =
        lines == 0 || letters.empty() ? "A1" : "A1:" + letters.back() + std::to_string(lines);

    ZipPackage archive(job.Partial);
    archive.Add("[Content_Types].xml", kXlsxContentTypes);
    archive.Add("_rels/.rels", kXlsxRelationships);
    archive.Add("xl/workbook.xml", kXlsxWorkbook);
    archive.Add("xl/_rels/workbook.xml.rels", kXlsxWorkbookRelationships);
    archive.Add("xl/styles.xml", kXlsxStyles);
    archive.Begin("xl/worksheets/sheet1.xml");
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<dimension ref=\"" + dimension + "\"/><sheetData>";
    if (job.Options.TitleLine) {
        xml += "<row r=\"1\">";
        for (std::size_t c = 0; c < table.Columns.size(); ++c) xml += XlsxTextCell(letters[c] + "1", table.Columns[c]);
        xml += "</row>";
    }
    char number[32];
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        if ((r + 1) % kRowsPerReport == 0) Advance(job.Progress, r + 1);
        const std::string line = std::to_string(r + first + 1);
        xml += "<row r=\"" + line + "\">";
        for (std::size_t c = 0; c < table.Rows[r].size(); ++c) {
            const double value = table.Rows[r][c];
            if (!std::isfinite(value)) {
                xml += XlsxTextCell(letters[c] + line, FormatNumber(value));
                continue;
            }
            const std::to_chars_result written = std::to_chars(number, number + sizeof number, value);
            xml += "<c r=\"" + letters[c] + line + "\"><v>";
            xml.append(number, written.ptr);
            xml += "</v></c>";
        }
        xml += "</row>";
        // Handed on in pieces, so that the worksheet is never held whole.
        if (xml.size() > (1u << 16)) {
            archive.Write(xml);
            xml.clear();
        }
    }
    xml += "</sheetData></worksheet>";
    archive.Write(xml);
    archive.End();
    archive.Finish();
}

}  // namespace quellix
