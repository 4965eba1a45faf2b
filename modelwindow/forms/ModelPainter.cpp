// The model diagram drawn with QPainter: its fonts on a device, the window's image and the printed page.
#include "modelwindow/forms/ModelPainter.h"

#include "model/records/Preferences.h"
#include "controls/forms/QtPen.h"
#include "controls/symbols/forms/SymbolDrawing.h"
#include "model/records/ModelDocument.h"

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
    // A string_view need not end in a null, so its size is passed along with its data.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Text sizes measured with the diagram's two fonts on the device drawn on.
class DeviceMeasure final : public DiagramTextMeasure {
  public:
    // Metrics taken on the device drawn on make layout widths match what the painter there draws.
    DeviceMeasure(const QFont& title, const QFont& text, const QPaintDevice* device)
        : TitleMetrics(title, device), TextMetrics(text, device) {}

    // The text is ignored: every line in a font has that font's line height.
    int TextHeight(DiagramFont font, std::string_view) const override { return Metrics(font).height(); }
    int TextWidth(DiagramFont font, std::string_view text) const override {
        return Metrics(font).horizontalAdvance(Q(text));
    }

  private:
    const QFontMetrics& Metrics(DiagramFont font) const {
        // Any font other than Title is measured with the text font.
        return font == DiagramFont::Title ? TitleMetrics : TextMetrics;
    }
    QFontMetrics TitleMetrics;
    QFontMetrics TextMetrics;
};

double ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 96 dots per inch is assumed.
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

void DrawItem(QPainter& painter, const DiagramPolyline& line) {
    const Qt::PenStyle style = ToQtPenStyle(line.Pen.Style);
    // A line with no pen, or with fewer than two points, draws nothing.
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
    // Title text takes the title font's colour, and all other text the text font's.
    painter.setPen(ToQColor(title ? preferences.ModelTitleFont.Color : preferences.ModelTextFont.Color));
    const QString s = Q(text.Text);
    const QFontMetrics metrics = painter.fontMetrics();
    const QPoint p = ToQPoint(text.Point);
    switch (text.Placement) {
        case TextPlacement::WrapInRect:
            painter.drawText(ToQRect(text.Rect), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, s);
            break;
        case TextPlacement::RightBaseline:
            // The point is the text's right end on its baseline: a text 40 pixels wide at x 100
            // starts at 60.
            painter.drawText(QPoint(p.x() - metrics.horizontalAdvance(s), p.y()), s);
            break;
        case TextPlacement::CentreTop:
            // The point is the top middle of the text, and adding the ascent gives the baseline
            // that drawText expects.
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
    // With the winding rule, parts of the clip outline that overlap stay filled instead of
    // cancelling out.
    region.setFillRule(Qt::WindingFill);
    region.addPolygon(polygon);
    region.closeSubpath();
    // The symbol's bitmap covers the area but is clipped to the region built from the outline.
    DrawSymbolBitmap(painter, fill.File, ToQRect(fill.Area), fill.Foreground, fill.Background, fill.FillSize,
                     fill.ScaleX, fill.ScaleY, true, true, true, &region);
}

}  // namespace

QFont FontFromLogFont(const SPrefFont& font, const QPaintDevice* device) {
    QFont result(Q(font.lfFaceName));
    // A weight of zero or less keeps the font's default weight; other weights are kept within 1 to
    // 1000.
    if (font.lfWeight > 0) result.setWeight(static_cast<QFont::Weight>(std::clamp(font.lfWeight, 1, 1000)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    if (font.lfHeight < 0) {
        // A negative height is used directly as the pixel size.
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
    // Fonts built for the painter's device let the same layout size text for the window's image or
    // a printed page.
    const QFont titleFont = FontFromLogFont(preferences.ModelTitleFont, painter.device());
    const QFont textFont = FontFromLogFont(preferences.ModelTextFont, painter.device());
    const DeviceMeasure measure(titleFont, textFont, painter.device());
    const std::vector<DiagramItem> items = LayoutModelDiagram(model, preferences, image, measure, state);

    painter.save();
    // Antialiasing is off, and the transparent background keeps text from being drawn over a
    // filled box.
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
    // The painter's earlier settings come back for the caller.
    painter.restore();
}

namespace {

// Pixels kept free between the diagram's text and the edges of its image.
constexpr int kTextMargin = 4;

struct TextExtent {
    int Left = 0;   // the leftmost pixel any text reaches
    int Extra = 0;  // pixels the image lacks on the right for all text to show whole
};

// How far the diagram's text reaches when laid out on image: a wrapped text needs its rectangle as
// wide as its widest word, which wrapping cannot break.
TextExtent DiagramTextExtent(const ModelDocument& model, const SPref& shown, const QImage& image,
                             const DiagramState& state) {
    const QFont titleFont = FontFromLogFont(shown.ModelTitleFont, &image);
    const QFont textFont = FontFromLogFont(shown.ModelTextFont, &image);
    const DeviceMeasure measure(titleFont, textFont, &image);
    // Laying out a copy keeps the measuring pass from changing the caller's state.
    DiagramState trial = state;
    // Left starts at the image width so any text lowers it, and Extra starts at zero so the image
    // is never made narrower.
    TextExtent extent{image.width(), 0};
    // Text ending at x 198 in an image 200 wide needs 198 + 4 − 200 = 2 more pixels.
    const auto reach = [&](int right) { extent.Extra = std::max(extent.Extra, right + kTextMargin - image.width()); };
    for (const DiagramItem& item :
         LayoutModelDiagram(model, shown, DiagramImage{0, image.width(), image.height()}, measure, trial)) {
        const auto* text = std::get_if<DiagramText>(&item);
        if (text == nullptr || text->Text.empty()) continue;
        const int width = measure.TextWidth(text->Font, text->Text);
        switch (text->Placement) {
            case TextPlacement::WrapInRect: {
                int widest = 0;
                for (const QString& word : Q(text->Text).split(' ', Qt::SkipEmptyParts))
                    widest = std::max(widest, measure.TextWidth(text->Font, word.toStdString()));
                extent.Left = std::min(extent.Left, text->Rect.Left);
                // Wrapped text is measured against its own rectangle's right edge, with no margin:
                // a rectangle 50 wide whose widest word is 60 needs 10 more pixels.
                extent.Extra = std::max(extent.Extra, text->Rect.Left + widest - text->Rect.Right);
                break;
            }
            case TextPlacement::RightBaseline:
                extent.Left = std::min(extent.Left, text->Point.X - width);
                reach(text->Point.X);
                break;
            case TextPlacement::CentreTop:
                extent.Left = std::min(extent.Left, text->Point.X - width / 2);
                // The right half is rounded up, so text 41 wide at x 100 spans 80 to 121.
                reach(text->Point.X + (width + 1) / 2);
                break;
            case TextPlacement::LeftTop:
                extent.Left = std::min(extent.Left, text->Point.X);
                reach(text->Point.X + width);
                break;
        }
    }
    return extent;
}

}  // namespace

void PaintModel(QImage& image, const ModelDocument& model, const SPref& preferences, DiagramState& state,
                bool windowSetUp) {
    state.SetScreenScales();
    image.fill(ToQColor(preferences.ModelBackground));
    // The background is filled first, so a window not yet set up or a model without a positive
    // depth shows an empty image; the negated test also treats a NaN depth as none.
    if (!windowSetUp || !(model.GeneralData.MaxDepth > 0.0)) return;
    // Sizes in points become screen pixels, so that the diagram's text is as large as the charts'.
    SPref shown = preferences;
    const double pixelsPerInch = ScreenPixelsPerInch();
    shown.ModelTitleFont.lfHeight = ScreenFontHeight(preferences.ModelTitleFont.lfHeight, pixelsPerInch);
    shown.ModelTextFont.lfHeight = ScreenFontHeight(preferences.ModelTextFont.lfHeight, pixelsPerInch);

    // Text that would run past an edge of the image (the depth labels of a very deep column, a layer
    // name wider than the room beside the column) widens the image instead of being cut; the window
    // shows the wider diagram with a scroll bar.
    const TextExtent extent = DiagramTextExtent(model, shown, image, state);
    // Text reaching x −6 gives 4 − (−6) = 10 pixels added on the left; text that keeps the margin
    // adds none.
    const int left = std::max(0, kTextMargin - extent.Left);
    const int right = std::max(0, extent.Extra);
    if (left > 0 || right > 0) {
        // The new image keeps the height and format but is wider, and it is filled again because a
        // new image starts with undefined contents.
        image = QImage(image.width() + left + right, image.height(), image.format());
        image.fill(ToQColor(preferences.ModelBackground));
    }
    QPainter painter(&image);
    // The diagram is drawn shifted right by left, across the rest of the widened image.
    DrawModel(painter, model, shown, DiagramImage{left, image.width() - left, image.height()}, state);
}

PrinterMetrics MetricsOf(QPrinter& printer) {
    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect full = layout.fullRectPixels(resolution);
    PrinterMetrics metrics;
    metrics.PixelsPerInchX = printer.logicalDpiX();
    metrics.PixelsPerInchY = printer.logicalDpiY();
    // The gap between the paper's edge and the printable area gives where drawing starts on the
    // page.
    metrics.PhysicalOffsetX = paint.left() - full.left();
    metrics.PhysicalOffsetY = paint.top() - full.top();
    // The printer's width is its paintable width in device pixels.
    metrics.HorizontalResolution = printer.width();
    return metrics;
}

void PrintModel(QPrinter& printer, const ModelDocument& model, const SPref& preferences,
                const DiagramImage& screenImage, DiagramState& state) {
    // The window's state comes back whatever happens, so that its clicks keep the screen's rectangles.
    struct Restore {
        DiagramState& Target;
        DiagramState Saved;
        // The copy is taken before anything runs, so the state is put back even when printing
        // throws.
        ~Restore() { Target = Saved; }
    } restore{state, state};

    QPainter painter;
    // Failing to start throws before any scale is set; the destructor still restores the state.
    if (!painter.begin(&printer)) throw std::runtime_error("The printer could not be started.");
    SetPrintScales(state, MetricsOf(printer), ScreenPixelsPerInch());
    SPref printed = preferences;
    // The font heights are worked out only after SetPrintScales has put the printer's scales into
    // state.
    printed.ModelTitleFont.lfHeight = PrintFontHeight(preferences.ModelTitleFont.lfHeight, state);
    printed.ModelTextFont.lfHeight = PrintFontHeight(preferences.ModelTextFont.lfHeight, state);
    // The screen's diagram rectangle is passed, so the page keeps the window's layout at the
    // printer's scales.
    DrawModel(painter, model, printed, screenImage, state);
    // Ending the painter finishes the page; a failure is thrown as an error, and the window's
    // state is still restored.
    if (!painter.end()) throw std::runtime_error("The diagram could not be printed.");
}

}  // namespace quellix
