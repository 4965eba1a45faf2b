// The import of comparison data from the formats that other programs' libraries read: each format's
// file gives its rows, and damaged or hostile files are refused with a message. The fixtures are
// written here: Paradox and dBase tables by the libraries' own writers, Lotus and Quattro record files
// from their documented record layout (BOF, RANGE, NUMBER, LABEL, EOF), HTML and XML as text.

#include "results/exchange/ImportRows.h"
#include "app/decoder/ForeignFileReaders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <shapefil.h>
extern "C" {
#include <paradox.h>
}

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// A table as the fixture writers take it: column names and rows of cell texts ("" leaves a cell out).
struct TextTable {
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
};

std::optional<double> Number(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether every cell of column c that is there is a number: such a column is written as numbers.
bool NumberColumn(const TextTable& table, std::size_t c) {
    for (const auto& row : table.Rows)
        if (!row[c].empty() && !Number(row[c])) return false;
    return true;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteParadox(const fs::path& file, const TextTable& table) {
    pxdoc_t* doc = PX_new();
    ASSERT_NE(doc, nullptr);
    std::vector<int> widths;
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, table.Columns.size() * sizeof(pxfield_t), "fields"));
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        fields[c].px_fname = static_cast<char*>(doc->malloc(doc, table.Columns[c].size() + 1, "name"));
        std::strcpy(fields[c].px_fname, table.Columns[c].c_str());
        const bool number = NumberColumn(table, c);
        fields[c].px_ftype = number ? pxfNumber : pxfAlpha;
        fields[c].px_flen = number ? 8 : 20;
        fields[c].px_fdc = 0;
        widths.push_back(fields[c].px_flen);
    }
    ASSERT_GE(PX_create_file(doc, fields, static_cast<int>(table.Columns.size()), file.c_str(), pxfFileTypNonIndexDB), 0);
    std::vector<char> record(static_cast<std::size_t>(PX_get_recordsize(doc)));
    for (const auto& row : table.Rows) {
        std::fill(record.begin(), record.end(), 0);
        int offset = 0;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (!row[c].empty()) {
                if (widths[c] == 8)
                    PX_put_data_double(doc, record.data() + offset, 8, *Number(row[c]));
                else
                    PX_put_data_alpha(doc, record.data() + offset, widths[c], const_cast<char*>(row[c].c_str()));
            }
            offset += widths[c];
        }
        ASSERT_GE(PX_put_record(doc, record.data()), 0);
    }
    PX_close(doc);
    PX_delete(doc);
}

// dBase field names hold 10 characters: the export calls the concentrations "Conc" and "Conc_<k>".
std::string DbaseName(const std::string& column) {
    if (column.size() <= 10) return column;
    if (column == "Concentration") return "Conc";
    return "Conc_" + column.substr(column.rfind('_') + 1);
}

void WriteDbase(const fs::path& file, const TextTable& table) {
    DBFHandle dbf = DBFCreate(file.c_str());
    ASSERT_NE(dbf, nullptr);
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        ASSERT_GE(DBFAddNativeFieldType(dbf, DbaseName(table.Columns[c]).c_str(), NumberColumn(table, c) ? 'N' : 'C', 24,
                                        NumberColumn(table, c) ? 10 : 0),
                  0);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Columns.size(); ++c) {
            if (table.Rows[r][c].empty())
                DBFWriteNULLAttribute(dbf, static_cast<int>(r), static_cast<int>(c));
            else {
                // A numeric field holds its number as right-aligned text.
                std::string text = table.Rows[r][c];
                if (NumberColumn(table, c)) text.insert(0, 24 - text.size(), ' ');
                DBFWriteAttributeDirectly(dbf, static_cast<int>(r), static_cast<int>(c), text.data());
            }
        }
    DBFClose(dbf);
}

// The record files of the older spreadsheets: a record is a 16-bit type, a 16-bit length and its data.
std::string Word(unsigned value) {
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8 & 0xff)};
}
std::string Record(unsigned type, const std::string& data) {
    return Word(type) + Word(static_cast<unsigned>(data.size())) + data;
}
std::string NumberRecord(unsigned column, unsigned row, double value) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return Record(0x0e, std::string(1, '\xff') + Word(column) + Word(row) + bytes);
}
// Labels begin with their alignment prefix ("'" left); Lotus ends the text with a zero, Quattro has
// its length after the prefix.
std::string LabelRecord(unsigned column, unsigned row, const std::string& text, bool quattro) {
    return Record(0x0f, std::string(1, '\xff') + Word(column) + Word(row) + "'" +
                            (quattro ? std::string(1, static_cast<char>(text.size())) + text : text + std::string(1, '\0')));
}

// version: 0x0404 a WKS file, 0x0406 a WK1 file, 0x5120 a Quattro WQ1 file.
std::string Spreadsheet(unsigned version, const TextTable& table, bool quattro) {
    std::string bytes = Record(0x00, Word(version));
    bytes += Record(0x06, Word(0) + Word(0) + Word(static_cast<unsigned>(table.Columns.size() - 1)) +
                              Word(static_cast<unsigned>(table.Rows.size())));
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        bytes += LabelRecord(static_cast<unsigned>(c), 0, table.Columns[c], quattro);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < table.Columns.size(); ++c) {
            const std::string& cell = table.Rows[r][c];
            if (cell.empty()) continue;
            const auto column = static_cast<unsigned>(c), row = static_cast<unsigned>(r + 1);
            bytes += Number(cell) ? NumberRecord(column, row, *Number(cell)) : LabelRecord(column, row, cell, quattro);
        }
    return bytes + Record(0x01, "");
}

// A page with a heading table before none: the first table is the data, a second one follows.
std::string Html(const TextTable& table) {
    std::string page = "<!DOCTYPE html>\n<html><head><title>Export Output</title></head><body>\n"
                       "<h1>Depth vs Concentration</h1>\n<table border=\"1\">\n<tr>";
    for (const std::string& name : table.Columns) page += "<th>" + name + "</th>";
    page += "</tr>\n";
    for (const auto& row : table.Rows) {
        page += "<tr>";
        for (const std::string& cell : row) page += "<td>" + cell + "</td>";
        page += "</tr>\n";
    }
    return page + "</table>\n<table><tr><td>not this one</td></tr></table>\n</body></html>\n";
}

// The plain row and field shape: <rows><row><field name="Time">1</field>...</row>...</rows>.
std::string Xml(const TextTable& table) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows>\n";
    // A table without rows still names its fields, in one row of empty fields.
    const std::vector<std::vector<std::string>> empty = {std::vector<std::string>(table.Columns.size())};
    for (const auto& row : table.Rows.empty() ? empty : table.Rows) {
        text += "  <row>";
        for (std::size_t c = 0; c < row.size(); ++c)
            text += "<field name=\"" + table.Columns[c] + "\">" + row[c] + "</field>";
        text += "</row>\n";
    }
    return text + "</rows>\n";
}

struct Format {
    const char* Name;
    ExchangeFormat Id;
    std::function<void(const fs::path&, const TextTable&)> Write;
    // A file of this format that claims far more columns than any table has.
    std::function<void(const fs::path&)> WriteTooWide;
};

std::vector<Format> Formats() {
    return {
        {"Paradox", ExchangeFormat::Paradox, WriteParadox,
         [](const fs::path& f) {
             WriteParadox(f, {{"Time", "Depth", "Concentration"}, {{"1", "0", "5"}}});
             std::string bytes = Bytes(f);
             bytes[0x21] = '\xff';  // the number of fields
             bytes[0x22] = '\xff';
             WriteBytes(f, bytes);
         }},
        {"dBase", ExchangeFormat::Dbase, WriteDbase,
         [](const fs::path& f) {
             WriteDbase(f, {{"Time", "Depth", "Concentration"}, {{"1", "0", "5"}}});
             std::string bytes = Bytes(f);
             bytes[8] = '\xff';  // the header's length, which gives the number of fields
             bytes[9] = '\xff';
             WriteBytes(f, bytes);
         }},
        {"Lotus WK1", ExchangeFormat::Wks,
         [](const fs::path& f, const TextTable& t) { WriteBytes(f, Spreadsheet(0x0406, t, false)); },
         [](const fs::path& f) {
             WriteBytes(f, Record(0, Word(0x0406)) + Record(6, Word(0) + Word(0) + Word(0xffff) + Word(1)) +
                               LabelRecord(0, 0, "Time", false) + NumberRecord(60000, 1, 1.0) + Record(1, ""));
         }},
        {"Quattro", ExchangeFormat::Quattro,
         [](const fs::path& f, const TextTable& t) { WriteBytes(f, Spreadsheet(0x5120, t, true)); },
         [](const fs::path& f) {
             WriteBytes(f, Record(0, Word(0x5120)) + Record(6, Word(0) + Word(0) + Word(0xffff) + Word(1)) +
                               LabelRecord(0, 0, "Time", true) + NumberRecord(60000, 1, 1.0) + Record(1, ""));
         }},
        {"HTML", ExchangeFormat::Html, [](const fs::path& f, const TextTable& t) { WriteBytes(f, Html(t)); },
         [](const fs::path& f) {
             WriteBytes(f, "<table><tr><th colspan=\"1000000\">Time</th><th>Depth</th></tr></table>");
         }},
        {"XML", ExchangeFormat::Xml, [](const fs::path& f, const TextTable& t) { WriteBytes(f, Xml(t)); },
         [](const fs::path& f) {
             std::string text = "<rows><row>";
             for (std::size_t c = 0; c <= kMaxForeignColumns; ++c) text += "<c" + std::to_string(c) + ">1</c" + std::to_string(c) + ">";
             WriteBytes(f, text + "</row></rows>");
         }},
    };
}

// The depth layout with an ID column before it, values that need every digit of a double.
const TextTable kDepthTable = {{"ID", "Time", "Depth", "Concentration"},
                               {{"1", "1", "0", "5"},
                                {"2", "1", "2.5", "0.12345678901234568"},
                                {"3", "2", "0", "1.0000000000000001e-07"}}};
const std::vector<std::vector<double>> kDepthRows = {{1, 0, 5}, {1, 2.5, 0.12345678901234568}, {2, 0, 1.0000000000000001e-07}};

std::vector<std::vector<double>> Nested(const ExchangeRows& rows) {
    std::vector<std::vector<double>> nested;
    for (std::size_t r = 0; r < rows.Size(); ++r) nested.emplace_back(rows.Row(r).begin(), rows.Row(r).end());
    return nested;
}

TEST(ForeignImport, EachFormatGivesTheNamedColumnsOfItsTableInBothLayouts) {
    const test::TempDir dir;
    const TextTable timeTable = {{"Times", "Concentration_at_Depth_1", "Concentration_at_Depth_2"},
                                 {{"-1", "0", "0.5"}, {"10", "1", "0.3333333333333333"}, {"20", "0.9", "0.6666666666666666"}}};
    for (const Format& format : Formats()) {
        const fs::path file = dir.Path() / (std::string("depth") + ExchangeExtension(format.Id));
        format.Write(file, kDepthTable);
        EXPECT_EQ(Nested(ReadDepthImport(file, format.Id)), kDepthRows) << format.Name;
        // The line of names alone, as the matching of the columns offers them (dBase names are short).
        EXPECT_EQ(ReadImportColumns(file, format.Id),
                  (std::vector<FileColumn>{{1, "ID"}, {2, "Time"}, {3, "Depth"},
                                           {4, format.Id == ExchangeFormat::Dbase ? "Conc" : "Concentration"}}))
            << format.Name;
        const fs::path timeFile = dir.Path() / (std::string("time") + ExchangeExtension(format.Id));
        format.Write(timeFile, timeTable);
        EXPECT_EQ(Nested(ReadTimeImport(timeFile, format.Id, 2)),
                  (std::vector<std::vector<double>>{{-1, 0, 0.5}, {10, 1, 0.3333333333333333}, {20, 0.9, 0.6666666666666666}}))
            << format.Name;
    }
}

// The message with "Row #" for the second record below the names: row 3 where the names are a row of
// the file (a spreadsheet's, an HTML table's), record 2 where they are no record (dBase, Paradox, XML).
std::string RowAsTheFileCountsIt(std::string message, ExchangeFormat format) {
    const std::size_t at = message.find("Row #");
    if (at == std::string::npos) return message;
    const bool namesAreARow =
        format != ExchangeFormat::Dbase && format != ExchangeFormat::Paradox && format != ExchangeFormat::Xml;
    message[at + 4] = namesAreARow ? '3' : '2';
    return message;
}

TEST(ForeignImport, DamagedAndHostileFilesAreRefusedWithAMessageAndNothingImported) {
    const test::TempDir dir;
    struct Case {
        const char* Name;
        std::function<void(const Format&, const fs::path&)> Make;
        // The message, or empty for one that names the file and says it cannot be read as its format.
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"an empty file", [](const Format&, const fs::path& f) { WriteBytes(f, ""); }, ""},
        {"a truncated file",
         [](const Format& format, const fs::path& f) {
             format.Write(f, kDepthTable);
             const std::string bytes = Bytes(f);
             WriteBytes(f, bytes.substr(0, bytes.size() * 2 / 3));
         },
         ""},
        {"a file of another kind",
         [](const Format&, const fs::path& f) {
             std::string bytes = "\x89PNG\r\n\x1a\n";
             for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
             WriteBytes(f, bytes);
         },
         ""},
        {"a table claiming a huge number of columns", [](const Format& format, const fs::path& f) { format.WriteTooWide(f); }, ""},
        {"a file beyond the size limit",
         [](const Format& format, const fs::path& f) {
             format.Write(f, kDepthTable);
             fs::resize_file(f, kMaxForeignFileBytes + 1);
         },
         "cannot be read: it is larger than 64 MB, the most that is read."},
        {"text in a number column",
         [](const Format& format, const fs::path& f) {
             format.Write(f, {{"Time", "Depth", "Concentration"}, {{"1", "0", "5"}, {"1", "abc", "3"}}});
         },
         "Row # of the table is not a row of numbers: column 2 (Depth) holds \"abc\"."},
        {"a missing column",
         [](const Format& format, const fs::path& f) { format.Write(f, {{"Time", "Concentration"}, {{"1", "5"}}}); },
         "The file has no column \"Depth\"."},
        {"names only", [](const Format& format, const fs::path& f) { format.Write(f, {{"Time", "Depth", "Concentration"}, {}}); },
         "The file holds no data."},
    };
    for (const Format& format : Formats()) {
        for (const Case& c : cases) {
            const fs::path file = dir.Path() / (std::string("damaged") + ExchangeExtension(format.Id));
            c.Make(format, file);
            try {
                const ExchangeRows rows = ReadDepthImport(file, format.Id);
                ADD_FAILURE() << format.Name << ", " << c.Name << ": accepted " << rows.Size() << " rows";
            } catch (const ExchangeFileError& error) {
                const std::string message = error.what();
                if (c.Error.empty())
                    EXPECT_EQ(message.rfind("The file \"" + file.string() + "\" is not ", 0), 0u)
                        << format.Name << ", " << c.Name << ": " << message;
                else if (c.Error.rfind("cannot be read", 0) == 0)
                    EXPECT_EQ(message, "The file \"" + file.string() + "\" " + c.Error) << format.Name << ", " << c.Name;
                else
                    EXPECT_EQ(message, RowAsTheFileCountsIt(c.Error, format.Id)) << format.Name << ", " << c.Name;
            }
            fs::remove(file);
        }
    }
}

// A refused row is counted as its file counts it: the 4th record of a dBase, Paradox or XML table is row
// 4, also in the XML the export writes (<Table>, a <Row> per row); where the line of names is a row of
// the file (a spreadsheet's, an HTML table's) the 4th row below it is row 5.
TEST(ForeignImport, ARefusedRowIsCountedAsTheFileCountsIt) {
    const test::TempDir dir;
    const TextTable table = {{"Time", "Depth", "Concentration"},
                             {{"1", "0", "5"}, {"1", "1", "4"}, {"1", "2", "3"}, {"1", "abc", "2"}}};
    const auto refusal = [](const fs::path& file, ExchangeFormat format) {
        try {
            ReadDepthImport(file, format);
        } catch (const ExchangeFileError& error) {
            return std::string(error.what());
        }
        return std::string("read");
    };
    const auto message = [](int row) {
        return "Row " + std::to_string(row) + " of the table is not a row of numbers: column 2 (Depth) holds \"abc\".";
    };
    for (const Format& format : Formats()) {
        const fs::path file = dir.Path() / (std::string("rows") + ExchangeExtension(format.Id));
        format.Write(file, table);
        const bool namesAreARow =
            format.Id != ExchangeFormat::Dbase && format.Id != ExchangeFormat::Paradox && format.Id != ExchangeFormat::Xml;
        EXPECT_EQ(refusal(file, format.Id), message(namesAreARow ? 5 : 4)) << format.Name;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Table>\r\n";
    for (const auto& row : table.Rows)
        xml += "<Row><Time>" + row[0] + "</Time><Depth>" + row[1] + "</Depth><Concentration>" + row[2] +
               "</Concentration></Row>\r\n";
    const fs::path exported = dir.Path() / "exported.xml";
    WriteBytes(exported, xml + "</Table>\r\n");
    EXPECT_EQ(refusal(exported, ExchangeFormat::Xml), message(4));
}

// shapelib reads the table it derives from the name (the name without its extension, then ".dbf"):
// the import reads the file chosen, whatever its name and whatever lies beside it.
TEST(ForeignImport, TheDbaseTableReadIsTheFileChosenWhateverItsName) {
    const test::TempDir dir;
    const auto rows = [](int count) {
        TextTable table{{"Time", "Depth", "Concentration"}, {}};
        for (int r = 1; r <= count; ++r) table.Rows.push_back({std::to_string(r), "0", "5"});
        return table;
    };
    struct Case {
        const char* Name;
        std::string Chosen;  // the file picked, holding 7 rows
        std::string Beside;  // a table of 3 rows beside it; empty for none
    };
    const std::vector<Case> cases = {
        {"another extension, a .dbf of the same name beside it", "chosen.dat", "chosen.dbf"},
        {"an upper-case sibling", "upper.dat", "upper.DBF"},
        {"an extension of five letters", "alone.dbase", ""},
        {"no extension", "bare", ""},
        {"a .dbf, with a .cpg beside it", "coded.dbf", "coded.cpg"},
    };
    for (const Case& c : cases) {
        const fs::path chosen = dir / c.Chosen;
        WriteDbase(dir / "seven.dbf", rows(7));
        fs::rename(dir / "seven.dbf", chosen);
        if (!c.Beside.empty()) {
            if (c.Beside.ends_with(".cpg"))
                WriteBytes(dir / c.Beside, "not a code page\n");
            else
                WriteDbase(dir / c.Beside, rows(3));
        }
        const ExchangeRows read = ReadDepthImport(chosen, ExchangeFormat::Dbase);
        EXPECT_EQ(read.Size(), 7u) << c.Name;
        // And in the reader itself, as the decoder runs it.
        std::size_t records = 0;
        ReadDbaseRows(chosen, [&](const SheetRow& row) { records += row.Number > 0; });  // the names are row 0
        EXPECT_EQ(records, 7u) << c.Name;
    }
}

// A record of an XML file that holds one field twice is refused with the field's name.
TEST(ForeignImport, AnXmlRecordWithAFieldTwiceIsNamed) {
    const test::TempDir dir;
    const fs::path file = dir / "twice.xml";
    WriteBytes(file,
               "<rows><row><Time>1</Time><Depth>0</Depth><Concentration>5</Concentration></row>"
               "<row><Time>2</Time><Depth>0</Depth><Depth>1</Depth><Concentration>4</Concentration></row></rows>");
    try {
        ReadDepthImport(file, ExchangeFormat::Xml);
        ADD_FAILURE() << "accepted";
    } catch (const ExchangeFileError& error) {
        EXPECT_EQ(std::string(error.what()), "The file \"" + file.string() +
                                                 "\" is not an XML table that can be read: its record 2 holds the "
                                                 "field \"Depth\" twice.");
    }
}

// Numbers as other programs write them: the minus sign U+2212 (an HTML page of a spreadsheet program)
// reads as "-", in the mantissa and in the exponent.
TEST(ForeignImport, AUnicodeMinusSignIsReadAsAMinus) {
    const test::TempDir dir;
    const std::string minus = "\xE2\x88\x92";
    const std::vector<std::vector<double>> expected = {{1, -1, 0.0025}, {2, 0, -0.5}};
    // As a spreadsheet program writes its page: UTF-8 declared, the sign as a character or an entity.
    WriteBytes(dir / "minus.html",
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
               "<table><tr><td>Time</td><td>Depth</td><td>Concentration</td></tr>"
               "<tr><td>1</td><td>" + minus + "1</td><td>2.5e&minus;3</td></tr>"
               "<tr><td>2</td><td>0</td><td>&#8722;0.5</td></tr></table></body></html>");
    EXPECT_EQ(Nested(ReadDepthImport(dir / "minus.html", ExchangeFormat::Html)), expected);
    WriteBytes(dir / "minus.csv", "Time,Depth,Concentration\n1," + minus + "1,2.5e" + minus + "3\n2,0," + minus + "0.5\n");
    EXPECT_EQ(Nested(ReadDepthImport(dir / "minus.csv", ExchangeFormat::Csv)), expected);
}

// No Access database can be written on this platform, so only files that are none are tried.
TEST(ForeignImport, AFileThatIsNoAccessDatabaseIsRefused) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / "data.mdb";
    // An empty file, text, and the start of a database's first page cut short.
    const std::string jetStart = std::string("\x00\x01\x00\x00Standard Jet DB\x00\x01", 21) + std::string(40, '\0');
    for (const std::string& bytes : {std::string(), std::string("Time,Depth,Concentration\r\n1,0,5\r\n"), jetStart}) {
        WriteBytes(file, bytes);
        try {
            ReadDepthImport(file, ExchangeFormat::Access);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("The file \"" + file.string() + "\" is not an Access database", 0), 0u)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace quellix
