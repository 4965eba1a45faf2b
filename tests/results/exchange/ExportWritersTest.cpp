/*
 * Writes exchange tables through WriteExchangeFile and checks each result in one of two ways: a 2
 * x 2 table against its complete expected bytes, or the fixture's two run layouts read back
 * through an outside library or tool and compared with ExpectValues. The fixture fills the depth
 * and time exchange tables of a copied blank database from one three-time run and keeps both
 * layouts for the read-back tests. Later tests cover the paths that refuse: a missing folder, the
 * row and column limits of some formats, column selection and shortened field names, and the
 * saving and loading of templates, including a save killed midway in a forked child that must
 * leave the earlier template as it was.
 */
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/ImportRows.h"

#include "platform/Database.h"
#include "platform/NumberText.h"
#include "results/exchange/ExchangeTemplate.h"
#include "results/exchange/OutputExchange.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempDir.h"

#include <QGuiApplication>

#include <gtest/gtest.h>
// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <readstat.h>
#include <shapefil.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The export formats that no import of the program reads back, checked against readers of their own
// (SQLite for the SQL script, ReadStat for SPSS, pxlib and shapelib for the tables, FreeXL for XLS,
// python's zipfile for the Word document, pdftotext for PDF) or, for a 2 x 2 table, byte for byte.
namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Output;
using namespace std::string_literals;

// Two columns and two rows whose values show how whole numbers, fractions, tiny exponents and
// negatives are written: the expected texts below hold "10", "0.5", "1e-20" and "-2".
const ExchangeTable kTwoByTwo{{"Time", "Depth"}, {{10, 0.5}, {1e-20, -2}}};

// One expected file: the format, the file name it is written under, whether the line of names is
// written, and the whole content it must have.
struct ByteCase {
    ExchangeFormat Format;
    const char* Name;
    // Passed as the ExportOptions argument; compare "out.slk", whose names fill row 1 and whose B
    // record gives 3 rows, with "untitled.slk", whose numbers start at row 1 and whose B record
    // gives 2.
    bool TitleLine;
    std::string Bytes;
};

TEST(ExportFiles, TheFormatsOfOurOwnWritingGiveTheirPublishedLayoutByteForByte) {
    // Shared by the Lotus and Quattro cases, which differ only in their opening record and their
    // label records.
    const std::string range = "\x06\x00\x08\x00\x00\x00\x00\x00\x01\x00\x02\x00"s;
    const std::string lotusLabels =
        "\x0f\x00\x0b\x00\xff\x00\x00\x00\x00\x27\x54\x69\x6d\x65\x00"
        "\x0f\x00\x0c\x00\xff\x01\x00\x00\x00\x27\x44\x65\x70\x74\x68\x00"s;
    // Quattro's labels carry their length after the "'" and end without a zero.
    const std::string quattroLabels =
        "\x0f\x00\x0b\x00\xff\x00\x00\x00\x00\x27\x04\x54\x69\x6d\x65"
        "\x0f\x00\x0c\x00\xff\x01\x00\x00\x00\x27\x05\x44\x65\x70\x74\x68"s;
    // The number records, identical for Lotus and Quattro.
    const std::string numbers =
        "\x0e\x00\x0d\x00\xff\x00\x00\x01\x00\x00\x00"
        "\x00\x00\x00\x00\x24\x40\x0e\x00\x0d\x00\xff\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\xe0\x3f\x0e\x00"
        "\x0d\x00"
        "\xff\x00\x00\x02\x00\x23\x42\x92\x0c\xa1\x9c\xc7\x3b\x0e\x00\x0d\x00\xff\x01\x00\x02\x00\x00\x00\x00"
        "\x00\x00"
        "\x00\x00\xc0\x01\x00\x00\x00"s;
    // Both the .wks and the .wk1 case use these bytes after their six-byte opening record, which
    // is the only place the two differ.
    const std::string lotusCells = range + lotusLabels + numbers;
    const std::vector<ByteCase> cases = {
        {ExchangeFormat::Html, "out.html", true,
         "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta "
         "charset=\"utf-8\">\r\n<title>out</title>\r\n</head>\r\n"
         "<body>\r\n<table border=\"1\" cellspacing=\"0\" "
         "cellpadding=\"3\">\r\n<tr><th>Time</th><th>Depth</th></tr>\r\n"
         "<tr><td>10</td><td>0.5</td></tr>\r\n<tr><td>1e-20</td><td>-2</td></tr>\r\n</table>\r\n</body>\r\n"
         "</html>\r\n"},
        {ExchangeFormat::Sylk, "out.slk", true,
         "ID;PQuellix\r\nB;Y3;X2\r\nC;Y1;X1;K\"Time\"\r\nC;Y1;X2;K\"Depth\"\r\nC;Y2;X1;K10\r\nC;Y2;X2;K0."
         "5\r\n"
         "C;Y3;X1;K1e-20\r\nC;Y3;X2;K-2\r\nE\r\n"},
        {ExchangeFormat::Sylk, "untitled.slk", false,
         "ID;PQuellix\r\nB;Y2;X2\r\nC;Y1;X1;K10\r\nC;Y1;X2;K0.5\r\nC;Y2;X1;K1e-20\r\nC;Y2;X2;K-2\r\nE\r\n"},
        {ExchangeFormat::Dif, "out.dif", true,
         "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
         "-1,0\r\nBOT\r\n1,0\r\n\"Time\"\r\n1,0\r\n\"Depth\"\r\n-1,0\r\nBOT\r\n0,10\r\nV\r\n0,0.5\r\nV\r\n"
         "-1,0\r\nBOT\r\n0,1e-20\r\nV\r\n0,-2\r\nV\r\n-1,0\r\nEOD\r\n"},
        {ExchangeFormat::Xml, "out.xml", true,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Table>\r\n  "
         "<Row><Time>10</Time><Depth>0.5</Depth></Row>\r\n"
         "  <Row><Time>1e-20</Time><Depth>-2</Depth></Row>\r\n</Table>\r\n"},
        {ExchangeFormat::Ldif, "out.ldif", true,
         "version: 1\r\n\r\ndn: cn=1\r\nTime: 10\r\nDepth: 0.5\r\n\r\ndn: cn=2\r\nTime: 1e-20\r\nDepth: "
         "-2\r\n"},
        {ExchangeFormat::Rtf, "out.rtf", true,
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\r\n"
         "\\trowd\\trgaph108\\cellx1800\\cellx3600\r\n\\pard\\intbl\\b Time\\b0\\cell\\pard\\intbl\\b "
         "Depth\\b0\\cell\\row\r\n"
         "\\trowd\\trgaph108\\cellx1800\\cellx3600\r\n\\pard\\intbl 10\\cell\\pard\\intbl 0.5\\cell\\row\r\n"
         "\\trowd\\trgaph108\\cellx1800\\cellx3600\r\n\\pard\\intbl 1e-20\\cell\\pard\\intbl "
         "-2\\cell\\row\r\n"
         "\\pard\\par}\r\n"},
        {ExchangeFormat::Csv, "untitled.csv", false, "10,0.5\r\n1e-20,-2\r\n"},
        // BOF with 1-2-3 release 1A's version, then RANGE, the labels, the numbers and EOF.
        {ExchangeFormat::Wks, "out.wks", true, "\x00\x00\x02\x00\x04\x04"s + lotusCells},
        {ExchangeFormat::Wks, "out.wk1", true, "\x00\x00\x02\x00\x06\x04"s + lotusCells},
        {ExchangeFormat::Quattro, "out.wq1", true,
         "\x00\x00\x02\x00\x20\x51"s + range + quattroLabels + numbers},
    };
    // One folder for all cases; each case has its own file name, so no case overwrites another.
    test::TempDir dir;
    for (const ByteCase& c : cases) {
        // The HTML title "out" is taken from the file name, as the html case's expected <title>
        // shows.
        WriteExchangeFile(dir / c.Name, kTwoByTwo, c.Format, ExportOptions{c.TitleLine});
        // The whole file is compared, so any change of line ending, spacing or order fails here;
        // the name labels the failing case.
        EXPECT_EQ(Bytes(dir / c.Name), c.Bytes) << c.Name;
    }

    // Text that is no number is escaped as each format escapes it.
    const ExchangeTable odd{{"a<b&\"c\"", "x;y"}, {{std::nan(""), 1}}};
    // ExchangeHtml takes the title as an argument and escapes it like any cell text.
    const std::string html = ExchangeHtml(odd, "R&D <1>");
    EXPECT_NE(html.find("<title>R&amp;D &lt;1&gt;</title>"), std::string::npos) << html;
    EXPECT_NE(html.find("<th>a&lt;b&amp;&quot;c&quot;</th><th>x;y</th>"), std::string::npos) << html;
    WriteExchangeFile(dir / "odd.slk", odd, ExchangeFormat::Sylk);
    // SYLK doubles the ';' inside a text and writes NaN as the quoted text "nan".
    EXPECT_NE(Bytes(dir / "odd.slk").find("C;Y1;X2;K\"x;;y\"\r\nC;Y2;X1;K\"nan\"\r\n"), std::string::npos);
    WriteExchangeFile(dir / "odd.dif", odd, ExchangeFormat::Dif);
    // DIF doubles each quote inside a string and leaves '<' and '&' as they are.
    EXPECT_NE(Bytes(dir / "odd.dif").find("1,0\r\n\"a<b&\"\"c\"\"\"\r\n"), std::string::npos);
}

// The run of 3 times and 2 depths in both layouts, as the export commands hand them over.
class ExportLayoutsTest : public ::testing::Test {
  protected:
    // Dir is declared before Db, so it is constructed first and its path exists when the blank
    // database is copied into it; swapping the two members would pass an unbuilt path.
    ExportLayoutsTest() : Db(test::CopyBuiltDatabase("blankQuellix.mdb", Dir.Path())) {
        // Times 10, 20 and 40, depths 0 and 0.5, and concentrations such as 1/3 and 1/7 whose text
        // needs every digit of a double to read back exactly.
        const SOutput run =
            test::MakeOutput({10, 20, 40}, {0, 0.5}, {{1.0, 1.0 / 3.0}, {0.9, 2.0 / 3.0}, {0.7, 1.0 / 7.0}});
        // The depth layout is filled and read first and becomes Layouts[0]; Layouts[1] is the time
        // layout.
        FillDepthExchange(Db, run);
        Layouts.push_back(ReadExchange(Db, kDepthExchangeTable));
        // The scope object is held while the time table is filled and read, and goes out of scope
        // when the constructor returns.
        const TimeExchangeScope scope(Db, TimeExportTableSql(2));
        FillTimeExchange(Db, run);
        Layouts.push_back(ReadExchange(Db, kTimeExchangeTable));
    }

    test::TempDir Dir;
    Database Db;
    std::vector<ExchangeTable> Layouts;  // by depth, by time
};

// Every value of `got` is that of `want` to 15 significant digits (the text formats), or exactly.
void ExpectValues(const std::vector<std::vector<double>>& got, const ExchangeTable& want, bool exact,
                  const std::string& what) {
    // An ASSERT in this void helper returns only from the helper, so the sizes are checked before
    // any index is used.
    ASSERT_EQ(got.size(), want.Rows.size()) << what;
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want.Rows[r].size()) << what << " row " << r;
        for (std::size_t c = 0; c < got[r].size(); ++c) {
            const double expected = want.Rows[r][c];
            if (exact)
                EXPECT_EQ(got[r][c], expected) << what << " row " << r << " column " << c;
            else
                EXPECT_NEAR(got[r][c], expected, 5e-15 * std::abs(expected))
                    << what << " row " << r << " column " << c << ": off by " << got[r][c] - expected;
        }
    }
}

TEST_F(ExportLayoutsTest, TheSqlScriptCreatesTheTableAndItsRowsInSqlite) {
    for (const ExchangeTable& table : Layouts) {
        // Each layout is written to the same path, overwriting the file of the one before.
        const fs::path file = Dir / "results.sql";
        WriteExchangeFile(file, table, ExchangeFormat::Sql);
        sqlite3* raw = nullptr;
        // A new in-memory database for each layout, so the second script's table meets no table
        // left by the first.
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        // The unique_ptr closes the database on every exit, including the early return of a failed
        // ASSERT.
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
        char* error = nullptr;
        // The whole script runs in one call; on failure SQLite sets error to its message, which is
        // streamed with the failure.
        ASSERT_EQ(sqlite3_exec(db.get(), Bytes(file).c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_stmt* raw_statement = nullptr;
        // The script must create a table named results for this statement to prepare.
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT * FROM results", -1, &raw_statement, nullptr),
                  SQLITE_OK);
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw_statement, sqlite3_finalize);
        std::vector<std::string> names;
        // The column names come from the prepared statement and are known before any row is
        // stepped.
        for (int c = 0; c < sqlite3_column_count(statement.get()); ++c)
            names.emplace_back(sqlite3_column_name(statement.get(), c));
        EXPECT_EQ(names, table.Columns);
        std::vector<std::vector<double>> rows;
        while (sqlite3_step(statement.get()) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement.get()); ++c)
                row.push_back(sqlite3_column_double(statement.get(), c));
        }
        // The first column name tells the layouts apart in a failure message: the depth layout
        // starts with Time, the time layout with ID.
        ExpectValues(rows, table, false, "SQL " + table.Columns[0]);
    }
}

TEST_F(ExportLayoutsTest, TheXlsWorkbookReadsBackThroughFreexlWithEveryDigit) {
    const fs::path depth = Dir / "depth.xls", time = Dir / "time.xls";
    WriteExchangeFile(depth, Layouts[0], ExchangeFormat::Xls);
    WriteExchangeFile(time, Layouts[1], ExchangeFormat::Xls);
    // The workbook is read through the program's own import, and every value must come back
    // exactly.
    const ExchangeRows depthRows = ReadDepthImport(depth, ExchangeFormat::Xls);
    std::vector<std::vector<double>> rows;
    for (std::size_t r = 0; r < depthRows.Size(); ++r)
        rows.emplace_back(depthRows.Row(r).begin(), depthRows.Row(r).end());
    ExpectValues(rows, Layouts[0], true, "XLS by depth");
    // The 2 is the number of depths, matching TimeExportTableSql(2) in the fixture.
    const ExchangeRows timeRows = ReadTimeImport(time, ExchangeFormat::Xls, 2);
    rows.clear();
    // The import keeps Times and the depths, not the ID.
    for (std::size_t r = 0; r < timeRows.Size(); ++r) {
        // The row index stands in for the dropped ID column, which the comparison then expects to
        // run 0, 1, 2.
        rows.push_back({static_cast<double>(r)});
        rows.back().insert(rows.back().end(), timeRows.Row(r).begin(), timeRows.Row(r).end());
    }
    ExpectValues(rows, Layouts[1], true, "XLS by time");
    EXPECT_EQ(timeRows.Lines.front(), 2u) << "the title line is the sheet's first row";
}

// Filled by the ReadStat callbacks through the context pointer passed to readstat_parse_sav.
struct SpssRead {
    std::vector<std::string> Names;
    std::vector<std::vector<double>> Rows;
};

TEST_F(ExportLayoutsTest, TheSpssFileReadsBackThroughReadstatWithEveryDigit) {
    for (const ExchangeTable& table : Layouts) {
        const fs::path file = Dir / "results.sav";
        WriteExchangeFile(file, table, ExchangeFormat::Spss);
        SpssRead read;
        // The parser is freed by readstat_parser_free on every exit from the iteration.
        std::unique_ptr<readstat_parser_t, void (*)(readstat_parser_t*)> parser(readstat_parser_init(),
                                                                                readstat_parser_free);
        readstat_set_variable_handler(
            parser.get(), [](int, readstat_variable_t* variable, const char*, void* ctx) {
                static_cast<SpssRead*>(ctx)->Names.emplace_back(readstat_variable_get_name(variable));
                return static_cast<int>(READSTAT_HANDLER_OK);
            });
        readstat_set_value_handler(
            parser.get(), [](int row, readstat_variable_t*, readstat_value_t value, void* ctx) {
                auto& rows = static_cast<SpssRead*>(ctx)->Rows;
                // Values arrive with their row index; the rows grow to that index, and each row's
                // values are appended in the order the callbacks come, which the comparison takes
                // to be column order.
                if (static_cast<std::size_t>(row) >= rows.size())
                    rows.resize(static_cast<std::size_t>(row) + 1);
                rows[static_cast<std::size_t>(row)].push_back(readstat_double_value(value));
                return static_cast<int>(READSTAT_HANDLER_OK);
            });
        // The handlers run during this call; Names and Rows are complete only after it returns.
        ASSERT_EQ(readstat_parse_sav(parser.get(), file.c_str(), &read), READSTAT_OK);
        EXPECT_EQ(read.Names, table.Columns);
        // SPSS keeps doubles in binary, so the comparison is exact.
        ExpectValues(read.Rows, table, true, "SPSS " + table.Columns[0]);
    }
}

TEST_F(ExportLayoutsTest, TheParadoxAndDbaseTablesReadBackThroughTheirLibrariesUnderNamesTheyHold) {
    // The expected dBase names per layout, each within 10 characters; the Paradox names are the
    // table's own.
    const std::vector<std::vector<std::string>> dbaseNames = {{"Time", "Depth", "Conc"},
                                                              {"ID", "Times", "Conc_1", "Conc_2"}};
    for (std::size_t layout = 0; layout < Layouts.size(); ++layout) {
        const ExchangeTable& table = Layouts[layout];
        const fs::path paradox = Dir / "results.db", dbase = Dir / "results.dbf";
        WriteExchangeFile(paradox, table, ExchangeFormat::Paradox);
        WriteExchangeFile(dbase, table, ExchangeFormat::Dbase);

        // The deleter closes the document before deleting it, and runs on every exit including a
        // failed ASSERT.
        std::unique_ptr<pxdoc_t, void (*)(pxdoc_t*)> px(PX_new(), [](pxdoc_t* doc) {
            PX_close(doc);
            PX_delete(doc);
        });
        ASSERT_EQ(PX_open_file(px.get(), paradox.c_str()), 0);
        std::vector<std::string> names;
        for (int f = 0; f < PX_get_num_fields(px.get()); ++f)
            names.emplace_back(PX_get_field(px.get(), f)->px_fname);
        EXPECT_EQ(names, table.Columns) << "Paradox names hold 25 characters";
        std::vector<std::vector<double>> rows;
        for (int r = 0; r < PX_get_num_records(px.get()); ++r) {
            // Each record comes back as an array of value pointers; each value and then the array
            // are released through the document's own free function.
            pxval_t** values = PX_retrieve_record(px.get(), r);
            ASSERT_NE(values, nullptr);
            auto& row = rows.emplace_back();
            for (std::size_t f = 0; f < names.size(); ++f) {
                // Every field is read as a double, since both layouts hold only numbers.
                row.push_back(values[f]->value.dval);
                px->free(px.get(), values[f]);
            }
            px->free(px.get(), values);
        }
        ExpectValues(rows, table, true, "Paradox " + table.Columns[0]);

        // The unique_ptr holds the type DBFHandle points to, so DBFClose receives the handle
        // itself.
        std::unique_ptr<std::remove_pointer_t<DBFHandle>, void (*)(DBFHandle)> dbf(
            DBFOpen(dbase.c_str(), "rb"), DBFClose);
        ASSERT_NE(dbf, nullptr);
        names.clear();
        for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f) {
            // One byte beyond the longest name, zeroed so the name is always terminated.
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0, decimals = 0;
            // A column of whole numbers declares no decimals, which shapelib calls an integer field.
            const DBFFieldType type = DBFGetFieldInfo(dbf.get(), f, name, &width, &decimals);
            EXPECT_TRUE(type == FTDouble || type == FTInteger) << name;
            names.emplace_back(name);
        }
        EXPECT_EQ(names, dbaseNames[layout]);
        rows.clear();
        for (int r = 0; r < DBFGetRecordCount(dbf.get()); ++r) {
            auto& row = rows.emplace_back();
            for (int f = 0; f < DBFGetFieldCount(dbf.get()); ++f)
                row.push_back(DBFReadDoubleAttribute(dbf.get(), r, f));
        }
        // dBase keeps numbers as text, so the values are compared within the 15-digit tolerance.
        ExpectValues(rows, table, false, "dBase " + table.Columns[0]);
    }
}

// Python's zipfile lists the entries and the texts of the document's table, row by row.
TEST_F(ExportLayoutsTest, TheWordDocumentHoldsOneTableThatPythonsZipfileReads) {
    // The script checks the archive's integrity, prints the sorted entry names and the count of
    // tables, then prints each table row's texts joined by '|'.
    for (const ExchangeTable& table : Layouts) {
        const fs::path file = Dir / "results.docx";
        WriteExchangeFile(file, table, ExchangeFormat::Word);
        const std::string script =
            "import re, sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "print(' '.join(sorted(z.namelist())))\n"
            "doc = z.read('word/document.xml').decode('utf-8')\n"
            "print(doc.count('<w:tbl>'))\n"
            "for row in re.findall(r'<w:tr>.*?</w:tr>', doc):\n"
            "    print('|'.join(re.findall(r'<w:t>(.*?)</w:t>', row)))\n";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before python3 runs.
        std::ofstream(Dir / "read_docx.py") << script;
        // Exactly three entries and one table are expected, then the names row and each row of
        // values as FormatNumber writes them.
        std::string expected = "[Content_Types].xml _rels/.rels word/document.xml\n1\n";
        for (std::size_t c = 0; c < table.Columns.size(); ++c) expected += (c ? "|" : "") + table.Columns[c];
        expected += "\n";
        for (const auto& row : table.Rows) {
            for (std::size_t c = 0; c < row.size(); ++c) expected += (c ? "|" : "") + FormatNumber(row[c]);
            expected += "\n";
        }
        EXPECT_EQ(Output("python3 '" + (Dir / "read_docx.py").string() + "' '" + file.string() + "'"),
                  expected);
    }
}

TEST_F(ExportLayoutsTest, ThePdfFileShowsTheTableToPdftotext) {
    int argc = 1;
    char name[] = "export_test";
    char* argv[] = {name, nullptr};
    // A QGuiApplication is created only if none exists; otherwise the unique_ptr holds null and
    // leaves the existing instance alone. argc and argv are declared before it, so they outlive
    // it.
    const std::unique_ptr<QGuiApplication> app(QGuiApplication::instance() ? nullptr
                                                                           : new QGuiApplication(argc, argv));
    for (const ExchangeTable& table : Layouts) {
        const fs::path file = Dir / "results.pdf";
        WriteExchangeFile(file, table, ExchangeFormat::Pdf);
        EXPECT_EQ(Bytes(file).substr(0, 5), "%PDF-");
        // The page, to be looked at.
        const fs::path artefacts = test::BinaryDir() / "tests/results/exchange-artefacts";
        fs::create_directories(artefacts);
        // The picture is only for people to look at: the return value of std::system is ignored,
        // and nothing below depends on the image.
        std::system(("pdftoppm -png -r 60 -singlefile '" + file.string() + "' '" +
                     (artefacts / ("export-pdf-" + table.Columns[0])).string() + "'")
                        .c_str());
        const std::string text = Output("pdftotext -layout '" + file.string() + "' -");
        for (const std::string& column : table.Columns)
            EXPECT_NE(text.find(column), std::string::npos) << column;
        // Each row's values in order on one line.
        for (const auto& row : table.Rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c) line += (c ? " " : "") + FormatNumber(row[c]);
            // The -layout output pads columns with runs of spaces; squeezing each run to one space
            // lets a row match its values joined by single spaces.
            std::string squeezed;
            for (char c : text) {
                if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
                squeezed += c;
            }
            EXPECT_NE(squeezed.find(line), std::string::npos) << line << " in\n" << text;
        }
    }
}

// Into a folder that does not exist, every format fails with the file's message and leaves nothing;
// the formats' limits refuse a table beyond them before anything is written.
TEST_F(ExportLayoutsTest, AFileThatCannotBeWrittenIsReportedInEveryFormatAndNothingIsLeft) {
    const fs::path missing = Dir / "no such folder";
    // Every format whose enum value is at most Ldif's is tried; the loop relies on the formats
    // being numbered from 0 with no gaps up to Ldif.
    for (int f = 0; f <= static_cast<int>(ExchangeFormat::Ldif); ++f) {
        const auto format = static_cast<ExchangeFormat>(f);
        // ExchangeExtension returns the extension with its leading dot, so the name becomes, for
        // example, out.csv.
        const fs::path file = missing / ("out" + ExchangeExtension(format));
        try {
            WriteExchangeFile(file, Layouts[0], format);
            ADD_FAILURE() << file << " written";
        } catch (const ExchangeFileError& error) {
            // Only the start of the message is fixed; the reason after it comes from the file
            // system.
            EXPECT_EQ(
                std::string(error.what()).find("The file \"" + file.string() + "\" could not be written: "),
                0u)
                << error.what();
        }
    }
    // No format creates the missing folder while failing.
    EXPECT_FALSE(fs::exists(missing));

    // One row of 300 columns with values 0 to 299, beyond the 63, 255 and 256 column limits below.
    ExchangeTable wide{{}, {{}}};
    for (int c = 0; c < 300; ++c) {
        wide.Columns.push_back("C" + std::to_string(c));
        wide.Rows[0].push_back(c);
    }
    // 70000 rows of one column, beyond the 2048, 8192 and 65536 row limits below.
    ExchangeTable tall{{"Time"}, std::vector<std::vector<double>>(70000, std::vector<double>{1.0})};
    struct Limit {
        ExchangeFormat Format;
        // A reference to wide or tall, both of which outlive the vector of limits built in the
        // loop header.
        const ExchangeTable& Table;
        std::string Reason;
    };
    for (const Limit& limit : std::vector<Limit>{
             {ExchangeFormat::Word, wide, "a Word table holds at most 63 columns."},
             {ExchangeFormat::Xls, wide, "an XLS worksheet holds at most 256 columns."},
             {ExchangeFormat::Xls, tall, "an XLS worksheet holds at most 65536 rows."},
             {ExchangeFormat::Wks, tall, "a WKS worksheet holds at most 2048 rows."},
             {ExchangeFormat::Quattro, tall, "a Quattro worksheet holds at most 8192 rows."},
             {ExchangeFormat::Paradox, wide, "a Paradox table holds at most 255 columns."},
             {ExchangeFormat::Dbase, wide, "a dBase table holds at most 255 columns."},
         }) {
        const fs::path file = Dir / ("big" + ExchangeExtension(limit.Format));
        try {
            WriteExchangeFile(file, limit.Table, limit.Format);
            ADD_FAILURE() << file << " written";
        } catch (const ExchangeFileError& error) {
            // Here the whole message is fixed, since the limit is found before any file is opened.
            EXPECT_EQ(error.what(),
                      "The file \"" + file.string() + "\" could not be written: " + limit.Reason);
        }
        EXPECT_FALSE(fs::exists(file));
        // Neither the file nor its .partial companion may exist after a refusal.
        EXPECT_FALSE(fs::exists(file.string() + ".partial"));
    }
}

// SelectedColumns keeps the table's order, not the order asked for, and drops a name such as
// "Nothing" that the table lacks.
TEST(ExportFiles, OnlyTheNamedColumnsAreKeptInTheTablesOrder) {
    const ExchangeTable table{{"ID", "Times", "Concentration_at_Depth_1"}, {{0, -1, 0.5}, {1, 10, 0.25}}};
    EXPECT_EQ(SelectedColumns(table, {"Concentration_at_Depth_1", "Times", "Nothing"}),
              (ExchangeTable{{"Times", "Concentration_at_Depth_1"}, {{-1, 0.5}, {10, 0.25}}}));
    // A 27-character name over the limit of 25 becomes "Conc_" plus its number; a name of exactly
    // 25 characters is kept whole.
    EXPECT_EQ(FieldNameWithin("Concentration_at_Depth_1998", 25), "Conc_1998");
    EXPECT_EQ(FieldNameWithin("Concentration_at_Depth_12", 25), "Concentration_at_Depth_12");
    // With a limit of 10, "Concentration" becomes "Conc", while another long name is cut to its
    // first 10 characters.
    EXPECT_EQ(FieldNameWithin("Concentration", 10), "Conc");
    EXPECT_EQ(FieldNameWithin("Something_long", 10), "Something_");
}

TEST(ExchangeTemplates, ASavedTemplateLoadsBackAndAForeignFileIsRefused) {
    test::TempDir dir;
    // The output path holds non-ASCII characters, which must survive a save and a load unchanged.
    const ExchangeTemplate choices{ExchangeFormat::Quattro,
                                     dir / "Resultate für Ä.wq1",
                                     "Time vs Concentration",
                                     false,
                                     {"Times", "Concentration_at_Depth_2"},
                                     {}};
    const fs::path file = dir / std::string(kExportTemplateName);
    // true marks an export template; the import template below is saved and loaded with false.
    SaveExchangeTemplate(file, true, choices);
    EXPECT_EQ(LoadExchangeTemplate(file, true), choices);

    const ExchangeTemplate import{ExchangeFormat::Xls, {}, "Depth vs Concentration", true, {}, {}};
    SaveExchangeTemplate(dir / std::string(kImportTemplateName), false, import);
    EXPECT_EQ(LoadExchangeTemplate(dir / std::string(kImportTemplateName), false), import);

    // A file in the export template's section that names a format the program does not know.
    std::ofstream(dir / "other.ini") << "[Export Template]\nFormat=Lotus 4\n";
    struct Case {
        fs::path File;
        bool Exporting;
        std::string Error;
    };
    // An export template loaded as an import template, an unknown format, and a file that does not
    // exist are each refused with their own message.
    for (const Case& c : std::vector<Case>{
             {file, false, "The file \"" + file.string() + "\" is not an import template."},
             {dir / "other.ini", true,
              "The template \"" + (dir / "other.ini").string() +
                  "\" names the unknown format \"Lotus 4\"."},
             {dir / "none.SME", true,
              "The template \"" + (dir / "none.SME").string() +
                  "\" could not be read: it does not exist."},
         }) {
        try {
            LoadExchangeTemplate(c.File, c.Exporting);
            ADD_FAILURE() << c.File << " loaded";
        } catch (const ExchangeFileError& error) {
            EXPECT_EQ(error.what(), c.Error);
        }
    }
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes a few bytes of the file, then the program is killed (as a power cut or a kill would end it).
long WriteThenDie(int fd, const void* data, std::size_t size) {
    // At most 10 bytes are written, then the process kills itself; -1 is returned only when that
    // write writes nothing.
    if (::write(fd, data, std::min<std::size_t>(size, 10)) > 0) ::kill(::getpid(), SIGKILL);
    return -1;
}

// A template that cannot be saved keeps the earlier one byte for byte: one marked read-only is refused
// as every read-only file is, a full disk is told as such, and a save killed midway leaves only a
// partial file that the next start removes.
TEST(ExchangeTemplates, ATemplateThatCannotBeSavedKeepsTheEarlierOneAndLeavesNothing) {
    test::TempDir dir;
    const fs::path file = dir / std::string(kExportTemplateName);
    const ExchangeTemplate earlier{
        ExchangeFormat::Csv, dir / "a.csv", "Time vs Concentration", true, {"Times"}, {}};
    const ExchangeTemplate later{
        ExchangeFormat::Xlsx, dir / "b.xlsx", "Depth vs Concentration", false, {}, {}};
    SaveExchangeTemplate(file, true, earlier);
    const std::string before = FileBytes(file);
    const auto onlyTheTemplate = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        return names == std::vector<std::string>{std::string(kExportTemplateName)};
    };
    const auto saved = [&]() -> std::string {
        try {
            SaveExchangeTemplate(file, true, later);
        } catch (const ExchangeFileError& error) {
            return error.what();
        }
        return "saved";
    };

    // Only read permissions, so the save must refuse and leave the earlier bytes as they were.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(saved(),
              "The template \"" + file.string() +
                  "\" could not be saved: the file is read-only. Make it writable, or choose another name.");
    EXPECT_EQ(FileBytes(file), before);
    // Writable again, so the following saves reach their own failures rather than this one.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    {
        // File writes fail while this object lives; the save must report a full disk and leave
        // nothing beside the template.
        const test::WritesFailAfter full(20, 7);
        EXPECT_NE(saved().find("the disk is full"), std::string::npos);
    }
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_TRUE(onlyTheTemplate());

    // The record lies beside the temporary folder rather than inside it, so onlyTheTemplate does
    // not count it.
    const fs::path record = dir.Path().parent_path() / (dir.Path().filename().string() + ".record");
    // Set before the fork, so the child's save notes its partial file in this record.
    UsePartialFileRecord(record);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child replaces its write function; the parent keeps the normal one.
        UseFileWriteFunction(&WriteThenDie);
        SaveExchangeTemplate(file, true, later);
        // _exit skips the test framework's teardown in the child; reaching it means the save was
        // not killed, and the WIFSIGNALED check below fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_FALSE(onlyTheTemplate()) << "the killed save's partial file";
    RemoveUnfinishedPartialFiles();  // as the next start does
    // An empty path switches the record off again for later tests.
    UsePartialFileRecord({});
    EXPECT_TRUE(onlyTheTemplate());
    EXPECT_EQ(LoadExchangeTemplate(file, true), earlier);
    // The record lives outside the temporary folder, so it is removed here; an error in removing
    // it is ignored.
    std::error_code ignored;
    fs::remove(record, ignored);
}

}  // namespace
}  // namespace quellix
