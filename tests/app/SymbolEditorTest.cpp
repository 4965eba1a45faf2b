// The symbol bitmap editor's tools as sequences of mouse events on the 40 x 40 picture.
#include "app/SymbolEditor.h"

#include "tests/support/TempDir.h"

#include <QColor>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace quellix {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Pixel values as QImage::pixel returns them for RGB32 images, with full alpha.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

QImage Filled(QRgb colour) {
    QImage image(kSymbolSize, kSymbolSize, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool IsBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == kBlack;
}

// The pixels that differ from the colour.
Pixels Not(const QImage& image, QRgb colour) {
    // Scans every pixel row by row. The set orders pairs by x and then y, which later tests rely
    // on when iterating.
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour) pixels.insert({x, y});
        }
    }
    return pixels;
}

// A stroke or shape of the tool from `from` through `via` to `to`, released there.
void Drag(SymbolEditor& editor, SymbolTool tool, QPoint from, const std::vector<QPoint>& via, QPoint to) {
    // The button flag is true, meaning the left button. Every via point is a move, then a last
    // move to `to` before the release there.
    editor.Arm(tool);
    editor.Press(from, true);
    for (QPoint p : via) editor.Move(p);
    editor.Move(to);
    editor.Release(to, true);
}

// The cases match division by 6 rounding down: 239 gives 39, and -7 gives -2 rather than -1.
TEST(SymbolEditorTest, PixelsOfTheEnlargedImage) {
    const std::vector<std::pair<QPoint, QPoint>> cases = {
        {{0, 0}, {0, 0}}, {{5, 5}, {0, 0}}, {{6, 11}, {1, 1}}, {{239, 239}, {39, 39}}, {{-1, -7}, {-1, -2}}};
    for (const auto& [at, pixel] : cases)
        EXPECT_EQ(SymbolEditor::PixelAt(at), pixel) << at.x() << "," << at.y();
}

// Each press takes the undo copy, even with no tool armed. Clear takes none, so Undo brings back
// the picture of the last press.
TEST(SymbolEditorTest, AClickWithoutToolTakesTheUndoCopyAndClearThenUndoRestoresIt) {
    SymbolEditor editor;
    EXPECT_EQ(Not(editor.Picture(), kWhite), Pixels{}) << "no picture: white";
    editor.Undo();
    EXPECT_EQ(Not(editor.Picture(), kWhite), Pixels{}) << "undo before any press: white";

    Drag(editor, SymbolTool::Line, {0, 0}, {}, {3, 0});
    const QImage drawn = editor.Picture();
    EXPECT_EQ(Not(drawn, kWhite), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    editor.Press({20, 20}, true);  // no tool armed
    editor.Move({30, 30});
    editor.Release({30, 30}, true);
    EXPECT_EQ(editor.Picture(), drawn) << "nothing changed";

    Drag(editor, SymbolTool::Line, {0, 10}, {}, {5, 10});
    // A press with no tool draws nothing but stores the two-line picture as the undo copy.
    editor.Press({1, 1}, true);  // the undo copy: two lines
    editor.Release({1, 1}, true);
    const QImage twoLines = editor.Picture();
    editor.Clear();
    EXPECT_EQ(Not(editor.Picture(), kWhite), Pixels{});
    editor.Undo();
    EXPECT_EQ(editor.Picture(), twoLines) << "the picture of the last press, not the one before";
}

TEST(SymbolEditorTest, ALineDraggedAroundLeavesOnlyTheFinalLine) {
    SymbolEditor editor;
    // The line is redrawn from the start point at each move, so only the line from (2,2) to (10,5)
    // remains. That line has one pixel in each of the 9 columns from 2 to 10.
    Drag(editor, SymbolTool::Line, {2, 2}, {{30, 30}, {10, 20}, {2, 39}}, {10, 5});
    const Pixels black = Not(editor.Picture(), kWhite);
    // One pixel in each column from 2 to 10, rising from row 2 to row 5.
    ASSERT_EQ(black.size(), 9u);
    EXPECT_TRUE(black.count({2, 2}) && black.count({10, 5}));
    int x = 2;
    int lastY = 2;
    // Pixels is ordered by x first, so the loop walks the columns left to right.
    for (const auto& [px, py] : black) {
        EXPECT_EQ(px, x++);
        EXPECT_GE(py, lastY);
        EXPECT_LE(py, 5);
        lastY = py;
    }
    // Releasing disarms the tool, so the press and move that follow leave the picture unchanged.
    EXPECT_EQ(editor.Tool(), SymbolTool::None) << "one stroke per armed tool";
    EXPECT_FALSE(editor.Drawing());
    editor.Press({20, 20}, true);
    editor.Move({25, 25});
    EXPECT_EQ(Not(editor.Picture(), kWhite), black);
}

TEST(SymbolEditorTest, CurveAndEraseStrokesAndTheirPens) {
    // A black start makes erased pixels show as white.
    SymbolEditor editor(Filled(kBlack));
    // The eraser is 2 pixels wide: each point clears itself and the pixels left of and above it.
    Drag(editor, SymbolTool::Erase, {10, 10}, {}, {14, 10});
    Pixels erased;
    // Points x = 10 to 14 on row 10 clear x-1 to x and rows 9 to 10. That gives columns 9 to 14 on
    // two rows, 12 pixels.
    for (int x = 9; x <= 14; ++x) erased.insert({x, 9}), erased.insert({x, 10});
    EXPECT_EQ(Not(editor.Picture(), kBlack), erased);

    // After an erase the shapes take the white pen: a white outline, the inside left as it was.
    Drag(editor, SymbolTool::Rectangle, {2, 20}, {{30, 30}}, {12, 26});
    const QImage& p = editor.Picture();
    for (auto [x, y] : {std::pair{2, 20}, {12, 20}, {2, 26}, {12, 26}, {7, 20}, {2, 23}}) {
        EXPECT_FALSE(IsBlack(p, x, y)) << x << "," << y;
    }
    EXPECT_TRUE(IsBlack(p, 7, 23)) << "inside";
    EXPECT_TRUE(IsBlack(p, 13, 26)) << "outside";
    EXPECT_TRUE(IsBlack(p, 20, 30)) << "the rectangle drawn while dragging is gone";

    // A curve follows every move and takes the black pen back.
    SymbolEditor curve;
    // Each move is joined to the last one, so the four points give 7 pixels.
    Drag(curve, SymbolTool::Curve, {1, 1}, {{1, 3}, {3, 3}}, {3, 1});
    EXPECT_EQ(Not(curve.Picture(), kWhite), (Pixels{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}}));
    // The Rectangle after the curve is drawn with black again, and its inside stays white.
    Drag(curve, SymbolTool::Rectangle, {10, 10}, {}, {12, 12});
    EXPECT_TRUE(IsBlack(curve.Picture(), 10, 10));
    EXPECT_FALSE(IsBlack(curve.Picture(), 11, 11));
}

TEST(SymbolEditorTest, FilledShapesAreBlackInsideAndUndoRemovesThem) {
    QImage start = Filled(kWhite);
    // Column 15 is the box's centre column, (5 + 25) / 2. The dot at (2,2) lies outside the box.
    for (int y = 0; y < kSymbolSize; ++y) start.setPixel(15, y, kBlack);  // a line through the box centre
    start.setPixel(2, 2, kBlack);
    SymbolEditor editor(start);
    Drag(editor, SymbolTool::FilledEllipse, {5, 5}, {{35, 35}}, {25, 15});
    const QImage& p = editor.Picture();
    for (int x = 6; x <= 24; ++x) EXPECT_TRUE(IsBlack(p, x, 10)) << "inside at " << x;
    EXPECT_TRUE(IsBlack(p, 15, 6));
    EXPECT_FALSE(IsBlack(p, 5, 5)) << "the box corner lies outside the ellipse";
    EXPECT_FALSE(IsBlack(p, 30, 30)) << "the ellipse drawn while dragging is gone";
    // Every non-white pixel lies in the box from 5 to 25 by 5 to 15, on the drawn column, or on
    // the dot.
    for (const auto& [x, y] : Not(p, kWhite)) {
        const bool inBox = x >= 5 && x <= 25 && y >= 5 && y <= 15;
        EXPECT_TRUE(inBox || x == 15 || (x == 2 && y == 2)) << "changed outside its box: " << x << "," << y;
    }
    editor.Undo();
    EXPECT_EQ(editor.Picture(), start);

    // The plain ellipse clears its inside; the filled rectangle fills its own.
    SymbolEditor ellipse(Filled(kBlack));
    Drag(ellipse, SymbolTool::Ellipse, {0, 0}, {}, {20, 20});
    EXPECT_TRUE(IsBlack(ellipse.Picture(), 10, 0)) << "outline";
    EXPECT_FALSE(IsBlack(ellipse.Picture(), 10, 10)) << "inside";
    EXPECT_TRUE(IsBlack(ellipse.Picture(), 0, 0)) << "corner outside";
    SymbolEditor rectangle;
    // Dragging back up to (1,1) gives the box 1 to 4 with its edges included, 4 × 4 = 16 pixels.
    Drag(rectangle, SymbolTool::FilledRectangle, {4, 4}, {}, {1, 1});
    EXPECT_EQ(Not(rectangle.Picture(), kWhite).size(), 16u);
}

TEST(SymbolEditorTest, FillFloodsTheWhiteAreaUpToBlackPixels) {
    SymbolEditor editor;
    // The outline from 10 to 20 is 11 pixels a side, and filling from the centre blackens all 121
    // pixels.
    Drag(editor, SymbolTool::Rectangle, {10, 10}, {}, {20, 20});
    Drag(editor, SymbolTool::Fill, {15, 15}, {}, {15, 15});
    EXPECT_EQ(Not(editor.Picture(), kWhite).size(), 121u) << "outline and inside, 11 x 11";
    EXPECT_FALSE(IsBlack(editor.Picture(), 9, 15));

    // Diagonal gaps hold the flood: it goes left, right, up and down only.
    SymbolEditor diagonal;
    // The line from (0,5) to (5,0) is 6 diagonal pixels. The fill from (0,0) covers the 15 pixels
    // above it (5+4+3+2+1).
    Drag(diagonal, SymbolTool::Line, {0, 5}, {}, {5, 0});
    Drag(diagonal, SymbolTool::Fill, {0, 0}, {}, {0, 0});
    EXPECT_EQ(Not(diagonal.Picture(), kWhite).size(), 6u + 15u);
    // (0,5) is on the line, so the fill does nothing.
    Drag(diagonal, SymbolTool::Fill, {0, 5}, {}, {0, 5});  // on black: nothing
    EXPECT_EQ(Not(diagonal.Picture(), kWhite).size(), 21u);
}

TEST(SymbolEditorTest, OnlyTheLeftButtonDrawsAndStrokesLeavingThePictureAreCut) {
    SymbolEditor editor;
    editor.Arm(SymbolTool::Curve);
    // With false (not the left button), nothing is drawn and the tool stays armed.
    editor.Press({5, 5}, false);
    editor.Move({10, 10});
    editor.Release({10, 10}, false);
    EXPECT_EQ(Not(editor.Picture(), kWhite), Pixels{});
    EXPECT_EQ(editor.Tool(), SymbolTool::Curve) << "still armed";
    // The stroke is cut at the right edge. Released at -200, it runs back to column 0, covering
    // all 40 pixels of row 39.
    editor.Press({35, 39}, true);
    editor.Move({45, 39});
    editor.Release({-200, 39}, true);
    EXPECT_EQ(Not(editor.Picture(), kWhite).size(), 40u) << "the whole bottom row";
}

TEST(SymbolEditorTest, PicturesBecome40By40BlackAndWhite) {
    // Scaling 80 × 60 to 40 × 40 halves the width and takes two thirds of the height. The 40 × 30
    // grey block therefore becomes 20 × 20.
    QImage picture(80, 60, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) picture.setPixelColor(x, y, QColor(200, 200, 200));  // light grey
        for (int x = 40; x < 80; ++x) picture.setPixelColor(x, y, QColor(0, 0, 0, 0));    // transparent
    }
    const QImage symbol = SymbolPicture(picture);
    ASSERT_EQ(symbol.size(), QSize(kSymbolSize, kSymbolSize));
    Pixels grey;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) grey.insert({x, y});
    }
    EXPECT_EQ(Not(symbol, kWhite), grey) << "every shade but white is black; transparent is white";
    // The black pixels plus the white ones make up all 1600.
    EXPECT_TRUE(Not(symbol, kWhite).size() + Not(symbol, kBlack).size() == 1600u) << "only black and white";
}

TEST(SymbolEditorTest, WrittenBitmapsReadBackAndAFailedWriteLeavesNoFile) {
    test::TempDir dir;
    SymbolEditor editor;
    Drag(editor, SymbolTool::Line, {0, 0}, {}, {39, 39});
    const std::filesystem::path file = dir / "SG1.bmp";
    // nullopt means the write succeeded; otherwise the call returns a value.
    ASSERT_EQ(WriteSymbolBitmap(editor.Picture(), file), std::nullopt);
    EXPECT_EQ(SymbolPicture(QImage(QString::fromStdString(file.string()))), editor.Picture());
    // The folder holds only the bitmap.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";

    // The parent folder does not exist, so the write fails and no file appears.
    const std::filesystem::path missing = dir / "missing" / "SG1.bmp";
    EXPECT_NE(WriteSymbolBitmap(editor.Picture(), missing), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace quellix
