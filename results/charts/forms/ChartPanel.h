#pragma once

#include "results/charts/ChartRecords.h"
#include "results/charts/forms/ChartCurvesItem.h"

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QChart;
class QChartView;
class QLineSeries;
class QColorAxis;
class QScrollBar;
class QValueAxis;
class QToolBar;

namespace quellix {

class ChartDepthItem;
class ChartMarksItem;
class ColorGridItem;

// The chart of the model window's results area: the chart toolbar (object name "TeeCommander1") above the
// chart (a Qt Charts view, object name "Graph"). Draw shows one ChartData at a time and replaces whatever
// was shown; the panel keeps the ChartData it draws and nothing of the model.
//
// The toolbar's commands: zoom in, zoom out and reset (also a rectangle dragged with the mouse zooms),
// copy the chart to the clipboard as an image, print it (the print dialog through UiInteraction) and save
// it as a PNG file (the save dialog through UiInteraction). The model window adds its view buttons to
// Toolbar() after these. A click on a legend entry hides or shows its curve. A legend of more entries
// than it has room for scrolls: a scroll bar at its right edge, and the mouse wheel over it.
class ChartPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ChartPanel(QWidget* parent = nullptr);
    ~ChartPanel() override;

    // Replaces the shown chart: title, axes, background, fonts, legend, curves, colour grid and marks,
    // in 3D when the chart's View3D says so (never the colour grid; ChartDepthItem draws the box and
    // the ribbons). The zoom goes back to the whole chart.
    // A chart handed over (moved) is kept without a copy.
    void Draw(ChartData chart);
    // An empty chart.
    void Clear();
    // A new look for the chart shown, its content and zoom kept: the background's (start) colour, the 3D
    // switch (the colour grid stays flat), and the title and axis-title fonts. Kept in Shown() as well.
    void Restyle(TColor startColor, bool view3D, const SPrefFont& titleFont, const SPrefFont& axisFont);
    const ChartData& Shown() const { return ShownChart; }
    // The depth of the 3D view in pixels, 0 when the chart is flat.
    double Depth() const;

    QToolBar& Toolbar() { return *Commands; }
    QChartView& View() { return *Graph; }
    QChart& Chart() { return *ChartItem; }

    // The chart as it is on screen (zoom included), without the toolbar and the legend's scroll bar.
    QImage Image();
    // The legend's scroll bar (object name "LegendScrollBar"): shown while the legend has more entries
    // than room, its value the first entry shown (counting the titled curves), its maximum that of the
    // last entries.
    QScrollBar& LegendScroll() { return *LegendBar; }

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void CopyToClipboard();
    // Prints the chart on one page, scaled to fit; false when the user cancels or printing fails (which is
    // reported).
    bool PrintChart();
    // Asks for a file name (".png" is added when it has no extension) and writes the chart to it as PNG;
    // the file appears whole or not at all. False when the user cancels or writing fails (reported). The
    // picker is offered the model's file name (ProposedDocumentFile of SetDocumentName's title and
    // number) in the folder of the last PNG saved or, before one is, the documents folder.
    bool SaveAsPng();
    // The model whose results the chart shows, which names the files it is saved to.
    void SetDocumentName(const QString& title, int modelId);

  private:
    void ApplyLook(const ChartData& chart);
    // Titles, fonts, ranges and ticks of the two value axes; Draw sets their direction once the curves
    // are on them.
    void AddAxes(const ChartData& chart);
    // Sets the axes' direction as the chart says. A reversed axis keeps hidden every tick label that a
    // layout of the forward axis hid for want of room (Qt Charts hides crowded labels, and shows them
    // again, on a forward axis only): a chart drawn on a panel never shown (a tiny one) would keep only
    // a few depths written at any size. So a reversed axis is laid out forward once more at a size with
    // room for every label, and reversed there.
    void ReverseAxes(const ChartData& chart);
    // Makes Curves hold a chart series for each of the chart's curves, each on the chart; new ones are
    // empty and get their titles and pens before they join the chart. A chart of up to kMostSeriesLines
    // curves has every series attached to both axes, drawing its curve's line. A chart of more has only
    // the first attached (for the zoom, which works on the series on the axes) and all of them empty,
    // as legend entries, while CurvesItem draws the lines: its series are as many as the legend has room
    // for, each standing for the curve whose entry it shows (ShowLegendEntries).
    void KeepCurves(const ChartData& chart);
    // Makes Curves hold at least `count` series (of the chart's first curves), and the measuring entry
    // of AddWidest.
    void MakeEntries(const ChartData& chart, std::size_t count);
    void MakeSeries(const ChartData& chart, std::size_t count);
    // While some curves have no series of their own, a hidden legend entry with the widest of the titles
    // they may show: the legend is as wide as its widest entry, shown or not, and so keeps the width it
    // has with all of them.
    void AddWidest(const ChartData& chart);
    void RemoveWidest();
    // Titles, colours and legend entries of the curves, then their points.
    void NameSeries(const ChartData& chart);
    void FillSeries(const ChartData& chart);
    // Shows the legend entries of the titled curves from the scroll bar's value on, as many as fill the
    // legend and one more (cut by its bottom edge, as the entries after it would be), and hides the
    // others: a chart of many curves makes, lays out and draws only the entries anyone can see, its
    // series taking the titles and colours of the curves shown, so that scrolling anywhere costs as
    // little as the first entries. The scroll bar is set for the entries and the room the legend has.
    void ShowLegendEntries();
    // A click on the legend entry of Curves[entry]: hides or shows the curve it stands for.
    void ToggleCurve(std::size_t entry);
    // How many entries the legend has room for, whole; 0 while it is not laid out.
    std::size_t LegendRoom() const;
    void PlaceLegendScroll();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The 3D view of the shown chart, or the flat one.
    void ShowDepth();
    void AddColorGrid(const ChartData& chart);
    void RemoveContent();

    ChartData ShownChart;
    QToolBar* Commands = nullptr;
    QChartView* Graph = nullptr;
    QChart* ChartItem = nullptr;       // owned by Graph
    QValueAxis* BottomAxis = nullptr;  // owned by ChartItem
    QValueAxis* LeftAxis = nullptr;
    // The powers of ten the axes hand their values to the chart library in (ChartAxes.h AxisExponent):
    // the curves' points are divided by them, the tick labels carry them.
    int BottomExponent = 0;
    int LeftExponent = 0;
    std::vector<QLineSeries*> Curves;       // the shown chart's curves in order, owned by ChartItem
    std::vector<ChartCurve> Drawn;          // every curve of the shown chart, as the items draw them
    // Of a chart of many curves: the curves hidden by a click, and the curve each of Curves stands for.
    std::shared_ptr<std::vector<char>> HiddenCurves;
    std::vector<std::size_t> EntryCurve;
    QLineSeries* Widest = nullptr;          // the hidden entry of AddWidest, owned by ChartItem
    std::size_t CurvesOnAxes = 0;           // how many of Curves, from the first, are attached to the axes
    bool SeriesLines = true;                // the curves draw their own lines (not CurvesItem)
    QLineSeries* Anchor = nullptr;          // the colour grid's zoom extent, while the grid is drawn
    QColorAxis* RangeAxis = nullptr;        // the colour grid's legend, while the grid is drawn
    ColorGridItem* GridItem = nullptr;      // owned by ChartItem
    ChartMarksItem* MarksItem = nullptr;    // owned by ChartItem
    ChartDepthItem* DepthItem = nullptr;    // owned by ChartItem
    ChartCurvesItem* CurvesItem = nullptr;  // owned by ChartItem
    std::filesystem::path SaveFolder;       // folder of the last PNG saved
    QScrollBar* LegendBar = nullptr;        // child of Graph's viewport
    qreal LegendRightMargin = 0;            // the legend's own, without room for the scroll bar
    bool PlacingLegend = false;             // ShowLegendEntries is at work
    QString DocumentTitle;                  // the model title of the chart
    int DocumentModel = 0;                  // and the model's number
};

}  // namespace quellix
