#pragma once

#include "model/records/Color.h"

#include <string>

namespace quellix {

// Up to three fracture sets of a layer (table Fractures, one row per layer whether fractured or not);
// the first SLayer::FractureType sets are used.
struct SFractures {
    double Spacing1 = 0.0;    // in uSpacing
    double Thickness1 = 0.0;  // opening size, in uThickness
    int Number1 = 0;          // number of terms summed for the set
    double Spacing2 = 0.0;
    double Thickness2 = 0.0;
    int Number2 = 0;
    double Spacing3 = 0.0;
    double Thickness3 = 0.0;
    int Number3 = 0;
    double Dispersion = 0.0;    // in uDispersion
    double Distribution = 0.0;  // in uDistribution
    // Fracture porosity and matrix retardation; a negative Porosity means neither is given.
    // A run overwrites both for a fractured layer.
    double Porosity = 0.0;
    double Retardation = 0.0;
    std::string uSpacing;    // unit of the three spacings
    std::string uThickness;  // unit of the three opening sizes
    std::string uDispersion;
    std::string uDistribution;

    bool operator==(const SFractures&) const = default;
};

// One layer of the model, top layer first (table Layers).
struct SLayer {
    int NSubLayer = 0;
    double Thickness = 0.0;      // in uThickness
    double DryDensity = 0.0;     // in uDryDensity
    double Porosity = 0.0;       // matrix porosity, a fraction
    double HydroDispCoef = 0.0;  // coefficient of hydrodynamic dispersion, in uHydroDispCoef
    double DistCoef = 0.0;       // distribution coefficient, in uDistCoef
    std::string Name;
    std::string SymbolLibrary;  // library prefix of the fill pattern
    int SymbolCode = 0;         // symbol number within the library, from 1
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;  // tile size as a multiple of the symbol bitmap
    SFractures Fractures;
    int FractureType = 0;  // 0 none, 1, 2 or 3 dimensional fractures
    double c1 = 0.0;       // stored and read back with the layer
    double c2 = 0.0;
    std::string uThickness;
    std::string uDryDensity;
    std::string uDistCoef;
    std::string uHydroDispCoef;

    bool operator==(const SLayer&) const = default;
};

}  // namespace quellix
