// The report as a Qt document (fonts, alignments, tables and borders) and the report view: showing,
// printing and saving through the interaction service, and a PDF left in the build tree to look at.
#include "results/ReportBuilder.h"
#include "results/forms/ReportDocumentWriter.h"
#include "results/forms/ReportView.h"
#include "tests/results/ReportTestModels.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QToolBar>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace quellix::test {
namespace {

// Reads the whole file as raw bytes, so PDF and OpenDocument output compares byte for byte. A file
// that cannot be opened gives an empty string, so the header checks then fail on a mismatch
// instead of throwing from substr.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects only tables that are direct children of the root frame, in the order childFrames lists
// them, so a table nested inside another frame or table is not returned.
// TablesKeepTheirNamesCellsAndBorders compares this order with the report's table order.
std::vector<QTextTable*> Tables(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    }
    return tables;
}

// The first block whose text contains the given text.
QTextBlock BlockWith(const QTextDocument& document, const QString& text) {
    // Walks the blocks from the first and matches by substring, so a case can name just part of a
    // line and the first block holding it wins. On no match an invalid default block comes back,
    // which callers assert against before reading formats.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text)) return block;
    }
    return {};
}

// Only the first fragment's format is read. On a line that mixes formats, such as a bold label
// followed by a normal value, this reports the label's format, so the TAU line's values are
// checked by counting fragments separately.
QTextCharFormat FormatAt(const QTextBlock& block) {
    return block.begin().fragment().charFormat();
}

// Selecting from the cell's first to its last cursor position covers every block in the cell.
// selectedText joins blocks with U+2029, which is turned into a newline so a three-line header
// compares as "Fracture\nSpacing\n1". An empty cell yields an empty string.
QString CellText(QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// Borders and the expected rows fill this by aggregate order, so the fields must stay top, bottom,
// left, right.
struct Sides {
    double Top, Bottom, Left, Right;
};

// A side counts as zero when its border style is None, whatever width is stored, so the test sees
// whether a line is drawn rather than a raw width.
Sides Borders(QTextTable& table, int row, int column) {
    const QTextTableCellFormat f = table.cellAt(row, column).format().toTableCellFormat();
    const auto width = [](double w, QTextFrameFormat::BorderStyle style) {
        return style == QTextFrameFormat::BorderStyle_None ? 0.0 : w;
    };
    return {width(f.topBorder(), f.topBorderStyle()), width(f.bottomBorder(), f.bottomBorderStyle()),
            width(f.leftBorder(), f.leftBorderStyle()), width(f.rightBorder(), f.rightBorderStyle())};
}

// Each test gets a fresh QTextDocument, and Write can be called on it more than once to check that
// a second report replaces the first.
class ReportDocumentTest : public ::testing::Test {
  protected:
    void Write(const ModelDocument& model) {
        // A new writer is built over the same Document on every call, so
        // WritingAgainReplacesTheReport sees whether the writer clears what an earlier call left.
        ReportDocumentWriter writer(Document);
        ListOutput(model, writer);
    }
    QTextDocument Document;
};

TEST_F(ReportDocumentTest, AttributesBecomeFontsAndAlignments) {
    Write(FullInputModel());

    struct Expected {
        const char* Text;
        double Points;
        bool Bold;
        bool Underline;
        QColor Color;
        Qt::Alignment Alignment;
    };
    // Each case gives text found anywhere in a block, then its point size, boldness, underline,
    // text colour and horizontal alignment. Leading and trailing spaces in the text are part of
    // the match.
    const Expected cases[] = {
        {"ROVIVOZe7", 16, true, false, Qt::blue, Qt::AlignHCenter},
        {"Version 7.00", 10, false, false, Qt::black, Qt::AlignHCenter},
        {"Landfill with every input", 14, true, true, Qt::red, Qt::AlignHCenter},
        {" Layer Properties ", 12, true, false, Qt::blue, Qt::AlignLeft},
        {"Finite Mass Top Boundary", 10, true, false, Qt::black, Qt::AlignLeft},
        {"Initial Concentration = 1500 mg/L", 10, false, false, Qt::black, Qt::AlignLeft},
        {" Laplace Transform Parameters ", 12, true, false, Qt::blue, Qt::AlignHCenter},
        {"     TAU = ", 10, true, false, Qt::black, Qt::AlignLeft},
        {" NOTICE ", 10, true, false, Qt::black, Qt::AlignHCenter},
        {"qualified engineer", 10, false, false, Qt::black, Qt::AlignJustify},
    };
    for (const Expected& e : cases) {
        const QTextBlock block = BlockWith(Document, QString::fromUtf8(e.Text));
        ASSERT_TRUE(block.isValid()) << e.Text;
        const QTextCharFormat format = FormatAt(block);
        EXPECT_NEAR(format.fontPointSize(), e.Points, 1e-9) << e.Text;
        // Any weight at or above QFont::Bold counts as bold, so a heavier weight still passes.
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, e.Bold) << e.Text;
        EXPECT_EQ(format.fontUnderline(), e.Underline) << e.Text;
        EXPECT_EQ(format.foreground().color(), e.Color) << e.Text;
        // Only the horizontal bits are compared, so a vertical alignment flag on the block does
        // not change the result.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.Alignment) << e.Text;
    }
    // The value after a bold label is in the normal attribute on the same line.
    const QTextBlock laplace = BlockWith(Document, QStringLiteral("     TAU = "));
    EXPECT_EQ(laplace.text(), QStringLiteral("     TAU = 7     N = 20     SIG = 0.5     RNU = 2"));
    // Fragments are runs of equal format. With the bold labels TAU, N, SIG and RNU alternating
    // with the values 7, 20, 0.5 and 2, there are exactly four normal-weight runs.
    int normalRuns = 0;
    for (auto it = laplace.begin(); !it.atEnd(); ++it)
        normalRuns += it.fragment().charFormat().fontWeight() < QFont::Bold ? 1 : 0;
    EXPECT_EQ(normalRuns, 4);

    // The notice sits between indents of 500 twips (33.3 px at 96 dpi).
    const QTextBlock notice = BlockWith(Document, QString::fromUtf8(ReportBuilder::kNoticeText.data()));
    ASSERT_TRUE(notice.isValid());
    // 1440 twips per inch over 96 pixels per inch gives 15 twips per pixel, hence 500 / 15.
    EXPECT_NEAR(notice.blockFormat().leftMargin(), 500.0 / 15.0, 1e-9);
    EXPECT_NEAR(notice.blockFormat().rightMargin(), 500.0 / 15.0, 1e-9);
}

TEST_F(ReportDocumentTest, TablesKeepTheirNamesCellsAndBorders) {
    Write(FullInputModel());
    const std::vector<QTextTable*> tables = Tables(Document);
    std::vector<QString> names;
    for (QTextTable* table : tables) names.push_back(ReportDocumentWriter::TableName(*table));
    const std::vector<QString> expected = {"Layer",
                                           "Fractures",
                                           "Fractures 2",
                                           "Freundlich Layer Data",
                                           "Radioactive Decay",
                                           "Initial Concentration Profile",
                                           "Concentration",
                                           "Concentration"};
    // Names are compared before the count is asserted, so a mismatch prints both whole lists. The
    // size ASSERT then guards the indexing of tables[0], [1] and [7] below.
    EXPECT_EQ(names, expected);
    ASSERT_EQ(tables.size(), expected.size());

    QTextTable& layers = *tables[0];
    EXPECT_EQ(layers.rows(), 5);  // header, three layers, closing row
    EXPECT_EQ(layers.columns(), 7);
    EXPECT_EQ(CellText(layers, 0, 1), QStringLiteral("Width"));
    EXPECT_EQ(CellText(layers, 1, 0), QStringLiteral("1"));
    EXPECT_EQ(CellText(layers, 2, 3), QStringLiteral("0.01 m^2/a"));
    // The closing row only draws the bottom line, so its cells hold no text.
    EXPECT_EQ(CellText(layers, 4, 2), QString());
    // The header's weight and centring are read from the character and block formats at the cell's
    // first cursor position.
    const QTextCursor header = layers.cellAt(0, 1).firstCursorPosition();
    EXPECT_GE(header.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCursor body = layers.cellAt(2, 3).firstCursorPosition();
    EXPECT_LT(body.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Header boxed; body lines left and right; the closing row adds the bottom line.
    struct Row {
        int Index;
        Sides Expected;
    };
    // Column 3 is checked in the header, in a middle layer row and in the closing row. Widths are
    // compared after Borders has turned unstyled sides into zero.
    for (const Row& r : {Row{0, {1, 1, 1, 1}}, Row{2, {0, 0, 1, 1}}, Row{4, {0, 1, 1, 1}}}) {
        const Sides s = Borders(layers, r.Index, 3);
        EXPECT_NEAR(s.Top, r.Expected.Top, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Bottom, r.Expected.Bottom, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Left, r.Expected.Left, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Right, r.Expected.Right, 1e-9) << "row " << r.Index;
    }

    // A header of three lines is three centred blocks in its cell.
    QTextTable& fractures = *tables[1];
    EXPECT_EQ(fractures.columns(), 10);
    EXPECT_EQ(CellText(fractures, 0, 1), QStringLiteral("Fracture\nSpacing\n1"));
    EXPECT_EQ(CellText(fractures, 1, 7), QString()) << "the clay has two fracture sets";

    // With non-linear sorption the first row of each output time has a top line.
    QTextTable& secondTime = *tables[7];
    // tables[7] is the second table named Concentration. Its first cell holds the output time 100,
    // and that first row's top border is the line the comment above asks for.
    EXPECT_EQ(secondTime.rows(), 3);
    EXPECT_EQ(CellText(secondTime, 0, 0), QStringLiteral("100"));
    EXPECT_NEAR(Borders(secondTime, 0, 0).Top, 1, 1e-9);
}

TEST_F(ReportDocumentTest, WritingAgainReplacesTheReport) {
    Write(MonteCarloModel());
    // The text and block count of the first write are kept to show that writing the same model
    // again neither appends nor duplicates anything.
    const QString first = Document.toPlainText();
    const int blocks = Document.blockCount();
    Write(MonteCarloModel());
    EXPECT_EQ(Document.toPlainText(), first);
    EXPECT_EQ(Document.blockCount(), blocks);
    // A different model follows: the Monte Carlo report's text must be gone, and the program title
    // must appear once.
    Write(OneLayerModel());
    EXPECT_FALSE(Document.toPlainText().contains(QStringLiteral("Monte Carlo")));
    EXPECT_EQ(Document.toPlainText().count(QStringLiteral("ROVIVOZe7")), 1);
}

class ReportViewTest : public ScriptedTest {
  protected:
    // The base set-up runs before the view shows the peak-search report, so every test here starts
    // with that report on screen.
    void SetUp() override {
        ScriptedTest::SetUp();
        View.ShowReport(PeakSearchModel());
    }
    QAction& Action(const char* name) {
        // Actions are found by object name. A missing one throws, so the test fails naming it
        // instead of dereferencing null.
        QAction* action = View.findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) throw std::runtime_error(std::string("no action ") + name);
        return *action;
    }

    ReportView View;
    TempDir Folder;
};

TEST_F(ReportViewTest, ShowsTheReportReadOnlyUnderItsToolbar) {
    auto* text = View.findChild<QTextBrowser*>(QStringLiteral("WPRichText"));
    auto* toolbar = View.findChild<QToolBar*>(QStringLiteral("ListToolbar"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // ToolBar() must return the very toolbar found by its object name, compared by address.
    EXPECT_EQ(&View.ToolBar(), toolbar);
    // Each action is looked up through Action, which throws on a missing name, and then must be on
    // the toolbar.
    for (const char* name : {"PrintReportBtn", "SavePdfBtn", "SaveHtmlBtn", "SaveOdtBtn"})
        EXPECT_TRUE(toolbar->actions().contains(&Action(name))) << name;
    EXPECT_TRUE(
        text->toPlainText().contains(QStringLiteral("Maximum Base Concentration and Time of Occurrence")));

    // Showing the same model a second time must leave the text unchanged, not hold the report
    // twice.
    const QString first = text->toPlainText();
    View.ShowReport(PeakSearchModel());
    EXPECT_EQ(text->toPlainText(), first) << "a second call shows the same report, not two";
}

TEST_F(ReportViewTest, PrintsOnThePrinterTheDialogChose) {
    const std::filesystem::path printed = Folder / "printed.pdf";
    // The scripted answer accepts the dialog and points the printer at a PDF file in the temporary
    // folder, so printing produces a file whose header can be checked.
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
    });
    Action("PrintReportBtn").trigger();
    EXPECT_EQ(FileText(printed).substr(0, 5), "%PDF-");

    // The second print is answered with false, as a cancelled dialog, and no file is checked after
    // it.
    Script.ExpectPrint(false);
    Action("PrintReportBtn").trigger();
}

TEST_F(ReportViewTest, SavesAsPdfHtmlAndOpenDocument) {
    struct Case {
        const char* Action;
        const char* Caption;
        const char* Chosen;
        const char* Written;
        std::string Start;
    };
    // Chosen is the name given in the save dialog and Written is the file expected on disk. A bare
    // "report" gets the .pdf or .odt extension, while "report.htm" is kept as typed. Start holds
    // the first bytes of each format; an OpenDocument file is a ZIP archive, which begins with
    // "PK".
    const Case cases[] = {
        {"SavePdfBtn", "Save Report as PDF", "report", "report.pdf", "%PDF-"},
        {"SaveHtmlBtn", "Save Report as HTML", "report.htm", "report.htm", "<!DOCTYPE"},
        {"SaveOdtBtn", "Save Report as OpenDocument Text", "report", "report.odt", "PK"},
    };
    for (const Case& c : cases) {
        // The scripted save dialog is expected under the case's caption and returns the chosen
        // path.
        Script.ExpectSaveFile(Folder / c.Chosen, QString::fromLatin1(c.Caption));
        Action(c.Action).trigger();
        const std::string text = FileText(Folder / c.Written);
        EXPECT_EQ(text.substr(0, c.Start.size()), c.Start) << c.Written;
    }
    // The HTML must carry the report's text and its numbers as the report writes them, here a
    // value in exponent form with four decimals.
    const std::string html = FileText(Folder / "report.htm");
    EXPECT_NE(html.find("Preceeding Concentration"), std::string::npos);
    EXPECT_NE(html.find("2.3457E+02"), std::string::npos);
}

TEST_F(ReportViewTest, CancelledOrFailedSaveWritesNothing) {
    // An empty answer stands for a cancelled save dialog. Nothing may be written, so the temporary
    // folder stays empty.
    Script.ExpectSaveFile(std::nullopt);
    Action("SavePdfBtn").trigger();
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));

    // The parent folder does not exist, so the write fails and the error message must quote the
    // full path.
    const std::filesystem::path missing = Folder / "no such folder" / "report.pdf";
    Script.ExpectSaveFile(missing);
    Script.ExpectMessage(QStringLiteral("Error"),
                         QStringLiteral("The report could not be saved to \"%1\".")
                             .arg(QString::fromStdString(missing.string())),
                         MessageAnswer::Ok);
    Action("SavePdfBtn").trigger();
    EXPECT_FALSE(std::filesystem::exists(missing));

    // An existing file stays as it was when the new one cannot be written.
    const std::filesystem::path locked = Folder / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "report.html") << "kept";
    // With only read and search rights left on the folder, no new file can be created in it, while
    // the existing report.html stays readable.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool writable = std::ofstream(locked / "probe").is_open();  // root may write anyway
    if (!writable) {
        Script.ExpectSaveFile(locked / "report.html");
        // The message is matched by substring because its full text also carries the path.
        Script.ExpectMessage(QStringLiteral("Error"), QStringLiteral("could not be saved"), MessageAnswer::Ok,
                             TextMatch::Contains);
        Action("SaveHtmlBtn").trigger();
        // The old content must survive, so a failed save neither truncates nor replaces the
        // existing file.
        EXPECT_EQ(FileText(locked / "report.html"), "kept");
    }
    // Only EXPECT checks come before this line, so it runs whether or not the save was tried, and
    // the folder is writable again after the test.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// Reports as PDF, kept in the build tree (tests/results/artefacts) to be looked at.
TEST(ReportPdfTest, ReportsAsPdfArtefacts) {
    struct Case {
        const char* File;
        ModelDocument Model;
    };
    const Case cases[] = {{"report_every_input.pdf", FullInputModel()},
                          {"report_monte_carlo.pdf", MonteCarloModel()},
                          {"report_peak_search.pdf", PeakSearchModel()}};
    for (const Case& c : cases) {
        // A fresh document per model keeps one report from leaking into the next file.
        QTextDocument document;
        ReportDocumentWriter writer(document);
        ListOutput(c.Model, writer);
        const std::filesystem::path file = ArtefactFolder() / c.File;
        // WriteReport is called on the document directly, with no view or dialog, and reports
        // success as a bool. The file name is printed on failure.
        ASSERT_TRUE(ReportView::WriteReport(document, file, ReportFileFormat::Pdf)) << file;
        const std::string pdf = FileText(file);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << file;
        // A lower bound on size catches a file that holds little beyond a valid header.
        EXPECT_GT(pdf.size(), 5000u) << file;
    }
}

}  // namespace
}  // namespace quellix::test
