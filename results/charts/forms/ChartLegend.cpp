// The chart panel's curves as chart series and legend entries: made and kept from one chart to the
// next, named, hidden and shown by a click, and scrolled through when the legend has no room for them.
#include "results/charts/forms/ChartPanel.h"

#include "controls/forms/QtPen.h"
#include "results/charts/forms/ChartDepthItem.h"
#include "results/charts/forms/ChartLook.h"
#include "results/charts/forms/ChartMarksItem.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellix {

namespace {

// An entry of a chart of many curves that stands for no curve yet.
constexpr std::size_t kNoCurve = std::numeric_limits<std::size_t>::max();

// The most curves a chart draws as chart series of their own; the lines of a chart of more are drawn by
// one item. Each series costs the chart library a legend entry, a theme index and two axis attachments
// to make (these grow with the number of series already on the chart), and its outline to fill; past a
// hundred curves this is most of the time the user waits for the first drawing.
constexpr std::size_t kMostSeriesLines = 100;

// A legend entry's text at full strength for a shown curve, faded for a hidden one.
void ShowShade(QLegendMarker& marker, bool shown) {
    QBrush label = marker.labelBrush();
    QColor c = label.color();
    c.setAlphaF(shown ? 1.0 : 0.4);
    label.setColor(c);
    marker.setLabelBrush(label);
}

// A curve's title, colour and marks as the chart describes them.
void StyleCurve(QLineSeries& series, const ChartSeries& desc) {
    series.setName(QString::fromStdString(desc.Title));
    series.setPen(CurvePen(desc));
    series.setColor(ToQColor(desc.Color));
    series.setPointsVisible(desc.MarksVisible);
}

}  // namespace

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

}  // namespace quellix
