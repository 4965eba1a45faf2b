// The report as a Qt document (fonts, alignments, tables and borders) and the report view: showing,
// editing and formatting, printing and saving through the interaction service, and a PDF left in the
// build tree to look at.
#include "results/report/ReportBuilder.h"
#include "results/report/ReportNumbers.h"
#include "results/report/ReportTable.h"
#include "results/report/forms/ReportDocumentWriter.h"
#include "results/report/forms/ReportPrintJob.h"
#include "results/report/forms/ReportView.h"
#include "tests/results/report/ReportTestModels.h"
#include "tests/results/exchange/XlsxReader.h"
#include "tests/support/Heartbeat.h"
#include "tests/support/PaintWatch.h"
#include "tests/support/Sanitized.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserActions.h"
#include "platform/forms/ProgressForm.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace quellix::test {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<QTextTable*> Tables(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    }
    return tables;
}

// The first block whose text contains the given text.
QTextBlock BlockWith(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text)) return block;
    }
    return {};
}

QTextCharFormat FormatAt(const QTextBlock& block) {
    return block.begin().fragment().charFormat();
}

QString CellText(QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

struct Sides {
    double Top, Bottom, Left, Right;
};

Sides Borders(QTextTable& table, int row, int column) {
    const QTextTableCellFormat f = table.cellAt(row, column).format().toTableCellFormat();
    const auto width = [](double w, QTextFrameFormat::BorderStyle style) {
        return style == QTextFrameFormat::BorderStyle_None ? 0.0 : w;
    };
    return {width(f.topBorder(), f.topBorderStyle()), width(f.bottomBorder(), f.bottomBorderStyle()),
            width(f.leftBorder(), f.leftBorderStyle()), width(f.rightBorder(), f.rightBorderStyle())};
}

// A report table as the reader sees it: its pieces in the document, the rows numbered across them.
struct WholeTable {
    std::vector<QTextTable*> Pieces;

    int Rows() const {
        int rows = 0;
        for (const QTextTable* piece : Pieces) rows += piece->rows();
        return rows;
    }
    // The piece that holds `row` of the whole table, and the row's number in it.
    std::pair<QTextTable*, int> At(int row) const {
        for (QTextTable* piece : Pieces) {
            if (row < piece->rows()) return {piece, row};
            row -= piece->rows();
        }
        throw std::out_of_range("no such table row");
    }
    QString Text(int row, int column) const {
        const auto [piece, inPiece] = At(row);
        return CellText(*piece, inPiece, column);
    }
    Sides Edges(int row, int column) const {
        const auto [piece, inPiece] = At(row);
        return Borders(*piece, inPiece, column);
    }
};

std::vector<WholeTable> WholeTables(QTextDocument& document) {
    std::vector<WholeTable> tables;
    for (QTextTable* piece : Tables(document)) {
        if (tables.empty() || !ReportDocumentWriter::ContinuesTable(*piece)) tables.emplace_back();
        tables.back().Pieces.push_back(piece);
    }
    return tables;
}

class ReportDocumentTest : public ::testing::Test {
  protected:
    void Write(const ModelDocument& model) {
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
        EXPECT_EQ(format.fontWeight() >= QFont::Bold, e.Bold) << e.Text;
        EXPECT_EQ(format.fontUnderline(), e.Underline) << e.Text;
        EXPECT_EQ(format.foreground().color(), e.Color) << e.Text;
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.Alignment) << e.Text;
    }
    // The value after a bold label is in the normal attribute on the same line.
    const QTextBlock laplace = BlockWith(Document, QStringLiteral("     TAU = "));
    EXPECT_EQ(laplace.text(), QStringLiteral("     TAU = 7     N = 20     SIG = 0.5     RNU = 2"));
    int normalRuns = 0;
    for (auto it = laplace.begin(); !it.atEnd(); ++it)
        normalRuns += it.fragment().charFormat().fontWeight() < QFont::Bold ? 1 : 0;
    EXPECT_EQ(normalRuns, 4);

    // The notice sits between indents of 500 twips (33.3 px at 96 dpi).
    const QTextBlock notice = BlockWith(Document, QString::fromUtf8(ReportBuilder::kNoticeText.data()));
    ASSERT_TRUE(notice.isValid());
    EXPECT_NEAR(notice.blockFormat().leftMargin(), 500.0 / 15.0, 1e-9);
    EXPECT_NEAR(notice.blockFormat().rightMargin(), 500.0 / 15.0, 1e-9);
}

TEST_F(ReportDocumentTest, TablesKeepTheirNamesCellsAndBorders) {
    Write(FullInputModel());
    const std::vector<WholeTable> tables = WholeTables(Document);
    std::vector<QString> names;
    for (const WholeTable& table : tables) names.push_back(ReportDocumentWriter::TableName(*table.Pieces[0]));
    const std::vector<QString> expected = {"Layer",
                                           "Fractures",
                                           "Fractures 2",
                                           "Freundlich Layer Data",
                                           "Radioactive Decay",
                                           "Initial Concentration Profile",
                                           "Concentration",
                                           "Concentration"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(tables.size(), expected.size());

    const WholeTable& layers = tables[0];
    EXPECT_EQ(layers.Rows(), 5);  // header, three layers, closing row
    EXPECT_EQ(layers.Pieces[0]->columns(), 7);
    EXPECT_EQ(layers.Text(0, 1), QStringLiteral("Width"));
    EXPECT_EQ(layers.Text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(layers.Text(2, 3), QStringLiteral("0.01 m^2/a"));
    EXPECT_EQ(layers.Text(4, 2), QString());
    const QTextCursor header = layers.At(0).first->cellAt(0, 1).firstCursorPosition();
    EXPECT_GE(header.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCursor body = layers.At(2).first->cellAt(layers.At(2).second, 3).firstCursorPosition();
    EXPECT_LT(body.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Header boxed; body lines left and right; the closing row adds the bottom line.
    struct Row {
        int Index;
        Sides Expected;
    };
    for (const Row& r : {Row{0, {1, 1, 1, 1}}, Row{2, {0, 0, 1, 1}}, Row{4, {0, 1, 1, 1}}}) {
        const Sides s = layers.Edges(r.Index, 3);
        EXPECT_NEAR(s.Top, r.Expected.Top, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Bottom, r.Expected.Bottom, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Left, r.Expected.Left, 1e-9) << "row " << r.Index;
        EXPECT_NEAR(s.Right, r.Expected.Right, 1e-9) << "row " << r.Index;
    }

    // A header of three lines is three centred blocks in its cell.
    const WholeTable& fractures = tables[1];
    EXPECT_EQ(fractures.Pieces[0]->columns(), 10);
    EXPECT_EQ(fractures.Text(0, 1), QStringLiteral("Fracture\nSpacing\n1"));
    EXPECT_EQ(fractures.Text(1, 7), QString()) << "the clay has two fracture sets";

    // With non-linear sorption the first row of each output time has a top line.
    const WholeTable& secondTime = tables[7];
    EXPECT_EQ(secondTime.Rows(), 3);
    EXPECT_EQ(secondTime.Text(0, 0), QStringLiteral("100"));
    EXPECT_NEAR(secondTime.Edges(0, 0).Top, 1, 1e-9);
}

TEST_F(ReportDocumentTest, WritingAgainReplacesTheReport) {
    Write(MonteCarloModel());
    const QString first = Document.toPlainText();
    const int blocks = Document.blockCount();
    Write(MonteCarloModel());
    EXPECT_EQ(Document.toPlainText(), first);
    EXPECT_EQ(Document.blockCount(), blocks);
    Write(OneLayerModel());
    EXPECT_FALSE(Document.toPlainText().contains(QStringLiteral("Monte Carlo")));
    EXPECT_EQ(Document.toPlainText().count(QStringLiteral("ROVIVOZe7")), 1);
}

// The one-layer model with `rows` result rows at one output time.
ModelDocument ManyRowsModel(int rows) {
    ModelDocument model = OneLayerModel();
    SOutput& out = model.OutputData;
    out.nTimes = 1;
    out.nDepths = rows;
    out.Times.assign(1, SOutputTime{});
    out.Times[0].Time = 10;
    for (int j = 0; j < rows; ++j) out.Times[0].Depths.push_back({0.01 * j, 1.0 * j});
    return model;
}

TEST_F(ReportDocumentTest, ALongTableIsWrittenInPiecesThatGoOnFromEachOther) {
    Write(ManyRowsModel(250));
    std::vector<QTextTable*> pieces;
    for (QTextTable* table : Tables(Document)) {
        if (ReportDocumentWriter::TableName(*table) == QStringLiteral("Concentration")) pieces.push_back(table);
    }
    // Header, 250 rows and the closing row: the header with the first row, then pieces of 100.
    ASSERT_EQ(pieces.size(), 4u);
    const int rows[] = {2, 100, 100, 50};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->rows(), rows[i]) << "piece " << i;
        EXPECT_EQ(ReportDocumentWriter::ContinuesTable(*pieces[i]), i > 0) << "piece " << i;
        EXPECT_EQ(pieces[i]->format().columnWidthConstraints(), pieces[0]->format().columnWidthConstraints());
        EXPECT_EQ(pieces[i]->format().cellPadding(), pieces[0]->format().cellPadding());
    }
    // No paragraph between the pieces: each piece begins right after the one before, the end of one
    // and the start of the other being all that lies between their cells.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->firstPosition(), pieces[i - 1]->lastPosition() + 2) << "piece " << i;
    // The rows go on across the joins: data row 1 ends the first piece, row 2 begins the second, row
    // 102 the third.
    EXPECT_EQ(pieces[0]->format().headerRowCount(), 1) << "kept on the page of the first row";
    for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->format().headerRowCount(), 0);
    EXPECT_EQ(CellText(*pieces[0], 1, 1), QString::fromStdString(ReportE(0.0, 4)));
    EXPECT_EQ(CellText(*pieces[1], 0, 1), QString::fromStdString(ReportE(0.01, 4)));
    EXPECT_EQ(CellText(*pieces[2], 0, 1), QString::fromStdString(ReportE(0.01 * 101, 4)));
    EXPECT_EQ(CellText(*pieces[3], 48, 2), QString::fromStdString(ReportE(249.0, 4)));
    EXPECT_NEAR(Borders(*pieces[3], 49, 1).Bottom, 1, 1e-9) << "the closing row ends the last piece";
    EXPECT_NEAR(Borders(*pieces[2], 0, 1).Top, 0, 1e-9) << "no line at a join";
}

// The text of a PDF, as pdftotext reads it.
std::string PdfText(const std::filesystem::path& pdf) {
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return FileText(text);
}

// A report of `lines` paragraphs and then a table of a header row and `rows` body rows (in pieces when
// longer than a piece), saved as PDF: the text of each page as pdftotext reads it.
std::vector<std::string> PagesOfTableAfter(int lines, int rows, const std::filesystem::path& pdf) {
    QTextDocument document;
    {
        ReportDocumentWriter writer(document);
        writer.SetAttribute(ReportAttribute::Normal);
        for (int i = 0; i < lines; ++i) {
            writer.NewParagraph();
            writer.WriteText("Text line " + std::to_string(i + 1));
        }
        ReportTable table(writer);
        table.Begin("Concentration", 60, 0, {"Head depth", "Head conc"});
        for (int r = 0; r < rows; ++r) {
            table.SetText(0, "Row " + std::to_string(r + 1));
            table.SetText(1, std::to_string(r * 7));
            table.AddRow();
        }
        table.AddClosingRow();
        table.End(100, 100);
    }
    if (ReportView::WriteReport(document, pdf, ReportFileFormat::Pdf) != ReportView::WriteResult::Written) return {};
    std::vector<std::string> pages;
    std::istringstream text(PdfText(pdf));
    for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
    return pages;
}

// The last line of a page that holds text.
std::string LastLine(const std::string& page) {
    std::istringstream lines(page);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    }
    return last;
}

TEST(ReportPagesTest, ATableHeaderRowNeverEndsAPageAlone) {
    TempDir folder;
    // The table begins on every line of a page in turn, so that once it begins at the foot; short and
    // long (in pieces) tables alike.
    int breaks = 0;
    for (const int rows : {3, 150}) {
        for (int lines = 44; lines < 60; ++lines) {
            const std::vector<std::string> pages =
                PagesOfTableAfter(lines, rows, folder / ("table" + std::to_string(lines) + ".pdf"));
            ASSERT_GE(pages.size(), 1u) << lines;
            for (std::size_t p = 0; p < pages.size(); ++p) {
                EXPECT_EQ(LastLine(pages[p]).find("Head depth"), std::string::npos)
                    << "page " << p + 1 << " of the table after " << lines << " lines, " << rows << " rows";
            }
            // The first body row is on the page of the header row.
            for (const std::string& page : pages) {
                if (page.find("Head depth") == std::string::npos) continue;
                EXPECT_NE(page.find("Row 1 "), std::string::npos) << lines << " lines, " << rows << " rows";
                break;
            }
            if (pages.size() > 1 && pages[0].find("Text line " + std::to_string(lines)) != std::string::npos &&
                pages[0].find("Head depth") == std::string::npos)
                ++breaks;
        }
    }
    EXPECT_GT(breaks, 0) << "some table went to the next page whole";
}

class ReportViewTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        View.ShowReport(PeakSearchModel());
    }
    QAction& Action(const char* name) {
        QAction* action = View.findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) throw std::runtime_error(std::string("no action ") + name);
        return *action;
    }

    ReportView View;
    TempDir Folder;
};

TEST_F(ReportViewTest, ShowsTheReportEditableUnderItsToolbars) {
    auto* text = View.findChild<QTextEdit*>(QStringLiteral("WPRichText"));
    auto* toolbar = View.findChild<QToolBar*>(QStringLiteral("ListToolbar"));
    auto* edits = View.findChild<QToolBar*>(QStringLiteral("ListEditBar"));
    auto* formats = View.findChild<QToolBar*>(QStringLiteral("ListFormatBar"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(edits, nullptr);
    ASSERT_NE(formats, nullptr);
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(&View.ToolBar(), toolbar);
    struct Bar {
        QToolBar* Toolbar;
        std::vector<const char*> Actions;
    };
    const Bar bars[] = {
        {toolbar, {"PrintReportBtn", "SavePdfBtn", "SaveHtmlBtn", "SaveOdtBtn", "PrinterSetupBtn"}},
        {edits,
         {"UndoBtn", "CopyBtn", "CutBtn", "PasteBtn", "SelectAllBtn", "FindBtn", "ReplaceBtn", "AlignLeftBtn",
          "AlignCenterBtn", "AlignRightBtn", "AlignJustifyBtn"}},
        {formats,
         {"FontColorBtn", "BackgroundColorBtn", "ParagraphColorBtn", "BoldBtn", "ItalicBtn", "UnderlineBtn",
          "SuperscriptBtn", "SubscriptBtn"}},
    };
    for (const Bar& bar : bars) {
        for (const char* name : bar.Actions)
            EXPECT_TRUE(bar.Toolbar->actions().contains(&Action(name))) << name;
    }
    for (const char* name : {"FontNameCombo", "FontSizeCombo"})
        EXPECT_NE(formats->findChild<QComboBox*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(
        text->toPlainText().contains(QStringLiteral("Maximum Base Concentration and Time of Occurrence")));

    const QString first = text->toPlainText();
    View.ShowReport(PeakSearchModel());
    EXPECT_EQ(text->toPlainText(), first) << "a second call shows the same report, not two";
}

TEST_F(ReportViewTest, PrintsOnThePrinterTheDialogChose) {
    const std::filesystem::path printed = Folder / "printed.pdf";
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
    });
    Action("PrintReportBtn").trigger();
    EXPECT_EQ(FileText(printed).substr(0, 5), "%PDF-");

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
    const Case cases[] = {
        {"SavePdfBtn", "Save Report as PDF", "report", "report.pdf", "%PDF-"},
        {"SaveHtmlBtn", "Save Report as HTML", "report.htm", "report.htm", "<!DOCTYPE"},
        {"SaveOdtBtn", "Save Report as OpenDocument Text", "report", "report.odt", "PK"},
    };
    for (const Case& c : cases) {
        Script.ExpectSaveFile(Folder / c.Chosen, QString::fromLatin1(c.Caption));
        Action(c.Action).trigger();
        const std::string text = FileText(Folder / c.Written);
        EXPECT_EQ(text.substr(0, c.Start.size()), c.Start) << c.Written;
    }
    const std::string html = FileText(Folder / "report.htm");
    EXPECT_NE(html.find("Preceeding Concentration"), std::string::npos);
    EXPECT_NE(html.find("2.3457E+02"), std::string::npos);
}

TEST_F(ReportViewTest, CancelledOrFailedSaveWritesNothing) {
    Script.ExpectSaveFile(std::nullopt);
    Action("SavePdfBtn").trigger();
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));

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
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool writable = std::ofstream(locked / "probe").is_open();  // root may write anyway
    if (!writable) {
        Script.ExpectSaveFile(locked / "report.html");
        Script.ExpectMessage(QStringLiteral("Error"), QStringLiteral("could not be saved"), MessageAnswer::Ok,
                             TextMatch::Contains);
        Action("SaveHtmlBtn").trigger();
        EXPECT_EQ(FileText(locked / "report.html"), "kept");
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(ReportViewTest, ALongReportShownIsLaidOutToItsEndWhileTheEventLoopRuns) {
    View.resize(800, 600);
    View.show();
    View.ShowReport(ManyRowsModel(3000));
    QAbstractTextDocumentLayout* layout = View.Document().documentLayout();
    // The layout goes on in steps on its timer; a bounded number of turns of the event loop, not a
    // time, tells a layout that never ends from one that does.
    int turns = 0;
    const auto busy = [&] {
        // The whole report may still be written on its thread; then it is shown and laid out.
        if (!View.ReportComplete()) return true;
        layout = View.Document().documentLayout();
        return !QAbstractEventDispatcher::instance()->registeredTimers(layout).isEmpty();
    };
    while (busy() && turns < 100000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++turns;
    }
    EXPECT_TRUE(QAbstractEventDispatcher::instance()->registeredTimers(layout).isEmpty());
    QTextDocument& document = View.Document();
    const QTextBlock last = document.lastBlock();
    ASSERT_NE(last.layout(), nullptr);
    EXPECT_GT(last.layout()->lineCount(), 0) << "the end of the report is laid out";
    // The end lies below every table piece: the last one ends above the notice.
    const std::vector<QTextTable*> tables = Tables(document);
    ASSERT_FALSE(tables.empty());
    EXPECT_LT(layout->frameBoundingRect(tables.back()).bottom(), layout->blockBoundingRect(last).top());
    EXPECT_GT(layout->documentSize().height(), 3000 * 10.0) << "some ten pixels a row at least";
}

// A cursor selecting the first occurrence of the text.
QTextCursor Select(QTextEdit& edit, const QString& text) {
    QTextCursor found = edit.document()->find(text);
    edit.setTextCursor(found);
    return found;
}

QTextCursor Reselect(QTextDocument& document, int anchor, int position) {
    QTextCursor cursor(&document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

// The format of the selected characters (the one after the anchor).
QTextCharFormat SelectedFormat(const QTextCursor& selection) {
    QTextCursor first(selection.document());
    first.setPosition(selection.selectionStart() + 1);
    return first.charFormat();
}

TEST_F(ReportViewTest, FormatButtonsChangeTheSelectionAndUndoRevertsThem) {
    QTextEdit& edit = View.TextView();
    const QString family = QFontDatabase::families().value(0, QStringLiteral("Sans"));
    using Check = std::function<bool(const QTextCursor&)>;
    const auto format = [](std::function<bool(const QTextCharFormat&)> test) -> Check {
        return [test](const QTextCursor& c) { return test(SelectedFormat(c)); };
    };
    const auto aligned = [](Qt::Alignment alignment) -> Check {
        return [alignment](const QTextCursor& c) {
            return (c.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) == alignment;
        };
    };
    struct Case {
        const char* Button;  // an action, or a list given the text in Choose
        const char* Target;
        std::optional<QColor> Color;
        const char* Choose;
        Check Changed;
    };
    const Case cases[] = {
        {"BoldBtn", "Version", {}, nullptr, format([](auto& f) { return f.fontWeight() >= QFont::Bold; })},
        {"ItalicBtn", "Version", {}, nullptr, format([](auto& f) { return f.fontItalic(); })},
        {"UnderlineBtn", "Version", {}, nullptr, format([](auto& f) { return f.fontUnderline(); })},
        {"SuperscriptBtn", "Version", {}, nullptr,
         format([](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; })},
        {"SubscriptBtn", "Version", {}, nullptr,
         format([](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; })},
        {"FontColorBtn", "Version", QColor(Qt::darkGreen), nullptr,
         format([](auto& f) { return f.foreground().color() == QColor(Qt::darkGreen); })},
        {"BackgroundColorBtn", "Version", QColor(Qt::yellow), nullptr,
         format([](auto& f) { return f.background().color() == QColor(Qt::yellow); })},
        {"ParagraphColorBtn", "Version", QColor(Qt::cyan), nullptr,
         [](const QTextCursor& c) { return c.blockFormat().background().color() == QColor(Qt::cyan); }},
        {"FontNameCombo", "Version", {}, "family",
         format([family](auto& f) { return f.fontFamilies().toStringList() == QStringList{family}; })},
        {"FontSizeCombo", "Version", {}, "18", format([](auto& f) { return f.fontPointSize() == 18; })},
        {"AlignLeftBtn", "Version", {}, nullptr, aligned(Qt::AlignLeft)},
        {"AlignRightBtn", "Version", {}, nullptr, aligned(Qt::AlignRight)},
        {"AlignJustifyBtn", "Version", {}, nullptr, aligned(Qt::AlignJustify)},
        {"AlignCenterBtn", "Layer Properties", {}, nullptr, aligned(Qt::AlignHCenter)},
    };
    // A colour chosen puts its swatch on the button; the format toolbar keeps its size.
    const QToolBar* formats = View.findChild<QToolBar*>(QStringLiteral("ListFormatBar"));
    ASSERT_NE(formats, nullptr);
    const QSize formatsSize = formats->sizeHint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        const QString text = QString::fromLatin1(c.Target);
        const QTextCursor selected = Select(edit, text);
        ASSERT_FALSE(selected.isNull());
        const int anchor = selected.anchor();
        const int position = selected.position();
        const QTextCharFormat before = SelectedFormat(selected);
        const QString plain = edit.toPlainText();
        ASSERT_FALSE(c.Changed(selected)) << "already so before the button";

        if (c.Color) Script.ExpectColor(*c.Color);
        if (c.Choose != nullptr) {
            auto* list = View.findChild<QComboBox*>(QString::fromLatin1(c.Button));
            ASSERT_NE(list, nullptr);
            emit list->textActivated(std::string_view(c.Choose) == "family" ? family : QString::fromLatin1(c.Choose));
        } else {
            Action(c.Button).trigger();
        }
        EXPECT_TRUE(c.Changed(Reselect(View.Document(), anchor, position)));
        EXPECT_EQ(edit.toPlainText(), plain) << "formatting keeps the text";
        EXPECT_EQ(formats->sizeHint(), formatsSize);

        Action("UndoBtn").trigger();
        const QTextCursor undone = Reselect(View.Document(), anchor, position);
        EXPECT_FALSE(c.Changed(undone)) << "undo reverts it";
        EXPECT_EQ(SelectedFormat(undone), before);
        Script.Verify();
    }
}

TEST_F(ReportViewTest, EditButtonsChangeTheTextAndUndoRevertsThem) {
    QTextEdit& edit = View.TextView();
    const QString original = edit.toPlainText();

    Select(edit, QStringLiteral("Version"));
    Action("CopyBtn").trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Version"));
    Action("CutBtn").trigger();
    EXPECT_TRUE(BlockWith(View.Document(), QStringLiteral(" 7.00")).text().startsWith(QStringLiteral(" 7.00")));
    Action("UndoBtn").trigger();
    EXPECT_EQ(edit.toPlainText(), original);

    QTextCursor end = Select(edit, QStringLiteral("7.00"));
    end.clearSelection();
    edit.setTextCursor(end);
    Action("PasteBtn").trigger();
    EXPECT_TRUE(edit.toPlainText().contains(QStringLiteral("Version 7.00Version")));
    Action("UndoBtn").trigger();
    EXPECT_EQ(edit.toPlainText(), original);

    Action("SelectAllBtn").trigger();
    EXPECT_EQ(edit.textCursor().selectedText().size(), View.Document().characterCount() - 1);
}

TEST_F(ReportViewTest, FindSelectsTheNextOccurrenceAndReplaceChangesEveryOne) {
    QTextEdit& edit = View.TextView();
    const QString original = edit.toPlainText();
    const QString word = QStringLiteral("Concentration");
    const qsizetype occurrences = original.count(word);
    ASSERT_GE(occurrences, 2);

    Script.ExpectInput(QStringLiteral("Find"), QStringLiteral("Find what:"), word);
    Action("FindBtn").trigger();
    EXPECT_EQ(edit.textCursor().selectedText(), word);
    const int first = edit.textCursor().position();
    Script.ExpectInput(QStringLiteral("Find"), QStringLiteral("Find what:"), word);
    Action("FindBtn").trigger();
    EXPECT_GT(edit.textCursor().position(), first) << "the next one after the cursor";

    Script.ExpectInput(QStringLiteral("Find"), QStringLiteral("Find what:"), QStringLiteral("no such text"));
    Script.ExpectMessage(QStringLiteral("Find"), QStringLiteral("\"no such text\" was not found."),
                         MessageAnswer::Ok);
    Action("FindBtn").trigger();

    Script.ExpectInput(QStringLiteral("Replace"), QStringLiteral("Find what:"), word);
    Script.ExpectInput(QStringLiteral("Replace"), QStringLiteral("Replace with:"), QStringLiteral("Conc."));
    Action("ReplaceBtn").trigger();
    EXPECT_EQ(edit.toPlainText().count(word), 0);
    EXPECT_EQ(edit.toPlainText().count(QStringLiteral("Conc.")), occurrences + original.count(QStringLiteral("Conc.")));
    Action("UndoBtn").trigger();
    EXPECT_EQ(edit.toPlainText(), original) << "one undo reverts every replacement";
}

TEST_F(ReportViewTest, PrintsTheEditedReportOnThePrinterSetUpBefore) {
    const std::filesystem::path printed = Folder / "edited.pdf";
    Script.ExpectInput(QStringLiteral("Replace"), QStringLiteral("Find what:"), QStringLiteral("Peak at the base"));
    Script.ExpectInput(QStringLiteral("Replace"), QStringLiteral("Replace with:"), QStringLiteral("Checked by hand"));
    Action("ReplaceBtn").trigger();
    QTextCursor end(&View.Document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("Signed off"));

    Script.ExpectPrintSetup(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
    });
    Action("PrinterSetupBtn").trigger();
    Script.ExpectPrint(true);
    Action("PrintReportBtn").trigger();

    const std::string text = PdfText(printed);
    EXPECT_NE(text.find("Checked by hand"), std::string::npos) << text;
    EXPECT_NE(text.find("Signed off"), std::string::npos);
    EXPECT_EQ(text.find("Peak at the base"), std::string::npos);
    EXPECT_NE(text.find("Maximum Base Concentration"), std::string::npos);

    // A new report drops the edits.
    View.ShowReport(PeakSearchModel());
    EXPECT_FALSE(View.TextView().toPlainText().contains(QStringLiteral("Signed off")));
}

TEST_F(ReportViewTest, SavePickerIsOfferedAFileNamedAfterTheModelInAFolderThatExists) {
    const test::ScopedEnv home("HOME", Folder.Path().string());
    const test::ScopedEnv documents("XDG_DOCUMENTS_DIR", (Folder / "Documents").string());
    struct Case {
        const char* Title;
        int Model;
        const char* Action;
        bool DocumentsExist;
        const char* Expected;  // under the folder
    };
    const Case cases[] = {
        {"Clay liner", 3, "SavePdfBtn", false, "Clay liner.pdf"},
        {"Clay liner", 3, "SaveOdtBtn", true, "Documents/Clay liner.odt"},
        {"", 7, "SavePdfBtn", true, "Documents/Model 7.pdf"},
        {"  Cell 4/5: \"east\"?  ", 2, "SaveHtmlBtn", true, "Documents/Cell 4_5_ _east__.html"},
        {" .. ", 9, "SaveOdtBtn", true, "Documents/Model 9.odt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        if (c.DocumentsExist) std::filesystem::create_directories(Folder / "Documents");
        else std::filesystem::remove_all(Folder / "Documents");
        ModelDocument model = OneLayerModel();
        model.GeneralData.Title = c.Title;
        model.ModelID = c.Model;
        View.ShowReport(model);
        Script.ExpectSaveFile(std::nullopt);
        Action(c.Action).trigger();
        ASSERT_FALSE(Script.Shown().empty());
        EXPECT_EQ(Script.Shown().back().Text, QString::fromStdString((Folder / c.Expected).string()));
    }
}

// The simulations of the long Monte Carlo reports below, a tenth under the sanitizers, whose report
// is written many times slower (the full sizes are BM_ReportMonteCarloDoubleLiner's, BM_ReportSavePdf's
// and BM_ReportSaveText's).
constexpr int kAllSimulations = kSanitized ? 100 : 1000;
constexpr int kSavedSimulations = kSanitized ? 10 : 100;

// A Monte Carlo model of 1000 simulations (or as many as given) with "List All Results": the raw
// results of a double liner, 43 depths at 3 output times in each simulation's table.
ModelDocument AllResultsModel(int kSimulations = 1000) {
    constexpr int kDepths = 43;
    constexpr int kTimes = 3;
    ModelDocument model = OneLayerModel();
    model.MonteCarlo = true;
    model.All = true;
    model.NSim = kSimulations;
    model.NVar = 1;
    model.NRange = 10;
    SMonteVar velocity;
    velocity.Code = 1;
    velocity.Distr = 1;
    velocity.Minimum = 0.01;
    velocity.Maximum = 0.03;
    model.MonteVarList = {velocity};
    SMonteResult& raw = model.MonteResultData;
    for (int d = 0; d < kDepths; ++d) raw.Depth.push_back(0.25 * d);
    for (int s = 0; s < kSimulations; ++s) {
        raw.Time.emplace_back();
        raw.Conc.emplace_back();
        for (int t = 0; t < kTimes; ++t) {
            raw.Time.back().push_back(100.0 * (t + 1));
            std::vector<double> conc;
            for (int d = 0; d < kDepths; ++d) conc.push_back(500.0 / (1 + s + d + t));
            raw.Conc.back().push_back(std::move(conc));
        }
        raw.Value.push_back({0.01 + 0.00002 * s});
    }
    return model;
}

// The event loop turns until the work waited for is done (test::TurnEventLoopUntil); a Heartbeat must be
// alive, which wakes each turn.
using test::TurnEventLoopUntil;

using test::PaintWatch;

// How soon the first page is on the screen, and how long the event loop stands still meanwhile, are
// BM_ReportMonteCarloDoubleLiner's to measure (shown_ms, stall_ms); here the order of what the user sees.
TEST_F(ReportViewTest, AllMonteCarloResultsShowTheirFirstPageAtOnceAndTheRestWhileTheWindowAnswers) {
    const ModelDocument model = AllResultsModel(kAllSimulations);
    View.resize(900, 700);
    View.show();
    QCoreApplication::processEvents();
    PaintWatch paints(*View.TextView().viewport());
    const Heartbeat heartbeat;
    View.ShowReport(model);
    TurnEventLoopUntil([&] { return paints.Painted; });
    EXPECT_TRUE(paints.Painted);
    ASSERT_FALSE(View.ReportComplete()) << "a report this long is written whole on its thread";
    // The first part: the start of the listing, read-only, not to be saved or printed half.
    EXPECT_TRUE(View.TextView().toPlainText().contains(QStringLiteral("Simulation: 1")));
    EXPECT_TRUE(View.TextView().isReadOnly());
    EXPECT_FALSE(Action("SavePdfBtn").isEnabled());
    EXPECT_FALSE(Action("PrintReportBtn").isEnabled());
    EXPECT_FALSE(View.EditBar().isEnabled());

    // The event loop turns while the rest is written on its thread: the heartbeat beats before the whole
    // report is there.
    int beatsWhileWriting = 0;
    TurnEventLoopUntil([&] {
        if (View.ReportComplete()) return true;
        beatsWhileWriting = heartbeat.Beats();
        return false;
    });
    ASSERT_TRUE(View.ReportComplete());
    EXPECT_GT(beatsWhileWriting, 0) << "the event loop ran while the whole report was written";
    const QString text = View.TextView().toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Simulation: %1").arg(kAllSimulations)));
    EXPECT_EQ(text.count(QStringLiteral("Simulation: ")), kAllSimulations);
    EXPECT_TRUE(text.contains(QString::fromStdString(std::string(ReportBuilder::kNoticeText))));
    EXPECT_FALSE(View.TextView().isReadOnly());
    EXPECT_TRUE(Action("SavePdfBtn").isEnabled());
    EXPECT_TRUE(View.EditBar().isEnabled());

    // Asked again while the whole report is written: the one being written is dropped, and the report
    // shown is the last one asked for.
    View.ShowReport(model);
    ModelDocument other = OneLayerModel();
    other.GeneralData.Title = "Asked for last";
    View.ShowReport(other);
    EXPECT_TRUE(View.ReportComplete());
    TurnEventLoopUntil([] { return false; }, 50);  // nothing of the dropped one comes back
    EXPECT_TRUE(View.TextView().toPlainText().contains(QStringLiteral("Asked for last")));
    EXPECT_FALSE(View.TextView().toPlainText().contains(QStringLiteral("Simulation: ")));
}

// The progress window of a save, once it is up.
ProgressForm* ShownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<ProgressForm*>(widget);
        if (form != nullptr && form->isVisible()) return form;
    }
    return nullptr;
}

// While it lives, looks at the progress window of a save every 5 ms: the texts it showed, in turn, and
// Cancel pressed as the user presses it, once cancelWhen holds for the text shown (the texts so far
// given, the latest last).
class ProgressWatch {
  public:
    using When = std::function<bool(const QString& text, const std::vector<QString>& texts)>;
    explicit ProgressWatch(When cancelWhen = {}) : CancelWhen(std::move(cancelWhen)) {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            ProgressForm* progress = ShownProgress();
            if (progress == nullptr || Cancelled) return;
            const QString text = progress->findChild<QLabel*>(QStringLiteral("ProgressLabel"))->text();
            if (Texts.empty() || Texts.back() != text) Texts.push_back(text);
            if (!CancelWhen || !CancelWhen(text, Texts)) return;
            progress->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            Cancelled = true;
        });
        Timer.start();
    }
    bool Showed(const QString& text) const { return std::find(Texts.begin(), Texts.end(), text) != Texts.end(); }

    std::vector<QString> Texts;
    bool Cancelled = false;

  private:
    When CancelWhen;
    QTimer Timer;
};

TEST_F(ReportViewTest, ALongSaveShowsItsProgressAndCancelLeavesNoFile) {
    View.show();
    View.ShowReport(ManyRowsModel(kSanitized ? 2000 : 5000));
    TurnEventLoopUntil([&] { return View.ReportComplete(); });
    const std::filesystem::path file = Folder / "report.pdf";
    const std::filesystem::path kept = Folder / "kept.pdf";
    std::ofstream(kept) << "the earlier report";

    struct Case {
        std::filesystem::path File;
        std::string Before;  // empty: no file before
    };
    for (const Case& c : {Case{file, {}}, Case{kept, "the earlier report"}}) {
        SCOPED_TRACE(c.File.string());
        int steps = 0;
        // Some steps of the layout, then Cancel.
        ProgressWatch watch([&](const QString&, const std::vector<QString>&) { return ++steps >= 3; });
        Script.ExpectSaveFile(c.File);
        Action("SavePdfBtn").trigger();  // a cancelled save says nothing: no message is expected
        Script.Verify();
        EXPECT_TRUE(watch.Cancelled) << "the progress window was up long enough to be cancelled";
        if (c.Before.empty()) EXPECT_FALSE(std::filesystem::exists(c.File));
        else EXPECT_EQ(FileText(c.File), c.Before);
        EXPECT_EQ(ShownProgress(), nullptr) << "the progress window has gone";
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
            EXPECT_EQ(entry.path().extension() != ".pdf" && entry.path() != kept, false) << entry.path();
    }
    // Not cancelled: the whole report, with a progress window on the way.
    const ProgressWatch watch;
    Script.ExpectSaveFile(file);
    Action("SavePdfBtn").trigger();
    EXPECT_FALSE(watch.Texts.empty()) << "the progress window was up";
    EXPECT_EQ(FileText(file).substr(0, 5), "%PDF-");
}

// How long the event loop may stand still while a report is saved is BM_ReportSavePdf's and
// BM_ReportSaveText's to measure (stall_ms); the tests see that it turns between the steps at all.
TEST_F(ReportViewTest, ABigPdfSaveKeepsTheEventLoopRunningAndCancelLeavesNoFile) {
    // 100 simulations of all results: some 360 pages, a document that took half a second to copy for
    // the pages in one piece, and seconds to lay out.
    View.show();
    View.ShowReport(AllResultsModel(kSavedSimulations));
    TurnEventLoopUntil([&] { return View.ReportComplete(); });
    ASSERT_TRUE(View.ReportComplete());
    const std::filesystem::path file = Folder / "all results.pdf";

    // Some pages painted, then Cancel.
    const ProgressWatch watch([](const QString& text, const std::vector<QString>&) {
        return text.startsWith(QStringLiteral("Page ")) && !text.startsWith(QStringLiteral("Page 1 ")) &&
               !text.startsWith(QStringLiteral("Page 2 "));
    });
    Script.ExpectSaveFile(file);
    const Heartbeat heartbeat;
    Action("SavePdfBtn").trigger();  // a cancelled save says nothing: no message is expected
    const int beats = heartbeat.Beats();
    Script.Verify();
    ASSERT_TRUE(watch.Cancelled) << "the save reached its pages";
    EXPECT_GT(beats, 0) << "the event loop ran through the copy, the layout and the pages";
    // The work told its way: the copy, the layout, the pages.
    const std::vector<QString>& texts = watch.Texts;
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], QStringLiteral("Preparing the report..."));
    EXPECT_TRUE(watch.Showed(QStringLiteral("Laying out the report...")));
    EXPECT_TRUE(texts.back().startsWith(QStringLiteral("Page "))) << texts.back().toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path())) << "no file, no partial file";
    EXPECT_EQ(ShownProgress(), nullptr);
}

// What the save wrote before it was made in slices: the document's HTML, or its OpenDocument file, in
// one call on the window's thread.
std::string OneCallText(const QTextDocument& document, ReportFileFormat format) {
    if (format == ReportFileFormat::Html) return document.toHtml().toUtf8().toStdString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "ODF");
    EXPECT_TRUE(writer.write(&document));
    return bytes.toStdString();
}

// An OpenDocument part with each reference to a style of its own ("...style-name=") replaced by what
// the style says, and the styles' definitions taken out: the writer names a style after the number of
// its format in the document, and a copy of the document numbers its formats in another order.
std::string ResolvedStyles(const std::string& xml) {
    const std::string open = "<style:style style:name=\"";
    const std::string close = "</style:style>";
    std::map<std::string, std::string> styles;
    std::string rest;
    std::size_t at = 0;
    for (;;) {
        const std::size_t start = xml.find(open, at);
        if (start == std::string::npos) break;
        const std::size_t nameEnd = xml.find('"', start + open.size());
        const std::size_t end = xml.find(close, nameEnd);
        if (nameEnd == std::string::npos || end == std::string::npos) break;
        rest.append(xml, at, start - at);
        styles[xml.substr(start + open.size(), nameEnd - start - open.size())] =
            xml.substr(nameEnd + 1, end - nameEnd - 1);
        at = end + close.size();
    }
    rest.append(xml, at, std::string::npos);
    const std::string reference = "style-name=\"";
    std::string resolved;
    at = 0;
    for (;;) {
        const std::size_t start = rest.find(reference, at);
        const std::size_t value = start + reference.size();
        const std::size_t end = start == std::string::npos ? start : rest.find('"', value);
        if (end == std::string::npos) break;
        resolved.append(rest, at, value - at);
        const auto style = styles.find(rest.substr(value, end - value));
        resolved += style != styles.end() ? style->second : "?" + rest.substr(value, end - value);
        at = end;
    }
    resolved.append(rest, at, std::string::npos);
    return resolved;
}

// The text of a saved report to compare: an HTML file whole; of an OpenDocument file its parts, their
// styles resolved (the zip's own bytes carry the time it was written).
std::string ComparableText(const std::filesystem::path& file, ReportFileFormat format) {
    if (format == ReportFileFormat::Html) return FileText(file);
    std::string text;
    for (const std::string& entry : ZipEntries(file)) {
        text += entry + "\n";
        const std::string part = ZipEntry(file, entry);
        text += entry.size() > 4 && entry.substr(entry.size() - 4) == ".xml" ? ResolvedStyles(part) : part;
    }
    return text;
}

TEST_F(ReportViewTest, ABigHtmlOrOdtSaveKeepsTheEventLoopRunningWritesWhatOneCallWroteAndCancelLeavesNoFile) {
    // 100 simulations of all results: their HTML took some 0.4 s in one call, their ODT some 0.3 s.
    View.show();
    View.ShowReport(AllResultsModel(kSavedSimulations));
    TurnEventLoopUntil([&] { return View.ReportComplete(); });
    ASSERT_TRUE(View.ReportComplete());
    struct Case {
        ReportFileFormat Format;
        const char* Button;
        const char* File;
    };
    for (const Case& c : {Case{ReportFileFormat::Html, "SaveHtmlBtn", "all results.html"},
                          Case{ReportFileFormat::OpenDocument, "SaveOdtBtn", "all results.odt"}}) {
        SCOPED_TRACE(c.Button);
        const std::filesystem::path file = Folder / c.File;
        // Cancel while the text is written on its thread: no file, no partial file.
        {
            const ProgressWatch watch([](const QString& text, const std::vector<QString>& texts) {
                return text == QStringLiteral("Writing the report...") && texts.size() >= 2;
            });
            Script.ExpectSaveFile(file);
            {
                const Heartbeat heartbeat;
                Action(c.Button).trigger();  // a cancelled save says nothing: no message is expected
                EXPECT_GT(heartbeat.Beats(), 0) << "the event loop ran through the cancelled save";
            }
            Script.Verify();
            ASSERT_TRUE(watch.Cancelled) << "the save reached the writing of its text";
            ASSERT_GE(watch.Texts.size(), 2u);
            EXPECT_EQ(watch.Texts[0], QStringLiteral("Preparing the report..."));
        }
        EXPECT_TRUE(std::filesystem::is_empty(Folder.Path())) << "no file, no partial file";
        EXPECT_EQ(ShownProgress(), nullptr);

        // Saved whole: what the one call wrote, while the event loop ran.
        int beats = 0;
        {
            const ProgressWatch watch;
            Script.ExpectSaveFile(file);
            {
                const Heartbeat heartbeat;
                Action(c.Button).trigger();
                beats = heartbeat.Beats();
            }
            Script.Verify();
            EXPECT_TRUE(watch.Showed(QStringLiteral("Writing the report..."))) << "the progress window told the writing";
        }
        EXPECT_GT(beats, 0) << "the event loop ran through the copy and the writing";
        ASSERT_TRUE(std::filesystem::exists(file));
        const std::filesystem::path reference = Folder / "one call";
        {
            std::ofstream out(reference, std::ios::binary);
            out << OneCallText(View.Document(), c.Format);
        }
        const std::string saved = ComparableText(file, c.Format);
        EXPECT_GT(saved.size(), 100000u);
        EXPECT_TRUE(saved == ComparableText(reference, c.Format)) << "the saved text is the one call's";
        std::filesystem::remove(reference);
        std::filesystem::remove(file);
    }
}

// The page's width and height in whole points, as the PDF's first page gives them ("612 x 792").
std::string MediaBox(const std::filesystem::path& pdf) {
    const std::string text = FileText(pdf);
    const std::size_t at = text.find("/MediaBox [");
    if (at == std::string::npos) return {};
    std::istringstream box(text.substr(at + 11));
    double left = 0, bottom = 0, right = 0, top = 0;
    box >> left >> bottom >> right >> top;
    return std::to_string(std::lround(right - left)) + " x " + std::to_string(std::lround(top - bottom));
}

TEST_F(ReportViewTest, PrinterSetupGivesThePdfItsPageAndPrintProposesTheModelTitle) {
    const std::filesystem::path portrait = Folder / "portrait.pdf";
    Script.ExpectSaveFile(portrait);
    Action("SavePdfBtn").trigger();
    EXPECT_EQ(MediaBox(portrait), "612 x 792") << "Letter, portrait";

    Script.ExpectPrintSetup(true, [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    });
    Action("PrinterSetupBtn").trigger();
    const std::filesystem::path landscape = Folder / "landscape.pdf";
    Script.ExpectSaveFile(landscape);
    Action("SavePdfBtn").trigger();
    EXPECT_EQ(MediaBox(landscape), "842 x 595") << "A4, landscape";

    // Print offers the model's title, made a safe file name, in the documents folder; a file the user
    // chose instead is kept for the next print.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    ModelDocument model = OneLayerModel();
    model.GeneralData.Title = "Cell 4/5: east";
    const std::filesystem::path documents = Folder / "Documents";
    std::filesystem::create_directories(documents);
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    View.ShowReport(model);
    QString offered;
    QString job;
    const std::filesystem::path chosen = Folder / "chosen.pdf";
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        offered = printer.outputFileName();
        job = printer.docName();
        printer.setOutputFileName(QString::fromStdString(chosen.string()));
    });
    Action("PrintReportBtn").trigger();
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(offered, QString::fromStdString((documents / "Cell 4_5_ east.pdf").string()));
    EXPECT_EQ(job, QStringLiteral("Cell 4/5: east"));
    EXPECT_EQ(MediaBox(chosen), "842 x 595") << "printed to a file on the page set up";
    Script.ExpectPrint(false, [&](QPrinter& printer) { offered = printer.outputFileName(); });
    Action("PrintReportBtn").trigger();
    EXPECT_EQ(offered, QString::fromStdString(chosen.string()));
}

// A report with what the copy for the pages must keep: tables in pieces, the red line of results to be
// recalculated, and a numbered list that an editing user made, its items far enough apart for the copy
// to be tempted to cut between them.
void WriteCopyTestReport(QTextDocument& document) {
    ModelDocument model = ManyRowsModel(250);
    model.ResultsStale = true;
    {
        ReportDocumentWriter writer(document);
        ListOutput(model, writer);
    }
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextListFormat list;
    list.setStyle(QTextListFormat::ListDecimal);
    cursor.insertList(list);
    for (int item = 1; item <= 30; ++item) {
        if (item > 1) cursor.insertBlock();
        cursor.insertText(QStringLiteral("Item %1 ").arg(item) + QString(60, QLatin1Char('x')));
    }
    // And paragraphs after it, where the copy may cut.
    cursor.insertBlock(QTextBlockFormat());
    for (int line = 1; line <= 100; ++line)
        cursor.insertText(QStringLiteral("Note %1 ").arg(line) + QString(40, QLatin1Char('n')) +
                          QChar::ParagraphSeparator);
}

// Runs a job to its end, or until its stage is past `stage`; the steps it took in each stage.
std::map<ReportPrintJob::Stage, int> RunJob(ReportPrintJob& job,
                                            ReportPrintJob::Stage stage = ReportPrintJob::Stage::Done) {
    std::map<ReportPrintJob::Stage, int> steps;
    while (job.CurrentStage() <= stage) {
        ++steps[job.CurrentStage()];
        if (!job.Step()) break;
    }
    return steps;
}

// A clone of the document as the pages have it: the page margins are the device's.
std::unique_ptr<QTextDocument> PageClone(const QTextDocument& document) {
    std::unique_ptr<QTextDocument> clone(document.clone());
    QTextFrameFormat root = clone->rootFrame()->frameFormat();
    root.setMargin(0);
    clone->rootFrame()->setFrameFormat(root);
    return clone;
}

TEST(ReportPrintJobTest, TheCopyMadeInPiecesIsTheDocumentAsAClone) {
    QTextDocument document;
    WriteCopyTestReport(document);
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Liner"));
    const std::unique_ptr<QTextDocument> clone = PageClone(document);
    QByteArray unused;
    QBuffer buffer(&unused);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);  // nothing is painted
    // Pieces of the shortest length.
    ReportPrintJob job(document, pdf, 0, 0, 0);
    const auto steps = RunJob(job, ReportPrintJob::Stage::Copy);
    ASSERT_EQ(job.CurrentStage(), ReportPrintJob::Stage::Layout);
    EXPECT_GT(steps.at(ReportPrintJob::Stage::Copy), 10) << "copied in pieces";
    EXPECT_EQ(job.Copy().toHtml(), clone->toHtml());
    EXPECT_EQ(job.Copy().metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Liner"));
    // The list is one list still: numbered 1 to 30.
    const QTextBlock last = BlockWith(job.Copy(), QStringLiteral("Item 30 "));
    ASSERT_TRUE(last.isValid());
    ASSERT_NE(last.textList(), nullptr);
    EXPECT_EQ(last.textList()->count(), 30);
    EXPECT_EQ(last.textList()->itemText(last), QStringLiteral("30."));

    // An empty document keeps the formats of its one paragraph.
    QTextDocument empty;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor(&empty).setBlockFormat(centred);
    ReportPrintJob emptyJob(empty, pdf);
    RunJob(emptyJob, ReportPrintJob::Stage::Copy);
    EXPECT_EQ(emptyJob.Copy().toHtml(), PageClone(empty)->toHtml());
    // A document changed while it is copied stops the job.
    ReportPrintJob changed(document, pdf, 0, 0, 0);
    changed.Step();
    QTextCursor(&document).insertText(QStringLiteral("typed"));
    RunJob(changed);
    EXPECT_TRUE(changed.Failed());
    EXPECT_TRUE(changed.SourceChanged());
}

// The pages of a document as it was printed in one go: a clone laid out on the device's pages at once
// and painted page by page. The text of each page, as pdftotext reads it.
std::string PrintedInOneGo(const QTextDocument& document, const std::filesystem::path& file) {
    {
        QPdfWriter pdf(QString::fromStdString(file.string()));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(40, 72, 40, 72), QPageLayout::Point));
        pdf.setResolution(300);
        const std::unique_ptr<QTextDocument> pages(document.clone());
        pages->documentLayout()->setPaintDevice(&pdf);
        QTextFrameFormat root = pages->rootFrame()->frameFormat();
        root.setMargin(0);
        pages->rootFrame()->setFrameFormat(root);
        pages->setPageSize(pdf.pageLayout().paintRectPixels(pdf.logicalDpiX()).size());
        const int count = pages->pageCount();
        QPainter painter(&pdf);
        const QSizeF body = pages->pageSize();
        for (int page = 1; page <= count; ++page) {
            if (page > 1) pdf.newPage();
            painter.save();
            painter.translate(0, -(page - 1) * body.height());
            const QRectF view(0, (page - 1) * body.height(), body.width(), body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            painter.setClipRect(view);
            // The lines on the page alone: the layout also draws those that touch the clip's edge (the
            // next page's first line), which would stand in the file's text twice.
            context.clip = view.adjusted(0, 0.5, 0, -0.5);
            context.palette.setColor(QPalette::Text, Qt::black);
            pages->documentLayout()->draw(&painter, context);
            painter.restore();
        }
    }
    return PdfText(file);
}

// The copy alone, for the HTML and ODF writers: their text is the source's, margins and all, and the
// copy is the caller's to write on another thread; a job stopped halfway hands over nothing.
TEST(ReportPrintJobTest, TheCopyAloneWritesTheSourcesHtmlOnAnotherThread) {
    QTextDocument document;
    WriteCopyTestReport(document);
    document.setDocumentMargin(7);
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Liner"));
    ReportPrintJob job(document, 0);
    const auto steps = RunJob(job);
    EXPECT_GT(steps.at(ReportPrintJob::Stage::Copy), 10) << "copied in pieces";
    EXPECT_FALSE(job.Failed());
    std::unique_ptr<QTextDocument> copy = job.TakeCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(job.TakeCopy(), nullptr) << "handed over once";
    QString html;
    std::thread writer([&] { html = copy->toHtml(); copy.reset(); });
    writer.join();
    EXPECT_EQ(html, document.toHtml());

    ReportPrintJob stopped(document, 0);
    stopped.Step();
    stopped.Stop();
    EXPECT_EQ(stopped.TakeCopy(), nullptr);
}

TEST(ReportPrintJobTest, PrintsInSlicesThePagesThatTheDocumentPrintedInOneGoHad) {
    QTextDocument document;
    WriteCopyTestReport(document);
    TempDir folder;
    const std::string reference = PrintedInOneGo(document, folder / "in one go.pdf");
    ASSERT_FALSE(reference.empty()) << "pdftotext reads the reference";
    const std::filesystem::path sliced = folder / "in slices.pdf";
    std::map<ReportView::PrintStage, int> told;
    qint64 pages = 0;
    const ReportView::WriteResult written = ReportView::WriteReport(
        document, sliced, ReportFileFormat::Pdf, [&](ReportView::PrintStage stage, qint64 done, qint64 total) {
            ++told[stage];
            EXPECT_LE(done, total);
            if (stage == ReportView::PrintStage::Pages) pages = total;
            return true;
        });
    ASSERT_EQ(written, ReportView::WriteResult::Written);
    EXPECT_EQ(PdfText(sliced), reference);
    EXPECT_GT(pages, 3);
    for (const ReportView::PrintStage stage : {ReportView::PrintStage::Copy, ReportView::PrintStage::Layout,
                                               ReportView::PrintStage::Pages, ReportView::PrintStage::File})
        EXPECT_GT(told[stage], 0) << "stage " << static_cast<int>(stage);
    EXPECT_EQ(told[ReportView::PrintStage::Pages], pages) << "before the first page, after all but the last";
    EXPECT_NE(reference.find(std::string(ReportBuilder::kStaleResultsText).substr(0, 20)), std::string::npos);

    // A page range: those pages alone.
    QPdfWriter range(QString::fromStdString((folder / "range.pdf").string()));
    ReportPrintJob job(document, range, 2, 3);
    RunJob(job);
    EXPECT_FALSE(job.Failed());
    EXPECT_EQ(job.StageDone(), 2);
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
        QTextDocument document;
        {
            ReportDocumentWriter writer(document);
            ListOutput(c.Model, writer);
        }
        const std::filesystem::path file = ArtefactFolder() / c.File;
        ASSERT_EQ(ReportView::WriteReport(document, file, ReportFileFormat::Pdf), ReportView::WriteResult::Written) << file;
        const std::string pdf = FileText(file);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << file;
        EXPECT_GT(pdf.size(), 5000u) << file;
    }
}

}  // namespace
}  // namespace quellix::test
