#pragma once

#include "controls/symbols/SymbolRect.h"
#include "modelwindow/DiagramState.h"

#include <vector>

namespace quellix {

// What a click on the model diagram opens.
enum class DiagramTarget {
    Nothing,
    SingleLinerEditor,   // model types 1, 2 and 4: PrimaryLinerMenuClick
    DoubleLinerEditor,   // model type 3: PrimarySecondaryLinerMenuClick
    GeneralData,         // the title
    BoundaryConditions,  // the band above the column, or the band below the last layer
    Layers,              // the layer dialog, once for each of Layers in turn
};

struct DiagramClick {
    DiagramTarget Target = DiagramTarget::Nothing;
    std::vector<int> Layers;  // indices into LayerList (from 0) whose band or name box holds the point

    bool operator==(const DiagramClick&) const = default;
};

// The click test of the model window: point is in the coordinates of the diagram image, imageHeight
// the image's height in screen pixels. A quick model opens its liner editor wherever the click falls.
// Otherwise, in this order: the title rectangle; the band from the title's left to its right edge
// between the title's bottom and the column's top; the same horizontal band from the bottom of the
// last layer (of the column when there is none) to imageHeight x ScaleY + OffsetY; then every layer
// whose band or name box holds the point. A rectangle holds a point when left <= x < right and
// top <= y < bottom.
//
// The window keeps the screen's state for this test: printing puts back the state it found.
DiagramClick DiagramClickAt(const DiagramState& state, int modelType, TPoint point, int imageHeight);

}  // namespace quellix
