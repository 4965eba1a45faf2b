// The chart panel's value axes: their ranges rounded out to readable ticks, the tick labels' format,
// their direction, and the zoom.
#include "results/charts/forms/ChartAxes.h"

#include "controls/forms/QtPen.h"
#include "results/charts/forms/ChartLook.h"
#include "results/charts/forms/ChartPanel.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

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

void SetAxis(QValueAxis& axis, const ChartAxis& desc, int exponent, const QFont& font, const QColor& color) {
    axis.setTitleText(QString::fromStdString(desc.Title));
    axis.setTitleFont(font);
    axis.setTitleBrush(color);
    const auto [low, high] = AxisRange(ScaleDown(desc.Min, exponent), ScaleDown(desc.Max, exponent));
    const Ticks ticks = NiceTicks(low, high);
    axis.setRange(ticks.Low, ticks.High);
    axis.setTickCount(ticks.Count);
    axis.setLabelFormat(
        AxisLabelFormat(ticks.Low, ticks.High, (ticks.High - ticks.Low) / (ticks.Count - 1), exponent));
}

}  // namespace

std::pair<double, double> AxisRange(double min, double max) {
    constexpr double kNarrowestSpan = 1e-11;
    if (!std::isfinite(min) || !std::isfinite(max)) return {0.0, 1.0};
    if (max - min > kNarrowestSpan) return {min, max};
    const double half = min == 0.0 ? 1.0 : std::abs(min) * 0.1;
    return {min - half, max + half};
}

int AxisExponent(double min, double max) {
    constexpr double kScaledBelow = 1e-6;
    const double largest = std::max(std::abs(min), std::abs(max));
    if (!std::isfinite(largest) || !(largest > 0.0) || largest >= kScaledBelow) return 0;
    return static_cast<int>(std::floor(std::log10(largest)));
}

double ScaleDown(double value, int exponent) {
    // In two factors: 10^324, which the smallest values need, is beyond a double.
    const int half = exponent / 2;
    return value * std::pow(10.0, -half) * std::pow(10.0, half - exponent);
}

QString AxisLabelFormat(double low, double high, double step, int exponent) {
    const QString format = LabelFormat(low, high, step);
    return exponent == 0 ? format : format + QStringLiteral("e%1").arg(exponent);
}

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

void ChartPanel::AddAxes(const ChartData& chart) {
    const QFont font = ToQFont(chart.AxisFont);
    const QColor color = ToQColor(chart.AxisFont.Color);
    SetAxis(*BottomAxis, chart.Bottom, BottomExponent, font, color);
    SetAxis(*LeftAxis, chart.Left, LeftExponent, font, color);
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

void ChartPanel::ZoomIn() {
    ChartItem->zoomIn();
}

void ChartPanel::ZoomOut() {
    ChartItem->zoomOut();
}

void ChartPanel::ZoomReset() {
    ChartItem->zoomReset();
}

}  // namespace quellix
