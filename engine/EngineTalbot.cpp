#include "engine/Engine.h"

#include <cmath>

namespace quellix {

// Talbot's method: with θk = (k − 1) π / N, λ = TAU / t, α = θ cot θ, β = θ + α (α − 1) / θ and
// s(θ) = SIG + λ α + i λ RNU θ, a slot's value is (λ e^(SIG t) / N) times the sum over k of
// Re[e^(α TAU) e^(i RNU θ TAU) F(s(θk)) (RNU + i β)], the first term counting half.
void Engine::InvertTalbot(double t) {
    // π to ten digits, as the contour has always been laid out.
    const double h = 3.141592653 / RunN;
    double theta = -h;
    TalbotLambda = RunTAU / t;

    if (NodeConc.size() < static_cast<std::size_t>(NSolution) + 1) NodeConc.resize(NSolution + 1);
    for (int j = 1; j <= NSolution; ++j) NodeConc[j] = 0.0;
    if (MatrixProfileOn) {
        for (int r = 1; r <= NMatrixRows; ++r) {
            for (int i = 1; i <= NMatrixTerms; ++i) MatrixConc[r][i] = 0.0L;
        }
    }

    TalbotWeightExp = std::exp(static_cast<long double>(RunTAU));
    TalbotScale = TalbotLambda * std::exp(static_cast<long double>(RunSIG * t)) / RunN;
    TalbotAlpha = 1.0L;
    TalbotBeta = 0.0L;

    for (int k = 1; k <= RunN; ++k) {
        theta += h;
        if (k > 1) {
            const long double S = std::sin(static_cast<long double>(theta));
            if (std::abs(static_cast<double>(S)) < 1e-8) break;
            TalbotAlpha = std::cos(static_cast<long double>(theta)) * theta / S;
            // Terms whose weight would be below e^-80 end the sum.
            if (TalbotAlpha * RunTAU < -ExpLimit) break;
            TalbotWeightExp = std::exp(TalbotAlpha * RunTAU);
            TalbotBeta = TalbotAlpha * (TalbotAlpha - 1.0L) / theta + theta;
        }
        const double sReal = static_cast<double>(TalbotLambda * TalbotAlpha + RunSIG);
        const double sImag = static_cast<double>(RunRNU * theta * TalbotLambda);
        const long double angle = static_cast<long double>(theta) * RunRNU * RunTAU;
        TalbotCos = std::cos(angle);
        TalbotSin = std::sin(angle);

        SolveTransform(sReal, sImag);
        if (MatrixProfileOn) MatrixBlockProfile(k);

        for (int j = 1; j <= NSolution; ++j) {
            if (ComplexModulus(Solution[j]) < 1e-100L) Solution[j] = ExtComplex();
            const long double a = Solution[j].real();
            const long double b = Solution[j].imag();
            const long double term = TalbotWeightExp * (TalbotCos * (a * RunRNU - b * TalbotBeta) -
                                                        TalbotSin * (a * TalbotBeta + b * RunRNU));
            NodeConc[j] = static_cast<double>(NodeConc[j] + term);
            if (k == 1) NodeConc[j] *= 0.5;
        }
        AdvanceProgress();
    }

    for (int j = 1; j <= NSolution; ++j) NodeConc[j] = static_cast<double>(NodeConc[j] * TalbotScale);
}

}  // namespace quellix
