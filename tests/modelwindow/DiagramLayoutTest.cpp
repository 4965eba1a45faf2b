// The model diagram's layout worked out by hand for a diagram image of 233 x 607 screen pixels and
// text 16 (title) and 12 (text) device units high, 6 wide per character: the title from y 8 to 56, the
// column from (70, 80) to (130, 559), 47.9 device units per metre of a 10 m model.
#include "modelwindow/DiagramLayout.h"

#include "tests/modelwindow/DiagramTestModels.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quellix {
namespace {

using test::FixedMeasure;
using test::ThreeLayerModel;

const DiagramImage kImage{0, 233, 607};

std::vector<DiagramText> Texts(const std::vector<DiagramItem>& items) {
    std::vector<DiagramText> out;
    for (const DiagramItem& item : items) {
        if (const auto* t = std::get_if<DiagramText>(&item)) out.push_back(*t);
    }
    return out;
}

std::vector<DiagramPolyline> Lines(const std::vector<DiagramItem>& items) {
    std::vector<DiagramPolyline> out;
    for (const DiagramItem& item : items) {
        if (const auto* l = std::get_if<DiagramPolyline>(&item)) out.push_back(*l);
    }
    return out;
}

std::vector<DiagramFill> Fills(const std::vector<DiagramItem>& items) {
    std::vector<DiagramFill> out;
    for (const DiagramItem& item : items) {
        if (const auto* f = std::get_if<DiagramFill>(&item)) out.push_back(*f);
    }
    return out;
}

// The ruler's labels (right-aligned at the baseline), top first.
std::vector<std::string> RulerLabels(const std::vector<DiagramItem>& items) {
    std::vector<std::string> out;
    for (const DiagramText& t : Texts(items)) {
        if (t.Placement == TextPlacement::RightBaseline) out.push_back(t.Text);
    }
    return out;
}

// Ticks: two-point horizontal lines ending left of the column at the given length.
int Ticks(const std::vector<DiagramItem>& items, int left, int length) {
    int count = 0;
    for (const DiagramPolyline& l : Lines(items)) {
        if (l.Points.size() == 2 && l.Points[0].X == left && l.Points[1].X == left - length &&
            l.Points[0].Y == l.Points[1].Y) {
            ++count;
        }
    }
    return count;
}

// A bitmap folder holding (empty) files SG1.bmp to SG4.bmp: the layout only asks whether they exist.
struct SymbolFolder {
    test::TempDir Dir;
    SymbolFolder() {
        for (int i = 1; i <= 4; ++i) std::ofstream(Dir / ("SG" + std::to_string(i) + ".bmp")) << "x";
    }
};

TEST(DiagramLayoutTest, ThreeLayerModelRectangles) {
    SymbolFolder symbols;
    SPref prefs;
    prefs.BitmapDir = symbols.Dir.Path().string();
    DiagramState state;
    const std::vector<DiagramItem> items =
        LayoutModelDiagram(ThreeLayerModel(), prefs, kImage, FixedMeasure{}, state);

    EXPECT_EQ(state.TitleRect, (TRect{10, 8, 213, 56}));
    EXPECT_EQ(state.ColumnRect, (TRect{70, 80, 130, 559}));
    EXPECT_NEAR(state.DepthScale, 47.9, 1e-12) << "479 device units over 10 m";
    EXPECT_NEAR(state.DrawnDepth, 9.0, 1e-12);
    // Bands end at 80 + 47.9 x 2, 5 and 9, truncated.
    const std::vector<TRect> bands{{70, 80, 130, 175}, {70, 175, 130, 319}, {70, 319, 130, 511}};
    EXPECT_EQ(state.LayerRects, bands);
    // Name boxes: bottom at the band's middle + 3.6, 12 high, from 26 right of the column, 6 per character.
    const std::vector<TRect> labels{
        {156, 119, 156 + 6 * 15, 131}, {156, 239, 156 + 6 * 14, 251}, {156, 406, 156 + 6 * 10, 418}};
    EXPECT_EQ(state.LabelRects, labels);

    // Each layer filled from its own symbol file, clipped inside the axis and above the separator.
    const std::vector<DiagramFill> fills = Fills(items);
    ASSERT_EQ(fills.size(), 4u) << "three layers and the fixed-outflow base";
    const std::filesystem::path dir = symbols.Dir.Path();
    EXPECT_EQ(fills[0].File, dir / "SG1.bmp");
    EXPECT_EQ(fills[0].Area, bands[0]);
    EXPECT_EQ(fills[0].Clip, (std::vector<TPoint>{{71, 80}, {130, 80}, {130, 174}, {71, 174}}));
    EXPECT_EQ(fills[1].File, dir / "SG2.bmp");
    EXPECT_EQ(fills[1].FillSize, 0.5);
    EXPECT_EQ(fills[1].Foreground, MakeColor(0, 90, 0));
    EXPECT_EQ(fills[2].File, dir / "SG3.bmp");
    // The base from just below the last layer (511.1 + 1) to the column's bottom.
    EXPECT_EQ(fills[3].File, dir / "SG4.bmp");
    EXPECT_EQ(fills[3].Area, (TRect{71, 512, 130, 559}));
    EXPECT_EQ(fills[3].Clip, (std::vector<TPoint>{{71, 512}, {130, 512}, {130, 559}, {71, 559}}));
    EXPECT_EQ(fills[3].Foreground, MakeColor(90, 90, 90));

    const std::vector<DiagramText> texts = Texts(items);
    const auto find = [&](const std::string& text) {
        return std::find_if(texts.begin(), texts.end(), [&](const DiagramText& t) { return t.Text == text; });
    };
    ASSERT_NE(find(ThreeLayerModel().GeneralData.Title), texts.end());
    EXPECT_EQ(find(ThreeLayerModel().GeneralData.Title)->Rect, state.TitleRect);
    ASSERT_NE(find("Finite Mass"), texts.end());
    EXPECT_EQ(find("Finite Mass")->Point, (TPoint{100, 58})) << "centred, 1.8 text heights above the column";
    ASSERT_NE(find("Fixed Outflow"), texts.end());
    EXPECT_EQ(find("Fixed Outflow")->Point, (TPoint{156, 529})) << "beside the middle of the base";
    EXPECT_EQ(find("Fixed Outflow")->Placement, TextPlacement::LeftTop);
    ASSERT_NE(find("Fractured clay"), texts.end());
    EXPECT_EQ(find("Fractured clay")->Rect, (TRect{156, 240, 213, 239 + 108}))
        << "from the middle less 2 x 3.6 to the box's top plus 30 x 3.6, as far right as the title";

    // Brackets and leaders with DrawLeaders: the base's bracket spans its depth.
    const std::vector<DiagramPolyline> lines = Lines(items);
    const DiagramPolyline baseBracket{prefs.ModelLine, {{134, 511}, {140, 511}, {140, 559}, {134, 559}}};
    EXPECT_NE(std::find(lines.begin(), lines.end(), baseBracket), lines.end());
    const DiagramPolyline separator{prefs.LayerLine, {{70, 319}, {130, 319}}};
    EXPECT_NE(std::find(lines.begin(), lines.end(), separator), lines.end());
}

TEST(DiagramLayoutTest, DepthRulerStepsForARangeOfDepths) {
    struct Case {
        double MaxDepth;
        double Major;
    };
    const Case cases[] = {{12.5, 1}, {37, 4},  {0.8, 0.08}, {120, 10},      {10, 1}, {100, 10},
                          {1, 0.1},  {3, 0.3}, {7500, 800}, {0.043, 0.004}, {0, 1},  {-5, 1}};
    for (const Case& c : cases) {
        const DepthRulerSteps steps = DepthRulerStepsFor(c.MaxDepth);
        EXPECT_NEAR(steps.Major, c.Major, c.Major * 1e-12) << "maximum depth " << c.MaxDepth;
        EXPECT_NEAR(steps.Minor, 0.2 * c.Major, c.Major * 1e-12) << "maximum depth " << c.MaxDepth;
    }
}

TEST(DiagramLayoutTest, DepthRulerTicksAndLabels) {
    struct Case {
        double MaxDepth;
        const char* Unit;
        int Labels;  // major ticks, from depth 0
        int Minor;   // minor ticks above the maximum depth
        const char* Last;
    };
    const Case cases[] = {
        // 12 whole metres, and 12.2 and 12.4 but no minor tick at or beyond 12.5.
        {12.5, "m", 13, 12 * 4 + 2, "12.00 m"},
        // Steps of 10 from the 100 ft typed, used as metres over 30.48 m.
        {100, "ft", 4, 3 * 4, "30.00 m"},
        {37, "m", 10, 9 * 4 + 1, "36.00 m"},
        {0.8, "m", 11, 10 * 4, "0.80 m"},
        {120, "m", 13, 12 * 4, "120.00 m"},
    };
    for (const Case& c : cases) {
        ModelDocument model = ThreeLayerModel();
        model.GeneralData.MaxDepth = c.MaxDepth;
        model.GeneralData.uMaxDepth = c.Unit;
        DiagramState state;
        const std::vector<DiagramItem> items =
            LayoutModelDiagram(model, SPref{}, kImage, FixedMeasure{}, state);
        const std::vector<std::string> labels = RulerLabels(items);
        ASSERT_EQ(static_cast<int>(labels.size()), c.Labels) << c.MaxDepth << " " << c.Unit;
        EXPECT_EQ(labels.front(), "0.00 m");
        EXPECT_EQ(labels.back(), c.Last) << c.MaxDepth << " " << c.Unit;
        EXPECT_EQ(Ticks(items, 70, 8), c.Labels) << "major ticks, " << c.MaxDepth << " " << c.Unit;
        EXPECT_EQ(Ticks(items, 70, 5), c.Minor) << "minor ticks, " << c.MaxDepth << " " << c.Unit;
    }

    // The 10 m model: labels at 0 to 10 m, each at its tick's height plus 0.4 text heights.
    DiagramState state;
    const std::vector<DiagramItem> items =
        LayoutModelDiagram(ThreeLayerModel(), SPref{}, kImage, FixedMeasure{}, state);
    const std::vector<DiagramText> texts = Texts(items);
    const auto label =
        std::find_if(texts.begin(), texts.end(), [](const DiagramText& t) { return t.Text == "1.00 m"; });
    ASSERT_NE(label, texts.end());
    EXPECT_EQ(label->Point, (TPoint{60, 132})) << "80 + 47.9 + 4.8, two minor tick lengths left of the axis";

    // A maximum depth of 12.5 m and one 10 m layer: the band ends at 80 % of the column.
    ModelDocument deep = ThreeLayerModel();
    deep.GeneralData.MaxDepth = 12.5;
    deep.LayerList.resize(1);
    deep.LayerList[0].Thickness = 10.0;
    LayoutModelDiagram(deep, SPref{}, kImage, FixedMeasure{}, state);
    EXPECT_EQ(state.LayerRects[0].Bottom, 80 + static_cast<int>(0.8 * 479));
}

TEST(DiagramLayoutTest, DepthLabelsHaveTwoDecimalsAndTheWorkingUnit) {
    EXPECT_EQ(DepthLabel(2.5, "m"), "2.50 m");
    EXPECT_EQ(DepthLabel(0.0, "ft"), "0.00 ft");
    EXPECT_EQ(DepthLabel(0.30000000000000004, "m"), "0.30 m");
    EXPECT_EQ(DepthLabel(1234567.891, "cm"), "1234568.00 cm") << "7 significant figures";
    EXPECT_EQ(DepthLabel(12345678.9, "m"), "1.234568E+07 m");
}

// The ruler's labels end two minor ticks left of the axis (60 device units from the image's edge, 10
// characters here) and stay inside the image: a depth too long to fit is written with 3 significant
// figures, then without its unit. A layer of 1e300 m is the deepest column a user types.
TEST(DiagramLayoutTest, RulerLabelsOfAnyDepthStayInsideTheImage) {
    struct Case {
        double Thickness;
        const char* Unit;  // the working length unit
        std::size_t Labels;
        const char* Second;  // the label of the first major step
        const char* Last;
    };
    const Case cases[] = {
        {1e300, "m", 11, "1e+299 m", "1e+300 m"},  // not "1.000000E+299 m"
        {1e300, "ft", 11, "1e+299 ft", "1e+300 ft"},
        {1.2e7, "m", 13, "1e+06 m", "1.2e+07 m"},
        {300000, "m", 11, "30000.00 m", "3e+05 m"},  // "300000.00 m" is 11 characters
        {10, "m", 11, "1.00 m", "10.00 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Thickness << " " << c.Unit);
        ModelDocument model = ThreeLayerModel();
        model.uDepth = c.Unit;
        model.Units = SetWorkingUnits(c.Unit, "yr", "mg/L");
        model.LayerList.resize(1);
        model.LayerList[0].Thickness = c.Thickness;
        model.LayerList[0].uThickness = c.Unit;
        model.BoundaryData.Bottom = 1;
        model.GeneralData.MaxDepth = c.Thickness;
        model.GeneralData.uMaxDepth = c.Unit;
        DiagramState state;
        const std::vector<DiagramItem> items = LayoutModelDiagram(model, SPref{}, kImage, FixedMeasure{}, state);
        const std::vector<std::string> labels = RulerLabels(items);
        ASSERT_EQ(labels.size(), c.Labels);
        for (const std::string& label : labels) {
            EXPECT_LE(FixedMeasure{}.TextWidth(DiagramFont::Text, label), 60) << label;
        }
        EXPECT_EQ(labels.front(), "0.00 " + std::string(c.Unit));
        EXPECT_EQ(labels[1], c.Second);
        EXPECT_EQ(labels.back(), c.Last);
    }
}

TEST(DiagramLayoutTest, LabelThatWouldOverlapMovesBelowTheOneAbove) {
    ModelDocument model = ThreeLayerModel();
    model.LayerList.resize(2);
    model.LayerList[0].Thickness = 0.1;
    model.LayerList[1].Thickness = 0.1;
    model.BoundaryData.Bottom = 1;
    for (const bool leaders : {true, false}) {
        SPref prefs;
        prefs.DrawLeaders = leaders;
        DiagramState state;
        const std::vector<DiagramItem> items =
            LayoutModelDiagram(model, prefs, kImage, FixedMeasure{}, state);
        // The first box ends at 82.395 + 3.6; the second would start at 90.785 - 12, above that.
        EXPECT_EQ(state.LabelRects[0], (TRect{156, 73, 156 + 90, 85})) << "leaders " << leaders;
        EXPECT_EQ(state.LabelRects[1], (TRect{156, 85, 156 + 84, 97})) << "leaders " << leaders;
        const std::vector<DiagramPolyline> lines = Lines(items);
        const DiagramPolyline bent{prefs.ModelLine, {{140, 86}, {144, 86}, {148, 94}, {152, 94}}};
        const bool hasBent = std::find(lines.begin(), lines.end(), bent) != lines.end();
        EXPECT_EQ(hasBent, leaders) << "the bent leader goes from the band's middle to the moved name";
        const int besideColumn =
            static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const DiagramPolyline& l) {
                return std::any_of(l.Points.begin(), l.Points.end(), [](TPoint p) { return p.X > 130; });
            }));
        EXPECT_EQ(besideColumn, leaders ? 4 : 0) << "two brackets and two leaders, or none";
    }
}

TEST(DiagramLayoutTest, BoundaryCaptionsAndMissingSymbols) {
    // No symbol files at all: bands stay unfilled but keep separators and names.
    SPref prefs;
    prefs.BitmapDir = "/nonexistent-quellix-bitmaps";
    ModelDocument model = ThreeLayerModel();
    model.BoundaryData.Top = 7;
    model.BoundaryData.Bottom = 2;
    DiagramState state;
    std::vector<DiagramItem> items = LayoutModelDiagram(model, prefs, kImage, FixedMeasure{}, state);
    EXPECT_TRUE(Fills(items).empty());
    std::vector<DiagramText> texts = Texts(items);
    const auto has = [&](const std::string& text, TPoint at) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const DiagramText& t) { return t.Text == text && t.Point == at; });
    };
    EXPECT_TRUE(has("Finite Mass", {100, 58})) << "any top code but 1 and 2";
    EXPECT_TRUE(has("Constant Concentration", {100, 565})) << "half a text height below the column";
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const DiagramText& t) { return t.Text == "Silty till"; }));

    model.BoundaryData.Top = 1;
    model.BoundaryData.Bottom = 1;
    texts = Texts(LayoutModelDiagram(model, prefs, kImage, FixedMeasure{}, state));
    EXPECT_TRUE(has("Zero Flux", {100, 58}));
    EXPECT_TRUE(has("Zero Flux", {100, 560}));

    // Infinite thickness without layers: no symbol, the bracket over the whole column, the caption.
    SymbolFolder symbols;
    prefs.BitmapDir = symbols.Dir.Path().string();
    model.LayerList.clear();
    model.BoundaryData.Bottom = 4;
    items = LayoutModelDiagram(model, prefs, kImage, FixedMeasure{}, state);
    texts = Texts(items);
    EXPECT_TRUE(Fills(items).empty());
    EXPECT_TRUE(has("Infinite Thickness", {156, 313}));
    const std::vector<DiagramPolyline> lines = Lines(items);
    const DiagramPolyline bracket{prefs.ModelLine, {{134, 80}, {140, 80}, {140, 559}, {134, 559}}};
    EXPECT_NE(std::find(lines.begin(), lines.end(), bracket), lines.end());

    // Infinite thickness under layers: the last layer's symbol in the base's colours.
    model = ThreeLayerModel();
    model.BoundaryData.Bottom = 4;
    const std::vector<DiagramFill> fills =
        Fills(LayoutModelDiagram(model, prefs, kImage, FixedMeasure{}, state));
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[3].File, symbols.Dir / "SG3.bmp");
    EXPECT_EQ(fills[3].Foreground, model.BoundaryData.Bottom3.FGColor);
}

TEST(DiagramLayoutTest, ScreenFontsTakeANegativeHeightAsPoints) {
    struct Case {
        int Stored;
        double PixelsPerInch;
        int Expected;
    };
    const std::vector<Case> cases = {
        {-12, 96, -16},    // 12 points at 96 ppi
        {-12, 120, -20},   //
        {-10, 96, -13},    // 13.3 pixels
        {-9, 96, -12},     //
        {-12, 96.9, -16},  // the screen's pixels per inch are truncated, as the printer's dots
        {-3, 108, -5},     // 4.5 pixels: halves round away from zero
        {14, 96, 14},      // a cell height in pixels stays
        {0, 96, 0},        // the default size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenFontHeight(c.Stored, c.PixelsPerInch), c.Expected)
            << c.Stored << " at " << c.PixelsPerInch;
    }
}

TEST(DiagramLayoutTest, PrintingScalesEveryCoordinate) {
    // A 600 dpi printer whose printable area starts 50 dots in and 60 down, 4900 dots wide; a 96 ppi screen.
    DiagramState state;
    SetPrintScales(state, PrinterMetrics{600, 600, 50, 60, 4900}, 96);
    EXPECT_EQ(state.DiagramScaleX, 6.25);
    EXPECT_EQ(state.DiagramScaleY, 6.25);
    EXPECT_EQ(state.DiagramOffsetY, 900 + 60) << "an inch and a half down, plus the physical offset";
    EXPECT_EQ(state.DiagramOffsetX, (4900 - 150) * 0.4);
    EXPECT_EQ(state.DiagramResolution, 96);
    EXPECT_EQ(PrintFontHeight(14, state), -117) << "14 points at 600 dpi, 116.7 dots";
    EXPECT_EQ(PrintFontHeight(-10, state), -83);

    SymbolFolder symbols;
    SPref prefs;
    prefs.BitmapDir = symbols.Dir.Path().string();
    const std::vector<DiagramItem> items =
        LayoutModelDiagram(ThreeLayerModel(), prefs, kImage, FixedMeasure{}, state);
    // Symbol tiles keep their size on paper: the bitmap times the fill size times the printer's scales.
    for (const DiagramFill& fill : Fills(items)) {
        EXPECT_EQ(fill.ScaleX, 6.25);
        EXPECT_EQ(fill.ScaleY, 6.25);
    }
    EXPECT_EQ(Fills(items).size(), 4u);
    // Text heights are the printer's; h = 16 / 6.25 screen pixels.
    EXPECT_EQ(state.TitleRect, (TRect{950 + 62, 968, 2850 + 1331, 1016}));
    EXPECT_EQ(state.ColumnRect, (TRect{1900 + 437, 1040, 1900 + 812, 4705}));
    const std::vector<DiagramPolyline> lines = Lines(items);
    const auto axis = std::find_if(lines.begin(), lines.end(), [&](const DiagramPolyline& l) {
        return l.Points == std::vector<TPoint>{{2337, 1040}, {2337, 4705}};
    });
    ASSERT_NE(axis, lines.end());
    EXPECT_EQ(axis->Pen.Width, 6) << "the model line's width times the vertical scale";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const DiagramPolyline& l) {
        return l.Pen.Width == 12;
    })) << "the layer separators: width 2 x 6.25";
}

}  // namespace
}  // namespace quellix
