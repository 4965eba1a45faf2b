// The columns of the report's tables are wide enough for the numbers they print: no number or word of
// a cell is broken over two lines, on screen at the page's width nor in the saved PDF.
#include "model/records/ModelDocument.h"
#include "results/report/ReportBuilder.h"
#include "results/report/forms/ReportDocumentWriter.h"
#include "results/report/forms/ReportView.h"
#include "tests/results/report/ReportTestModels.h"
#include "tests/support/UserActions.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quellix {
namespace {

// A passive sink of one depth interval, its velocity and rates in the many digits that a liner
// model's build gives them (the double-liner landfill's sink, for one).
ModelDocument SinkModel(bool phaseChange, bool inFlow) {
    ModelDocument model = test::OneLayerModel();
    model.PassiveSink = true;
    model.PhaseChange = phaseChange;
    model.InFlow = inFlow;
    SSinkGroup interval;
    interval.MinDepth = 0.45;
    interval.MaxDepth = 0.451;
    interval.Velocity = 5.14084333333333;
    interval.OutRate = 5.14084333333333;
    interval.InRate = 0.0123456789012345;
    interval.Phase = 0.333333333333333;
    interval.uMinDepth = interval.uMaxDepth = "m";
    interval.uVelocity = interval.uOutRate = interval.uInRate = "m/a";
    SSink sink;
    sink.NGroups = 1;
    sink.Groups = {interval};
    model.SinkList = {sink};
    return model;
}

std::unique_ptr<QTextDocument> ReportDocument(const ModelDocument& model) {
    auto document = std::make_unique<QTextDocument>();
    ReportDocumentWriter writer(*document);
    ListOutput(model, writer);
    writer.Finish();
    return document;
}

// The lines of table cells that the layout began inside a word, at the width of the text of a Letter
// page between the report's margins (40 pt each side, in pixels at 96 dpi).
std::vector<std::string> BrokenCellLines(QTextDocument& document) {
    document.setTextWidth((8.5 * 72.0 - 80.0) * 96.0 / 72.0);
    document.documentLayout()->documentSize();
    std::vector<std::string> broken;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable() == nullptr) continue;
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            if (start > 0 && !text.at(start - 1).isSpace()) broken.push_back(text.toStdString());
        }
    }
    return broken;
}

std::string PdfText(const std::filesystem::path& pdf) {
    const std::filesystem::path text = pdf.string() + ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReportTableWidthTest, NoCellOfTheReportsIsBrokenInsideAWord) {
    const std::vector<std::pair<const char*, ModelDocument>> models = {
        {"sink of five columns", SinkModel(false, false)},
        {"sink of seven columns", SinkModel(true, true)},
        {"every input section", test::FullInputModel()},
        {"time-varying properties", test::TimeVaryingModel()},
        {"peak search", test::PeakSearchModel()},
        {"Monte Carlo", test::MonteCarloModel()},
        {"sensitivity", test::SensitivityModel()},
    };
    for (const auto& [name, model] : models) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QTextDocument> document = ReportDocument(model);
        const std::vector<std::string> broken = BrokenCellLines(*document);
        EXPECT_TRUE(broken.empty()) << broken.size() << " cells broken, the first: \"" << broken.front()
                                    << "\"";
    }
}

// The rows of the tables of that name in the document (a long table is written in pieces).
int TableRows(QTextDocument& document, const QString& name) {
    int rows = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (table != nullptr && ReportDocumentWriter::TableName(*table) == name) rows += table->rows();
    }
    return rows;
}

// A sink of `intervals` depth intervals whose last ones print longer numbers than the rest: a table longer
// than the first part of a report shows.
ModelDocument LongSinkModel(int intervals, int longFrom) {
    ModelDocument model = SinkModel(false, false);
    SSink& sink = model.SinkList.front();
    const SSinkGroup interval = sink.Groups.front();
    sink.Groups.clear();
    for (int i = 0; i < intervals; ++i) {
        SSinkGroup group = interval;
        group.MinDepth = 0.01 * i;
        group.MaxDepth = 0.01 * (i + 1);
        if (i < longFrom) group.Velocity = group.OutRate = 5.0;
        sink.Groups.push_back(group);
    }
    sink.NGroups = intervals;
    return model;
}

// A long table shows its first rows at once, and the whole report follows: the columns of each are wide
// enough for the rows it holds, the longer numbers of the last rows among them.
TEST(ReportTableWidthTest, ALongTableShowsItsFirstRowsAndThenTheWholeWithNoCellBroken) {
    constexpr int kIntervals = 1500;
    const ModelDocument model = LongSinkModel(kIntervals, 1200);
    const QString name = QStringLiteral("Passive Sink Table");
    ReportView view;
    view.resize(900, 700);
    view.show();
    view.ShowReport(model);
    ASSERT_FALSE(view.ReportComplete()) << "a table this long is written whole on its own thread";
    {
        const std::unique_ptr<QTextDocument> first(view.Document().clone());
        const int rows = TableRows(*first, name);
        EXPECT_GT(rows, 0) << "the first part holds the table's first rows";
        EXPECT_LT(rows, kIntervals) << "and not the whole table";
        const std::vector<std::string> broken = BrokenCellLines(*first);
        EXPECT_TRUE(broken.empty()) << broken.size() << " cells broken, the first: \"" << broken.front() << "\"";
    }
    ASSERT_TRUE(test::TurnEventLoopUntil([&] { return view.ReportComplete(); }));
    const std::unique_ptr<QTextDocument> whole(view.Document().clone());
    // The header, an interval a row and the closing row.
    EXPECT_EQ(TableRows(*whole, name), kIntervals + 2);
    EXPECT_TRUE(whole->toPlainText().contains(QStringLiteral("5.14084333333333")));
    const std::vector<std::string> broken = BrokenCellLines(*whole);
    EXPECT_TRUE(broken.empty()) << broken.size() << " cells broken, the first: \"" << broken.front() << "\"";
}

// A report stopped by its progress while a table's rows are gathered: Finish writes the rows gathered as
// the table; a writer left by the exception writes none of them.
TEST(ReportTableWidthTest, AReportStoppedWhileATableIsGatheredKeepsItsRowsOnlyWhenFinished) {
    struct Stop {};
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "left by the exception");
        QTextDocument document;
        std::size_t told = 0;
        try {
            ReportDocumentWriter writer(document, [&](std::size_t gathered) {
                if (told == 0 && gathered >= 300) {
                    told = gathered;
                    throw Stop{};
                }
            });
            try {
                ListOutput(LongSinkModel(1000, 1000), writer);
            } catch (const Stop&) {
                if (finished) writer.Finish();
                throw;
            }
        } catch (const Stop&) {
        }
        ASSERT_EQ(told, 300u) << "told after every " << ReportDocumentWriter::kRowsPerPiece << " rows gathered";
        EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("VELOCITY AND SINK PROFILE")));
        EXPECT_EQ(TableRows(document, QStringLiteral("Passive Sink Table")), finished ? 300 : 0);
    }
}

// The sink's numbers stand whole in the PDF: in five columns each with its unit on the same line; in
// seven, where the page has no room for every number with its unit, at least the numbers.
TEST(ReportTableWidthTest, TheSinkTableOfTheSavedPdfHoldsItsNumbersWhole) {
    // Left in the artefact folder for a look.
    const std::filesystem::path folder = test::ArtefactFolder();
    std::filesystem::create_directories(folder);
    for (const bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "seven columns" : "five columns");
        const std::unique_ptr<QTextDocument> document = ReportDocument(SinkModel(seven, seven));
        const std::filesystem::path pdf =
            folder / (seven ? "sink-table-seven-columns.pdf" : "sink-table-five-columns.pdf");
        ASSERT_EQ(ReportView::WriteReport(*document, pdf, ReportFileFormat::Pdf),
                  ReportView::WriteResult::Written);
        const QString text = QString::fromStdString(PdfText(pdf));
        ASSERT_TRUE(text.contains("VELOCITY AND SINK PROFILE")) << text.toStdString();
        const QString unit = seven ? QString() : QStringLiteral(" +m/a");
        EXPECT_EQ(text.count(QRegularExpression("5\\.14084333333333" + unit)), 2) << "velocity and outflow:\n"
                                                                                  << text.toStdString();
        if (seven) {
            EXPECT_TRUE(text.contains(QStringLiteral("0.0123456789012345"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("0.333333333333333"))) << text.toStdString();
        }
    }
}


// Wherever the pages break, the saved PDF's text holds each heading once, as the pages show it: the sink's
// heading at the end of the first page or at the start of the second among them (more layers before it
// move it down a line each).
TEST(ReportTableWidthTest, EachHeadingStandsOnceInThePdfWhereverThePageBreaks) {
    const std::filesystem::path folder = test::ArtefactFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path pdf = folder / "sink-heading-at-page-break.pdf";
    const char* const headings[] = {"Layer Properties", "Boundary Conditions", "VELOCITY AND SINK PROFILE:"};
    for (int layers = 1; layers <= 20; ++layers) {
        SCOPED_TRACE(std::to_string(layers) + " layers");
        ModelDocument model = SinkModel(true, false);
        model.LayerList.resize(static_cast<std::size_t>(layers), model.LayerList.front());
        model.GeneralData.nLayers = layers;
        const std::unique_ptr<QTextDocument> document = ReportDocument(model);
        ASSERT_EQ(ReportView::WriteReport(*document, pdf, ReportFileFormat::Pdf), ReportView::WriteResult::Written);
        const QString text = QString::fromStdString(PdfText(pdf));
        for (const char* heading : headings) EXPECT_EQ(text.count(QLatin1String(heading)), 1) << heading;
    }
}

}  // namespace
}  // namespace quellix
