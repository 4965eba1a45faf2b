#pragma once

#include "model/records/Color.h"

#include <string>

namespace quellix {

// Constant source concentration (top code 2; table BoundaryTop).
struct SBoundaryTop2 {
    double Conc = 0.0;  // in uConc
    std::string uConc;

    bool operator==(const SBoundaryTop2&) const = default;
};

// Finite-mass source (top code 3; table BoundaryTop).
struct SBoundaryTop3 {
    double Conc = 0.0;          // initial source concentration, in uConc
    double Rate = 0.0;          // rate of increase of the source concentration, in uRate
    double Height = 0.0;        // reference height of leachate, in uHeight
    double Volume = 0.0;        // leachate collected per unit area and time, in uVolume
    double GRate = 0.0;         // conversion rate half-life, in uGRate
    double Thickness = 0.0;     // waste thickness (waste width in a horizontal migration model)
    double Proportion = 0.0;    // proportion of mass
    double Density = 0.0;       // waste density, in uDensity
    double WaterContent = 0.0;  // volumetric water content
    double RSG = 0.0;           // stored and read back; not shown by the boundary dialog
    std::string uConc;
    std::string uRate;
    std::string uHeight;
    std::string uVolume;
    std::string uThickness;
    std::string uDensity;
    std::string uGRate;
    std::string uRSG;

    bool operator==(const SBoundaryTop3&) const = default;
};

// Constant base concentration (bottom code 2; table BoundaryBottom).
struct SBoundaryBottom2 {
    double Conc = 0.0;  // in uConc
    std::string uConc;

    bool operator==(const SBoundaryBottom2&) const = default;
};

// Fixed outflow through the landfill base (bottom code 3; table BoundaryBottom).
struct SBoundaryBottom3 {
    double Width = 0.0;      // landfill width, in uWidth
    double Length = 0.0;     // landfill length, in uLength
    double Thickness = 0.0;  // base thickness, in uThickness
    double Porosity = 0.0;
    double Velocity = 0.0;  // base outflow velocity, in uVelocity
    std::string uWidth;
    std::string uLength;
    std::string uThickness;
    std::string uVelocity;
    std::string SymbolLibrary;
    int SymbolCode = 0;
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;

    bool operator==(const SBoundaryBottom3&) const = default;
};

// Boundary conditions (codes in table Boundary). All four variants are always held; only the one
// that the current code selects is used and stored.
struct SBoundaryData {
    int Top = 0;     // 1 zero flux, 2 constant concentration (Top2), 3 finite mass (Top3)
    int Bottom = 0;  // 1 zero flux, 2 constant concentration (Bottom2), 3 fixed outflow (Bottom3), 4 infinite
    SBoundaryTop2 Top2;
    SBoundaryTop3 Top3;
    SBoundaryBottom2 Bottom2;
    SBoundaryBottom3 Bottom3;

    bool operator==(const SBoundaryData&) const = default;
};

}  // namespace quellix
