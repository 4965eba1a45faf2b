#include "modelwindow/forms/ModelPainter.h"

#include "model/Preferences.h"
#include "controls/forms/QtPen.h"
#include "controls/forms/SymbolDrawing.h"
#include "model/ModelDocument.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QPrinter>
#include <QScreen>

#include <cmath>
#include <stdexcept>

namespace quellix {
namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text sizes measured with the diagram's two fonts on the device drawn on.
class DeviceMeasure final : public DiagramTextMeasure {
  public:
    DeviceMeasure(const QFont& title, const QFont& text, const QPaintDevice* device)
        : TitleMetrics(title, device), TextMetrics(text, device) {}

    int TextHeight(DiagramFont font, std::string_view) const override { return Metrics(font).height(); }
    int TextWidth(DiagramFont font, std::string_view text) const override {
        return Metrics(font).horizontalAdvance(Q(text));
    }

  private:
    const QFontMetrics& Metrics(DiagramFont font) const {
        return font == DiagramFont::Title ? TitleMetrics : TextMetrics;
    }
    QFontMetrics TitleMetrics;
    QFontMetrics TextMetrics;
};

double ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

void DrawItem(QPainter& painter, const DiagramPolyline& line) {
    const Qt::PenStyle style = ToQtPenStyle(line.Pen.Style);
    if (style == Qt::NoPen || line.Points.size() < 2) return;
    painter.setPen(
        QPen(ToQColor(line.Pen.Color), std::max(0, line.Pen.Width), style, Qt::FlatCap, Qt::MiterJoin));
    QPolygon polygon;
    for (const TPoint& p : line.Points) polygon << ToQPoint(p);
    painter.drawPolyline(polygon);
}

void DrawItem(QPainter& painter, const DiagramText& text, const QFont& titleFont, const QFont& textFont,
              const SPref& preferences) {
    const bool title = text.Font == DiagramFont::Title;
    painter.setFont(title ? titleFont : textFont);
    painter.setPen(ToQColor(title ? preferences.ModelTitleFont.Color : preferences.ModelTextFont.Color));
    const QString s = Q(text.Text);
    const QFontMetrics metrics = painter.fontMetrics();
    const QPoint p = ToQPoint(text.Point);
    switch (text.Placement) {
        case TextPlacement::WrapInRect:
            painter.drawText(ToQRect(text.Rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
            break;
        case TextPlacement::RightBaseline:
            painter.drawText(QPoint(p.x() - metrics.horizontalAdvance(s), p.y()), s);
            break;
        case TextPlacement::CentreTop:
            painter.drawText(QPoint(p.x() - metrics.horizontalAdvance(s) / 2, p.y() + metrics.ascent()), s);
            break;
        case TextPlacement::LeftTop:
            painter.drawText(QPoint(p.x(), p.y() + metrics.ascent()), s);
            break;
    }
}

void DrawItem(QPainter& painter, const DiagramFill& fill) {
    QPolygon polygon;
    for (const TPoint& p : fill.Clip) polygon << ToQPoint(p);
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    region.addPolygon(polygon);
    region.closeSubpath();
    DrawSymbolBitmap(painter, fill.File, ToQRect(fill.Area), fill.Foreground, fill.Background, fill.FillSize,
                     fill.ScaleX, fill.ScaleY, true, true, true, &region);
}

}  // namespace

QFont FontFromLogFont(const SPrefFont& font, const QPaintDevice* device) {
    QFont result(Q(font.lfFaceName));
    if (font.lfWeight > 0) result.setWeight(static_cast<QFont::Weight>(std::clamp(font.lfWeight, 1, 1000)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    if (font.lfHeight < 0) {
        result.setPixelSize(-font.lfHeight);
    } else if (font.lfHeight > 0) {
        // A cell height: the size whose line height (ascent + descent) is that many pixels.
        result.setPixelSize(font.lfHeight);
        const int cell = QFontMetrics(result, device).height();
        if (cell > 0) {
            result.setPixelSize(
                std::max(1, static_cast<int>(std::lround(double(font.lfHeight) * font.lfHeight / cell))));
        }
    }
    return result;
}

void DrawModel(QPainter& painter, const ModelDocument& model, const SPref& preferences,
               const DiagramImage& image, DiagramState& state) {
    const QFont titleFont = FontFromLogFont(preferences.ModelTitleFont, painter.device());
    const QFont textFont = FontFromLogFont(preferences.ModelTextFont, painter.device());
    const DeviceMeasure measure(titleFont, textFont, painter.device());
    const std::vector<DiagramItem> items = LayoutModelDiagram(model, preferences, image, measure, state);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const DiagramItem& item : items) {
        if (const auto* line = std::get_if<DiagramPolyline>(&item)) {
            DrawItem(painter, *line);
        } else if (const auto* text = std::get_if<DiagramText>(&item)) {
            DrawItem(painter, *text, titleFont, textFont, preferences);
        } else if (const auto* fill = std::get_if<DiagramFill>(&item)) {
            DrawItem(painter, *fill);
        }
    }
    painter.restore();
}

void PaintModel(QImage& image, const ModelDocument& model, const SPref& preferences, DiagramState& state,
                bool windowSetUp) {
    state.SetScreenScales();
    image.fill(ToQColor(preferences.ModelBackground));
    if (!windowSetUp || !(model.GeneralData.MaxDepth > 0.0)) return;
    // Sizes in points become screen pixels, so that the diagram's text is as large as the charts'.
    SPref shown = preferences;
    const double pixelsPerInch = ScreenPixelsPerInch();
    shown.ModelTitleFont.lfHeight = ScreenFontHeight(preferences.ModelTitleFont.lfHeight, pixelsPerInch);
    shown.ModelTextFont.lfHeight = ScreenFontHeight(preferences.ModelTextFont.lfHeight, pixelsPerInch);
    QPainter painter(&image);
    DrawModel(painter, model, shown, DiagramImage{0, image.width(), image.height()}, state);
}

PrinterMetrics MetricsOf(QPrinter& printer) {
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect full = layout.fullRectPixels(resolution);
    PrinterMetrics metrics;
    metrics.PixelsPerInchX = printer.logicalDpiX();
    metrics.PixelsPerInchY = printer.logicalDpiY();
    metrics.PhysicalOffsetX = paint.left() - full.left();
    metrics.PhysicalOffsetY = paint.top() - full.top();
    metrics.HorizontalResolution = printer.width();
    return metrics;
}

void PrintModel(QPrinter& printer, const ModelDocument& model, const SPref& preferences,
                const DiagramImage& screenImage, DiagramState& state) {
    // The window's state comes back whatever happens, so that its clicks keep the screen's rectangles.
    struct Restore {
        DiagramState& Target;
        DiagramState Saved;
        ~Restore() { Target = Saved; }
    } restore{state, state};

    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("The printer could not be started.");
    SetPrintScales(state, MetricsOf(printer), ScreenPixelsPerInch());
    SPref printed = preferences;
    printed.ModelTitleFont.lfHeight = PrintFontHeight(preferences.ModelTitleFont.lfHeight, state);
    printed.ModelTextFont.lfHeight = PrintFontHeight(preferences.ModelTextFont.lfHeight, state);
    DrawModel(painter, model, printed, screenImage, state);
    if (!painter.end()) throw std::runtime_error("The diagram could not be printed.");
}

}  // namespace quellix
