// The carried profile in the Laplace-domain solution: its terms in the rows, the values at its points.
#include "engine/Engine.h"

#include "engine/CarriedPolynomials.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>
#include <vector>

namespace quellix {

namespace {

constexpr int kPieceSteps = Engine::CarriedPieceSteps;

const std::vector<double>& NoValues() {
    static const std::vector<double> none;
    return none;
}

// 1 − exp(−z) = −expm1(−x) + 2 e^(−x) sin²(y / 2) + i e^(−x) sin y without the cancellation for a small z.
ExtComplex OneMinusExp(const ExtComplex& z) {
    const long double e = std::exp(-z.real());
    long double half;
    long double cosHalf;
    SinCos(0.5L * z.imag(), &half, &cosHalf);
    return {-std::expm1(-z.real()) + 2.0L * e * half * half, e * 2.0L * half * cosHalf};
}

}  // namespace

// The terms as SublayerProfileTerms forms them, from the particular solution of the carried profile: its
// values at the ends c_p(0) and c_p(h) and its fluxes nD (2a c_p − c_p'), nD m2 c_p(0) at the top and nD m1
// c_p(h) at the bottom, scaled as the rows. Below the base the profile is 0 beyond its last point.
void Engine::CarriedProfileTerms(int j, int halfSpace) {
    const long double a = AdvectionTerm[j];
    const long double phase = PhaseFactor[j];
    const ExtComplex twoQE = 2.0L * RootHalfGap * ProfileDivisor;
    const bool fractured = EffectiveDispersion[j] <= 0.0;
    if (halfSpace == 1) {
        if (fractured) {
            const std::vector<ExtComplex>& storage =
                CarriedStorageOf(j, NSublayers + 1, BaseProfileConc, BaseMatrixConc, true);
            ParticularSums<kPieceSteps>(storage, &BaseProfileDepth, 0.0L, a, RootHalfGap, nullptr,
                                        CarriedDown, nullptr, false, true);
        } else {
            ParticularSums<kPieceSteps>(BaseProfileConc, &BaseProfileDepth, 0.0L, a, RootHalfGap, nullptr,
                                        CarriedDown, nullptr, false, true);
        }
        const ExtComplex top = CarriedDown[0] / twoQE / InterfaceScale[NInterfaces];
        BlockRhsTop = (HalfSpaceCoeff - RootMinus * SublayerND) * top * phase;
        return;
    }
    const std::vector<double>& f = CarriedProfile[j];
    const long double delta = SublayerThickness[j] / static_cast<long double>(f.size() - 1);
    // A sublayer with the inputs of the one above has its roots and its pieces.
    if (!(j > 1 && CarriedWeightsSublayer == j - 1 && CarriedProfile[j - 1].size() == f.size() &&
          SameSublayerInputs(j))) {
        SetPieceWeights<kPieceSteps>(CarriedWeights, a, RootHalfGap, kPieceSteps * delta, true, false);
    }
    CarriedWeightsSublayer = j;
    if (fractured) {
        const std::vector<ExtComplex>& storage = CarriedStorageOf(
            j, j, f, j < static_cast<int>(CarriedMatrix.size()) ? CarriedMatrix[j] : NoValues(), true);
        ParticularSums<kPieceSteps>(storage, nullptr, delta, a, RootHalfGap, &CarriedWeights, CarriedDown,
                                    &CarriedUp, false, true);
    } else {
        ParticularSums<kPieceSteps>(f, nullptr, delta, a, RootHalfGap, &CarriedWeights, CarriedDown,
                                    &CarriedUp, false, true);
    }
    // c_p(0) / S_j and c_p(h) / S_(j+1) = e^(−a h) c_p(h) / S_j.
    const ExtComplex top = CarriedDown[0] / twoQE / InterfaceScale[j];
    const ExtComplex bottom = CarriedUp.back() / twoQE / InterfaceScale[j];
    BlockRhsTop = (BlockA11 - phase * SublayerND * RootMinus) * top + BlockA12 * bottom;
    BlockRhsBottom = (BlockA22 + phase * SublayerND * RootPlus) * bottom + BlockA21 * top;
}

// The concentrations at the carried points from the interface concentrations just found: within
// sublayer j, c(z) = c_p(z) + e^(a z) [(c(0) − c_p(0)) sinh(Q (h − z)) + e^(−a h) (c(h) − c_p(h)) sinh(Q z)]
// / sinh(Q h); below the base, c(z) = c_p(z) + (c(0) − c_p(0)) e^(m2 z). c_p is the particular solution of
// the profile in force: carried, exponential (c0 e^(g z)) or none.
void Engine::CarriedPointValues() {
    const bool profile = std::abs(ProfileOn - 1.0) <= 1e-6;
    std::vector<ExtComplex> particular, powers, rest, conc;
    // The fracture concentrations and the matrix deviations at the start, at the points of a fractured
    // sublayer that carries none (the exponential profile, the deviations of its ends).
    std::vector<double> initial, matrix;
    // particular[k] = c_p(z_k) e^(−a z_k) / S at the points z of sublayer j (or of the base, below S).
    // The weights of the sublayer's pieces in force (the base's pieces form their own).
    const PieceWeights<kPieceSteps>* pieceWeights = nullptr;
    const auto fillParticular = [&](int j, int f, bool carried, const std::vector<double>& c,
                                    const std::vector<double>& m, const std::vector<double>* depth,
                                    long double delta, std::size_t K, bool base, long double S) {
        particular.resize(K + 1);  // every value is written below
        const long double a = AdvectionTerm[j];
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        const auto at = [&](std::size_t k) {
            return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
        };
        if (carried) {
            const PieceWeights<kPieceSteps>* weights = depth ? nullptr : pieceWeights;
            if (fractured) {
                const std::vector<ExtComplex>& storage =
                    CarriedStorageOf(j, base ? NSublayers + 1 : j, c, m, false);
                ParticularSums<kPieceSteps>(storage, depth, delta, a, RootHalfGap, weights, CarriedDown,
                                            &CarriedUp, true);
            } else {
                ParticularSums<kPieceSteps>(c, depth, delta, a, RootHalfGap, weights, CarriedDown, &CarriedUp,
                                            true);
            }
            const ExtComplex over = 1.0L / (2.0L * RootHalfGap * ProfileDivisor * S);
            for (std::size_t k = 0; k <= K; ++k) particular[k] = (CarriedDown[k] + CarriedUp[k]) * over;
            return;
        }
        if (!profile) {
            std::fill(particular.begin(), particular.end(), ExtComplex());
            return;
        }
        if (fractured) {
            FractureInitialStorage(j, f);
            const ExtComplex& g = FractureInitGradient;
            const ExtComplex d =
                (g - RootPlus) * (g - RootMinus) * SublayerND / static_cast<long double>(LayerPorosity[j]);
            const ExtComplex start = base ? FractureInitBottom : FractureInitTop;
            for (std::size_t k = 0; k <= K; ++k) particular[k] = -start / d * std::exp((g - a) * at(k)) / S;
            return;
        }
        const long double g = InitialLogGradient[j];
        const ExtComplex d = ProfileDivisor * (g - RootPlus) * (g - RootMinus);
        const long double c0 = InitialConc[base ? NInterfaces : j];
        for (std::size_t k = 0; k <= K; ++k) particular[k] = -c0 / d * std::exp((g - a) * at(k)) / S;
    };
    // The initial state at the points of fractured sublayer j (the f-th) that carries no profile.
    const auto fillStartState = [&](int j, int f, const std::vector<double>* depth, long double delta,
                                    std::size_t K, bool base) {
        MatrixModeRates(j);
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(j));
        const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
        initial.assign(K + 1, 0.0);
        matrix.assign((K + 1) * values, 0.0);
        const long double h = SublayerThickness[j];
        for (std::size_t k = 0; k <= K; ++k) {
            const long double z =
                depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
            if (profile) {
                initial[k] =
                    static_cast<double>(InitialConc[base ? NInterfaces : j] *
                                        std::exp(static_cast<long double>(InitialLogGradient[j]) * z));
            }
            const long double x = base ? 1.0L : z / h;
            for (std::size_t m = 0; m < modes && m < ModeTableFirst.size(); ++m) {
                // The tables' modes of one rate hold one deviation; a slab's modes beyond the tables'
                // start in equilibrium.
                if (ModeTableFirst[m] < 0) continue;
                const std::size_t mode = static_cast<std::size_t>(ModeTableFirst[m]) + 2;
                if (2 * f >= static_cast<int>(MatrixInitConc.size()) || mode >= MatrixInitConc[2 * f].size())
                    continue;
                matrix[k * values + m] = static_cast<double>((1.0L - x) * MatrixInitConc[2 * f - 1][mode] +
                                                             x * MatrixInitConc[2 * f][mode]);
            }
        }
    };

    int previous = 0;  // the sublayer whose roots are in force
    int fracturedCount = 0;
    // The sublayers of a run of equal inputs share their roots: the weights of their pieces are formed
    // once for each number of steps (first sublayer of the run, steps, weights).
    int run = 0;
    std::deque<std::tuple<int, int, PieceWeights<kPieceSteps>>> formed;
    for (int j = 1; j <= NSublayers; ++j) {
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        if (fractured) ++fracturedCount;
        if (j == 1 || !SameSublayerInputs(j)) run = j;
        const int M = 2 * CarriedSteps[j];  // the steps of the points inverted
        if (M < 2) continue;
        if (!(previous == j - 1 && SameSublayerInputs(j))) SublayerRoots(j);
        previous = j;
        const auto known = std::find_if(formed.begin(), formed.end(), [&](const auto& entry) {
            return std::get<0>(entry) == run && std::get<1>(entry) == M;
        });
        if (known != formed.end()) {
            pieceWeights = &std::get<2>(*known);
        } else {
            PieceWeights<kPieceSteps>& made =
                std::get<2>(formed.emplace_back(run, M, PieceWeights<kPieceSteps>()));
            SetPieceWeights<kPieceSteps>(made, AdvectionTerm[j], RootHalfGap,
                                         kPieceSteps * SublayerThickness[j] / M, true, true);
            pieceWeights = &made;
        }
        const long double h = SublayerThickness[j];
        const long double delta = h / M;
        const long double S = InterfaceScale[j];
        const bool carried = j < static_cast<int>(CarriedProfile.size()) && !CarriedProfile[j].empty();
        const std::vector<double>& c = carried ? CarriedProfile[j] : NoValues();
        const std::vector<double>& m =
            carried && j < static_cast<int>(CarriedMatrix.size()) ? CarriedMatrix[j] : NoValues();
        fillParticular(j, fracturedCount, carried, c, m, nullptr, delta, M, false, S);
        const ExtComplex top = Solution[j] / S - particular[0];
        const ExtComplex bottom = Solution[j + 1] / InterfaceScale[j + 1] - particular[M];
        // P_k = e^(−Q k δ) and 1 − P_k = (1 − P_(k−1)) + P_(k−1) (1 − P_1) by steps; 1 − e^(−2Q y) =
        // (1 − e^(−Q y)) (2 − (1 − e^(−Q y))).
        powers.resize(static_cast<std::size_t>(M) + 1);
        rest.resize(static_cast<std::size_t>(M) + 1);
        powers[0] = 1.0L;
        rest[0] = ExtComplex();
        const ExtComplex first = OneMinusExp(RootHalfGap * delta);
        for (int k = 1; k <= M; ++k) {
            powers[k] = powers[k - 1] * (1.0L - first);
            rest[k] = rest[k - 1] + powers[k - 1] * first;
        }
        const auto twice = [&](int k) { return rest[k] * (2.0L - rest[k]); };
        // top and bottom over sinh(Q h), as the terms are divided by it.
        const ExtComplex whole = twice(M);
        const ExtComplex topPart = top / whole;
        const ExtComplex bottomPart = bottom / whole;
        long double grow = 1.0L;
        const long double step = pieceWeights->grow[1];               // e^(a δ)
        if (fractured) conc.resize(static_cast<std::size_t>(M) + 1);  // every value is written below
        for (int k = 1; k < M; ++k) {
            grow *= step;
            CarriedSolution[CarriedOffset[j] + k - 1] =
                S * grow *
                (particular[k] + topPart * (powers[k] * twice(M - k)) +
                 bottomPart * (powers[M - k] * twice(k)));
            if (fractured) conc[k] = CarriedSolution[CarriedOffset[j] + k - 1];
        }
        if (!fractured) continue;
        conc[0] = Solution[j];
        conc[M] = Solution[j + 1];
        if (carried) {
            MatrixPointValues(j, CarriedMatrixOffset[j], conc, c, m);
        } else {
            fillStartState(j, fracturedCount, nullptr, delta, M, false);
            MatrixPointValues(j, CarriedMatrixOffset[j], conc, initial, matrix);
        }
    }

    const int last = NSublayers;
    const std::size_t K = BaseProfileDepth.size() > 0 ? BaseProfileDepth.size() - 1 : 0;
    if (BottomBoundary != 4 || CarriedSteps[last] == 0 || K == 0) return;
    SublayerRoots(last);
    const int n = NInterfaces;
    const long double S = InterfaceScale[n];
    const bool fractured = EffectiveDispersion[last] <= 0.0;
    const std::vector<double>& m = BaseProfileCarried && fractured ? BaseMatrixConc : NoValues();
    fillParticular(last, fracturedCount, BaseProfileCarried, BaseProfileConc, m, &BaseProfileDepth, 0.0L, K,
                   true, S);
    const ExtComplex top = Solution[n] / S - particular[0];
    const long double a = AdvectionTerm[last];
    if (fractured) conc.assign(K + 1, ExtComplex());
    // e^(−Q z) and e^(a z) by steps from one point to the next: the steps come in few lengths, whose
    // factors are formed once (the products lose no more than a few units of the extended precision).
    std::vector<std::pair<long double, std::pair<ExtComplex, long double>>> stepFactors;
    ExtComplex decay = 1.0L;
    long double growth = 1.0L;
    for (std::size_t k = 1; k <= K; ++k) {
        const long double z = BaseProfileDepth[k];
        const long double dz = z - static_cast<long double>(BaseProfileDepth[k - 1]);
        const std::pair<ExtComplex, long double>* factor = nullptr;
        for (const auto& [length, f] : stepFactors) {
            if (length == dz) factor = &f;
        }
        if (factor == nullptr) {
            stepFactors.emplace_back(dz, std::make_pair(ExpComplex(-RootHalfGap * dz), std::exp(a * dz)));
            factor = &stepFactors.back().second;
        }
        decay *= factor->first;
        growth *= factor->second;
        CarriedSolution[CarriedOffset[last + 1] + k - 1] = S * growth * (particular[k] + top * decay);
        if (fractured) conc[k] = CarriedSolution[CarriedOffset[last + 1] + k - 1];
    }
    if (!fractured) return;
    conc[0] = Solution[n];
    if (BaseProfileCarried) {
        MatrixPointValues(last, CarriedMatrixOffset[last + 1], conc, BaseProfileConc, m);
    } else {
        fillStartState(last, fracturedCount, &BaseProfileDepth, 0.0L, K, true);
        MatrixPointValues(last, CarriedMatrixOffset[last + 1], conc, initial, matrix);
    }
}

}  // namespace quellix
