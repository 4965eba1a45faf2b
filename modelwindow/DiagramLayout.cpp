// The model diagram's layout (title, column, ruler, names, captions), the print scales and the font heights.
#include "modelwindow/DiagramLayout.h"

#include "model/records/Preferences.h"
#include "controls/symbols/SymbolLibrary.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace quellix {
namespace {

// Every computed coordinate is truncated toward zero. Values beyond any device (a thickness of 1e300)
// are held at a billion device units, so that the conversion stays defined.
int Trunc(double v) {
    if (std::isnan(v)) return 0;
    constexpr double kLimit = 1e9;
    if (v > kLimit) return static_cast<int>(kLimit);
    if (v < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(v);
}

TPoint Pt(double x, double y) {
    return {Trunc(x), Trunc(y)};
}

// A pen with its width multiplied by the vertical scale, as the diagram's lines are drawn.
TVeskPen Scaled(TVeskPen pen, double sy) {
    pen.Width = Trunc(pen.Width * sy);
    return pen;
}

std::optional<std::filesystem::path> ExistingSymbol(const SPref& preferences, const std::string& library,
                                                    int code) {
    std::optional<std::filesystem::path> file = SymbolFileName(preferences.BitmapDir, library, code);
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) return std::nullopt;
    return file;
}

// The whole diagram being laid out; the members are the painter's locals of one draw.
class Layout {
  public:
    Layout(const ModelDocument& model, const SPref& preferences, const DiagramImage& image,
           const DiagramTextMeasure& measure, DiagramState& state)
        : Model(model),
          Prefs(preferences),
          Image(image),
          Measure(measure),
          State(state),
          sx(state.DiagramScaleX),
          sy(state.DiagramScaleY) {}

    std::vector<DiagramItem> Run() {
        DrawTitleAndColumn();
        DrawDepthScale();
        DrawLayers();
        DrawBoundarySymbols();
        return std::move(Items);
    }

  private:
    double y(double depth) const { return State.ColumnRect.Top + depth * State.DepthScale; }
    int L() const { return State.ColumnRect.Left; }
    int T() const { return State.ColumnRect.Top; }
    int R() const { return State.ColumnRect.Right; }
    int B() const { return State.ColumnRect.Bottom; }
    // Height of the model title written in the text font: the unit of the diagram's text spacing.
    double TitleTextHeight() const { return Measure.TextHeight(DiagramFont::Text, Model.GeneralData.Title); }

    void Line(const TVeskPen& pen, std::vector<TPoint> points) {
        Items.push_back(DiagramPolyline{pen, std::move(points)});
    }
    void Text(DiagramFont font, std::string text, TextPlacement placement, TPoint point) {
        Items.push_back(DiagramText{font, std::move(text), placement, {}, point});
    }
    void WrappedText(DiagramFont font, std::string text, TRect rect) {
        Items.push_back(DiagramText{font, std::move(text), TextPlacement::WrapInRect, rect, {}});
    }

    void DrawTitleAndColumn() {
        const double ox = State.DiagramOffsetX;
        const double oy = State.DiagramOffsetY;
        const double h = Measure.TextHeight(DiagramFont::Title, Model.GeneralData.Title) / sy;
        TRect& title = State.TitleRect;
        if (sy == 1.0) {
            title.Left = Trunc((Image.Left + 10) * sx + ox);
            title.Right = Trunc((Image.Left + Image.Width - 20) * sx + ox);
        } else {
            title.Left = Trunc(0.5 * ox + (Image.Left + 10) * sx);
            title.Right = Trunc(1.5 * ox + (Image.Left + Image.Width - 20) * sx);
        }
        title.Top = Trunc(0.5 * h * sy + oy);
        title.Bottom = Trunc(title.Top + 3 * h * sy);
        WrappedText(DiagramFont::Title, Model.GeneralData.Title, title);

        TRect& column = State.ColumnRect;
        column.Left = Trunc((Image.Left + 70) * sx + ox);
        column.Right = Trunc((Image.Left + 130) * sx + ox);
        column.Top = Trunc(title.Bottom + 1.5 * h * sy);
        column.Bottom = Trunc((Image.Height - 3 * h) * sy + oy);
    }

    void DrawDepthScale() {
        const double shift = TitleTextHeight() * 0.4;
        const double maxDepth = Model.GeneralData.MaxDepth > 0.0 ? Model.GeneralData.MaxDepth : 10.0;
        const DepthRulerSteps steps = DepthRulerStepsFor(maxDepth);
        const double D = ConvertLength(maxDepth, Model.GeneralData.uMaxDepth, Model.Units);
        State.DepthScale = D > 0.0 ? (B() - T()) / D : 0.0;
        const double spacing = State.DepthScale * steps.Major;
        const double minorTick = 5 * sx;
        const double majorTick = 8 * sx;
        const TVeskPen pen = Scaled(Prefs.ModelLine, sy);
        const std::string& unit = Model.Units.LengthUnit;
        // The labels end left of the ticks and start no further left than the image.
        const double labelRight = L() - 2 * minorTick;
        const double room = labelRight - (Image.Left * sx + State.DiagramOffsetX);

        Text(DiagramFont::Text, FittedDepthLabel(0.0, unit, room), TextPlacement::RightBaseline,
             Pt(labelRight, T() + shift));
        Line(pen, {Pt(L(), T()), Pt(L() - majorTick, T())});
        // Major step k lies at depth k x step, y = T + k x spacing (computed from k, so that no sum
        // drifts); minor ticks i = 1 to 4 between it and the next, while above D.
        const int minorPerMajor = 5;
        for (int k = 0; k < kMaxDepthRulerSteps && D > k * steps.Major; ++k) {
            const double depth = k * steps.Major;
            const double yk = T() + k * spacing;
            for (int i = 1; i < minorPerMajor; ++i) {
                if (i * steps.Minor + depth < D) {
                    const double yi = yk + i * spacing * steps.Minor / steps.Major;
                    Line(pen, {Pt(L(), yi), Pt(L() - minorTick, yi)});
                }
            }
            const double next = (k + 1) * steps.Major;
            const double yNext = T() + (k + 1) * spacing;
            if (D >= next) {
                Line(pen, {Pt(L(), yNext), Pt(L() - majorTick, yNext)});
                Text(DiagramFont::Text, FittedDepthLabel(next, unit, room), TextPlacement::RightBaseline,
                     Pt(labelRight, yNext + shift));
            }
        }
        Line(pen, {Pt(L(), T()), Pt(L(), B())});
    }

    // The ruler label of a depth as DepthLabel writes it where it fits into `room` device units; a depth
    // too long for it (1E+299 m of a layer 1e300 m thick) is written with 3 significant figures, then
    // without its unit, so that it stays inside the diagram.
    std::string FittedDepthLabel(double depth, const std::string& unit, double room) const {
        const auto fits = [&](const std::string& text) {
            return Measure.TextWidth(DiagramFont::Text, text) <= room;
        };
        std::string label = DepthLabel(depth, unit);
        if (fits(label)) return label;
        label = FormatG(depth, 3) + " " + unit;
        if (fits(label)) return label;
        return FormatG(depth, 3);
    }

    void DrawLayers() {
        double cum = 0.0;
        State.DrawnDepth = 0.0;
        const double halfText = TitleTextHeight() * 0.3;
        const std::size_t count = Model.LayerList.size();
        State.LayerRects.assign(count, TRect{});
        State.LabelRects.assign(count, TRect{});
        const TVeskPen layerPen = Scaled(Prefs.LayerLine, sy);
        const TVeskPen modelPen = Scaled(Prefs.ModelLine, sy);
        const int right = State.TitleRect.Right;
        for (std::size_t i = 0; i < count; ++i) {
            const SLayer& layer = Model.LayerList[i];
            cum += ConvertLength(layer.Thickness, layer.uThickness, Model.Units);
            const TRect band{L(), Trunc(y(State.DrawnDepth)), R(), Trunc(y(cum))};
            State.LayerRects[i] = band;

            const double middle = y((State.DrawnDepth + cum) / 2);
            const int nameHeight = Measure.TextHeight(DiagramFont::Text, layer.Name);
            TRect label;
            label.Bottom = Trunc(middle + halfText);
            label.Left = Trunc(R() + 26 * sx);
            label.Top = label.Bottom - nameHeight;
            label.Right = label.Left + Measure.TextWidth(DiagramFont::Text, layer.Name);

            FillLayerSymbol(band, layer);
            Line(layerPen, {Pt(L(), y(cum)), Pt(R(), y(cum))});
            if (Prefs.DrawLeaders) {
                Line(modelPen, {Pt(R() + 4 * sx, band.Top), Pt(R() + 10 * sx, band.Top),
                                Pt(R() + 10 * sx, band.Bottom), Pt(R() + 4 * sx, band.Bottom)});
            }
            const double mid = (band.Top + band.Bottom) * 0.5;
            TRect text;
            if (i == 0 || label.Top > State.LabelRects[i - 1].Bottom) {
                if (Prefs.DrawLeaders) Line(modelPen, {Pt(R() + 10 * sx, mid), Pt(R() + 22 * sx, mid)});
                text = {Trunc(R() + 26 * sx), Trunc(middle - 2 * halfText), right,
                        Trunc(label.Top + 30 * halfText)};
            } else {
                // The name would overlap the one above: it moves down to just below it.
                label.Top = State.LabelRects[i - 1].Bottom;
                label.Bottom = label.Top + nameHeight;
                const double m = (label.Top + label.Bottom) * 0.5 + halfText;
                if (Prefs.DrawLeaders) {
                    Line(modelPen, {Pt(R() + 10 * sx, mid), Pt(R() + 14 * sx, mid), Pt(R() + 18 * sx, m),
                                    Pt(R() + 22 * sx, m)});
                }
                text = {Trunc(R() + 26 * sx), Trunc(label.Bottom - 3 * halfText), right,
                        Trunc(label.Top + 30 * halfText)};
            }
            State.LabelRects[i] = label;
            WrappedText(DiagramFont::Text, layer.Name, text);
            State.DrawnDepth = cum;
        }
        // The outline of the column; its left side is the ruler's axis. Drawn with the pen as set,
        // without the printer's scale.
        Line(Prefs.ModelLine, {Pt(L(), T()), Pt(R(), T()), Pt(R(), B()), Pt(L(), B())});
    }

    void FillLayerSymbol(const TRect& band, const SLayer& layer) {
        const std::optional<std::filesystem::path> file =
            ExistingSymbol(Prefs, layer.SymbolLibrary, layer.SymbolCode);
        if (!file) return;
        Items.push_back(DiagramFill{*file,
                                    band,
                                    {{band.Left + 1, band.Top},
                                     {band.Right, band.Top},
                                     {band.Right, band.Bottom - 1},
                                     {band.Left + 1, band.Bottom - 1}},
                                    layer.FGColor,
                                    layer.BGColor,
                                    layer.FillSize,
                                    sx,
                                    sy});
    }

    void DrawBoundarySymbols() {
        const double halfH = TitleTextHeight() * 0.5;
        const double cx = (L() + R()) * 0.5;
        const SBoundaryData& boundary = Model.BoundaryData;
        const std::string top = boundary.Top == 1   ? "Zero Flux"
                                : boundary.Top == 2 ? "Constant Concentration"
                                                    : "Finite Mass";
        Text(DiagramFont::Text, top, TextPlacement::CentreTop,
             Pt(cx, T() - 1.8 * Measure.TextHeight(DiagramFont::Text, top)));
        switch (boundary.Bottom) {
            case 1: {
                const std::string caption = "Zero Flux";
                Text(DiagramFont::Text, caption, TextPlacement::CentreTop,
                     Pt(cx, B() + 0.1 * Measure.TextHeight(DiagramFont::Text, caption)));
                break;
            }
            case 2: {
                const std::string caption = "Constant Concentration";
                Text(DiagramFont::Text, caption, TextPlacement::CentreTop,
                     Pt(cx, B() + 0.5 * Measure.TextHeight(DiagramFont::Text, caption)));
                break;
            }
            case 3:
                DrawBase(true, boundary.Bottom3.SymbolLibrary, boundary.Bottom3.SymbolCode, "Fixed Outflow",
                         halfH);
                break;
            case 4:
                if (Model.LayerList.empty()) {
                    DrawBase(false, {}, 0, "Infinite Thickness", halfH);
                } else {
                    DrawBase(true, Model.LayerList.back().SymbolLibrary, Model.LayerList.back().SymbolCode,
                             "Infinite Thickness", halfH);
                }
                break;
            default:
                break;
        }
    }

    // The base under the last layer of a fixed-outflow or infinite-thickness bottom: its symbol (when
    // hasSymbol), bracket, leader and caption.
    void DrawBase(bool hasSymbol, const std::string& library, int code, const std::string& caption,
                  double halfH) {
        const SBoundaryBottom3& base = Model.BoundaryData.Bottom3;
        const int top = Trunc(y(State.DrawnDepth) + 1);
        if (hasSymbol) {
            if (std::optional<std::filesystem::path> file = ExistingSymbol(Prefs, library, code)) {
                Items.push_back(DiagramFill{*file,
                                            {L() + 1, top, R(), B()},
                                            {{L() + 1, top}, {R(), top}, {R(), B()}, {L() + 1, B()}},
                                            base.FGColor,
                                            base.BGColor,
                                            base.FillSize,
                                            sx,
                                            sy});
            }
        }
        const double yd = y(State.DrawnDepth);
        const double mb = (yd + B()) * 0.5;
        // The pen DrawLayers left selected: the model line without the printer's scale.
        if (Prefs.DrawLeaders) {
            Line(Prefs.ModelLine, {Pt(R() + 4 * sx, yd), Pt(R() + 10 * sx, yd), Pt(R() + 10 * sx, B()),
                                   Pt(R() + 4 * sx, B())});
            Line(Prefs.ModelLine, {Pt(R() + 10 * sx, mb), Pt(R() + 22 * sx, mb)});
        }
        Text(DiagramFont::Text, caption, TextPlacement::LeftTop, Pt(R() + 26 * sx, mb - halfH));
    }

    const ModelDocument& Model;
    const SPref& Prefs;
    const DiagramImage& Image;
    const DiagramTextMeasure& Measure;
    DiagramState& State;
    const double sx;
    const double sy;
    std::vector<DiagramItem> Items;
};

}  // namespace

DepthRulerSteps DepthRulerStepsFor(double maxDepth) {
    if (!(maxDepth > 0.0)) maxDepth = 10.0;
    // Written with one significant figure and read back, as the ruler has always rounded it.
    const double major = ParseDouble(FormatG(0.1 * maxDepth, 1)).value_or(0.1 * maxDepth);
    return {major, 0.2 * major};
}

std::string DepthLabel(double depth, std::string_view lengthUnit) {
    std::string number;
    if (std::fabs(depth) >= 1e7) {
        char text[40];
        std::snprintf(text, sizeof text, "%.6E", depth);
        number = text;
    } else {
        // 7 significant figures, then 2 decimals.
        number = FormatFixed(ParseDouble(FormatG(depth, 7)).value_or(depth), 2);
    }
    return number + " " + std::string(lengthUnit);
}

std::vector<DiagramItem> LayoutModelDiagram(const ModelDocument& model, const SPref& preferences,
                                            const DiagramImage& image, const DiagramTextMeasure& measure,
                                            DiagramState& state) {
    return Layout(model, preferences, image, measure, state).Run();
}

void SetPrintScales(DiagramState& state, const PrinterMetrics& printer, double screenPixelsPerInch) {
    state.DiagramOffsetX = (printer.HorizontalResolution - 3 * printer.PhysicalOffsetX) * 0.4;
    state.DiagramOffsetY = 1.5 * printer.PixelsPerInchY + printer.PhysicalOffsetY;
    state.DiagramResolution = screenPixelsPerInch;
    state.DiagramScaleX = printer.PixelsPerInchX / screenPixelsPerInch;
    state.DiagramScaleY = printer.PixelsPerInchY / screenPixelsPerInch;
}

namespace {

// A size in points as a negative character height in dots, at dotsPerInch (truncated) dots to the inch.
int PointsAsDots(int points, double dotsPerInch) {
    const long long dots = static_cast<long long>(dotsPerInch);
    const long long size = std::llabs(static_cast<long long>(points));
    // Rounded to nearest, halves away from zero.
    return -static_cast<int>((size * dots + 36) / 72);
}

}  // namespace

int PrintFontHeight(int storedHeight, const DiagramState& state) {
    return PointsAsDots(storedHeight, state.DiagramScaleY * state.DiagramResolution);
}

int ScreenFontHeight(int storedHeight, double screenPixelsPerInch) {
    return storedHeight < 0 ? PointsAsDots(storedHeight, screenPixelsPerInch) : storedHeight;
}

}  // namespace quellix
