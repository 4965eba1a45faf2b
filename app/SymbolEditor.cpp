// The tools of the symbol bitmap editor, and any picture as a symbol and as its BMP file.
#include "app/SymbolEditor.h"

#include <QSaveFile>
#include <QString>

#include <cstdlib>
#include <vector>

namespace quellix {
namespace {

// The only two colours a symbol holds, both fully opaque; Fill compares pixels with kBlack
// exactly, so any other value counts as white there.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// A fresh 40 x 40 picture, all white. It is the result for a null picture, the base SymbolPicture
// paints into, and the undo copy until the first left press.
QImage WhiteSymbol() {
    QImage image(kSymbolSize, kSymbolSize, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// Floor division, so that points left of or above the image give negative pixels.
int FloorDiv(int a, int b) {
    // Rounds towards minus infinity for a positive b. For example, FloorDiv(-1, 6) is -((1 + 5) /
    // 6) = -1, where plain -1 / 6 would give 0 and put a point just left of the image on pixel 0.
    // FloorDiv(13, 6) is 2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Whether the pixel (x, y) lies in the ellipse inscribed in the box from (x0, y0) to (x1, y1), both
// corners included: its centre within the ellipse through the box's outer edges.
bool InEllipse(int x, int y, int x0, int y0, int x1, int y1) {
    // DrawShape passes x0 <= x1 and y0 <= y1, so neither radius is below 0.5. For example, with x0
    // = 0 and x1 = 3, rx = 2 and the centre is at 2. Pixel 0 has its centre at 0.5, so dx = -0.75.
    // Pixel 3 has its centre at 3.5, so dx = 0.75. Both count as inside.
    const double rx = (x1 - x0 + 1) / 2.0;
    const double ry = (y1 - y0 + 1) / 2.0;
    const double dx = (x + 0.5 - (x0 + rx)) / rx;
    const double dy = (y + 0.5 - (y0 + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

QImage SymbolPicture(const QImage& picture) {
    if (picture.isNull()) return WhiteSymbol();
    // Converting to ARGB32 first lets qAlpha read real transparency. FastTransformation picks the
    // nearest source pixel, so no blended shades appear.
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32)
            .scaled(kSymbolSize, kSymbolSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage symbol = WhiteSymbol();
    for (int y = 0; y < kSymbolSize; ++y) {
        for (int x = 0; x < kSymbolSize; ++x) {
            const QRgb p = scaled.pixel(x, y);
            // Alpha below 128 gives white whatever the colour. Otherwise only exact 0xFFFFFF is
            // white, so a near-white such as 0xFFFEFFFF becomes black.
            const bool white = qAlpha(p) < 128 || (p & 0x00FFFFFFu) == 0x00FFFFFFu;
            symbol.setPixel(x, y, white ? kWhite : kBlack);
        }
    }
    return symbol;
}

std::optional<std::string> WriteSymbolBitmap(const QImage& picture, const std::filesystem::path& file) {
    // QSaveFile writes to a temporary file, and only commit puts it in place. cancelWriting makes
    // sure a failed save never replaces the existing file.
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
    if (!picture.save(&out, "BMP")) {
        out.cancelWriting();
        return std::string("the picture could not be written as a bitmap");
    }
    // Commit is where the temporary file is renamed; a failure here also leaves the earlier file
    // as it was.
    if (!out.commit()) return out.errorString().toStdString();
    return std::nullopt;
}

// SetPicture leaves UndoImage alone, so Undo after importing a picture returns the picture of the
// last left press, or a white one.
SymbolEditor::SymbolEditor(const QImage& picture) : Image(SymbolPicture(picture)), UndoImage(WhiteSymbol()) {}

void SymbolEditor::SetPicture(const QImage& picture) {
    Image = SymbolPicture(picture);
}

QPoint SymbolEditor::PixelAt(QPoint imagePoint) {
    // With a zoom of 6, the point (-1, 13) gives pixel (-1, 2). Plot then ignores pixels like
    // that.
    return {FloorDiv(imagePoint.x(), kSymbolZoom), FloorDiv(imagePoint.y(), kSymbolZoom)};
}

void SymbolEditor::Plot(int x, int y, QRgb colour) {
    // Every drawing step except Fill goes through this bounds check; Fill checks the bounds
    // itself.
    if (x >= 0 && y >= 0 && x < kSymbolSize && y < kSymbolSize) Image.setPixel(x, y, colour);
}

// A pen point: the pixel, and for width 2 also the pixels left of it, above it and above left.
void SymbolEditor::Stamp(QPoint p, QRgb colour, int width) {
    // At (0, 0) with width 2, only (0, 0) is painted; the three other pixels lie outside and are
    // dropped by Plot.
    for (int dy = 0; dy < width; ++dy) {
        for (int dx = 0; dx < width; ++dx) Plot(p.x() - dx, p.y() - dy, colour);
    }
}

// Bresenham's line, both ends included.
void SymbolEditor::DrawLine(QPoint from, QPoint to, QRgb colour, int width) {
    // dy is kept negative, so error = dx + dy tracks both axes, and each step moves in x, in y or
    // in both. From (0, 0) to (3, 1): error starts at 2, and the stamped pixels are (0, 0), (1,
    // 0), (2, 1), (3, 1).
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (true) {
        Stamp({x, y}, colour, width);
        // The loop ends only on reaching the end pixel exactly, so both ends are always stamped.
        if (x == to.x() && y == to.y()) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void SymbolEditor::DrawShape(QPoint to) {
    // Restoring the undo copy first removes the shape drawn at the previous move.
    Image = UndoImage;
    // WhitePen changes only on Curve, Line or Erase presses, so the outline follows whichever of
    // those was pressed last.
    const QRgb pen = WhitePen ? kWhite : kBlack;
    const int x0 = std::min(StartPoint.x(), to.x());
    const int x1 = std::max(StartPoint.x(), to.x());
    const int y0 = std::min(StartPoint.y(), to.y());
    const int y1 = std::max(StartPoint.y(), to.y());
    switch (ArmedTool) {
        case SymbolTool::Rectangle:
        case SymbolTool::FilledRectangle:
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    // A box one pixel high or wide is all edge. A plain Rectangle leaves its
                    // inside as it was in the undo copy.
                    const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
                    if (edge) {
                        Plot(x, y, pen);
                    } else if (ArmedTool == SymbolTool::FilledRectangle) {
                        Plot(x, y, kBlack);
                    }
                }
            }
            break;
        case SymbolTool::Ellipse:
        case SymbolTool::FilledEllipse: {
            const QRgb inside = ArmedTool == SymbolTool::FilledEllipse ? kBlack : kWhite;
            const auto in = [&](int x, int y) { return InEllipse(x, y, x0, y0, x1, y1); };
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    if (!in(x, y)) continue;
                    // Pixels in the box next to the ellipse's bounding edge always count as edge,
                    // because the neighbour just outside the box lies outside the ellipse.
                    const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                    Plot(x, y, edge ? pen : inside);
                }
            }
            break;
        }
        default:
            break;
    }
}

void SymbolEditor::Press(QPoint pixel, bool leftButton) {
    // A right press only records StartPoint; it takes no undo copy and arms nothing.
    StartPoint = pixel;
    if (!leftButton) return;
    // The copy is taken before any tool draws, so Undo also reverts a whole Fill or the first
    // erase stamp.
    UndoImage = Image;
    switch (ArmedTool) {
        case SymbolTool::Curve:
        case SymbolTool::Line:
            WhitePen = false;
            PenAt = pixel;
            IsDrawing = true;
            break;
        case SymbolTool::Erase:
            WhitePen = true;
            // Stamping now means a click with no move still erases a 2 x 2 block.
            Stamp(pixel, kWhite, 2);
            PenAt = pixel;
            IsDrawing = true;
            break;
        case SymbolTool::Rectangle:
        case SymbolTool::FilledRectangle:
        case SymbolTool::Ellipse:
        case SymbolTool::FilledEllipse:
            // Shapes paint nothing until the first Move.
            IsDrawing = true;
            break;
        case SymbolTool::Fill: {
            // Four-way flood of the white area around the pixel.
            const auto white = [&](QPoint p) {
                return p.x() >= 0 && p.y() >= 0 && p.x() < kSymbolSize && p.y() < kSymbolSize &&
                       Image.pixel(p) != kBlack;
            };
            // The explicit stack keeps a fill of up to 1600 pixels off the call stack.
            std::vector<QPoint> open;
            if (white(pixel)) open.push_back(pixel);
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                // A pixel can be pushed twice; by the time it is popped again it may already be
                // black, and then it is skipped.
                if (!white(p)) continue;
                Image.setPixel(p, kBlack);
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    if (white(p + step)) open.push_back(p + step);
                }
            }
            break;
        }
        case SymbolTool::None:
            break;
    }
}

void SymbolEditor::Move(QPoint pixel) {
    // Fill and None never set IsDrawing, and Release clears it, so moves between strokes do
    // nothing.
    if (!IsDrawing) return;
    switch (ArmedTool) {
        case SymbolTool::Curve:
            // Each move adds the segment from the last pointer position, so fast moves still leave
            // a connected stroke.
            DrawLine(PenAt, pixel, kBlack, 1);
            PenAt = pixel;
            break;
        case SymbolTool::Erase:
            DrawLine(PenAt, pixel, kWhite, 2);
            PenAt = pixel;
            break;
        case SymbolTool::Line:
            Image = UndoImage;
            DrawLine(StartPoint, pixel, kBlack, 1);
            break;
        default:
            // This covers the four shapes; DrawShape ignores any other tool.
            DrawShape(pixel);
            break;
    }
}

void SymbolEditor::Release(QPoint pixel, bool leftButton) {
    if (!leftButton) return;
    // The last segment reaches the release point. Every left release disarms the tool, including
    // after Fill or with no tool armed.
    if (IsDrawing && ArmedTool == SymbolTool::Curve) DrawLine(PenAt, pixel, kBlack, 1);
    if (IsDrawing && ArmedTool == SymbolTool::Erase) DrawLine(PenAt, pixel, kWhite, 2);
    ArmedTool = SymbolTool::None;
    IsDrawing = false;
}

void SymbolEditor::Undo() {
    // UndoImage is kept, so a second Undo gives the same picture again.
    Image = UndoImage;
}

void SymbolEditor::Clear() {
    // No undo copy is taken, so Undo after Clear returns the picture of the last left press.
    Image.fill(kWhite);
}

}  // namespace quellix
