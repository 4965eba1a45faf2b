#include "results/charts/forms/ChartPanel.h"

#include "controls/forms/QtPen.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/PrintFile.h"
#include "results/charts/forms/ChartCurvesItem.h"
#include "results/charts/forms/ChartDepthItem.h"
#include "results/charts/forms/ChartMarksItem.h"
#include "results/charts/forms/ColorGridItem.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QColorAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quellix {

namespace {

// An entry of a chart of many curves that stands for no curve yet.
constexpr std::size_t kNoCurve = std::numeric_limits<std::size_t>::max();

// The most curves a chart draws as chart series of their own; the lines of a chart of more are drawn by
// one item. Each series costs the chart library a legend entry, a theme index and two axis attachments
// to make (these grow with the number of series already on the chart), and its outline to fill; past a
// hundred curves this is most of the time the user waits for the first drawing.
constexpr std::size_t kMostSeriesLines = 100;

// A preference font as Qt's. The size follows the Windows font height it is stored as: a negative
// height is a point size (as the Preferences dialog stores it), a positive one the font's cell height in
// pixels (as the built-in defaults are).
QFont ToQFont(const SPrefFont& pref) {
    QFont font;
    if (!pref.lfFaceName.empty()) font.setFamily(QString::fromStdString(pref.lfFaceName));
    if (pref.lfHeight < 0) {
        font.setPointSize(-pref.lfHeight);
    } else if (pref.lfHeight > 0) {
        font.setPixelSize(pref.lfHeight);
    }
    if (pref.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(pref.lfWeight, 1, 1000)));
    font.setItalic(pref.lfItalic != 0);
    font.setUnderline(pref.lfUnderline != 0);
    return font;
}

// The title lines as the chart's (HTML) title, each centred: every line escaped, since the model title
// is user text. One line stays plain text.
QString TitleHtml(const std::vector<std::string>& lines) {
    QStringList escaped;
    for (const std::string& line : lines) escaped << QString::fromStdString(line).toHtmlEscaped();
    if (escaped.size() <= 1) return escaped.value(0);
    return QStringLiteral("<div align=\"center\">") + escaped.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

// The range an axis shows for the extent [min, max] of its data: a point or a non-finite extent gets a
// width of its own, so the chart never draws a degenerate axis.
std::pair<double, double> AxisRange(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return {0.0, 1.0};
    if (max > min) return {min, max};
    const double half = min == 0.0 ? 1.0 : std::abs(min) * 0.1;
    return {min - half, max + half};
}

// Readable ticks for [low, high]: a step of 1, 2 or 5 times a power of ten giving at most 8 intervals,
// and the range widened to whole steps.
struct Ticks {
    double Low = 0.0;
    double High = 1.0;
    int Count = 2;
};

// Decimals that write ticks `step` apart exactly when the step is 1, 2, 2.5 or 5 times a power of ten
// (the steps of the ticks and of zooming them by 2), and closely otherwise; at most 15.
int DecimalsFor(double step) {
    if (!(step > 0.0) || !std::isfinite(step)) return 0;
    int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    for (int extra = 0; extra < 2; ++extra) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
        ++decimals;
    }
    return std::min(decimals, 15);
}

// The printf format of the labels of ticks `step` apart on an axis from low to high: fixed-point with the
// decimals the step needs, or the exponent form where fixed-point would need more than 15 digits before
// the point (a very deep column) or after it, which a double does not hold and the axis has no room for.
QString LabelFormat(double low, double high, double step) {
    const double largest = std::max(std::abs(low), std::abs(high));
    if (std::isfinite(largest) && largest < 1e15 && !(step > 0.0 && step < 1e-15)) {
        return QStringLiteral("%.%1f").arg(DecimalsFor(step));
    }
    if (!(largest > 0.0) || !std::isfinite(largest) || !(step > 0.0)) return QStringLiteral("%g");
    // The mantissa of the largest label needs the decimals of the step at that scale.
    const double scale = std::pow(10.0, std::floor(std::log10(largest)));
    return QStringLiteral("%.%1e").arg(DecimalsFor(step / scale));
}

Ticks NiceTicks(double low, double high) {
    constexpr double kMostIntervals = 8.0;
    const double span = high - low;
    const double unit = std::pow(10.0, std::floor(std::log10(span / kMostIntervals)));
    double step = unit;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * unit;
        if (span / step <= kMostIntervals) break;
    }
    Ticks t;
    // A little tolerance, so that a bound on a whole step is not widened by rounding.
    t.Low = std::floor(low / step + 1e-9) * step;
    t.High = std::ceil(high / step - 1e-9) * step;
    t.Count = static_cast<int>(std::lround((t.High - t.Low) / step)) + 1;
    return t;
}

void SetAxis(QValueAxis& axis, const ChartAxis& desc, const QFont& font, const QColor& color) {
    axis.setTitleText(QString::fromStdString(desc.Title));
    axis.setTitleFont(font);
    axis.setTitleBrush(color);
    const auto [low, high] = AxisRange(desc.Min, desc.Max);
    const Ticks ticks = NiceTicks(low, high);
    axis.setRange(ticks.Low, ticks.High);
    axis.setTickCount(ticks.Count);
    axis.setLabelFormat(LabelFormat(ticks.Low, ticks.High, (ticks.High - ticks.Low) / (ticks.Count - 1)));
}

// A legend entry's text at full strength for a shown curve, faded for a hidden one.
void ShowShade(QLegendMarker& marker, bool shown) {
    QBrush label = marker.labelBrush();
    QColor c = label.color();
    c.setAlphaF(shown ? 1.0 : 0.4);
    label.setColor(c);
    marker.setLabelBrush(label);
}

// A curve's pen: a chart series' own in the curve's colour, 2 pixels wide.
QPen CurvePen(const ChartSeries& desc) {
    static const QPen base = QLineSeries().pen();
    QPen pen = base;
    pen.setColor(ToQColor(desc.Color));
    pen.setWidth(2);
    return pen;
}

// A curve's title, colour and marks as the chart describes them.
void StyleCurve(QLineSeries& series, const ChartSeries& desc) {
    series.setName(QString::fromStdString(desc.Title));
    series.setPen(CurvePen(desc));
    series.setColor(ToQColor(desc.Color));
    series.setPointsVisible(desc.MarksVisible);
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
            axis->setLabelFormat(LabelFormat(min, max, step));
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
    ChartItem->setTitle(TitleHtml(chart.TitleLines));
    ChartItem->setTitleFont(ToQFont(chart.TitleFont));
    ChartItem->setTitleBrush(ToQColor(chart.TitleFont.Color));
}

void ChartPanel::AddAxes(const ChartData& chart) {
    const QFont font = ToQFont(chart.AxisFont);
    const QColor color = ToQColor(chart.AxisFont.Color);
    SetAxis(*BottomAxis, chart.Bottom, font, color);
    SetAxis(*LeftAxis, chart.Left, font, color);
}

void ChartPanel::ReverseAxes(const ChartData& chart) {
    const QSizeF size = ChartItem->size();
    QSizeF roomy = size;
    if (chart.Bottom.Inverted || chart.Left.Inverted) {
        // Each tick a few label heights apart on either axis, beyond what the titles, the legend and
        // the axes take of the chart now.
        const QRectF plot = ChartItem->plotArea();
        const double line = QFontMetricsF(LeftAxis->labelsFont()).height();
        const double room = 4.0 * line * std::max(BottomAxis->tickCount(), LeftAxis->tickCount());
        roomy = QSizeF(std::max(size.width(), std::max(0.0, size.width() - plot.width()) + room),
                       std::max(size.height(), std::max(0.0, size.height() - plot.height()) + room));
    }
    // The chart lays itself out as soon as it is resized: it is reversed before it takes its own size again.
    if (roomy != size) {
        ChartItem->resize(roomy);
        ChartItem->layout()->activate();
    }
    BottomAxis->setReverse(chart.Bottom.Inverted);
    LeftAxis->setReverse(chart.Left.Inverted);
    if (roomy != size) ChartItem->resize(size);
}

void ChartPanel::KeepCurves(const ChartData& chart) {
    RemoveWidest();
    const std::size_t count = chart.Series.size();
    while (Curves.size() > count) {
        QLineSeries* curve = Curves.back();
        Curves.pop_back();
        EntryCurve.pop_back();
        ChartItem->removeSeries(curve);
        delete curve;
    }
    CurvesOnAxes = std::min(CurvesOnAxes, Curves.size());
    SeriesLines = count <= kMostSeriesLines;
    const std::size_t onAxes = SeriesLines ? count : std::min<std::size_t>(count, 1);
    // Curves kept from a chart drawn the other way join or leave the axes; at most kMostSeriesLines do.
    for (; CurvesOnAxes > onAxes; --CurvesOnAxes) {
        QLineSeries* curve = Curves[CurvesOnAxes - 1];
        curve->detachAxis(BottomAxis);
        curve->detachAxis(LeftAxis);
    }
    for (; CurvesOnAxes < std::min(onAxes, Curves.size()); ++CurvesOnAxes) {
        QLineSeries* curve = Curves[CurvesOnAxes];
        curve->attachAxis(BottomAxis);
        curve->attachAxis(LeftAxis);
    }
    // The curves on the axes are made now, while the axes are forward.
    MakeEntries(chart, onAxes);
}

void ChartPanel::MakeEntries(const ChartData& chart, std::size_t count) {
    count = std::min(count, chart.Series.size());
    if (Curves.size() < count) MakeSeries(chart, count);
    if (!Widest) AddWidest(chart);
}

void ChartPanel::MakeSeries(const ChartData& chart, std::size_t count) {
    // The legend lists its entries in the order their curves joined the chart: the measuring entry
    // leaves first, so that the new entries follow the curves' before them.
    RemoveWidest();
    const std::size_t kept = Curves.size();
    // The legend is hidden while it makes the new entries: a shown legend does more for each.
    QLegend& legend = *ChartItem->legend();
    const bool legendShown = legend.isVisible();
    legend.setVisible(false);
    while (Curves.size() < count) {
        const std::size_t k = Curves.size();
        // Titled and coloured before it joins the chart, the curve's legend entry is made with its
        // title instead of being made and then renamed.
        auto* curve = new QLineSeries;
        StyleCurve(*curve, chart.Series[k]);
        ChartItem->addSeries(curve);
        if (SeriesLines || k == 0) {
            curve->attachAxis(BottomAxis);
            curve->attachAxis(LeftAxis);
            ++CurvesOnAxes;
        }
        // A curve drawn as a series of its own is shown as its series is; the series of a chart of
        // many curves change their shown state as they stand for other curves (ToggleCurve).
        connect(curve, &QXYSeries::visibleChanged, this, [this] {
            if (!SeriesLines) return;
            MarksItem->update();
            DepthItem->update();
            CurvesItem->update();
        });
        Curves.push_back(curve);
        EntryCurve.push_back(kNoCurve);
    }
    legend.setVisible(legendShown);
    // The legend entries of the new curves in one pass: the legend lists them in the order of the curves.
    const QList<QLegendMarker*> markers = ChartItem->legend()->markers();
    for (std::size_t k = kept; k < Curves.size() && k < static_cast<std::size_t>(markers.size()); ++k) {
        // The legend works as a list of check boxes: a click hides or shows the curve.
        connect(markers[static_cast<qsizetype>(k)], &QLegendMarker::clicked, this, [this, k] { ToggleCurve(k); });
    }
}

void ChartPanel::ToggleCurve(std::size_t entry) {
    if (entry >= Curves.size()) return;
    QLineSeries& series = *Curves[entry];
    if (SeriesLines) {
        series.setVisible(!series.isVisible());
    } else {
        const std::size_t curve = EntryCurve[entry];
        if (!HiddenCurves || curve >= HiddenCurves->size()) return;
        char& hidden = (*HiddenCurves)[curve];
        hidden = hidden == 0 ? 1 : 0;
        series.setVisible(hidden == 0);
        MarksItem->update();
        DepthItem->update();
        CurvesItem->update();
    }
    // The chart library hides a hidden series' entry, which the legend shows again, faded.
    ShowLegendEntries();
    for (QLegendMarker* marker : ChartItem->legend()->markers(&series)) ShowShade(*marker, series.isVisible());
}

void ChartPanel::AddWidest(const ChartData& chart) {
    if (Curves.size() >= chart.Series.size()) return;
    const QFontMetricsF metrics(ChartItem->legend()->font());
    const ChartSeries* widest = nullptr;
    double width = -1.0;
    // The series of a chart of many curves show any of the titles.
    for (std::size_t k = SeriesLines ? Curves.size() : 0; k < chart.Series.size(); ++k) {
        const ChartSeries& desc = chart.Series[k];
        if (desc.Title.empty()) continue;
        const double w = metrics.horizontalAdvance(QString::fromStdString(desc.Title));
        if (w > width) {
            width = w;
            widest = &desc;
        }
    }
    if (widest == nullptr) return;
    Widest = new QLineSeries;
    StyleCurve(*Widest, *widest);
    ChartItem->addSeries(Widest);
    for (QLegendMarker* marker : ChartItem->legend()->markers(Widest)) marker->setVisible(false);
}

void ChartPanel::RemoveWidest() {
    if (!Widest) return;
    ChartItem->removeSeries(Widest);
    delete Widest;
    Widest = nullptr;
}

void ChartPanel::NameSeries(const ChartData& chart) {
    // Every curve shown; the entries of a chart of many curves take their curves' titles as they show them.
    HiddenCurves = std::make_shared<std::vector<char>>(chart.Series.size(), 0);
    EntryCurve.assign(Curves.size(), kNoCurve);
    for (std::size_t k = 0; SeriesLines && k < chart.Series.size() && k < Curves.size(); ++k) {
        StyleCurve(*Curves[k], chart.Series[k]);
        Curves[k]->setVisible(true);
        EntryCurve[k] = k;
    }
    // The legend entries in one pass, from the first: an untitled curve has none, and an entry hidden by
    // a click on an earlier chart is shown again.
    {
        const QSignalBlocker quiet(LegendBar);
        LegendBar->setValue(0);
    }
    ShowLegendEntries();
    if (!SeriesLines) return;
    const QList<QLegendMarker*> markers = ChartItem->legend()->markers();
    const auto count = std::min(
        {markers.size(), static_cast<qsizetype>(chart.Series.size()), static_cast<qsizetype>(Curves.size())});
    for (qsizetype k = 0; k < count; ++k) ShowShade(*markers[k], true);
}

std::size_t ChartPanel::LegendRoom() const {
    const QLegend& legend = *ChartItem->legend();
    QGraphicsLayout* layout = legend.layout();
    if (layout == nullptr) return 0;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    const double height = legend.contentsRect().height() - top - bottom;
    // The height of an entry, as the legend laid it out: every entry is one line of the legend's font.
    double entry = 0.0;
    for (const QGraphicsItem* group : legend.childItems()) {
        for (const QGraphicsItem* item : group->childItems()) {
            entry = item->boundingRect().height();
            if (entry > 0.0) break;
        }
        if (entry > 0.0) break;
    }
    if (!(height > 0.0) || !(entry > 0.0)) return 0;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(height / entry + 1e-6)));
}

void ChartPanel::ShowLegendEntries() {
    if (PlacingLegend) return;
    PlacingLegend = true;
    QLegend& legend = *ChartItem->legend();
    std::size_t titled = 0;
    for (const ChartSeries& series : ShownChart.Series) titled += series.Title.empty() ? 0 : 1;
    // The room of the legend once it is laid out; before that at most as many entries as lines of its
    // font fill the chart's height, which are at least as many.
    const std::size_t room = LegendRoom();
    std::size_t shown = room;
    if (room == 0) {
        const double line = QFontMetricsF(legend.font()).height();
        shown = line > 0.0 ? static_cast<std::size_t>(std::ceil(ChartItem->size().height() / line))
                           : std::numeric_limits<std::size_t>::max() - 1;
    }
    const bool scrolls = room > 0 && titled > room && legend.isVisible();
    {
        const QSignalBlocker quiet(LegendBar);
        LegendBar->setRange(0, scrolls ? static_cast<int>(titled - room) : 0);
        LegendBar->setPageStep(static_cast<int>(std::max<std::size_t>(1, room)));
    }
    // The entries from the first on, one more than fill the legend: the last is cut by its bottom edge,
    // and the legend is laid out from its top as with all of them.
    const std::size_t first = static_cast<std::size_t>(LegendBar->value());
    const std::size_t end = first + std::min(shown, titled) + 1;
    bool changed = false;
    if (SeriesLines) {
        const QList<QLegendMarker*> markers = legend.markers();
        const auto count = std::min({markers.size(), static_cast<qsizetype>(ShownChart.Series.size()),
                                     static_cast<qsizetype>(Curves.size())});
        std::size_t index = 0;  // of the entry among the titled curves
        for (qsizetype k = 0; k < count; ++k) {
            const bool isTitled = !ShownChart.Series[static_cast<std::size_t>(k)].Title.empty();
            const bool show = isTitled && index >= first && index < end;
            if (isTitled) ++index;
            // Set whatever the entry shows now: isVisible is false for every entry while the legend hides
            // its new entries until it lays them out (it lays them out then anyway).
            changed = changed || markers[k]->isVisible() != show;
            markers[k]->setVisible(show);
        }
    } else {
        // The titled curves shown, from the first; the series of the entries stand for them in turn.
        std::vector<std::size_t> curves;
        for (std::size_t k = 0, index = 0; k < ShownChart.Series.size() && index < end; ++k) {
            if (ShownChart.Series[k].Title.empty()) continue;
            if (index++ >= first) curves.push_back(k);
        }
        MakeEntries(ShownChart, std::max<std::size_t>(1, curves.size()));
        const QList<QLegendMarker*> markers = legend.markers();
        const auto count = std::min(markers.size(), static_cast<qsizetype>(Curves.size()));
        for (qsizetype k = 0; k < count; ++k) {
            const auto entry = static_cast<std::size_t>(k);
            const bool show = entry < curves.size();
            if (show) {
                const std::size_t curve = curves[entry];
                QLineSeries& series = *Curves[entry];
                const bool visible = !HiddenCurves || curve >= HiddenCurves->size() || (*HiddenCurves)[curve] == 0;
                const bool restyled = EntryCurve[entry] != curve;
                if (restyled) {
                    StyleCurve(series, ShownChart.Series[curve]);
                    EntryCurve[entry] = curve;
                    changed = true;
                }
                const bool toggled = series.isVisible() != visible;
                if (toggled) series.setVisible(visible);
                if (restyled || toggled) ShowShade(*markers[k], visible);
            }
            changed = changed || markers[k]->isVisible() != show;
            markers[k]->setVisible(show);
        }
    }
    // The legend lays its entries out again only when told; a chart drawn again as it was needs nothing.
    if (changed) legend.layout()->invalidate();
    PlaceLegendScroll();
    PlacingLegend = false;
}

void ChartPanel::PlaceLegendScroll() {
    QLegend& legend = *ChartItem->legend();
    const bool scrolls = LegendBar->maximum() > 0 && legend.isVisible();
    const int width = LegendBar->sizeHint().width();
    // The legend keeps room for the bar at its right edge while it scrolls.
    qreal left = 0, top = 0, right = 0, bottom = 0;
    legend.getContentsMargins(&left, &top, &right, &bottom);
    const qreal wanted = LegendRightMargin + (scrolls ? width : 0);
    if (right != wanted) legend.setContentsMargins(left, top, wanted, bottom);
    if (!scrolls) {
        LegendBar->hide();
        return;
    }
    const QRect area = Graph->mapFromScene(legend.sceneBoundingRect()).boundingRect();
    LegendBar->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
    LegendBar->show();
}

bool ChartPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Graph->viewport() && event->type() == QEvent::Wheel && !LegendBar->isHidden()) {
        const QPointF at = Graph->mapToScene(static_cast<QWheelEvent*>(event)->position().toPoint());
        if (ChartItem->legend()->sceneBoundingRect().contains(at)) {
            QCoreApplication::sendEvent(LegendBar, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChartPanel::FillSeries(const ChartData& chart) {
    Drawn.clear();
    Drawn.reserve(chart.Series.size());
    for (std::size_t k = 0; k < chart.Series.size(); ++k) {
        const ChartSeries& desc = chart.Series[k];
        QLineSeries* series = SeriesLines && k < Curves.size() ? Curves[k] : nullptr;
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(desc.Points.size()));
        for (const ChartPoint& p : desc.Points) points.append(QPointF(p.X, p.Y));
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

QImage ChartPanel::Image() {
    // The scroll bar is the screen's, not the chart's.
    const bool bar = !LegendBar->isHidden();
    LegendBar->hide();
    QImage image = Graph->grab().toImage();
    LegendBar->setVisible(bar);
    return image;
}

void ChartPanel::ZoomIn() {
    ChartItem->zoomIn();
}

void ChartPanel::ZoomOut() {
    ChartItem->zoomOut();
}

void ChartPanel::ZoomReset() {
    ChartItem->zoomReset();
}

void ChartPanel::CopyToClipboard() {
    QApplication::clipboard()->setImage(Image());
}

bool ChartPanel::PrintChart() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!UiInteraction().Print(printer)) return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        UiInteraction().Message(tr("Error"), tr("The chart could not be printed."), MessageIcon::Error,
                                MessageButtons::Ok);
        return false;
    }
    const QRect page = painter.viewport();
    // The 3D box and the curves item are printed as they are drawn, not from the pictures the view keeps
    // of them: at the printer's resolution those pictures would be as large as the page.
    const QGraphicsItem::CacheMode depthCache = DepthItem->cacheMode();
    const QGraphicsItem::CacheMode curvesCache = CurvesItem->cacheMode();
    DepthItem->setCacheMode(QGraphicsItem::NoCache);
    CurvesItem->setCacheMode(QGraphicsItem::NoCache);
    const bool bar = !LegendBar->isHidden();
    LegendBar->hide();
    Graph->render(&painter, QRectF(page), Graph->viewport()->rect(), Qt::KeepAspectRatio);
    LegendBar->setVisible(bar);
    DepthItem->setCacheMode(depthCache);
    CurvesItem->setCacheMode(curvesCache);
    painter.end();
    return true;
}

void ChartPanel::SetDocumentName(const QString& title, int modelId) {
    DocumentTitle = title;
    DocumentModel = modelId;
}

bool ChartPanel::SaveAsPng() {
    std::filesystem::path proposed =
        ProposedDocumentFile(DocumentTitle, DocumentModel, QStringLiteral(".png"));
    if (!SaveFolder.empty()) proposed = SaveFolder / proposed.filename();
    std::optional<std::filesystem::path> chosen =
        UiInteraction().SaveFile(tr("Save Chart as PNG"), proposed, tr("PNG Images (*.png)"));
    if (!chosen) return false;
    std::filesystem::path path = *chosen;
    if (!path.has_extension()) path += ".png";

    QSaveFile file(QString::fromStdString(path.string()));
    const QImage image = Image();
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        file.cancelWriting();
        UiInteraction().Message(
            tr("Error"), tr("The chart could not be saved to %1.").arg(QString::fromStdString(path.string())),
            MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    SaveFolder = path.parent_path();
    return true;
}

}  // namespace quellix
