#pragma once

#include "model/records/Color.h"

#include <array>
#include <string>

namespace quellix {

// The waste source of a landfill (table LandfillSource, one row).
struct SSource {
    int Type = 0;  // 0 constant concentration, 1 finite mass
    double Conc = 0.0;
    std::string UnitsConc;
    double Thickness = 0.0;  // waste thickness
    std::string UnitsThickness;
    double Length = 0.0;  // landfill length (waste length or width)
    std::string UnitsLength;
    double Infiltration = 0.0;
    std::string UnitsInfiltration;
    double Density = 0.0;  // waste density
    std::string UnitsDensity;
    double Percent = 0.0;  // percent of leachable mass

    bool operator==(const SSource&) const = default;
};

// Leachate heads and the aquifer head (table LandfillHead, one row).
struct SHead {
    double Landfill = 0.0;  // leachate head on the primary liner
    std::string UnitsLandfill;
    double Secondary = 0.0;  // leachate head on the secondary liner
    std::string UnitsSecondary;
    double Aquifer = 0.0;  // groundwater level relative to the top of the aquifer
    std::string UnitsAquifer;

    bool operator==(const SHead&) const = default;
};

// One geomembrane (table LandfillSGM, rows SGM 0 and 1).
struct SGM {
    int Sublayers = 0;
    double Thickness = 0.0;
    std::string UnitsThickness;
    double Conductivity = 0.0;  // equivalent hydraulic conductivity
    std::string UnitsConductivity;
    double Diffusion = 0.0;
    std::string UnitsDiffusion;
    std::string Name;
    std::string SymbolLibrary;
    int SymbolCode = 0;
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;
    double Phase = 0.0;     // 1 for no phase change
    int LeakageMethod = 0;  // 0 LEAK (holes and wrinkles), 1 Giroud and Bonaparte, 2 equivalent conductivity
    double Theta = 0.0;     // transmissivity of the interface under the geomembrane (LEAK)
    std::string UnitsTheta;
    double KOM = 0.0;  // hydraulic conductivity of the layer next to the geomembrane (LEAK)
    std::string UnitsKOM;
    int CFLAG = 0;                 // LEAK option flag
    bool Wrinkles = false;         // LEAK with wrinkles (true) or with holes alone (false)
    double NumWrinkles = 0.0;      // per hectare or acre
    std::string UnitsNumWrinkles;  // "hectare" or "acre"
    double WrinkleWidth = 0.0;
    std::string UnitsWrinkleWidth;
    double WrinkleLength = 0.0;
    std::string UnitsWrinkleLength;
    double WrinkleSpacing = 0.0;
    std::string UnitsWrinkleSpacing;
    double WrinkleRadius = 0.0;  // hole radius of the LEAK method
    std::string UnitsWrinkleRadius;
    int Contact = 0;        // Giroud and Bonaparte contact: 0 good, 1 poor
    int Permeation = 0;     // 0 permeation counted, 1 not
    int HoleType = 0;       // 0 circular hole, 1 long hole
    double HoleSize = 0.0;  // hole area
    std::string UnitsHoleSize;
    double HoleLength = 0.0;
    std::string UnitsHoleLength;
    double HoleWidth = 0.0;
    std::string UnitsHoleWidth;
    double NumHoles = 0.0;      // per hectare or acre
    std::string UnitsNumHoles;  // "hectare" or "acre"

    bool operator==(const SGM&) const = default;
};

// A mineral layer of a landfill: clay liner, collection layer or aquitard (table LandfillLayer).
struct SLandfillLayer {
    int Sublayers = 0;
    double Thickness = 0.0;
    std::string UnitsThickness;
    double Porosity = 0.0;
    double Density = 0.0;  // dry density
    std::string UnitsDensity;
    double Conductivity = 0.0;  // hydraulic conductivity
    std::string UnitsConductivity;
    double Diffusion = 0.0;
    std::string UnitsDiffusion;
    double Distribution = 0.0;  // distribution coefficient
    std::string UnitsDistribution;
    std::string Name;
    std::string SymbolLibrary;
    int SymbolCode = 0;
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;
    double Phase = 0.0;  // stored and read for the collection layer only

    bool operator==(const SLandfillLayer&) const = default;
};

// The aquifer under a landfill (table LandfillAquifer, one row).
struct SAquifer {
    double Thickness = 0.0;
    std::string UnitsThickness;
    double Velocity = 0.0;  // horizontal (outflow) velocity in the aquifer
    std::string UnitsVelocity;
    double Porosity = 0.0;
    std::string Name;
    std::string SymbolLibrary;
    int SymbolCode = 0;
    TColor FGColor = 0;
    TColor BGColor = 0;
    double FillSize = 0.0;

    bool operator==(const SAquifer&) const = default;
};

// Landfill data of a quick model (table Landfill, one row, and the tables of its parts).
struct SLandfill {
    std::string Title;
    int Units = 0;  // 0 metric, 1 imperial
    // Presence switches, 1 present and 0 absent (in the vertical-migration kind sLiner holds the
    // collection-system choice).
    int pGeomembrane = 0;
    int sGeomembrane = 0;
    int pLiner = 0;
    int sLiner = 0;
    int fAquitard = 0;
    int fAquifer = 0;
    SSource Source;
    SHead Head;
    std::array<SGM, 2> Geomembrane;       // 0 primary, 1 secondary
    std::array<SLandfillLayer, 2> Liner;  // 0 primary, 1 secondary clay liner
    SLandfillLayer Collection;            // leachate collection layer
    SLandfillLayer Aquitard;
    SAquifer Aquifer;

    bool operator==(const SLandfill&) const = default;
};

}  // namespace quellix
