#pragma once

#include <string>

namespace quellix {

// General data of a model (table General, one row).
struct SGeneralData {
    std::string Title;
    // 0 regular, 1 horizontal migration, 2 vertical migration, 3 primary and secondary liner landfill,
    // 4 primary liner landfill, 5 new model set up by the wizard, 6 blank model.
    int ModelType = 0;
    int nLayers = 0;
    bool Fractures = false;  // some layer has a FractureType other than 0
    double Velocity = 0.0;   // Darcy velocity, in uVelocity
    std::string uVelocity;
    // Parameters of the Laplace inversion.
    double TAU = 0.0;
    int N = 0;
    double SIG = 0.0;
    double RNU = 0.0;
    double MaxDepth = 0.0;  // in uMaxDepth
    std::string uMaxDepth;

    bool operator==(const SGeneralData&) const = default;
};

}  // namespace quellix
