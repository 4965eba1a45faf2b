#include "platform/forms/CaptionWidth.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

// Title bars draw their caption in a bold font somewhat larger than the dialog's; the window's icon
// and its close, maximise and minimise buttons take about 140 pixels beside it.
constexpr double kTitleFontScale = 1.2;
constexpr int kTitleBarAllowance = 140;

}  // namespace

int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * kTitleFontScale);
    else if (font.pixelSize() > 0) font.setPixelSize(int(std::lround(font.pixelSize() * kTitleFontScale)));
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarAllowance;
}

void FitToCaption(QWidget& window) {
    const int needed = std::min(CaptionWidth(window.windowTitle()), window.maximumWidth());
    if (window.minimumWidth() < needed) window.setMinimumWidth(needed);
}

}  // namespace quellix
