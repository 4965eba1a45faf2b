#pragma once

#include "controls/symbols/SymbolRect.h"

#include <vector>

namespace quellix {

// The drawing state of a model window's diagram. The window holds one; the painter and the printer
// write it, the click test on the diagram reads it. Coordinates are device units: screen pixels of
// the diagram image while painting on screen (scales 1, offsets 0), printer dots while printing.
struct DiagramState {
    double DiagramResolution = 1.0;  // 1 on screen; while printing, the screen's pixels per inch
    double DiagramOffsetX = 0.0;     // device units
    double DiagramScaleX = 1.0;      // device units per screen pixel
    double DiagramOffsetY = 0.0;
    double DiagramScaleY = 1.0;
    double DrawnDepth = 0.0;  // bottom of the last layer drawn, in the working length unit
    TRect TitleRect;
    TRect ColumnRect;               // the column of layers
    double DepthScale = 0.0;        // device units per working length unit
    std::vector<TRect> LayerRects;  // the band of each layer, top layer first
    std::vector<TRect> LabelRects;  // the box of each layer's name

    // Scales 1, offsets 0 and resolution 1: the values for painting on screen.
    void SetScreenScales() {
        DiagramResolution = 1.0;
        DiagramOffsetX = 0.0;
        DiagramScaleX = 1.0;
        DiagramOffsetY = 0.0;
        DiagramScaleY = 1.0;
    }

    bool operator==(const DiagramState&) const = default;
};

}  // namespace quellix
