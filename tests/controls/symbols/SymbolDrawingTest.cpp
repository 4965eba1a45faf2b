// DrawSymbolBitmap's pixels: recolouring, stretching into a grid cell, tiling by the fill size,
// clipping, and fill sizes that would stall a naive tiling loop.
#include "controls/symbols/forms/SymbolDrawing.h"

#include "controls/symbols/forms/SymbolGrid.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace quellix {
namespace {

// A canvas colour that neither the bitmaps nor kRed and kGreen produce, so any pixel still blue
// was never painted. When recoloured, black bitmap pixels take the first colour passed (kRed here)
// and white ones the second (kGreen).
const QColor kUntouched(0, 0, 255);
const TColor kRed = MakeColor(255, 0, 0);
const TColor kGreen = MakeColor(0, 255, 0);

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kUntouched);
    return image;
}

// The runs [from, to) of a colour along one row.
std::vector<std::pair<int, int>> Runs(const QImage& image, int y, QColor colour) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    // x goes one past the width so a run touching the right edge is still closed and recorded.
    for (int x = 0; x <= image.width(); ++x) {
        const bool on = x < image.width() && image.pixelColor(x, y) == colour;
        if (on && start < 0) start = x;
        if (!on && start >= 0) {
            runs.push_back({start, x});
            start = -1;
        }
    }
    return runs;
}

// Each test gets a fresh directory. SG1.bmp is named so DrawSymbolCell finds it for prefix "SG",
// slot 1.
class SymbolDrawingTest : public ::testing::Test {
  protected:
    SymbolDrawingTest() {
        // 16 x 16, white but for its top-left pixel.
        test::WriteBitmap(Dir / "corner.bmp", 16, 16, [](QPainter& p) { p.drawPoint(0, 0); });
        // 40 x 40, its left half black.
        test::WriteBitmap(Dir / "SG1.bmp", 40, 40, [](QPainter& p) { p.fillRect(0, 0, 20, 40, Qt::black); });
    }
    test::TempDir Dir;
};

// Each tile is 16 x 2 = 32 pixels wide, so from x 10 tiles start at 10, 42, 74 and 106, and the
// last is cut at the area's edge, 110. Rows of tiles start at y 5, 37 and 69, and the area ends at
// 75.
TEST_F(SymbolDrawingTest, TilesAreTheBitmapTimesTheFillSizeFromTheAreasCorner) {
    QImage image = Canvas(140, 80);
    QPainter painter(&image);
    // A 16 x 16 bitmap with fill size 2 in a band 100 wide: tiles at 0, 32, 64 and 96 from its left.
    ASSERT_TRUE(DrawSymbolBitmap(painter, Dir / "corner.bmp", QRect(10, 5, 100, 70), kRed, kGreen, 2.0, 1.0,
                                 1.0, true, true, true));
    painter.end();
    using Runs_ = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Runs(image, 5, Qt::red), (Runs_{{10, 12}, {42, 44}, {74, 76}, {106, 108}}))
        << "each bitmap pixel 2 x 2 device pixels";
    EXPECT_EQ(Runs(image, 6, Qt::red), (Runs_{{10, 12}, {42, 44}, {74, 76}, {106, 108}}));
    EXPECT_EQ(Runs(image, 7, Qt::red), Runs_{}) << "white pixels in the background colour";
    EXPECT_EQ(Runs(image, 37, Qt::red), (Runs_{{10, 12}, {42, 44}, {74, 76}, {106, 108}}))
        << "the second row of tiles";
    EXPECT_EQ(Runs(image, 20, kUntouched), (Runs_{{0, 10}, {110, 140}}))
        << "the last tile is cut off by the area";
    EXPECT_EQ(Runs(image, 69, Qt::red), (Runs_{{10, 12}, {42, 44}, {74, 76}, {106, 108}})) << "the third row";
    EXPECT_EQ(Runs(image, 74, kUntouched), (Runs_{{0, 10}, {110, 140}}))
        << "the third row cut off by the area";
    EXPECT_EQ(Runs(image, 75, kUntouched), (Runs_{{0, 140}})) << "nothing below the area";

    // Across only: each tile the area's height; down only: the area's width.
    image = Canvas(140, 40);
    painter.begin(&image);
    // With the tenth argument false, one tile fills the area's 32 rows: 16 bitmap rows at 2 each.
    // Row 36 holds the background colour.
    DrawSymbolBitmap(painter, Dir / "corner.bmp", QRect(10, 5, 100, 32), kRed, kGreen, 2.0, 1.0, 1.0, true,
                     false, true);
    painter.end();
    EXPECT_EQ(Runs(image, 5, Qt::red), (Runs_{{10, 12}, {42, 44}, {74, 76}, {106, 108}}));
    EXPECT_EQ(Runs(image, 36, Qt::red), Runs_{}) << "one tile down, stretched 2 x";
}

// The 48 x 48 cell loses 4 pixels on each side, leaving 40 x 40 at (4, 4), the bitmap's own size.
// Its black left half lands on 4 to 24 in red, and its white right half on 24 to 44 in green.
TEST_F(SymbolDrawingTest, GridCellStretchesTheRecolouredBitmapOnceIntoTheShrunkCell) {
    QImage image = Canvas(48, 48);
    QPainter painter(&image);
    DrawSymbolCell(painter, QRect(0, 0, 48, 48), Dir.Path(), "SG", 1, kRed, kGreen);
    painter.end();
    using Runs_ = std::vector<std::pair<int, int>>;
    for (const int y : {4, 24, 43}) {
        EXPECT_EQ(Runs(image, y, Qt::red), (Runs_{{4, 24}})) << y;
        EXPECT_EQ(Runs(image, y, Qt::green), (Runs_{{24, 44}})) << y;
    }
    EXPECT_EQ(Runs(image, 3, kUntouched), (Runs_{{0, 48}})) << "4 pixels kept free around the symbol";
    EXPECT_EQ(Runs(image, 44, kUntouched), (Runs_{{0, 48}}));

    // A slot without a file leaves the cell as it was.
    image = Canvas(48, 48);
    painter.begin(&image);
    // No SG2.bmp was written to the directory.
    DrawSymbolCell(painter, QRect(0, 0, 48, 48), Dir.Path(), "SG", 2, kRed, kGreen);
    painter.end();
    EXPECT_EQ(Runs(image, 24, kUntouched), (Runs_{{0, 48}}));
}

// With the twelfth argument false, the pixels keep their own colours. The 4 x 4 tile at fill size
// 1 repeats at x 0 and 4. The region cuts column 0 and rows from 3 down, leaving red at 1 and at 4
// to 6 on row 0.
TEST_F(SymbolDrawingTest, WithoutRecolouringAndWithAClipRegion) {
    test::WriteBitmap(Dir / "red.bmp", 4, 4,
                      [](QPainter& p) { p.fillRect(0, 0, 2, 4, QColor(200, 10, 10)); });
    QImage image = Canvas(20, 10);
    QPainter painter(&image);
    // The region leaves out the area's first column, as the diagram keeps the ruler's axis.
    QPainterPath region;
    region.addPolygon(QPolygon({QPoint(1, 0), QPoint(8, 0), QPoint(8, 3), QPoint(1, 3)}));
    region.closeSubpath();
    DrawSymbolBitmap(painter, Dir / "red.bmp", QRect(0, 0, 8, 8), kRed, kGreen, 1.0, 1.0, 1.0, true, true,
                     false, &region);
    painter.end();
    using Runs_ = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Runs(image, 0, QColor(200, 10, 10)), (Runs_{{1, 2}, {4, 6}})) << "pixels as they are, clipped";
    EXPECT_EQ(Runs(image, 0, Qt::white), (Runs_{{2, 4}, {6, 8}}));
    EXPECT_EQ(Runs(image, 3, kUntouched), (Runs_{{0, 20}})) << "below the region";
}

TEST_F(SymbolDrawingTest, FillSizesWithoutAUsableTileStillFinish) {
    // Zero, negative, NaN, tiny and huge fill sizes must neither hang nor leave a gap. The call
    // returns true and row 100 has no unpainted pixel, though at 1e-9 a tile would be far below
    // one pixel.
    for (const double fill : {0.0, -1.0, std::nan(""), 0.001, 1e-9, 0.02, 1e6}) {
        QImage image = Canvas(300, 200);
        QPainter painter(&image);
        EXPECT_TRUE(DrawSymbolBitmap(painter, Dir / "SG1.bmp", QRect(0, 0, 300, 200), kRed, kGreen, fill, 1.0,
                                     1.0, true, true, true))
            << fill;
        painter.end();
        EXPECT_TRUE(Runs(image, 100, kUntouched).empty()) << "the whole area is drawn, fill size " << fill;
    }
}

TEST_F(SymbolDrawingTest, UnreadableFilesDrawNothing) {
    // A file holding text in place of bitmap data.
    std::ofstream(Dir / "broken.bmp") << "not a bitmap";
    QImage image = Canvas(20, 20);
    QPainter painter(&image);
    // An unreadable file and a missing one both return false and leave the canvas unpainted.
    EXPECT_FALSE(DrawSymbolBitmap(painter, Dir / "broken.bmp", QRect(0, 0, 20, 20), kRed, kGreen, 1, 1, 1,
                                  true, true, true));
    EXPECT_FALSE(DrawSymbolBitmap(painter, Dir / "missing.bmp", QRect(0, 0, 20, 20), kRed, kGreen, 1, 1, 1,
                                  false, false, true));
    painter.end();
    EXPECT_EQ(Runs(image, 10, kUntouched), (std::vector<std::pair<int, int>>{{0, 20}}));
}

}  // namespace
}  // namespace quellix
