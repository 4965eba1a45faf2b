#pragma once

#include <string>
#include <vector>

namespace quellix {

// Non-linear sorption (scalars in table Sorption, one row; the three lists in table SorptionCoeff,
// row k holding element k of each, one entry per layer). Freundlich: S = Coeff1 * c^Coeff2 (Kf, E);
// Langmuir: Coeff1 = Sm, Coeff2 = b.
struct SFreundlich {
    int Iterations = 0;    // maximum number of iterations of the non-linear sorption loop
    double MinConc = 0.0;  // minimum reference concentration, in uMinConc
    std::string uMinConc;
    std::vector<double> Coeff1;       // per layer, in the layer's uCoeff
    std::vector<std::string> uCoeff;  // per layer
    std::vector<double> Coeff2;       // per layer

    bool operator==(const SFreundlich&) const = default;
};

// Langmuir sorption has the same fields; SorptionType chooses which of the two is used and stored.
using SLangmuir = SFreundlich;

}  // namespace quellix
