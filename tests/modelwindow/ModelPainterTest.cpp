// The diagram painted on an image and printed to a PDF. Both files are kept in the build tree
// (tests/modelwindow/diagram-three-layers.png and .pdf) to be looked at.
#include "modelwindow/forms/ModelPainter.h"

#include "model/records/Preferences.h"
#include "controls/forms/QtPen.h"
#include "modelwindow/DiagramClick.h"
#include "results/charts/ChartRecords.h"
#include "results/charts/forms/ChartPanel.h"
#include "tests/modelwindow/DiagramTestModels.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace quellix {
namespace {

// Builds the path of a file kept for viewing under the build tree's tests/modelwindow folder. It
// creates that folder first so that the saved PNGs and the printer's PDF have somewhere to go;
// create_directories does nothing when the folder already exists.
std::filesystem::path Artifact(const std::string& name) {
    const std::filesystem::path dir = test::BinaryDir() / "tests" / "modelwindow";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Each test gets its own temporary folder of diagram symbols, written with "SG", and preferences
// whose BitmapDir points there. Members are initialised before the constructor body runs, so
// Symbols already exists when its path is used.
class ModelPainterTest : public ::testing::Test {
  protected:
    ModelPainterTest() {
        test::WriteDiagramSymbols(Symbols.Path(), "SG");
        Prefs.BitmapDir = Symbols.Path().string();
    }
    test::TempDir Symbols;
    SPref Prefs;
};

TEST_F(ModelPainterTest, ThreeLayerDiagramOnTheScreen) {
    const ModelDocument model = test::ThreeLayerModel();
    QImage image(233, 607, QImage::Format_RGB32);
    DiagramState state;
    state.DiagramScaleX = 3.0;  // left over from elsewhere: painting starts from the screen's scales
    // Paints onto an image that was never filled, so the background checks below show what
    // PaintModel itself drew.
    PaintModel(image, model, Prefs, state);
    ASSERT_TRUE(image.save(QString::fromStdString(Artifact("diagram-three-layers.png").string())));

    EXPECT_EQ(state.DiagramScaleX, 1.0);
    EXPECT_EQ(state.TitleRect.Left, 10);
    EXPECT_EQ(state.ColumnRect.Left, 70);
    EXPECT_EQ(state.ColumnRect.Right, 130);
    ASSERT_EQ(state.LayerRects.size(), 3u);
    ASSERT_EQ(state.LabelRects.size(), 3u);
    EXPECT_EQ(state.LayerRects[0].Top, state.ColumnRect.Top);
    EXPECT_LT(state.LayerRects[2].Bottom, state.ColumnRect.Bottom) << "9 m of layers in a 10 m column";

    EXPECT_EQ(image.pixelColor(2, 2), ToQColor(Prefs.ModelBackground));
    EXPECT_EQ(image.pixelColor(70, (state.ColumnRect.Top + state.ColumnRect.Bottom) / 2), Qt::black)
        << "the ruler's axis";
    // Every pixel inside a band is one of its layer's two colours; the band is not left empty.
    for (std::size_t i = 0; i < 3; ++i) {
        const TRect& band = state.LayerRects[i];
        const SLayer& layer = model.LayerList[i];
        int foreground = 0;
        // Starting two pixels in from each side keeps the pixels on a band's edges out of the
        // colour check.
        for (int y = band.Top + 2; y < band.Bottom - 2; ++y) {
            for (int x = band.Left + 2; x < band.Right - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                // An ASSERT stops the test at the first stray pixel and reports its layer and
                // coordinates, rather than flooding the log with one failure per pixel.
                ASSERT_TRUE(c == ToQColor(layer.FGColor) || c == ToQColor(layer.BGColor))
                    << "layer " << i << " at (" << x << ", " << y << ")";
                // The comparison's bool adds one for each foreground pixel, so a band painted
                // wholly in its background colour ends with zero.
                foreground += c == ToQColor(layer.FGColor);
            }
        }
        EXPECT_GT(foreground, 0) << "layer " << i << " shows its symbol";
    }
    // The base below the last layer in the fixed-outflow colours.
    const int baseY = (state.LayerRects[2].Bottom + state.ColumnRect.Bottom) / 2;
    // x = 100 lies between the column's left edge at 70 and right edge at 130, checked above.
    // baseY sits midway between the last layer's bottom and the column's bottom, which the earlier
    // check puts strictly below it.
    const QColor base = image.pixelColor(100, baseY);
    EXPECT_TRUE(base == ToQColor(model.BoundaryData.Bottom3.FGColor) ||
                base == ToQColor(model.BoundaryData.Bottom3.BGColor));

    // The click test on what was painted.
    const TRect& label = state.LabelRects[1];
    // Tests a point one pixel inside the top-left corner of the second layer's label, with the
    // height of the painted image, 607. The click should land on the layers with index 1.
    EXPECT_EQ(DiagramClickAt(state, 0, {label.Left + 1, label.Top + 1}, image.height()),
              (DiagramClick{DiagramTarget::Layers, {1}}));
}

TEST_F(ModelPainterTest, TextThatWouldBeCutWidensTheDiagram) {
    struct Case {
        const char* Name;
        double MaxDepth;
        const char* LayerName;
    };
    // Each case changes one thing on the same three-layer model. SCOPED_TRACE tags any failure
    // with the case's name.
    const Case cases[] = {
        {"depth labels of a very deep column", 1e307, "Clay"},
        {"a layer name wider than the room beside the column", 10.0, "Geomembraneliner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ModelDocument model = test::ThreeLayerModel();
        model.GeneralData.MaxDepth = c.MaxDepth;
        model.LayerList[1].Name = c.LayerName;
        QImage image(233, 607, QImage::Format_RGB32);
        DiagramState state;
        PaintModel(image, model, Prefs, state);
        // The file name follows the same split as the checks below: a depth over 1e6 gives
        // diagram-wide-deep.png, and anything else gives diagram-wide-name.png.
        ASSERT_TRUE(image.save(QString::fromStdString(
            Artifact(std::string("diagram-wide-") + (c.MaxDepth > 1e6 ? "deep" : "name") + ".png").string())));
        // The ruler's labels of a very deep column are written short enough to fit; a long name widens.
        if (c.MaxDepth > 1e6) {
            EXPECT_EQ(image.width(), 233);
        } else {
            EXPECT_GT(image.width(), 233);
        }
        // The one-word name of the second layer fits within the room its text is wrapped and clipped in.
        ASSERT_EQ(state.LabelRects.size(), 3u);
        // The second layer's label must end no further right than the title box.
        EXPECT_LE(state.LabelRects[1].Right, state.TitleRect.Right);
        // Nothing is drawn in the outermost columns: no text runs into an edge.
        const QColor background = ToQColor(Prefs.ModelBackground);
        // Checks the two outermost pixel columns on each side of every row. A wider image from the
        // long-name case is checked at its own new edges.
        for (int y = 0; y < image.height(); ++y) {
            for (int x : {0, 1, image.width() - 2, image.width() - 1})
                ASSERT_EQ(image.pixelColor(x, y), background) << "ink at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(ModelPainterTest, WindowNotSetUpOrNoDepthShowsOnlyTheBackground) {
    ModelDocument model = test::ThreeLayerModel();
    QImage image(233, 607, QImage::Format_RGB32);
    // The reference image has the same size and format as the painted one and is filled with the
    // preference background. QImage equality then compares every pixel.
    const QImage background = [&] {
        QImage b(233, 607, QImage::Format_RGB32);
        b.fill(ToQColor(Prefs.ModelBackground));
        return b;
    }();
    DiagramState state;
    PaintModel(image, model, Prefs, state, false);
    EXPECT_EQ(image, background) << "a window that is not set up";
    model.GeneralData.MaxDepth = 0.0;
    // Reuses the same image and state as the first call, now with a depth of zero.
    PaintModel(image, model, Prefs, state);
    EXPECT_EQ(image, background) << "no positive maximum depth";
}

TEST_F(ModelPainterTest, APointSizeDrawsTheDiagramsTitleAsLargeAsAChartsTitle) {
    // The Preferences dialog stores 12 points as -12, for the diagram and the charts alike.
    const SPrefFont twelvePoints{-12, 700, 0, 0, "Arial", 0};
    Prefs.ModelTitleFont = twelvePoints;
    ModelDocument model = test::ThreeLayerModel();
    model.GeneralData.Title = "Hg Title";
    QImage diagram(233, 607, QImage::Format_RGB32);
    DiagramState state;
    PaintModel(diagram, model, Prefs, state);
    // The title box is three title lines high.
    const double diagramHeight = (state.TitleRect.Bottom - state.TitleRect.Top) / 3.0;

    // The chart is shown and its events processed before its title font is measured, so the
    // measurement is taken from a chart that is on screen.
    ChartPanel chart;
    chart.resize(400, 300);
    chart.show();
    ChartData data;
    data.TitleLines = {"Hg Title"};
    data.TitleFont = twelvePoints;
    data.StartColor = MakeColor(255, 255, 255);
    data.AxisFont = Prefs.AxisFont;
    chart.Draw(data);
    QApplication::processEvents();
    const int chartHeight = QFontMetrics(chart.Chart().titleFont(), &chart.View()).height();
    // Both heights are in pixels, and a difference of up to one pixel is allowed.
    EXPECT_NEAR(diagramHeight, chartHeight, 1.0) << "a line of the title in pixels";

    // Both side by side, to be looked at.
    const QImage chartImage = chart.Image();
    // The canvas is as wide as both images together and as tall as the taller one. The white fill
    // covers what lies below the shorter image.
    QImage both(diagram.width() + chartImage.width(), std::max(diagram.height(), chartImage.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, diagram);
    painter.drawImage(diagram.width(), 0, chartImage);
    painter.end();
    EXPECT_TRUE(both.save(QString::fromStdString(Artifact("diagram-and-chart-12-points.png").string())));
}

TEST(ModelPainterFontTest, PreferenceFontsTakeTheirHeightAsWindowsDoes) {
    // With a height of -20, the pixel size comes out as exactly 20. With a height of 28, the
    // font's metric height comes out within one pixel of 28, while its pixel size may be smaller.
    const QFont chars = FontFromLogFont(SPrefFont{-20, 700, 1, 1, "Arial", 0});
    EXPECT_EQ(chars.pixelSize(), 20) << "a negative height is the characters' height";
    EXPECT_EQ(chars.weight(), QFont::Bold);
    EXPECT_TRUE(chars.italic());
    EXPECT_TRUE(chars.underline());
    const QFont cell = FontFromLogFont(SPrefFont{28, 0, 0, 0, "Arial", 0});
    EXPECT_NEAR(QFontMetrics(cell).height(), 28, 1) << "a positive height is the character cell's";
    EXPECT_LE(cell.pixelSize(), 28);
    EXPECT_EQ(cell.weight(), QFont::Normal);
}

// Reads the whole file as bytes and counts the page objects. The [^s] in the pattern keeps "/Type
// /Pages", the page tree's node, from being counted as a page.
int PdfPages(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string pdf = text.str();
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST_F(ModelPainterTest, PrintModelWritesOnePageAndKeepsTheScreensState) {
    const ModelDocument model = test::ThreeLayerModel();
    QImage image(233, 607, QImage::Format_RGB32);
    DiagramState state;
    PaintModel(image, model, Prefs, state);
    // The screen's state and the preferences are copied before printing so that both can be
    // compared afterwards.
    const DiagramState screen = state;
    const SPref before = Prefs;

    const std::filesystem::path pdf = Artifact("diagram-three-layers.pdf");
    // Removing any earlier PDF first means the existence and size checks can only pass on a file
    // written by this run.
    std::filesystem::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // The expected resolution follows from HighResolution. The diagram passed in is 233 by 607,
    // the same size as the screen image.
    ASSERT_EQ(printer.resolution(), 1200);
    PrintModel(printer, model, Prefs, DiagramImage{0, 233, 607}, state);

    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(state, screen) << "scales 1 and the screen's rectangles again after printing";
    EXPECT_EQ(Prefs, before) << "the preference fonts keep their sizes";
    // A click one pixel below the first layer's top, at x = 100, must still find layer 0. This
    // shows the state holds the screen's layout again and not the printed page's.
    EXPECT_EQ(DiagramClickAt(state, 0, {100, state.LayerRects[0].Top + 1}, 607),
              (DiagramClick{DiagramTarget::Layers, {0}}))
        << "a click after printing finds the screen's layer";
}

// The output goes into a folder that does not exist, so the printer cannot start. PrintModel must
// throw and leave the state, marked beforehand through TitleRect, as it was.
TEST_F(ModelPainterTest, PrinterThatCannotStartIsReported) {
    const ModelDocument model = test::ThreeLayerModel();
    DiagramState state;
    state.TitleRect = {1, 2, 3, 4};
    const DiagramState before = state;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/nonexistent-quellix-folder/diagram.pdf");
    EXPECT_THROW(PrintModel(printer, model, Prefs, DiagramImage{0, 233, 607}, state), std::runtime_error);
    EXPECT_EQ(state, before);
}

}  // namespace
}  // namespace quellix
