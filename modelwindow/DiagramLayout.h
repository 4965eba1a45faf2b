#pragma once

#include "controls/symbols/SymbolRect.h"
#include "model/records/VeskPen.h"
#include "model/records/Color.h"
#include "modelwindow/DiagramState.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The model diagram as a list of things to draw, computed without a canvas: the title, the column of
// layers with their symbol fills, the depth ruler, the layer names with their leaders and the captions
// of the boundary conditions. The painter (modelwindow/forms/ModelPainter.h) draws the list on screen
// and on the printer; tests read it.
namespace quellix {

struct ModelDocument;
struct SPref;

// The two fonts of the diagram: SPref::ModelTitleFont and SPref::ModelTextFont.
enum class DiagramFont { Title, Text };

// A line through the points, in order, drawn with the pen (its width already scaled for the device).
struct DiagramPolyline {
    TVeskPen Pen;
    std::vector<TPoint> Points;

    bool operator==(const DiagramPolyline&) const = default;
};

// How a text is placed.
enum class TextPlacement {
    WrapInRect,     // left-aligned from the top of Rect, wrapped at words, clipped to Rect
    RightBaseline,  // right end of the text and its baseline at Point
    CentreTop,      // centred on Point.X, its top at Point.Y
    LeftTop,        // its top-left corner at Point
};

// A text, with a transparent background, in the font's colour.
struct DiagramText {
    DiagramFont Font = DiagramFont::Text;
    std::string Text;
    TextPlacement Placement = TextPlacement::LeftTop;
    TRect Rect;    // WrapInRect only
    TPoint Point;  // the other placements

    bool operator==(const DiagramText&) const = default;
};

// A symbol bitmap tiled across and down Area from its top-left corner, recoloured (non-white pixels
// Foreground, white Background), each tile FillSize times the bitmap's size in screen pixels (times
// ScaleX and ScaleY device units per screen pixel: 1 on screen, the printer's scales when printing, so
// that the printed pattern has the size it has on screen), clipped to Area and to the polygon Clip.
struct DiagramFill {
    std::filesystem::path File;
    TRect Area;
    std::vector<TPoint> Clip;
    TColor Foreground = 0;
    TColor Background = 0;
    double FillSize = 1.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;

    bool operator==(const DiagramFill&) const = default;
};

using DiagramItem = std::variant<DiagramPolyline, DiagramText, DiagramFill>;

// What the layout needs to know of text sizes, in device units, measured with the fonts the painter
// will use on its device.
class DiagramTextMeasure {
  public:
    virtual ~DiagramTextMeasure() = default;
    // Height and width of the text written on one line.
    virtual int TextHeight(DiagramFont font, std::string_view text) const = 0;
    virtual int TextWidth(DiagramFont font, std::string_view text) const = 0;
};

// The diagram image of the model window (its PaintImage), in screen pixels: its left edge within the
// window's diagram area and its size. The printed diagram is laid out from the same numbers, scaled.
struct DiagramImage {
    int Left = 0;
    int Width = 0;
    int Height = 0;
};

// The steps of the depth ruler, in the unit of the maximum depth (and used as steps in the working
// length unit): the major step is a tenth of the maximum depth rounded to one significant figure
// (12.5 gives 1, 37 gives 4, 0.8 gives 0.08, 120 gives 10), the minor step a fifth of it. A maximum
// depth of 0 or below is taken as 10.
struct DepthRulerSteps {
    double Major = 0.0;
    double Minor = 0.0;
};
DepthRulerSteps DepthRulerStepsFor(double maxDepth);

// The text of a ruler label: the depth with 2 decimals (and 7 significant figures), a blank and the
// working length unit, e.g. "2.50 m".
std::string DepthLabel(double depth, std::string_view lengthUnit);

// At most this many major steps are drawn: with a maximum depth in one unit and a working length unit
// many times smaller (km and µm) the ruler would otherwise have millions of ticks.
inline constexpr int kMaxDepthRulerSteps = 1000;

// Lays out the whole diagram with the scales and offsets in `state` and writes the rectangles and
// DepthScale and DrawnDepth into it. Symbol files come from preferences.BitmapDir; a symbol whose file
// does not exist gives no fill. A maximum depth of 0 or below is drawn as 10 (the model is not
// changed). Lengths are converted into model.Units.LengthUnit.
std::vector<DiagramItem> LayoutModelDiagram(const ModelDocument& model, const SPref& preferences,
                                            const DiagramImage& image, const DiagramTextMeasure& measure,
                                            DiagramState& state);

// What the printer reports of itself, in printer dots.
struct PrinterMetrics {
    double PixelsPerInchX = 0.0;
    double PixelsPerInchY = 0.0;
    double PhysicalOffsetX = 0.0;       // from the paper's left edge to the printable area
    double PhysicalOffsetY = 0.0;       // from the paper's top edge to the printable area
    double HorizontalResolution = 0.0;  // width of the printable area
};

// The printing scales and offsets: OffsetX = (horizontal resolution - 3 x physical offset x) x 0.4,
// OffsetY = 1.5 x vertical dots per inch + physical offset y, Resolution = the screen's pixels per
// inch, ScaleX and ScaleY = printer dots per inch / screen pixels per inch.
void SetPrintScales(DiagramState& state, const PrinterMetrics& printer, double screenPixelsPerInch);

// The height a diagram font gets on the printer: its stored size taken as points and converted to
// printer dots, -(|height| x trunc(ScaleY x Resolution) / 72, rounded), negative as a character height.
int PrintFontHeight(int storedHeight, const DiagramState& state);

// The height a diagram font gets on the screen: a negative stored height is a size in points (what the
// Preferences dialog stores, and what the charts read it as), converted to screen pixels,
// -(|height| x trunc(screenPixelsPerInch) / 72, rounded); a positive one is a cell height in pixels and
// stays, as does 0 (the default size).
int ScreenFontHeight(int storedHeight, double screenPixelsPerInch);

}  // namespace quellix
