// What the input commands derive from the records a dialog hands back: the layer list after a new number
// of layers, the fracture switch, the maximum depth, and the maximum-sublayer-thickness switch.
#include "modelwindow/InputCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellix {
namespace {

// Every field besides name, thickness and unit is set to a value that differs from a default
// SLayer, so a comparison shows which fields a new layer copies.
SLayer Layer(const std::string& name, double thickness, const std::string& unit = "m") {
    SLayer layer;
    layer.Name = name;
    layer.Thickness = thickness;
    layer.uThickness = unit;
    layer.NSubLayer = 3;
    layer.DryDensity = 1.9;
    layer.uDryDensity = "g/cm3";
    layer.SymbolLibrary = "SG";
    layer.SymbolCode = 4;
    layer.FGColor = 0x00112233;
    layer.FractureType = 2;
    layer.Fractures.Spacing2 = 0.7;
    return layer;
}

// A model in metres whose maximum depth is given in its own unit.
ModelDocument Column(std::vector<SLayer> layers, double maxDepth, const std::string& maxDepthUnit,
                     int bottom = 1) {
    // A model in metres whose fixed-outflow base is 1 m thick; the later cases show that the base
    // counts only under bottom code 3.
    ModelDocument model;
    model.uDepth = "m";
    model.uTime = "yr";
    model.uConc = "mg/L";
    model.LayerList = std::move(layers);
    model.GeneralData.nLayers = static_cast<int>(model.LayerList.size());
    model.GeneralData.MaxDepth = maxDepth;
    model.GeneralData.uMaxDepth = maxDepthUnit;
    model.BoundaryData.Bottom = bottom;
    model.BoundaryData.Bottom3.Thickness = 1.0;
    model.BoundaryData.Bottom3.uThickness = "m";
    return model;
}

TEST(InputCommandRulesTest, NewLayersCopyTheLayerAboveWithoutNameAndThickness) {
    const SLayer newLayer = Layer("", 1.5, "cm");
    std::vector<SLayer> layers = {Layer("clay", 2.0), Layer("sand", 3.0)};
    // Going from 2 layers to 4, each new layer copies the sand layer with its name emptied and its
    // thickness set to 0. Its unit stays metres, so the centimetres of newLayer are not used when
    // a layer above exists.
    ResizeLayerList(layers, 4, newLayer);
    ASSERT_EQ(layers.size(), 4u);
    SLayer expected = Layer("", 0.0);
    EXPECT_EQ(layers[2], expected) << "every other field of layer 2 is copied";
    EXPECT_EQ(layers[3], expected);
    EXPECT_EQ(layers[1], Layer("sand", 3.0));

    // Shrinking keeps the top layers and drops the rest.
    ResizeLayerList(layers, 1, newLayer);
    EXPECT_EQ(layers, std::vector<SLayer>{Layer("clay", 2.0)});

    std::vector<SLayer> none;
    // On an empty list, the first layer is newLayer whole, 1.5 cm included; the second copies it
    // with thickness 0.
    ResizeLayerList(none, 2, newLayer);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0], newLayer) << "a first layer is the new layer handed in";
    SLayer second = newLayer;
    second.Thickness = 0.0;
    EXPECT_EQ(none[1], second) << "and the one below copies it";

    // A negative count leaves the list as it was.
    for (const int count : {-1, -3}) {
        ResizeLayerList(layers, count, newLayer);
        EXPECT_EQ(layers, std::vector<SLayer>{Layer("clay", 2.0)}) << "a negative count " << count
                                                                   << " keeps the layers";
    }
}

// A count beyond what a run computes gives the list its layers; one far beyond what memory holds stops
// the list at its bound.
TEST(InputCommandRulesTest, ALayerCountBeyondARunsIsGivenItsLayersUpToTheListsBound) {
    std::vector<SLayer> layers = {Layer("clay", 2.0)};
    // All 1200 layers are created. At 2000000000 the list stops at kMaxLayerListCount and its
    // existing first layer is kept.
    ResizeLayerList(layers, 1200, SLayer{});
    ASSERT_EQ(layers.size(), 1200u);
    EXPECT_EQ(layers[1199], Layer("", 0.0));
    ResizeLayerList(layers, 2000000000, SLayer{});
    EXPECT_EQ(layers.size(), static_cast<std::size_t>(kMaxLayerListCount));
    EXPECT_EQ(layers[0], Layer("clay", 2.0));
}

TEST(InputCommandRulesTest, LayerDataRaisesTheMaximumDepthOnly) {
    struct Case {
        const char* What;
        std::vector<SLayer> Layers;
        double MaxDepth;
        std::string Unit;
        double ExpectedDepth;
        std::string ExpectedUnit;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The layers' total, converted to the maximum depth's unit, replaces a smaller maximum depth.
    // For example, 2 m + 3 m = 5 m beats 4 m, but 20 ft (6.096 m) stays. In the mixed case, 200 cm
    // + 3 m = 5 m beats 4 ft (1.2192 m), and the depth is then written in metres. A total of 0
    // gives 10, and a NaN maximum depth gives the total, 2 m.
    const Case cases[] = {
        {"below the column", {Layer("a", 2.0), Layer("b", 3.0)}, 4.0, "m", 5.0, "m"},
        {"20 ft is 6.096 m, deeper than 5 m", {Layer("a", 2.0), Layer("b", 3.0)}, 20.0, "ft", 20.0, "ft"},
        {"mixed units", {Layer("a", 200.0, "cm"), Layer("b", 3.0)}, 4.0, "ft", 5.0, "m"},
        {"already deeper", {Layer("a", 2.0)}, 8.0, "m", 8.0, "m"},
        {"a column without depth needs 10", {Layer("a", 0.0)}, 4.0, "m", 10.0, "m"},
        {"not a number", {Layer("a", 2.0)}, nan, "m", 2.0, "m"},
    };
    for (const Case& c : cases) {
        ModelDocument model = Column(c.Layers, c.MaxDepth, c.Unit);
        ApplyLayerData(model);
        EXPECT_NEAR(model.GeneralData.MaxDepth, c.ExpectedDepth, 1e-12) << c.What;
        EXPECT_EQ(model.GeneralData.uMaxDepth, c.ExpectedUnit) << c.What;
        EXPECT_EQ(model.Units.LengthUnit, "m") << c.What;
    }

    // Under bottom 3 the 1 m base counts too: 2 + 3 + 1 = 6 m beats 4 m.
    ModelDocument model = Column({Layer("a", 2.0), Layer("b", 3.0)}, 4.0, "m", 3);
    ApplyLayerData(model);
    EXPECT_NEAR(model.GeneralData.MaxDepth, 6.0, 1e-12) << "the base of a fixed-outflow bottom counts";
    // The Fractures switch follows the layers' fracture types: 2 in each layer sets it, and 0 in
    // every layer clears it.
    EXPECT_TRUE(model.GeneralData.Fractures);
    for (SLayer& layer : model.LayerList) layer.FractureType = 0;
    ApplyLayerData(model);
    EXPECT_FALSE(model.GeneralData.Fractures);
}

TEST(InputCommandRulesTest, BoundaryConditionsRaiseTheMaximumDepthOnlyForBottomsThreeAndFour) {
    struct Case {
        int Bottom;
        double MaxDepth;
        double ExpectedDepth;
    };
    // Layers of 2 m and 3 m; under bottom 3 a base of 1 m adds to them.
    const Case cases[] = {
        {3, 5.5, 6.0}, {3, 7.0, 7.0},  {4, 4.0, 5.0},   {2, 4.0, 4.0},
        {1, 4.0, 4.0}, {2, 0.0, 10.0}, {1, -1.0, 10.0}, {3, 0.0, 6.0},
    };
    for (const Case& c : cases) {
        ModelDocument model = Column({Layer("a", 2.0), Layer("b", 3.0)}, c.MaxDepth, "m", c.Bottom);
        ApplyBoundaryData(model);
        EXPECT_NEAR(model.GeneralData.MaxDepth, c.ExpectedDepth, 1e-12)
            << "bottom " << c.Bottom << ", maximum depth " << c.MaxDepth;
    }
    // The 10 is written in the maximum depth's own unit, feet here, and not converted from metres.
    ModelDocument inFeet = Column({Layer("a", 2.0)}, 0.0, "ft", 2);
    ApplyBoundaryData(inFeet);
    EXPECT_EQ(inFeet.GeneralData.MaxDepth, 10.0);
    EXPECT_EQ(inFeet.GeneralData.uMaxDepth, "ft") << "10 in the maximum depth's own unit";
}

TEST(InputCommandRulesTest, OnlyAThicknessOtherThanFiveIsSpecified) {
    // Only exactly 5 and NaN count as not specified, so 0 and negative thicknesses do count.
    EXPECT_FALSE(MaxThicknessIsSpecified(5.0));
    EXPECT_FALSE(MaxThicknessIsSpecified(std::nan("")));
    EXPECT_TRUE(MaxThicknessIsSpecified(4.99));
    EXPECT_TRUE(MaxThicknessIsSpecified(0.0));
    EXPECT_TRUE(MaxThicknessIsSpecified(-1.0));
}

TEST(InputCommandRulesTest, OptionSwitchesFollowWhatTheDialogsHandBack) {
    // Decay counts as present with the bottom-decay flag or with a range count of 1.
    SDecay decay;
    EXPECT_FALSE(DecayIsPresent(decay));
    decay.BottomDecay = true;
    EXPECT_TRUE(DecayIsPresent(decay));
    decay = SDecay{};
    decay.NRanges = 1;
    EXPECT_TRUE(DecayIsPresent(decay));

    SProfile profile;
    EXPECT_FALSE(ProfileIsPresent(profile));
    // A positive base flux counts, a soil flux of -1 does not, and a sublayer count of 2 does.
    profile.BaseFlux = 1e-9;
    EXPECT_TRUE(ProfileIsPresent(profile));
    profile = SProfile{};
    profile.SoilFlux = -1.0;
    EXPECT_FALSE(ProfileIsPresent(profile)) << "only a flux above 0 counts";
    profile.NSubLayers = 2;
    EXPECT_TRUE(ProfileIsPresent(profile));

    std::vector<SSink> sinks;
    // An empty list has no passive sink, and only the first sink's group count decides.
    EXPECT_FALSE(PassiveSinkIsPresent(sinks));
    sinks.resize(2);
    sinks[1].NGroups = 3;
    EXPECT_FALSE(PassiveSinkIsPresent(sinks)) << "the first sink decides";
    sinks[0].NGroups = 1;
    EXPECT_TRUE(PassiveSinkIsPresent(sinks));

    SVariable variable;
    // A group count of 1 switches time-varying input on.
    EXPECT_FALSE(TimeVaryingIsPresent(variable));
    variable.NGroups = 1;
    EXPECT_TRUE(TimeVaryingIsPresent(variable));
}

}  // namespace
}  // namespace quellix
