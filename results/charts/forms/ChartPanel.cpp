// The chart panel's toolbar and chart, and the drawing of a chart on them: its look, its curves'
// points, the 3D view and the colour grid.
#include "results/charts/forms/ChartPanel.h"

#include "controls/forms/QtPen.h"
#include "results/charts/forms/ChartAxes.h"
#include "results/charts/forms/ChartCurvesItem.h"
#include "results/charts/forms/ChartDepthItem.h"
#include "results/charts/forms/ChartLook.h"
#include "results/charts/forms/ChartMarksItem.h"
#include "results/charts/forms/ColorGridItem.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QColorAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace quellix {

namespace {

// The title lines as the chart's (HTML) title, each centred: every line escaped, since the model title
// is user text. One line stays plain text.
QString TitleHtml(const std::vector<std::string>& lines, const std::string& staleNotice) {
    QStringList escaped;
    for (const std::string& line : lines) escaped << QString::fromStdString(line).toHtmlEscaped();
    if (!staleNotice.empty()) {
        escaped << QStringLiteral("<font color=\"red\">") +
                       QString::fromStdString(staleNotice).toHtmlEscaped() + QStringLiteral("</font>");
    }
    if (escaped.size() <= 1) return escaped.value(0);
    return QStringLiteral("<div align=\"center\">") + escaped.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

QAction* AddCommand(QToolBar& bar, const QString& text, const QString& tip, const QString& name) {
    QAction* action = bar.addAction(text);
    action->setToolTip(tip);
    action->setObjectName(name + QStringLiteral("Action"));
    if (QWidget* button = bar.widgetForAction(action)) button->setObjectName(name);
    return action;
}

}  // namespace

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Commands = new QToolBar(this);
    Commands->setObjectName(QStringLiteral("TeeCommander1"));
    Commands->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(Commands);

    ChartItem = new QChart;
    ChartItem->legend()->setAlignment(Qt::AlignRight);
    Graph = new QChartView(ChartItem, this);
    Graph->setObjectName(QStringLiteral("Graph"));
    Graph->setRenderHint(QPainter::Antialiasing);
    Graph->setRubberBand(QChartView::RectangleRubberBand);
    // The chart's items are few but large (each curve spans the plot area) and change together on every
    // drawing and zoom: an index of their positions costs more to keep up than it saves.
    Graph->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    layout->addWidget(Graph, 1);

    // The value axes stay for the panel's life and are set up again by every drawing (an axis removed from
    // a chart leaves its picture behind until the event loop deletes it).
    BottomAxis = new QValueAxis;
    LeftAxis = new QValueAxis;
    ChartItem->addAxis(BottomAxis, Qt::AlignBottom);
    ChartItem->addAxis(LeftAxis, Qt::AlignLeft);

    GridItem = new ColorGridItem(*ChartItem);
    MarksItem = new ChartMarksItem(*ChartItem);
    MarksItem->SetAxes(*BottomAxis, *LeftAxis);
    DepthItem = new ChartDepthItem(*ChartItem);
    DepthItem->SetAxes(*BottomAxis, *LeftAxis, BottomAxis->gridLineColor());
    CurvesItem = new ChartCurvesItem(*ChartItem);
    CurvesItem->SetAxes(*BottomAxis, *LeftAxis);
    // The painted cells and marks follow the axes when the chart zooms. Zooming keeps the number of
    // ticks, so their labels take the decimals of the new step.
    for (QValueAxis* axis : {BottomAxis, LeftAxis}) {
        connect(axis, &QValueAxis::rangeChanged, this, [this, axis](qreal min, qreal max) {
            const double step = (max - min) / std::max(1, axis->tickCount() - 1);
            axis->setLabelFormat(
                AxisLabelFormat(min, max, step, axis == BottomAxis ? BottomExponent : LeftExponent));
            GridItem->Refresh();
            MarksItem->Refresh();
            DepthItem->Refresh();
            CurvesItem->Refresh();
        });
    }
    connect(ChartItem, &QChart::plotAreaChanged, this, [this] {
        GridItem->Refresh();
        MarksItem->Refresh();
        DepthItem->Refresh();
        CurvesItem->Refresh();
    });
    // The legend scrolls over its entries with a scroll bar at its right edge, shown while the entries
    // are more than its room; a taller chart has room for more of them.
    LegendBar = new QScrollBar(Qt::Vertical, Graph->viewport());
    LegendBar->setObjectName(QStringLiteral("LegendScrollBar"));
    LegendBar->setCursor(Qt::ArrowCursor);
    LegendBar->hide();
    {
        qreal left = 0, top = 0, bottom = 0;
        ChartItem->legend()->getContentsMargins(&left, &top, &LegendRightMargin, &bottom);
    }
    connect(LegendBar, &QScrollBar::valueChanged, this, [this] { ShowLegendEntries(); });
    connect(ChartItem, &QGraphicsWidget::geometryChanged, this, [this] { ShowLegendEntries(); });
    connect(ChartItem->legend(), &QGraphicsWidget::geometryChanged, this, [this] { ShowLegendEntries(); });
    // The mouse wheel over the legend scrolls it.
    Graph->viewport()->installEventFilter(this);

    connect(AddCommand(*Commands, tr("Zoom In"), tr("Zoom in on the middle of the chart"), "ZoomInBtn"),
            &QAction::triggered, this, &ChartPanel::ZoomIn);
    connect(AddCommand(*Commands, tr("Zoom Out"), tr("Zoom out from the middle of the chart"), "ZoomOutBtn"),
            &QAction::triggered, this, &ChartPanel::ZoomOut);
    connect(AddCommand(*Commands, tr("Reset"), tr("Show the whole chart"), "ZoomResetBtn"),
            &QAction::triggered, this, &ChartPanel::ZoomReset);
    Commands->addSeparator();
    connect(AddCommand(*Commands, tr("Copy"), tr("Copy the chart to the clipboard"), "CopyBtn"),
            &QAction::triggered, this, &ChartPanel::CopyToClipboard);
    connect(AddCommand(*Commands, tr("Print"), tr("Print the chart"), "PrintBtn"), &QAction::triggered, this,
            &ChartPanel::PrintChart);
    connect(AddCommand(*Commands, tr("Save PNG"), tr("Save the chart as a PNG image"), "SavePngBtn"),
            &QAction::triggered, this, &ChartPanel::SaveAsPng);
    Commands->addSeparator();

    Clear();
}

ChartPanel::~ChartPanel() = default;

void ChartPanel::RemoveContent() {
    GridItem->Clear();
    MarksItem->Clear();
    DepthItem->SetCurves({});
    CurvesItem->SetCurves({});
    Drawn.clear();
    if (Anchor) {
        ChartItem->removeSeries(Anchor);
        delete Anchor;
        Anchor = nullptr;
    }
    // The colour range is the colour grid's alone. A hidden colour axis still paints its colour bar, over
    // the next chart and its legend, so it leaves the chart; its picture goes when the event loop runs.
    if (RangeAxis) {
        ChartItem->removeAxis(RangeAxis);
        delete RangeAxis;
        RangeAxis = nullptr;
    }
}

void ChartPanel::Clear() {
    RemoveContent();
    KeepCurves(ChartData{});
    ShownChart = {};
    ChartItem->setTitle(QString());
}

void ChartPanel::Draw(ChartData drawn) {
    ChartItem->zoomReset();
    RemoveContent();
    ShownChart = std::move(drawn);
    const ChartData& chart = ShownChart;
    // The colour grid's cells are drawn in the axes' own units.
    BottomExponent = chart.ColorGrid ? 0 : AxisExponent(chart.Bottom.Min, chart.Bottom.Max);
    LeftExponent = chart.ColorGrid ? 0 : AxisExponent(chart.Left.Min, chart.Left.Max);
    ApplyLook(chart);
    // The curves of the previous chart are used again, emptied first: a curve without points costs
    // nothing when the axes change below, and adding and removing a curve is what costs most with many
    // curves (the chart library lays its legend out again for each one).
    for (QLineSeries* curve : Curves) curve->clear();
    // A curve attached to an axis that is reversed already is drawn the wrong way up, although the
    // axis labels and mapToPosition are reversed: the direction reaches the curves only as a change. So
    // new curves are attached to forward axes, which are then reversed while all curves are empty.
    BottomAxis->setReverse(false);
    LeftAxis->setReverse(false);
    // The axes take their ranges (from the chart's data) before the new curves join them: a curve
    // joining an axis takes the axis range once, while a range set afterwards goes to every curve on
    // its own and back to the axis. The legend is hidden while its entries for the new curves are made.
    AddAxes(chart);
    ChartItem->legend()->setVisible(false);
    KeepCurves(chart);
    ReverseAxes(chart);
    ChartItem->legend()->setVisible(chart.LegendVisible && !chart.Series.empty());
    NameSeries(chart);
    ShowDepth();
    // The chart is laid out for its new legend and axes now, while the curves are empty: laid out later,
    // every curve would work out its outline once more for the new plot area.
    ChartItem->layout()->activate();
    FillSeries(chart);
    AddColorGrid(chart);
}

void ChartPanel::Restyle(TColor startColor, bool view3D, const SPrefFont& titleFont, const SPrefFont& axisFont) {
    ShownChart.StartColor = startColor;
    ShownChart.View3D = view3D;
    ShownChart.TitleFont = titleFont;
    ShownChart.AxisFont = axisFont;
    ApplyLook(ShownChart);
    const QFont font = ToQFont(axisFont);
    const QColor color = ToQColor(axisFont.Color);
    for (QValueAxis* axis : {BottomAxis, LeftAxis}) {
        axis->setTitleFont(font);
        axis->setTitleBrush(color);
    }
    ShowDepth();
}

void ChartPanel::ApplyLook(const ChartData& chart) {
    if (chart.Gradient) {
        QLinearGradient gradient(0.0, 0.0, 0.0, 1.0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, ToQColor(chart.StartColor));
        gradient.setColorAt(1.0, ToQColor(chart.EndColor));
        ChartItem->setBackgroundBrush(gradient);
    } else {
        ChartItem->setBackgroundBrush(ToQColor(chart.StartColor));
    }
    ChartItem->setTitle(TitleHtml(chart.TitleLines, chart.StaleNotice));
    ChartItem->setTitleFont(ToQFont(chart.TitleFont));
    ChartItem->setTitleBrush(ToQColor(chart.TitleFont.Color));
}

void ChartPanel::FillSeries(const ChartData& chart) {
    Drawn.clear();
    Drawn.reserve(chart.Series.size());
    for (std::size_t k = 0; k < chart.Series.size(); ++k) {
        const ChartSeries& desc = chart.Series[k];
        QLineSeries* series = SeriesLines && k < Curves.size() ? Curves[k] : nullptr;
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(desc.Points.size()));
        for (const ChartPoint& p : desc.Points)
            points.append(QPointF(ScaleDown(p.X, BottomExponent), ScaleDown(p.Y, LeftExponent)));
        if (SeriesLines) series->replace(points);
        ChartCurve curve{series, CurvePen(desc), desc.MarksVisible, std::move(points), HiddenCurves, k};
        if (desc.MarksVisible) {
            std::vector<QString> labels;
            labels.reserve(desc.Points.size());
            for (const ChartPoint& p : desc.Points) labels.push_back(QString::fromStdString(p.Label));
            MarksItem->AddCurve(k, curve, std::move(labels));
        }
        Drawn.push_back(std::move(curve));
    }
    // The points are shared, not copied, between the items.
    if (!SeriesLines) CurvesItem->SetCurves(Drawn);
    DepthItem->SetCurves(Drawn);
}

double ChartPanel::Depth() const {
    return DepthItem->Depth();
}

void ChartPanel::ShowDepth() {
    // The colour grid is flat whatever the chart says.
    const bool depth = ShownChart.View3D && !ShownChart.ColorGrid;
    DepthItem->SetShown(depth);
    // In 3D the grid lines are drawn on the walls of the box.
    for (QValueAxis* axis : {BottomAxis, LeftAxis}) axis->setGridLineVisible(!depth);
}

void ChartPanel::AddColorGrid(const ChartData& chart) {
    if (!chart.ColorGrid) return;
    const ColorGridSeries& grid = *chart.ColorGrid;
    // An invisible curve over the grid's extent gives the chart something to zoom.
    Anchor = new QLineSeries;
    QLineSeries* anchor = Anchor;
    anchor->setName(QString::fromStdString(grid.Title));
    anchor->setPen(Qt::NoPen);
    anchor->append(chart.Bottom.Min, chart.Left.Min);
    anchor->append(chart.Bottom.Max, chart.Left.Max);
    ChartItem->addSeries(anchor);
    anchor->attachAxis(BottomAxis);
    anchor->attachAxis(LeftAxis);
    for (QLegendMarker* marker : ChartItem->legend()->markers(anchor)) marker->setVisible(false);
    GridItem->SetGrid(grid, *BottomAxis, *LeftAxis);

    // The legend of the colour grid is its colour range, from the lowest to the highest concentration.
    if (chart.LegendVisible) {
        RangeAxis = new QColorAxis;
        ChartItem->addAxis(RangeAxis, Qt::AlignRight);
        QColorAxis* range = RangeAxis;
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, 100));
        gradient.setColorAt(0.0, ToQColor(grid.StartColor));  // at the lowest value
        gradient.setColorAt(1.0, ToQColor(grid.EndColor));
        range->setGradient(gradient);
        const auto [low, high] = AxisRange(grid.MinConc, grid.MaxConc);
        range->setRange(low, high);
        range->setTitleText(QString::fromStdString(grid.Title));
        range->setTitleFont(ToQFont(chart.AxisFont));
        range->setTitleBrush(ToQColor(chart.AxisFont.Color));
        anchor->attachAxis(range);
    }
}

}  // namespace quellix
