#pragma once

#include <string>

namespace quellix {

// The nine working units of a model window, derived from the model's depth, time and concentration
// units. Every dimensional input value is converted into these before it is computed with. Not stored.
struct WorkingUnits {
    std::string LengthUnit;
    std::string TimeUnit;
    std::string ConcUnit;
    std::string DensityUnit;
    std::string DiffusionUnit;
    std::string VelocityUnit;
    std::string DistCoefUnit;
    std::string MassUnit;
    std::string RateUnit;
};

}  // namespace quellix
