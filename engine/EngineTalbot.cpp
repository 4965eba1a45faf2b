#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace quellix {

// Talbot's method: with θk = (k − 1) π / N, λ = TAU / t, α = θ cot θ, β = θ + α (α − 1) / θ and
// s(θ) = SIG + λ α + i λ RNU θ, a slot's value is (λ e^(SIG t) / N) times the sum over k of
// Re[e^(α TAU) e^(i RNU θ TAU) F(s(θk)) (RNU + i β)], the first term counting half.
void Engine::InvertTalbot(double t) {
    InvertContour(t, false);
}

void Engine::InvertTalbotChecked(double t) {
    InvertContour(t, true);
}

// With check, the contour is walked with 2N points: every other one is a point of the N-point sum
// (NodeConc, and the matrix tables), all of them make the 2N-point sum (CheckConc).
void Engine::InvertContour(double t, bool check) {
    const int points = check ? 2 * RunN : RunN;
    // π to ten digits, as the contour has always been laid out.
    const double h = 3.141592653 / points;
    double theta = -h;
    TalbotLambda = RunTAU / t;

    if (NodeConc.size() < static_cast<std::size_t>(NSolution) + 1) NodeConc.resize(NSolution + 1);
    for (int j = 1; j <= NSolution; ++j) NodeConc[j] = 0.0;
    if (check) CheckConc.assign(static_cast<std::size_t>(NSolution) + 1, 0.0);
    if (MatrixProfileOn) {
        for (int r = 1; r <= NMatrixRows; ++r) {
            for (int i = 1; i <= NMatrixTerms; ++i) MatrixConc[r][i] = 0.0L;
        }
    }

    TalbotWeightExp = std::exp(static_cast<long double>(RunTAU));
    TalbotScale = TalbotLambda * std::exp(static_cast<long double>(RunSIG * t)) / RunN;
    TalbotAlpha = 1.0L;
    TalbotBeta = 0.0L;

    for (int k = 1; k <= points; ++k) {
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

        // Term number of the N-point sum, 0 for a point of the 2N-point sum only.
        const int term = !check ? k : ((k - 1) % 2 == 0 ? (k - 1) / 2 + 1 : 0);
        SolveTransform(sReal, sImag);
        if (MatrixProfileOn && term > 0) MatrixBlockProfile(term);

        for (int j = 1; j <= NSolution; ++j) {
            if (ComplexModulus(Solution[j]) < 1e-100L) Solution[j] = ExtComplex();
            const long double a = Solution[j].real();
            const long double b = Solution[j].imag();
            const long double value = TalbotWeightExp * (TalbotCos * (a * RunRNU - b * TalbotBeta) -
                                                         TalbotSin * (a * TalbotBeta + b * RunRNU));
            if (term > 0) {
                NodeConc[j] = static_cast<double>(NodeConc[j] + value);
                if (term == 1) NodeConc[j] *= 0.5;
            }
            if (check) {
                CheckConc[j] = static_cast<double>(CheckConc[j] + value);
                if (k == 1) CheckConc[j] *= 0.5;
            }
        }
        AdvanceProgress();
    }

    for (int j = 1; j <= NSolution; ++j) NodeConc[j] = static_cast<double>(NodeConc[j] * TalbotScale);
    if (check) {
        for (int j = 1; j <= NSolution; ++j) CheckConc[j] = static_cast<double>(CheckConc[j] * TalbotScale / 2);
    }
}

// The two sums agree at every interface to 1e-6 of the value plus 1e-9 of the largest concentration
// expected (the source, a base or an initial concentration).
bool Engine::InversionAgrees() const {
    const double floor = 1e-9 * ExpectedMaxConc;
    for (int k = 1; k <= NInterfaces; ++k) {
        const double a = NodeConc[k];
        const double b = CheckConc[k];
        if (!std::isfinite(a) || !std::isfinite(b)) return true;  // the run stops on these
        if (std::abs(a) < 1e-50 && std::abs(b) < 1e-50) continue;  // both cleaned to zero
        if (!(std::abs(a - b) <= 1e-6 * std::abs(b) + floor)) return false;
    }
    return true;
}

// The next parameters of the inversion after a failed check, within the bounds AutoRNULimit and
// AutoNLimit; false when the bounds leave none. A front steeper than the contour can follow needs an RNU
// from the column's Peclet number (0.1 × it, N = 10 × RNU); the sum's own error falls with N / RNU, so
// the next steps double N, and RNU when N is already 20 × RNU.
bool Engine::RaiseInversionParameters() {
    double rnu = RunRNU;
    long n = RunN;
    const double suggested = std::min(0.1 * ColumnPeclet(), AutoRNULimit);
    if (suggested > rnu) {
        rnu = suggested;
        n = std::max(std::lround(10.0 * rnu), n);
    } else if (n < std::lround(20.0 * rnu) || rnu >= AutoRNULimit) {
        n *= 2;
    } else {
        rnu = std::min(2.0 * rnu, AutoRNULimit);
    }
    // Never below the parameters in force (the model's own may lie beyond the bounds).
    n = std::max<long>(std::min<long>(n, AutoNLimit), RunN);
    rnu = std::max(rnu, RunRNU);
    if (rnu == RunRNU && n == RunN) return false;
    RunRNU = rnu;
    RunN = static_cast<int>(n);
    return true;
}

// v L / (n D) of the sublayer with the largest |v| / (n D), L the depth of the column: 2 |a| L.
double Engine::ColumnPeclet() const {
    double largest = 0.0;
    for (int j = 1; j <= NSublayers; ++j) largest = std::max(largest, 2.0 * std::abs(AdvectionTerm[j]));
    return largest * InterfaceDepth[NInterfaces];
}

bool Engine::InvertWithCheck(double t) {
    for (;;) {
        InvertTalbotChecked(t);
        if (InversionAgrees()) return true;
        if (!RaiseInversionParameters()) return false;
    }
}

}  // namespace quellix
