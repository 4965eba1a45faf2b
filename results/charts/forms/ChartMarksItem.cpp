#include "results/charts/forms/ChartMarksItem.h"

#include "results/charts/forms/ChartMapping.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

constexpr qreal kGap = 4.0;          // between the point and its label, in pixels
constexpr qreal kPadding = 2.0;      // inside the label's frame
constexpr double kMarkPoints = 7.5;  // the labels' font size

}  // namespace

ChartMarksItem::ChartMarksItem(QChart& chart) : QGraphicsItem(&chart), Chart(chart) {
    // Above the curves, below the legend.
    setZValue(11.5);
}

void ChartMarksItem::SetAxes(const QValueAxis& x, const QValueAxis& y) {
    X = &x;
    Y = &y;
}

void ChartMarksItem::AddCurve(std::size_t index, ChartCurve curve, std::vector<QString> labels) {
    Curves.push_back({index, std::move(curve), std::move(labels)});
    update();
}

void ChartMarksItem::Clear() {
    Curves.clear();
    update();
}

void ChartMarksItem::Refresh() {
    prepareGeometryChange();
    update();
}

QRectF ChartMarksItem::boundingRect() const {
    return Chart.rect();
}

void ChartMarksItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (Curves.empty() || X == nullptr || Y == nullptr) return;
    const QRectF plot = Chart.plotArea();
    painter->save();
    // 7.5 points on the screen the chart is shown on, as pixels of the chart: a print, which scales the
    // chart's pixels to the page, scales the marks with the rest instead of taking 7.5 points of the
    // printer's much finer pixels, which it would then scale up as well.
    const QList<QGraphicsView*> views = scene() != nullptr ? scene()->views() : QList<QGraphicsView*>{};
    const double dpi = views.isEmpty() ? 96.0 : views.front()->logicalDpiY();
    QFont font = painter->font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kMarkPoints * dpi / 72.0))));
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    for (const Marked& curve : Curves) {
        if (!curve.Curve.Shown()) continue;
        const QList<QPointF>& points = curve.Curve.Values;
        const qsizetype n = std::min<qsizetype>(points.size(), static_cast<qsizetype>(curve.Labels.size()));
        for (qsizetype k = 0; k < n; ++k) {
            const QPointF p = MapToPlot(Chart, *X, *Y, points[k]);
            if (!plot.contains(p)) continue;
            const QString& text = curve.Labels[static_cast<std::size_t>(k)];
            const QSizeF size = metrics.size(Qt::TextSingleLine, text) + QSizeF(2 * kPadding, 2 * kPadding);
            QRectF box(p.x() - size.width() / 2, p.y() - kGap - size.height(), size.width(), size.height());
            // Kept inside the chart, so that a mark at the edge of the plot stays readable.
            const QRectF bounds = Chart.rect();
            if (box.right() > bounds.right()) box.moveRight(bounds.right());
            if (box.left() < bounds.left()) box.moveLeft(bounds.left());
            if (box.top() < bounds.top()) box.moveTop(bounds.top());
            painter->setPen(QColor(128, 128, 128));
            painter->setBrush(QColor(255, 255, 225));
            painter->drawRect(box);
            painter->setPen(Qt::black);
            painter->drawText(box, Qt::AlignCenter, text);
        }
    }
    painter->restore();
}

}  // namespace quellix
