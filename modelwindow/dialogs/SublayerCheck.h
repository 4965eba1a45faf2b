#pragma once

// The sublayer rule of the Layer Data dialog: a layer is divided into sublayers of equal thickness, and
// none may be thicker than the model's maximum sublayer thickness.
namespace quellix {

// The maximum sublayer thickness a model has when none was ever set (MaxThickness 0), in the working
// length unit.
inline constexpr double kDefaultMaxThickness = 5.0;

// The maximum the check uses for a model's MaxThickness: 0 stands for the default, any other value is
// taken as it is.
double EffectiveMaxThickness(double maxThickness);

struct SublayerVerdict {
    // The sublayer thickness is greater than the maximum: the user is asked whether to adjust.
    bool TooThick = false;
    // The number of sublayers that Yes sets: trunc(thickness / maximum + 0.9), so a sublayer may be up
    // to a tenth of the maximum thicker than it (10.4 m by 5 m gives 2 sublayers of 5.2 m). Only
    // meaningful when TooThick.
    int AdjustedCount = 0;
    // The adjusted count is more than the layer may have (see CheckSublayers): nothing is offered.
    bool BeyondLimit = false;
};

// thickness: the layer's thickness in the working length unit; nSubLayers: the number typed; maximum:
// the effective maximum sublayer thickness, in the working length unit. A sublayer exactly as thick as
// the maximum is not too thick. A count below 1 is checked as one sublayer (the whole layer), so it
// never divides by zero. A maximum that is not above 0 (negative, or not a number) checks nothing:
// no count could meet it, and the run refuses it with its own message. mostSublayers: the most sublayers
// the layer may have, what the column holds less the sublayers of the other layers.
SublayerVerdict CheckSublayers(double thickness, int nSubLayers, double maximum, int mostSublayers);

}  // namespace quellix
