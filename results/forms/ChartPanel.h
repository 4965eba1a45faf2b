#pragma once

#include "results/ChartSpec.h"

#include <QImage>
#include <QWidget>

#include <filesystem>

class QAction;
class QChart;
class QChartView;
class QColorAxis;
class QValueAxis;
class QToolBar;

namespace quellix {

class ChartMarksItem;
class ColorGridItem;

// The chart of the model window's results area: the chart toolbar (object name "TeeCommander1") above the
// chart (a Qt Charts view, object name "Graph"). Draw shows one ChartSpec at a time and replaces whatever
// was shown; the panel keeps the ChartSpec it draws and nothing of the model.
//
// The toolbar's commands: zoom in, zoom out and reset (also a rectangle dragged with the mouse zooms),
// copy the chart to the clipboard as an image, print it (the print dialog through UiInteraction) and save
// it as a PNG file (the save dialog through UiInteraction). The model window adds its view buttons to
// Toolbar() after these. A click on a legend entry hides or shows its curve.
class ChartPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ChartPanel(QWidget* parent = nullptr);
    ~ChartPanel() override;

    // Replaces the shown chart: title, axes, background, fonts, legend, curves, colour grid and marks.
    // The zoom goes back to the whole chart.
    void Draw(const ChartSpec& chart);
    // An empty chart.
    void Clear();
    const ChartSpec& Shown() const { return Spec; }

    QToolBar& Toolbar() { return *Commands; }
    QChartView& View() { return *Graph; }
    QChart& Chart() { return *ChartItem; }

    // The chart as it is on screen (zoom included), without the toolbar.
    QImage Image();

    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void CopyToClipboard();
    // Prints the chart on one page, scaled to fit; false when the user cancels or printing fails (which is
    // reported).
    bool PrintChart();
    // Asks for a file name (".png" is added when it has no extension) and writes the chart to it as PNG;
    // the file appears whole or not at all. False when the user cancels or writing fails (reported).
    bool SaveAsPng();

  private:
    void ApplyLook(const ChartSpec& chart);
    void AddAxes(const ChartSpec& chart);
    void AddSeries(const ChartSpec& chart);
    void AddColorGrid(const ChartSpec& chart);
    void RemoveContent();

    ChartSpec Spec;
    QToolBar* Commands = nullptr;
    QChartView* Graph = nullptr;
    QChart* ChartItem = nullptr;       // owned by Graph
    QValueAxis* BottomAxis = nullptr;  // owned by ChartItem
    QValueAxis* LeftAxis = nullptr;
    QColorAxis* RangeAxis = nullptr;      // the colour grid's legend
    ColorGridItem* GridItem = nullptr;    // owned by ChartItem
    ChartMarksItem* MarksItem = nullptr;  // owned by ChartItem
    std::filesystem::path SaveFolder;     // folder of the last PNG saved
};

}  // namespace quellix
