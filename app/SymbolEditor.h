#pragma once

#include <QImage>
#include <QPoint>

#include <filesystem>
#include <optional>
#include <string>

// The tools of the symbol bitmap editor as a state machine over the symbol's picture: 40 x 40 pixels,
// each pure black or pure white. The dialog only forwards the mouse (in symbol pixels) and the tool
// buttons; everything drawn is decided here.
namespace quellix {

inline constexpr int kSymbolSize = 40;  // pixels across and down
inline constexpr int kSymbolZoom = 6;   // screen pixels per symbol pixel in the editor

enum class SymbolTool {
    None = 0,
    Curve = 1,
    Line = 2,
    Erase = 3,
    Rectangle = 4,
    FilledRectangle = 5,
    Ellipse = 6,
    FilledEllipse = 7,
    Fill = 8,
};

// Any picture as a symbol: 40 x 40 (stretched without smoothing, so no new shades appear), every pixel
// that is not pure white black, transparent pixels white. A null picture gives a white symbol.
QImage SymbolPicture(const QImage& picture);

// Writes the picture as a BMP file at file: first under a temporary name in the same folder, then
// renamed into place, so a failed write leaves an existing file as it was. Returns why it failed, or
// nothing.
std::optional<std::string> WriteSymbolBitmap(const QImage& picture, const std::filesystem::path& file);

// One editing session. A tool is armed for one stroke or shape: a left press starts it (and takes the
// undo copy), moves draw it, the release ends it and disarms the tool.
//   Curve, Line: black, 1 pixel wide. Erase: a white stroke 2 pixels wide (the pixel and those above
//   and to the left of it). Rectangle: the outline; Filled Rectangle: black inside the outline;
//   Ellipse: the outline, white inside; Filled Ellipse: the outline, black inside; the shapes cover
//   the box whose corners are the pixels of the press and of the pointer, both included, and their
//   outline takes the colour of the last stroke (white after an erase, black after a curve or line).
//   Fill: the white area around the pressed pixel, up to black pixels (left, right, up and down),
//   becomes black.
// Line and the shapes are drawn afresh from the undo copy at every move, so only the last one stays.
// Pixels outside the picture are ignored.
class SymbolEditor {
  public:
    explicit SymbolEditor(const QImage& picture = QImage());

    const QImage& Picture() const { return Image; }
    // Replaces the picture (an imported file): made a symbol with SymbolPicture.
    void SetPicture(const QImage& picture);

    SymbolTool Tool() const { return ArmedTool; }
    bool Drawing() const { return IsDrawing; }
    void Arm(SymbolTool tool) { ArmedTool = tool; }

    // Mouse events in symbol pixels; only the left button draws.
    void Press(QPoint pixel, bool leftButton);
    void Move(QPoint pixel);
    void Release(QPoint pixel, bool leftButton);

    // The picture as it was at the last left press (a white one before the first press).
    void Undo();
    // The whole picture white.
    void Clear();

    // The symbol pixel under a point of the editor's enlarged image.
    static QPoint PixelAt(QPoint imagePoint);

  private:
    void Plot(int x, int y, QRgb colour);
    void Stamp(QPoint p, QRgb colour, int width);
    void DrawLine(QPoint from, QPoint to, QRgb colour, int width);
    void DrawShape(QPoint to);

    QImage Image;
    QImage UndoImage;
    SymbolTool ArmedTool = SymbolTool::None;
    bool IsDrawing = false;
    QPoint StartPoint;
    QPoint PenAt;
    bool WhitePen = false;  // the last stroke was an erase
};

}  // namespace quellix
