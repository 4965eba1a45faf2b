#include "results/charts/forms/ChartPanel.h"

#include "model/records/Preferences.h"
#include "controls/forms/QtPen.h"
#include "model/records/ModelDocument.h"
#include "results/charts/ChartBuilders.h"
#include "results/charts/ColorGrid.h"
#include "results/charts/forms/ChartCommands.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QColorAxis>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <tuple>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The images of every chart stay in the build tree for a person to look at.
fs::path ArtefactFolder() {
    const fs::path folder = test::BinaryDir() / "tests" / "results" / "chart-artefacts";
    fs::create_directories(folder);
    return folder;
}

// A press on the middle of the legend, released over the plot: no entry is clicked.
void PressLegend(ChartPanel& panel) {
    QChartView& view = panel.View();
    const QPoint legend = view.mapFromScene(panel.Chart().legend()->sceneBoundingRect().center());
    const QPoint plot = view.mapFromScene(panel.Chart().mapToScene(panel.Chart().plotArea().center()));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(legend), view.viewport()->mapToGlobal(QPointF(legend)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(plot), view.viewport()->mapToGlobal(QPointF(plot)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// One turn of the mouse wheel over the legend, down (towards the last entries) or up.
void WheelOverLegend(ChartPanel& panel, bool down) {
    QChartView& view = panel.View();
    const QPointF at(view.mapFromScene(panel.Chart().legend()->sceneBoundingRect().center()));
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

// The labels of the legend entries shown, in order.
std::vector<std::string> ShownEntries(ChartPanel& panel) {
    std::vector<std::string> labels;
    for (QLegendMarker* marker : panel.Chart().legend()->markers()) {
        if (marker->isVisible()) labels.push_back(marker->label().toStdString());
    }
    return labels;
}

class ChartPanelTest : public ScriptedTest {
  protected:
    void SetUp() override {
        ScriptedTest::SetUp();
        Panel.resize(960, 640);
        Panel.show();
        QApplication::processEvents();
    }

    // What returning to the event loop does between two commands: pending events, and the deletions
    // that waited for it (processEvents alone leaves those).
    static void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Draws and keeps the panel's picture as an artefact; returns the picture.
    QImage Keep(const std::string& name) {
        Settle();
        const QImage image = Panel.Image();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(QString::fromStdString((ArtefactFolder() / (name + ".png")).string()), "PNG"))
            << name;
        return image;
    }

    QValueAxis* Axis(Qt::Orientation orientation) {
        return qobject_cast<QValueAxis*>(Panel.Chart().axes(orientation).value(0));
    }

    QList<QLineSeries*> Curves() {
        QList<QLineSeries*> curves;
        for (QAbstractSeries* s : Panel.Chart().series()) curves << qobject_cast<QLineSeries*>(s);
        return curves;
    }

    ChartPanel Panel;
    SPref Prefs;
};

TEST_F(ChartPanelTest, EveryChartOfARunIsDrawnAndKept) {
    ModelDocument model = test::ClosedFormRun();
    SOutput field = test::MakeOutput({100, 400}, {0, 0.5, 1, 1.5, 2, 3},
                                     {{1000, 620, 330, 120, 40, 2}, {1000, 850, 640, 470, 300, 90}});
    field.uTime = "Field";
    model.ImportedOutputList.push_back(field);

    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kDepthView);
    Keep("depth");
    const QList<QLineSeries*> depthCurves = Curves();
    ASSERT_EQ(depthCurves.size(), 8) << "six output times and two field profiles";
    EXPECT_EQ(depthCurves[0]->name(), "10 yr");
    EXPECT_EQ(depthCurves[6]->name(), "Field 100 yr");
    EXPECT_EQ(depthCurves[0]->count(), 17);
    EXPECT_EQ(depthCurves[0]->pen().color(), ToQColor(Prefs.SeriesColors[0]));
    EXPECT_TRUE(Axis(Qt::Vertical)->isReverse()) << "depth grows downwards";
    EXPECT_EQ(Axis(Qt::Vertical)->titleText(), "Depth (m)");
    EXPECT_EQ(Axis(Qt::Horizontal)->titleText(), "Concentration (mg/L)");
    EXPECT_LE(Axis(Qt::Vertical)->min(), 0.0);
    EXPECT_GE(Axis(Qt::Vertical)->max(), 4.0);
    EXPECT_TRUE(Panel.Chart().legend()->isVisible());

    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kTimeView);
    Keep("time");
    EXPECT_EQ(Curves().size(), 17 + 6);
    EXPECT_FALSE(Axis(Qt::Vertical)->isReverse());

    ASSERT_TRUE(ShowFluxGraph(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kFluxView);
    Keep("flux");
    ASSERT_EQ(Curves().size(), 2);
    EXPECT_EQ(Curves()[1]->name(), "Base");

    // 6 x 17 nodes: the estimates 6528 and 1632 of levels 3 and 2 are over the limit.
    Script.ExpectMessage("Warning - Maximum Points Exceeded",
                         "Maximum number of points exceeded. The interpolation level has been reduced to 1.",
                         MessageAnswer::Ok);
    ASSERT_TRUE(ShowColorGrid(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kColorGridView);
    const QImage grid = Keep("colorgrid");
    EXPECT_EQ(Panel.Shown().ColorGrid->Level, 1);
    EXPECT_TRUE(Axis(Qt::Vertical)->isReverse());
    ASSERT_EQ(Panel.Chart().axes(Qt::Vertical).size(), 2) << "depth and the colour range";
    EXPECT_TRUE(Panel.Chart().axes(Qt::Vertical)[1]->isVisible()) << "the colour range is the grid's legend";

    // The cells are painted where the axes put them, depth downwards: the middle of a cell has the
    // cell's colour. The source sits at depth 0, so the top row has the highest concentration and the
    // range's end colour; the base at 10 yr is still clean and has the start colour.
    const ColorGridSeries& cells = *Panel.Shown().ColorGrid;
    QValueAxis* time = Axis(Qt::Horizontal);
    QValueAxis* depth = Axis(Qt::Vertical);
    const QRectF plot = Panel.Chart().plotArea();
    const auto pixelOf = [&](double t, double d) {
        const QPointF inChart(
            plot.left() + (t - time->min()) / (time->max() - time->min()) * plot.width(),
            plot.top() + (d - depth->min()) / (depth->max() - depth->min()) * plot.height());
        return Panel.View().mapFromScene(Panel.Chart().mapToScene(inChart));
    };
    const auto expectColour = [&](const ColorGridCell& cell, TColor colour, const char* what) {
        const QPoint pixel = pixelOf((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        const QColor found = grid.pixelColor(pixel);
        const QColor expected = ToQColor(colour);
        EXPECT_LE(std::abs(found.red() - expected.red()) + std::abs(found.green() - expected.green()) +
                      std::abs(found.blue() - expected.blue()),
                  6)
            << what << " at " << pixel.x() << ", " << pixel.y();
    };
    const std::size_t rows = static_cast<std::size_t>(cells.Depths);
    expectColour(cells.Cells[0], Prefs.ColorGridEnd, "surface at 10 yr");
    expectColour(cells.Cells[rows - 1], Prefs.ColorGridStart, "base at 10 yr");
    for (std::size_t k : {std::size_t{5}, cells.Cells.size() / 2, cells.Cells.size() - 7}) {
        expectColour(cells.Cells[k], cells.Cells[k].Color, "a cell");
    }
}

TEST_F(ChartPanelTest, VariantsOfThePreferencesAreKept) {
    ModelDocument model = test::ClosedFormRun();
    Prefs.PointsVisible = true;
    Prefs.Gradient = false;
    Prefs.ShowLegend = false;
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    Keep("time-marks-no-legend");
    EXPECT_FALSE(Panel.Chart().legend()->isVisible());
    EXPECT_TRUE(Curves()[0]->pointsVisible());

    ASSERT_TRUE(ShowFluxGraph(model, Prefs, Panel));
    Keep("flux-marks");
    EXPECT_FALSE(Curves()[0]->pointsVisible()) << "Top";
    EXPECT_TRUE(Curves()[1]->pointsVisible()) << "Base";

    Prefs = SPref{};
    Prefs.ColorGridPen = TVeskPen{MakeColor(255, 255, 255), 0, 1};
    Prefs.ColorGridInterpolations = 0;
    ModelDocument small = test::ThreeTimesFourDepths();
    ASSERT_TRUE(ShowColorGrid(small, Prefs, Panel));
    Keep("colorgrid-unrefined-with-lines");
}

TEST_F(ChartPanelTest, DistributionChartsOfAMonteCarloRun) {
    ModelDocument model = test::MonteCarloRun();
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    Keep("distribution-peak-conc");
    EXPECT_EQ(Curves().size(), 2);
    EXPECT_FALSE(Panel.Chart().legend()->isVisible());
    EXPECT_TRUE(Panel.Chart().title().contains("Expected Max. Conc. = 183.46 mg/L"));

    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kTimeView);
    Keep("distribution-peak-time");

    ASSERT_TRUE(ShowColorGrid(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kColorGridView);
    Keep("distribution-variable");
    EXPECT_EQ(Axis(Qt::Horizontal)->titleText(), "Variable Value");
}

TEST_F(ChartPanelTest, ThinResultsShowTheStopMessageAndLeaveTheReportToTheCaller) {
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput({1, 2}, {0.5}, {{1}, {2}});
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    Script.ExpectMessage("Warning - Not Enough Depths",
                         "There must be at least two depths to display the Concentration versus Depth graph.",
                         MessageAnswer::Ok);
    EXPECT_FALSE(ShowDepthGraph(model, Prefs, Panel));
    EXPECT_EQ(model.OutputView, kDepthView) << "written before the data test; the report then sets 4";
    ASSERT_FALSE(Script.Shown().empty());
    EXPECT_EQ(Script.Shown().back().Icon, MessageIcon::Error) << "the stop icon";
    EXPECT_FALSE(ShowResultView(kReportView, model, Prefs, Panel)) << "the report is the caller's";
}

TEST_F(ChartPanelTest, ColorGridWarnsWhenItLowersTheLevelAndStillDraws) {
    ModelDocument model = test::ThreeTimesFourDepths();
    std::vector<double> times;
    std::vector<double> depths;
    std::vector<std::vector<double>> conc(10);
    for (int i = 0; i < 10; ++i) times.push_back(10.0 * (i + 1));
    for (int j = 0; j < 11; ++j) depths.push_back(0.3 * j);
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 11; ++j)
            conc[static_cast<std::size_t>(i)].push_back(
                test::OgataBanks(depths[j], times[i], 0.02, 0.01, 1.0));
    }
    model.OutputData = test::MakeOutput(times, depths, conc);
    Script.ExpectMessage("Warning - Maximum Points Exceeded",
                         "Maximum number of points exceeded. The interpolation level has been reduced to 1.",
                         MessageAnswer::Ok);
    ASSERT_TRUE(ShowResultView(kColorGridView, model, Prefs, Panel));
    EXPECT_EQ(Prefs.ColorGridInterpolations, 3) << "the preference is not changed";
    EXPECT_EQ(Panel.Shown().ColorGrid->Cells.size(), 399u);
    Keep("colorgrid-reduced-level");
}

TEST_F(ChartPanelTest, ToolbarZoomsCopiesPrintsAndSaves) {
    ModelDocument model = test::ClosedFormRun();
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    QToolBar* toolbar = Panel.findChild<QToolBar*>("TeeCommander1");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_NE(Panel.findChild<QChartView*>("Graph"), nullptr);

    const double wide = Axis(Qt::Horizontal)->max() - Axis(Qt::Horizontal)->min();
    ClickButton(Panel, "ZoomInBtn");
    EXPECT_NEAR(Axis(Qt::Horizontal)->max() - Axis(Qt::Horizontal)->min(), wide / 2, wide * 1e-6)
        << "zoom in halves";
    ClickButton(Panel, "ZoomInBtn");
    Keep("time-zoomed-in-twice");
    ClickButton(Panel, "ZoomOutBtn");
    ClickButton(Panel, "ZoomOutBtn");
    ClickButton(Panel, "ZoomOutBtn");
    EXPECT_NEAR(Axis(Qt::Horizontal)->max() - Axis(Qt::Horizontal)->min(), wide * 2, wide * 1e-6);
    ClickButton(Panel, "ZoomResetBtn");
    EXPECT_NEAR(Axis(Qt::Horizontal)->max() - Axis(Qt::Horizontal)->min(), wide, wide * 1e-6);

    QApplication::clipboard()->clear();
    ClickButton(Panel, "CopyBtn");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), Panel.View().size());

    test::TempDir dir;
    Script.ExpectSaveFile(dir / "chart");
    ClickButton(Panel, "SavePngBtn");
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString((dir / "chart.png").string()), "PNG")) << ".png is added";
    EXPECT_EQ(saved.size(), Panel.View().size());

    Script.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(Panel.SaveAsPng()) << "cancelled";

    // A folder that does not exist: reported, nothing written.
    Script.ExpectSaveFile(dir / "missing" / "chart.png");
    Script.ExpectMessage("Error", "The chart could not be saved to", MessageAnswer::Ok, TextMatch::Contains);
    EXPECT_FALSE(Panel.SaveAsPng());
    EXPECT_FALSE(fs::exists(dir / "missing"));

    const fs::path pdf = ArtefactFolder() / "time-printed.pdf";
    fs::remove(pdf);
    Script.ExpectPrint(true, [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
    });
    ClickButton(Panel, "PrintBtn");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");

    Script.ExpectPrint(false);
    EXPECT_FALSE(Panel.PrintChart()) << "cancelled";
}

TEST_F(ChartPanelTest, LegendEntriesHideAndShowTheirCurves) {
    ModelDocument model = test::ThreeTimesFourDepths();
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    QApplication::processEvents();
    QLineSeries* first = Curves()[0];
    const QList<QLegendMarker*> markers = Panel.Chart().legend()->markers(first);
    ASSERT_EQ(markers.size(), 1);
    EXPECT_TRUE(markers[0]->isVisible());
    emit markers[0]->clicked();
    QApplication::processEvents();  // the legend lays its entries out again later
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(markers[0]->isVisible()) << "the entry stays to show it again";
    emit markers[0]->clicked();
    EXPECT_TRUE(first->isVisible());
}

// Depth versus time, then flux, then depth: each view shows only its own items, the colour range of the
// grid among them.
TEST_F(ChartPanelTest, EachViewShowsOnlyItsOwnItems) {
    ModelDocument model = test::ThreeTimesFourDepths();
    ASSERT_TRUE(ShowColorGrid(model, Prefs, Panel));
    const QImage grid = Keep("order-1-colorgrid");
    const auto rangeShown = [&] {
        for (QAbstractAxis* axis : Panel.Chart().axes())
            if (qobject_cast<QColorAxis*>(axis)) return true;
        return false;
    };
    EXPECT_TRUE(rangeShown());
    ASSERT_TRUE(ShowFluxGraph(model, Prefs, Panel));
    const QImage flux = Keep("order-2-flux");
    EXPECT_FALSE(rangeShown()) << "the flux chart has no colour range";
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    const QImage depth = Keep("order-3-depth");
    EXPECT_FALSE(rangeShown()) << "the depth chart has no colour range";

    // The same charts drawn on a fresh panel look the same.
    for (const auto& [name, image, show] :
         std::vector<std::tuple<std::string, QImage, bool (*)(ModelDocument&, const SPref&, ChartPanel&)>>{
             {"flux", flux, &ShowFluxGraph}, {"depth", depth, &ShowDepthGraph}}) {
        ChartPanel fresh;
        fresh.resize(Panel.size());
        fresh.show();
        ASSERT_TRUE(show(model, Prefs, fresh));
        Settle();
        EXPECT_EQ(fresh.Image(), image) << name << " drawn after the colour grid differs from a fresh one";
    }
}

// The panel draws each chart on the curves of the one before. Whatever came before, a chart looks as it
// does on a fresh panel: a curve hidden from the legend is shown again, entries of untitled curves stay
// out of the legend, and a depth chart drawn again after a time chart is the right way up.
TEST_F(ChartPanelTest, ChartDrawnOverAnotherLooksAsOnAFreshPanel) {
    ModelDocument run = test::ClosedFormRun();
    ModelDocument monteCarlo = test::MonteCarloRun();
    ASSERT_TRUE(ShowDepthGraph(run, Prefs, Panel));
    Settle();
    ASSERT_TRUE(ShowTimeGraph(run, Prefs, Panel));
    Settle();
    QLineSeries* first = Curves()[0];
    emit Panel.Chart().legend()->markers(first)[0]->clicked();
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(ShowDepthGraph(monteCarlo, Prefs, Panel));
    Settle();
    for (QLegendMarker* marker : Panel.Chart().legend()->markers()) {
        EXPECT_FALSE(marker->isVisible()) << "a distribution curve has no legend entry";
    }
    ASSERT_TRUE(ShowDepthGraph(run, Prefs, Panel));
    const QImage again = Keep("depth-drawn-again");
    for (QLineSeries* curve : Curves()) EXPECT_TRUE(curve->isVisible()) << curve->name().toStdString();
    for (QLegendMarker* marker : Panel.Chart().legend()->markers()) {
        EXPECT_TRUE(marker->isVisible()) << marker->label().toStdString();
        EXPECT_EQ(marker->labelBrush().color().alphaF(), 1.0) << marker->label().toStdString();
    }

    ChartPanel fresh;
    fresh.resize(Panel.size());
    fresh.show();
    ASSERT_TRUE(ShowDepthGraph(run, Prefs, fresh));
    Settle();
    EXPECT_EQ(fresh.Image(), again) << "the depth chart drawn over others differs from a fresh one";
}

// The model window's results panel is hidden, and has never been laid out, until a run's first chart is
// drawn on it: shown at its full size afterwards, the reversed depth axis writes every tick, as the same
// chart drawn on a panel that was shown before does.
TEST_F(ChartPanelTest, DepthAxisDrawnWhileHiddenWritesEveryTickOnceShown) {
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput({10, 50}, {0, 0.001524, 0.501524, 1.001524, 1.501524, 2.001524},
                                        {{770, 580, 260, 70, 10, 0.3}, {280, 300, 300, 250, 170, 95}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* results = new QWidget(&window);
    (new QVBoxLayout(results))->addWidget(new ChartPanel(results));
    layout->addWidget(results);
    results->hide();
    window.resize(960, 640);
    window.show();
    Settle();
    ChartPanel& panel = *results->findChild<ChartPanel*>();
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, panel));
    results->show();
    Settle();

    // The texts the chart's scene shows left of the plot area: the depth axis's tick labels.
    const QRectF plot = panel.Chart().mapRectToScene(panel.Chart().plotArea());
    std::set<std::string> labels;
    for (QGraphicsItem* item : panel.View().scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible() || text->rotation() != 0.0) continue;
        if (text->sceneBoundingRect().right() <= plot.left()) labels.insert(text->toPlainText().toStdString());
    }
    const QValueAxis* depth = qobject_cast<QValueAxis*>(panel.Chart().axes(Qt::Vertical).value(0));
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->isReverse());
    EXPECT_EQ(depth->min(), 0.0);
    EXPECT_EQ(depth->max(), 2.5);
    EXPECT_EQ(labels, (std::set<std::string>{"0.0", "0.5", "1.0", "1.5", "2.0", "2.5"}));
}

// Charts of many curves, flat and in 3D, on a panel that showed nothing before (every curve new) and
// drawn again over themselves (every curve kept): the same picture. The depth chart's axis is reversed.
TEST_F(ChartPanelTest, ManyCurvesDrawnFirstLookAsDrawnAgain) {
    std::vector<double> times;
    std::vector<double> depths;
    for (int i = 0; i < 200; ++i) times.push_back(10.0 * (i + 1));
    for (int j = 0; j < 1000; ++j) depths.push_back(0.01 * j);
    std::vector<std::vector<double>> conc(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        for (std::size_t j = 0; j < depths.size(); ++j)
            conc[i].push_back(1000.0 * std::exp(-0.01 * j) * (1.0 - std::exp(-0.05 * (i + 1))));
    }
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput(times, depths, conc);
    for (const bool view3D : {false, true}) {
        for (const bool depthChart : {false, true}) {
            Prefs.Graph3D = view3D;
            const std::string name = std::string(depthChart ? "depth" : "time") + "-many-curves" + (view3D ? "-3d" : "");
            ChartPanel fresh;
            fresh.resize(Panel.size());
            fresh.show();
            Settle();
            ASSERT_TRUE(depthChart ? ShowDepthGraph(model, Prefs, fresh) : ShowTimeGraph(model, Prefs, fresh));
            Settle();
            const QImage first = fresh.Image();
            ASSERT_TRUE(first.save(QString::fromStdString((ArtefactFolder() / (name + ".png")).string()), "PNG"));
            ASSERT_TRUE(depthChart ? ShowDepthGraph(model, Prefs, fresh) : ShowTimeGraph(model, Prefs, fresh));
            Settle();
            EXPECT_EQ(fresh.Image(), first) << name;
        }
    }
}

// A time chart of 15 depths with the default preferences, kept to be looked at: 15 curves, 15 colours.
TEST_F(ChartPanelTest, FifteenDepthsDrawFifteenColours) {
    std::vector<double> depths;
    std::vector<std::vector<double>> conc(3);
    for (int j = 0; j < 15; ++j) {
        depths.push_back(0.2 * j);
        for (int i = 0; i < 3; ++i) conc[i].push_back((i + 1) * std::exp(-0.25 * j));
    }
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput({10, 20, 40}, depths, conc);
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    Keep("time-15-depths");
    std::set<QRgb> colours;
    for (QLineSeries* curve : Curves()) colours.insert(curve->pen().color().rgb());
    EXPECT_EQ(colours.size(), 15u);
}

// Results at 10, 20 and 40 yr at `count` depths 0.01 m apart, falling with depth.
ModelDocument ManyDepths(int count) {
    std::vector<double> depths;
    std::vector<std::vector<double>> conc(3);
    for (int j = 0; j < count; ++j) {
        depths.push_back(0.01 * j);
        for (int i = 0; i < 3; ++i) conc[i].push_back((i + 1) * std::exp(-0.02 * j));
    }
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput({10, 20, 40}, depths, conc);
    return model;
}

// A time chart of more depths than its legend has room for, at the panel's height, at a taller one, on a
// panel made taller after the drawing and on one drawn before it is shown (as the model window does the
// first time): a press on the legend changes nothing of its look, and scrolled from its first entries to
// its last it shows every entry in turn, in the order of the curves.
TEST_F(ChartPanelTest, LegendOfMoreDepthsThanItHasRoomForLooksAsWithAllOfThem) {
    constexpr int kDepths = 120;
    ModelDocument model = ManyDepths(kDepths);

    struct Case {
        const char* Name;
        int DrawnHeight;  // 0: drawn before the panel is shown
        int ShownHeight;
    };
    for (const Case& c : {Case{"panel height", 640, 640}, Case{"taller panel", 1400, 1400},
                          Case{"made taller", 400, 1400}, Case{"drawn before shown", 0, 640}}) {
        ChartPanel panel;
        if (c.DrawnHeight > 0) {
            panel.resize(960, c.DrawnHeight);
            panel.show();
        }
        ASSERT_TRUE(ShowTimeGraph(model, Prefs, panel)) << c.Name;
        panel.resize(960, c.ShownHeight);
        panel.show();
        Settle();
        const QImage drawn = panel.Image();
        PressLegend(panel);
        Settle();
        EXPECT_EQ(panel.Image(), drawn) << c.Name << ": the press changed the legend";
        QScrollBar& scroll = panel.LegendScroll();
        ASSERT_TRUE(scroll.isVisible()) << c.Name;
        ASSERT_GT(scroll.maximum(), 0) << c.Name;
        std::vector<std::string> seen;
        for (int first = 0; first <= scroll.maximum(); ++first) {
            scroll.setValue(first);
            Settle();  // the legend lays out the entries it made
            const std::vector<std::string> shown = ShownEntries(panel);
            ASSERT_FALSE(shown.empty()) << c.Name;
            ASSERT_EQ(shown.front(), panel.Shown().Series[static_cast<std::size_t>(first)].Title) << c.Name;
            if (first == scroll.maximum()) seen.insert(seen.end(), shown.begin(), shown.end());
            else seen.push_back(shown.front());
        }
        std::vector<std::string> titles;
        for (const ChartSeries& series : panel.Shown().Series) titles.push_back(series.Title);
        EXPECT_EQ(seen, titles) << c.Name << ": every entry, in the order of the curves";
        for (QLegendMarker* marker : panel.Chart().legend()->markers())
            EXPECT_TRUE(marker->series()->isVisible()) << c.Name << ": the press clicked " << marker->label().toStdString();
    }
}

// With a dozen comparison sets the legend has more entries than room: a scroll bar at its right edge and
// the mouse wheel over it reach the last entry and come back to the first; the scroll bar is the
// screen's, not in the chart's picture. A legend with room for every entry has no scroll bar.
TEST_F(ChartPanelTest, ALegendOfADozenComparisonSetsScrollsToItsLastEntry) {
    ModelDocument model = test::ThreeTimesFourDepths();
    for (int set = 1; set <= 12; ++set) {
        SOutput measured = test::MakeOutput({5, 15}, {0, 1, 2}, {{1, 0.5, 0.25}, {2, 1, 0.5}});
        measured.uTime = "Set " + std::to_string(set);
        model.ImportedOutputList.push_back(measured);
    }
    Panel.resize(960, 480);
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    Settle();
    const std::vector<ChartSeries>& series = Panel.Shown().Series;
    ASSERT_EQ(series.size(), 4u + 12u * 3u);
    QScrollBar& scroll = Panel.LegendScroll();
    ASSERT_TRUE(scroll.isVisible()) << "40 entries do not fit 480 pixels";
    const QRect legend = Panel.View().mapFromScene(Panel.Chart().legend()->sceneBoundingRect()).boundingRect();
    EXPECT_GE(scroll.geometry().left(), legend.left()) << "the bar is at the legend's right edge";
    EXPECT_LE(std::abs(scroll.geometry().right() - legend.right()), 1);
    std::vector<std::string> shown = ShownEntries(Panel);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), series.front().Title);
    EXPECT_NE(shown.back(), series.back().Title);
    const QImage top = Keep("time-dozen-sets-legend-top");
    EXPECT_EQ(top.size(), Panel.View().viewport()->size());

    // Down to the end with the wheel: the last entry is shown, and the entries shown end with it.
    for (int turn = 0; turn < 50 && scroll.value() < scroll.maximum(); ++turn) WheelOverLegend(Panel, true);
    EXPECT_EQ(scroll.value(), scroll.maximum());
    Settle();
    shown = ShownEntries(Panel);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), series.back().Title);
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(scroll.pageStep())) << "a legend full of entries";
    EXPECT_NE(Keep("time-dozen-sets-legend-end"), top);
    // The last entry hides and shows its curve, and stays in its place.
    const QList<QLegendMarker*> markers = Panel.Chart().legend()->markers();
    emit markers.back()->clicked();
    EXPECT_FALSE(markers.back()->series()->isVisible());
    EXPECT_EQ(ShownEntries(Panel), shown);
    emit markers.back()->clicked();
    EXPECT_TRUE(markers.back()->series()->isVisible());

    // Up again to the first.
    for (int turn = 0; turn < 50 && scroll.value() > 0; ++turn) WheelOverLegend(Panel, false);
    Settle();
    EXPECT_EQ(Keep("time-dozen-sets-legend-top-again"), top);

    // On a tall panel every entry has room: no scroll bar, every entry shown.
    Panel.resize(960, 1400);
    Settle();
    EXPECT_FALSE(scroll.isVisible());
    EXPECT_EQ(ShownEntries(Panel).size(), series.size());
}

// A time chart of 150 depths with their marks, kept to be looked at: it zooms and comes back, and its
// legend, scrolled to its start or its end, shows the entries there, whose click hides and shows their
// curves.
TEST_F(ChartPanelTest, ManyCurvesZoomAndKeepAnEntryForEachCurve) {
    constexpr int kDepths = 150;
    ModelDocument model = ManyDepths(kDepths);
    Prefs.PointsVisible = true;
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    const QImage drawn = Keep("time-many-curves-marks");

    QValueAxis* time = Axis(Qt::Horizontal);
    QValueAxis* concentration = Axis(Qt::Vertical);
    const double wide = time->max() - time->min();
    const double tall = concentration->max() - concentration->min();
    ClickButton(Panel, "ZoomInBtn");
    EXPECT_NEAR(time->max() - time->min(), wide / 2, wide * 1e-6) << "zoom in halves";
    EXPECT_NEAR(concentration->max() - concentration->min(), tall / 2, tall * 1e-6) << "zoom in halves";
    EXPECT_NE(Keep("time-many-curves-marks-zoomed"), drawn);
    ClickButton(Panel, "ZoomResetBtn");
    EXPECT_NEAR(time->max() - time->min(), wide, wide * 1e-6);
    EXPECT_EQ(Keep("time-many-curves-marks-reset"), drawn) << "the zoom reset shows the chart as drawn";

    // Scrolled to its end, the legend shows the entries of the last curves, in order and in their colours.
    QScrollBar& scroll = Panel.LegendScroll();
    const std::vector<ChartSeries>& series = Panel.Shown().Series;
    const auto shownMarkers = [&] {
        std::vector<QLegendMarker*> shown;
        for (QLegendMarker* marker : Panel.Chart().legend()->markers())
            if (marker->isVisible()) shown.push_back(marker);
        return shown;
    };
    scroll.setValue(scroll.maximum());
    Settle();
    std::vector<QLegendMarker*> shown = shownMarkers();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->label().toStdString(), series.back().Title);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const ChartSeries& curve = series[static_cast<std::size_t>(scroll.value()) + k];
        ASSERT_EQ(shown[k]->label().toStdString(), curve.Title);
        EXPECT_EQ(qobject_cast<QXYSeries*>(shown[k]->series())->color(), ToQColor(curve.Color))
            << "the entry in its curve's colour";
    }
    const QImage all = Keep("time-many-curves-marks-legend-end");
    // A click on an entry hides the curve it stands for, which stays hidden, its entry faded, while the
    // legend scrolls away and back; a second click shows it again. The first curve, then the last.
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last curve" : "the first curve");
        const int at = last ? scroll.maximum() : 0;
        scroll.setValue(at);
        Settle();
        const QImage before = Panel.Image();
        shown = shownMarkers();
        ASSERT_FALSE(shown.empty());
        QLegendMarker* marker = last ? shown.back() : shown.front();
        ASSERT_EQ(marker->label().toStdString(), last ? series.back().Title : series.front().Title);
        emit marker->clicked();
        EXPECT_FALSE(marker->series()->isVisible());
        const QImage hidden = Keep("time-many-curves-marks-one-hidden");
        EXPECT_NE(hidden, before);
        scroll.setValue(scroll.maximum() / 2);
        Settle();
        scroll.setValue(at);
        Settle();
        EXPECT_EQ(Panel.Image(), hidden) << "scrolled back, the curve is still hidden";
        shown = shownMarkers();
        marker = last ? shown.back() : shown.front();
        emit marker->clicked();
        EXPECT_TRUE(marker->series()->isVisible());
        EXPECT_EQ(Keep("time-many-curves-marks-shown-again"), before);
    }
    EXPECT_EQ(Panel.Image(), all);

    // Printed as drawn (kept to be looked at); the curves are drawn on the screen from their picture again.
    const fs::path pdf = ArtefactFolder() / "time-many-curves-marks-printed.pdf";
    fs::remove(pdf);
    Script.ExpectPrint(true, [&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
    });
    ASSERT_TRUE(Panel.PrintChart());
    EXPECT_GT(fs::file_size(pdf), 10000u);
    EXPECT_EQ(Keep("time-many-curves-marks-after-print"), all);

    // A chart of few curves drawn over it looks as on a fresh panel, and the chart of many curves drawn
    // again over that looks and zooms as it did.
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    const QImage few = Keep("depth-over-many-curves");
    {
        ChartPanel fresh;
        fresh.resize(Panel.size());
        fresh.show();
        ASSERT_TRUE(ShowDepthGraph(model, Prefs, fresh));
        Settle();
        EXPECT_EQ(fresh.Image(), few) << "the depth chart drawn over many curves differs from a fresh one";
    }
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    EXPECT_EQ(Keep("time-many-curves-marks-again"), drawn);
    ClickButton(Panel, "ZoomInBtn");
    EXPECT_NEAR(time->max() - time->min(), wide / 2, wide * 1e-6) << "zoom in halves";
}

// The time chart in 3D and flat, kept to be looked at. In 3D the plot is the front of a box a tenth of
// its smaller side deep, whose floor shows along the bottom of the plot where the flat chart shows its
// background; the grid lines are the box's then. The colour grid is flat whatever the preference says.
TEST_F(ChartPanelTest, ChartsAreDrawnInDepthWhenThePreferenceSaysSo) {
    ModelDocument model = test::ClosedFormRun();
    Prefs.Gradient = false;
    Prefs.StartColor = MakeColor(255, 255, 255);
    struct Look {
        bool View3D;
        const char* Name;
        QImage Image;
    };
    std::vector<Look> looks = {{true, "time-3d-on", {}}, {false, "time-3d-off", {}}};
    for (Look& look : looks) {
        Prefs.Graph3D = look.View3D;
        ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
        look.Image = Keep(look.Name);
        const QRectF plot = Panel.Chart().plotArea();
        if (look.View3D) {
            EXPECT_EQ(Panel.Depth(), std::round(0.1 * std::min(plot.width(), plot.height())));
        } else {
            EXPECT_EQ(Panel.Depth(), 0.0);
        }
        EXPECT_EQ(Axis(Qt::Horizontal)->isGridLineVisible(), !look.View3D) << look.Name;
    }
    // Just above the bottom edge of the plot, towards its right end (the curves are far above there).
    const QRectF plot = Panel.Chart().plotArea();
    const QPoint floor = Panel.View().mapFromScene(
        Panel.Chart().mapToScene(QPointF(plot.right() - 0.3 * plot.width(), plot.bottom() - 3)));
    EXPECT_EQ(looks[1].Image.pixelColor(floor), QColor(255, 255, 255)) << "the flat chart's background";
    EXPECT_LT(looks[0].Image.pixelColor(floor).lightness(), 240) << "the box's floor";

    Prefs.Graph3D = true;
    Prefs.ColorGridInterpolations = 0;
    ASSERT_TRUE(ShowColorGrid(model, Prefs, Panel));
    EXPECT_EQ(Panel.Depth(), 0.0) << "the colour grid is flat";
    Panel.Restyle(Prefs.StartColor, true, Prefs.TitleFont, Prefs.AxisFont);
    EXPECT_EQ(Panel.Depth(), 0.0) << "the colour grid stays flat when the look changes";
    ASSERT_TRUE(ShowFluxGraph(model, Prefs, Panel));
    Panel.Restyle(Prefs.StartColor, false, Prefs.TitleFont, Prefs.AxisFont);
    EXPECT_EQ(Panel.Depth(), 0.0) << "switched off on the chart shown";
}

// A very deep column: the depth axis and the legend write the depths whole, kept to be looked at.
TEST_F(ChartPanelTest, DepthsOfAVeryDeepColumnAreWrittenWhole) {
    ModelDocument model = test::ThreeTimesFourDepths();
    model.OutputData = test::MakeOutput({10, 20, 40}, {0, 2.5e306, 5e306, 1e307},
                                        {{1, 0.5, 0.2, 0}, {1, 0.7, 0.4, 0.1}, {1, 0.8, 0.6, 0.3}});
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    Keep("deep-column-depth");
    EXPECT_EQ(Axis(Qt::Vertical)->labelFormat(), "%.1e") << "ticks 2e306 apart";
    EXPECT_EQ(Axis(Qt::Horizontal)->labelFormat(), "%.1f") << "concentrations 0.2 apart";
    ASSERT_TRUE(ShowTimeGraph(model, Prefs, Panel));
    Keep("deep-column-time");
    QStringList labels;
    for (QLegendMarker* marker : Panel.Chart().legend()->markers()) labels << marker->label();
    EXPECT_EQ(labels, (QStringList{"0 m", "2.5e+306 m", "5e+306 m", "1e+307 m"}));
}

// Concentrations of 1e-14 mg/L and far below are drawn where their axis says, also over a chart of
// 1000 mg/L: the axis is handed to the chart library in units of a power of ten, and its labels carry it.
TEST_F(ChartPanelTest, TheConcentrationAxisFollowsItsDataAtAnyScale) {
    ModelDocument thousand = test::ThreeTimesFourDepths();
    thousand.OutputData = test::MakeOutput({0, 50, 100}, {0, 1}, {{1000, 0}, {1100, 200}, {1200, 400}});
    for (const double scale : {1e-12, 1e-14, 1e-20, 1e-300, 1e-320}) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(ShowTimeGraph(thousand, Prefs, Panel));
        Settle();
        ModelDocument tiny = thousand;
        for (SOutputTime& t : tiny.OutputData.Times) {
            for (SOutputDepth& d : t.Depths) d.conc = d.conc / 1000 * scale;
        }
        ASSERT_TRUE(ShowTimeGraph(tiny, Prefs, Panel));
        const QImage image = Keep("tiny-concentrations-" + std::to_string(static_cast<int>(std::log10(scale))));
        QValueAxis* conc = Axis(Qt::Vertical);
        QValueAxis* time = Axis(Qt::Horizontal);
        ASSERT_LT(conc->max(), 100.0) << "in units of a power of ten";
        EXPECT_TRUE(conc->labelFormat().contains('e')) << conc->labelFormat().toStdString();
        // The label of the top tick reads as the value it stands for.
        const double top = QString::asprintf(conc->labelFormat().toLatin1().constData(), conc->max()).toDouble();
        EXPECT_GE(top, 1.2 * scale * (1 - 1e-9));
        EXPECT_LE(top, 2.0 * 1.2 * scale);
        // The surface curve passes through its middle point (50, 1.1 x scale) on the picture.
        const QRectF plot = Panel.Chart().plotArea();
        const double value = 1.1 * scale;
        const double scaled = value / (top / conc->max());
        const QPointF inChart(plot.left() + (50 - time->min()) / (time->max() - time->min()) * plot.width(),
                              plot.bottom() - (scaled - conc->min()) / (conc->max() - conc->min()) * plot.height());
        const QPoint pixel = Panel.View().mapFromScene(Panel.Chart().mapToScene(inChart));
        const QColor expected = ToQColor(Prefs.SeriesColors[0]);
        int nearest = 1000;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor found = image.pixelColor(pixel + QPoint(dx, dy));
                nearest = std::min(nearest, std::abs(found.red() - expected.red()) +
                                                std::abs(found.green() - expected.green()) +
                                                std::abs(found.blue() - expected.blue()));
            }
        }
        EXPECT_LE(nearest, 60) << "the curve at " << pixel.x() << ", " << pixel.y();
    }
}

TEST_F(ChartPanelTest, ModelTitleIsShownAsTextNotMarkup) {
    ModelDocument model = test::ThreeTimesFourDepths();
    model.GeneralData.Title = "Cell <b>A</b> & B";
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    EXPECT_EQ(Panel.Chart().title(), "Cell &lt;b&gt;A&lt;/b&gt; &amp; B");
}

// Results from inputs changed since the run: the chart says so in red under the model title.
TEST_F(ChartPanelTest, StaleResultsAreSaidUnderTheTitle) {
    ModelDocument model = test::ThreeTimesFourDepths();
    model.ResultsStale = true;
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    EXPECT_EQ(Panel.Chart().title(),
              "<div align=\"center\">Clay liner<br><font color=\"red\">Model Results Need to be "
              "Recalculated</font></div>");
    model.ResultsStale = false;
    ASSERT_TRUE(ShowDepthGraph(model, Prefs, Panel));
    EXPECT_EQ(Panel.Chart().title(), "Clay liner");
}

}  // namespace
}  // namespace quellix
