// Which dialog a click on the diagram opens, on the layout of the three-layer model (title 10..213 x
// 8..56, column top 80, bands 80..175, 175..319, 319..511, name boxes from x 156), image 607 high.
#include "modelwindow/DiagramClick.h"

#include "modelwindow/DiagramLayout.h"
#include "tests/modelwindow/DiagramTestModels.h"

#include <gtest/gtest.h>

namespace quellix {
namespace {

// Lays out the three-layer model on an image 233 wide and 607 high with the fixed text sizes, and
// keeps only the rectangles that DiagramClickAt reads.
DiagramState ThreeLayerState() {
    DiagramState state;
    LayoutModelDiagram(test::ThreeLayerModel(), SPref{}, DiagramImage{0, 233, 607}, test::FixedMeasure{},
                       state);
    return state;
}

TEST(DiagramClickTest, RegionOfAPoint) {
    const DiagramState state = ThreeLayerState();
    ASSERT_EQ(state.LayerRects.size(), 3u);
    struct Case {
        TPoint Point;
        DiagramClick Expected;
        const char* What;
    };
    const DiagramClick general{DiagramTarget::GeneralData, {}};
    const DiagramClick boundary{DiagramTarget::BoundaryConditions, {}};
    const DiagramClick nothing{};
    // Each rectangle holds its left and top edges but not its right and bottom ones: the title
    // spans x 10..213, so x 212 is inside and 213 is not. The boundary bands use the title's x
    // extent, which is why (20, 79) hits and (5, 520) misses.
    const Case cases[] = {
        {{10, 8}, general, "the title's top-left corner"},
        {{212, 55}, general, "the title's last pixel"},
        {{213, 30}, nothing, "just right of the title"},
        {{100, 56}, boundary, "the title's bottom edge starts the top boundary band"},
        {{20, 79}, boundary, "above the column, within the title's width"},
        {{100, 80}, {DiagramTarget::Layers, {0}}, "the first band's top"},
        {{129, 174}, {DiagramTarget::Layers, {0}}, "the first band's last pixel"},
        {{70, 175}, {DiagramTarget::Layers, {1}}, "the second band"},
        {{160, 125}, {DiagramTarget::Layers, {0}}, "the first layer's name"},
        {{160, 410}, {DiagramTarget::Layers, {2}}, "the third layer's name"},
        {{160, 300}, nothing, "beside the column between two names"},
        {{100, 511}, boundary, "the bottom of the last layer starts the bottom boundary band"},
        {{200, 606}, boundary, "the image's last row"},
        {{100, 607}, nothing, "below the image"},
        {{5, 520}, nothing, "left of the title's extent"},
    };
    for (const Case& c : cases) {
        // Model type 0 uses the regions, and the last argument is the image height: the bottom
        // band runs from 511 up to but not including 607.
        EXPECT_EQ(DiagramClickAt(state, 0, c.Point, 607), c.Expected)
            << c.What << " (" << c.Point.X << ", " << c.Point.Y << ")";
    }
}

TEST(DiagramClickTest, QuickModelsOpenTheirEditorAnywhere) {
    const DiagramState state = ThreeLayerState();
    // Types 1, 2 and 4 open the single-liner editor even for a point far outside the image, and
    // type 3 opens the double-liner editor; types 0, 5 and 6 still go by region.
    for (const int type : {1, 2, 4}) {
        EXPECT_EQ(DiagramClickAt(state, type, {100, 100}, 607).Target, DiagramTarget::SingleLinerEditor)
            << type;
        EXPECT_EQ(DiagramClickAt(state, type, {-50, 5000}, 607).Target, DiagramTarget::SingleLinerEditor)
            << type;
    }
    EXPECT_EQ(DiagramClickAt(state, 3, {-50, 5000}, 607).Target, DiagramTarget::DoubleLinerEditor);
    for (const int type : {0, 5, 6})
        EXPECT_EQ(DiagramClickAt(state, type, {100, 100}, 607).Target, DiagramTarget::Layers);
}

TEST(DiagramClickTest, WithoutLayersTheBottomBandStartsAtTheColumnsBottom) {
    ModelDocument model = test::ThreeLayerModel();
    // With no layers, the bottom boundary band starts at the column's bottom, 559, so y 558 is
    // nothing and 559 is the boundary.
    model.LayerList.clear();
    DiagramState state;
    LayoutModelDiagram(model, SPref{}, DiagramImage{0, 233, 607}, test::FixedMeasure{}, state);
    EXPECT_EQ(DiagramClickAt(state, 0, {100, 300}, 607).Target, DiagramTarget::Nothing)
        << "inside the empty column";
    EXPECT_EQ(DiagramClickAt(state, 0, {100, 558}, 607).Target, DiagramTarget::Nothing);
    EXPECT_EQ(DiagramClickAt(state, 0, {100, 559}, 607).Target, DiagramTarget::BoundaryConditions);
}

TEST(DiagramClickTest, PointInTwoLayersOpensBoth) {
    // The first layer's name box reaches into the second layer's band: both dialogs open, in order.
    DiagramState state;
    state.TitleRect = {10, 8, 213, 56};
    state.ColumnRect = {70, 80, 130, 559};
    // Layer 0's name box (y 85..97) overlaps layer 1's band (y 84..200). Point (120, 90) lies in
    // both and gives both indexes in layer order, while (120, 82) lies only in band 0.
    state.LayerRects = {{70, 80, 130, 84}, {70, 84, 130, 200}};
    state.LabelRects = {{100, 85, 240, 97}, {156, 97, 240, 109}};
    EXPECT_EQ(DiagramClickAt(state, 0, {120, 90}, 607), (DiagramClick{DiagramTarget::Layers, {0, 1}}));
    EXPECT_EQ(DiagramClickAt(state, 0, {120, 82}, 607), (DiagramClick{DiagramTarget::Layers, {0}}));
}

}  // namespace
}  // namespace quellix
