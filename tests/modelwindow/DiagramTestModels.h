#pragma once

// The models and text sizes the diagram tests lay out.
#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "modelwindow/DiagramLayout.h"

#include <string>
#include <string_view>

namespace quellix::test {

// Text sizes that make the layout easy to work out by hand: every line of the title font is 16
// device units high, of the text font 12; every character 6 wide.
class FixedMeasure final : public DiagramTextMeasure {
  public:
    int TextHeight(DiagramFont font, std::string_view) const override {
        return font == DiagramFont::Title ? 16 : 12;
    }
    int TextWidth(DiagramFont, std::string_view text) const override {
        return 6 * static_cast<int>(text.size());
    }
};

inline SLayer Layer(std::string name, double thickness, std::string library, int code, TColor fg, TColor bg,
                    double fillSize = 1.0) {
    SLayer layer;
    layer.Name = std::move(name);
    layer.Thickness = thickness;
    layer.uThickness = "m";
    layer.NSubLayer = 10;
    layer.SymbolLibrary = std::move(library);
    layer.SymbolCode = code;
    layer.FGColor = fg;
    layer.BGColor = bg;
    layer.FillSize = fillSize;
    return layer;
}

// A landfill base in three layers, 10 m deep in all: 2 m of sand and gravel, 3 m of fractured clay
// and 4 m of silty till, on a fixed-outflow base of gravel; symbols from library "SG".
inline ModelDocument ThreeLayerModel() {
    ModelDocument model;
    model.GeneralData.Title = "Landfill base: sand, fractured clay and till";
    model.GeneralData.ModelType = 0;
    model.GeneralData.MaxDepth = 10.0;
    model.GeneralData.uMaxDepth = "m";
    model.uDepth = "m";
    model.Units = SetWorkingUnits("m", "a", "mg/L");
    model.LayerList.push_back(
        Layer("Sand and gravel", 2.0, "SG", 1, MakeColor(160, 82, 45), MakeColor(255, 235, 160)));
    SLayer clay = Layer("Fractured clay", 3.0, "SG", 2, MakeColor(0, 90, 0), MakeColor(200, 230, 200), 0.5);
    clay.FractureType = 2;
    clay.Fractures.Spacing1 = 0.5;
    clay.Fractures.Thickness1 = 10.0;
    clay.Fractures.Number1 = 25;
    clay.Fractures.uSpacing = "m";
    clay.Fractures.uThickness = "µm";
    model.LayerList.push_back(clay);
    model.LayerList.push_back(
        Layer("Silty till", 4.0, "SG", 3, MakeColor(60, 60, 160), MakeColor(255, 255, 255)));
    model.GeneralData.nLayers = 3;
    model.GeneralData.Fractures = true;
    model.BoundaryData.Top = 3;
    model.BoundaryData.Bottom = 3;
    model.BoundaryData.Bottom3.SymbolLibrary = "SG";
    model.BoundaryData.Bottom3.SymbolCode = 4;
    model.BoundaryData.Bottom3.FGColor = MakeColor(90, 90, 90);
    model.BoundaryData.Bottom3.BGColor = MakeColor(255, 255, 255);
    model.BoundaryData.Bottom3.FillSize = 1.0;
    return model;
}

}  // namespace quellix::test
