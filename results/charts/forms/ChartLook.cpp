// The fonts and pens the chart panel draws a chart's records with.
#include "results/charts/forms/ChartLook.h"

#include "controls/forms/QtPen.h"
#include "results/charts/ChartRecords.h"

#include <QLineSeries>

#include <algorithm>

namespace quellix {

QFont ToQFont(const SPrefFont& pref) {
    QFont font;
    if (!pref.lfFaceName.empty()) font.setFamily(QString::fromStdString(pref.lfFaceName));
    // A height of zero sets neither size, so the font keeps Qt's default size.
    if (pref.lfHeight < 0) {
        font.setPointSize(-pref.lfHeight);
    } else if (pref.lfHeight > 0) {
        font.setPixelSize(pref.lfHeight);
    }
    // A weight of zero or less keeps the default weight; others are clamped into 1 to 1000, the
    // range QFont weights take.
    if (pref.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(pref.lfWeight, 1, 1000)));
    font.setItalic(pref.lfItalic != 0);
    font.setUnderline(pref.lfUnderline != 0);
    return font;
}

QPen CurvePen(const ChartSeries& desc) {
    // Read once from a default line series, so each curve pen keeps the library's own pen style,
    // changing only colour and width.
    static const QPen base = QLineSeries().pen();
    QPen pen = base;
    pen.setColor(ToQColor(desc.Color));
    pen.setWidth(2);
    return pen;
}

}  // namespace quellix
