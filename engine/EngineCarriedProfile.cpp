#include "engine/Engine.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quellix {

namespace {

// The carried profile is cut into pieces, on each of which it is the parabola through the values at the
// piece's ends and middle. Within a sublayer the points start no farther apart than half the shortest
// period's diffusion length sqrt(E Δt) (and than 1 / (4 |a|), for a steep advective profile), in a
// power of two of pieces; below an infinitely deep base the first piece is as long as those of the last
// sublayer, every third one twice as long as the one before, down to the depth that the contaminant can have reached (the
// advective front and eight diffusion lengths of the time since the start). Each hand-over checks its
// pieces and halves those of a segment whose check fails (RefineHandOver), up to MaxCarriedSteps steps
// in a sublayer and kMaxBasePoints points below the base.
constexpr double kPointFraction = 0.5;
constexpr std::size_t kMaxBasePoints = 6401;
// The most matrix-block values the points of the fractured sublayers hold (points × modes in all), as
// the matrix tables are bounded; beyond it the sublayers take one piece, and then none (the exponential
// profile and the matrix modes at their ends).
constexpr long long kMaxMatrixPointValues = 4000000;
// The modes of slabs that the hand-over carries: K³ μ Δt at least kModeSum, at most kMaxSlabModes.
constexpr double kModeSum = 2e4;
constexpr int kMaxSlabModes = 200;
constexpr double kPi = std::numbers::pi;

// The moments ∫0^1 t^n e^(−x t) dt, n = 0, 1, 2; e is e^(−x).
void Moments(const ExtComplex& x, const ExtComplex& e, ExtComplex mu[3]) {
    if (std::abs(x.real()) + std::abs(x.imag()) < 1.0L) {
        // Σ (−x)^k / k! / (k + n + 1), where the recurrence below loses digits; 26 terms reach the
        // extended precision for |x| < 1.
        ExtComplex term = 1.0L;
        mu[0] = mu[1] = mu[2] = ExtComplex();
        for (int k = 0; k < 26; ++k) {
            mu[0] += term * (1.0L / static_cast<long double>(k + 1));
            mu[1] += term * (1.0L / static_cast<long double>(k + 2));
            mu[2] += term * (1.0L / static_cast<long double>(k + 3));
            term *= -x * (1.0L / static_cast<long double>(k + 1));
            if (std::abs(term.real()) + std::abs(term.imag()) < 1e-21L) break;
        }
        return;
    }
    mu[0] = (1.0L - e) / x;
    mu[1] = (mu[0] - e) / x;
    mu[2] = (2.0L * mu[1] - e) / x;
}

// Over a piece of length L with the values f0, f1, f2 at 0, L / 2 and L:
// ∫0^L e^(−m u) f du = L (w[0] f0 + w[1] f1 + w[2] f2), x = m L (full), and over its second half
// ∫0^(L/2) e^(−m u) f(L / 2 + u) du = (L / 2) (w[0] f0 + w[1] f1 + w[2] f2), x = m L / 2 (half).
void FullWeights(const ExtComplex& x, const ExtComplex& e, ExtComplex w[3]) {
    ExtComplex mu[3];
    Moments(x, e, mu);
    w[0] = 2.0L * mu[2] - 3.0L * mu[1] + mu[0];
    w[1] = 4.0L * (mu[1] - mu[2]);
    w[2] = 2.0L * mu[2] - mu[1];
}

void HalfWeights(const ExtComplex& x, const ExtComplex& e, ExtComplex w[3]) {
    ExtComplex mu[3];
    Moments(x, e, mu);
    w[0] = 0.5L * (mu[2] - mu[1]);
    w[1] = mu[0] - mu[2];
    w[2] = 0.5L * (mu[2] + mu[1]);
}

// The weights of one piece of length L for the roots m1 = a + Q (down) and −m2 = Q − a (up), with
// e^(−m1 L) = e^(−a L) e^(−Q L) and e^(m2 L) = e^(a L) e^(−Q L); the halves' weights when halves.
void SetWeights(Engine::PieceWeights& w, long double a, const ExtComplex& Q, long double L, bool up,
                bool halves) {
    w.decayHalf = ExpComplex(-Q * (0.5L * L));
    w.decay = w.decayHalf * w.decayHalf;
    w.growHalf = std::exp(a * (0.5L * L));
    const long double grow = w.growHalf * w.growHalf;
    FullWeights((a + Q) * L, w.decay / grow, w.downFull);
    if (up) FullWeights((Q - a) * L, w.decay * grow, w.upFull);
    if (!halves) return;
    HalfWeights((a + Q) * (0.5L * L), w.decayHalf / w.growHalf, w.downHalf);
    if (up) HalfWeights((Q - a) * (0.5L * L), w.decayHalf * w.growHalf, w.upHalf);
}

ExtComplex Weighted(const ExtComplex w[3], double f0, double f1, double f2) {
    return w[0] * static_cast<long double>(f0) + w[1] * static_cast<long double>(f1) +
           w[2] * static_cast<long double>(f2);
}

ExtComplex Weighted(const ExtComplex w[3], const ExtComplex& f0, const ExtComplex& f1, const ExtComplex& f2) {
    return w[0] * f0 + w[1] * f1 + w[2] * f2;
}

// The particular solution of E (c'' − 2a c' − w c) = −f for f the parabolas through the values f_k at
// the points z_k (z_0 = 0, an even number of pieces of points, piece p from z_2p over z_2p+1 to
// z_2p+2; depth gives the points, or null for k δ), with the roots m1 = a + Q and m2 = a − Q:
// c_p(z) = (∫ from z to z_K of e^(m1 (z − ζ)) f dζ + ∫ from 0 to z of e^(m2 (z − ζ)) f dζ) / (2 Q E),
// which matches no boundary value (the homogeneous solution does that) and stays bounded. The two
// integrals at z_k, times e^(−a z_k) as the unknowns are scaled, go to down[k] and up[k] (up when
// given), at the pieces' middles too when all.
// Equal pieces take the weights w as given (formed for them), else w is formed for every piece.
// f is real for an ordinary sublayer, complex (its storage at the transform's s) for a fractured one.
template <class Value>
void ParticularSums(const std::vector<Value>& f, const std::vector<double>* depth, long double delta,
                    long double a, const ExtComplex& Q, Engine::PieceWeights& w,
                    std::vector<ExtComplex>& down, std::vector<ExtComplex>* up, bool all, bool ends = false) {
    const std::size_t K = f.size() - 1;
    const std::size_t P = K / 2;
    const bool both = up != nullptr;
    const auto at = [&](std::size_t k) {
        return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
    };
    // Pieces of given points come in few lengths: their weights are formed once per length (to 1e-12).
    // The weights in force: w as given, or those formed for the piece's length (by reference, not copied).
    const Engine::PieceWeights* in = &w;
    std::vector<std::pair<long double, Engine::PieceWeights>> formed;
    const auto weightsFor = [&](long double L) {
        for (const auto& [length, weights] : formed) {
            if (std::abs(length - L) <= 1e-12L * L) {
                in = &weights;
                return;
            }
        }
        SetWeights(w, a, Q, L, both, all);
        formed.emplace_back(L, w);
        in = &formed.back().second;
    };
    // e^(−a z) at the pieces' tops, by steps of e^(a L) from e^(−a z_K).
    long double scale = std::exp(-a * at(K));
    if (ends) {
        // Only down[0] and up[K], into down[0] and the one element of up: the sums run in scalars.
        ExtComplex d;
        for (std::size_t p = P; p-- > 0;) {
            const std::size_t i = 2 * p;
            const long double L = at(i + 2) - at(i);
            if (depth) weightsFor(L);
            scale *= in->growHalf * in->growHalf;
            d = scale * L * Weighted(in->downFull, f[i], f[i + 1], f[i + 2]) + in->decay * d;
        }
        down.assign(1, d);
        if (!both) return;
        ExtComplex u;
        scale = 1.0L;
        for (std::size_t p = 0; p < P; ++p) {
            const std::size_t i = 2 * p;
            const long double L = at(i + 2) - at(i);
            if (depth) weightsFor(L);
            scale /= in->growHalf * in->growHalf;
            u = scale * L * Weighted(in->upFull, f[i + 2], f[i + 1], f[i]) + in->decay * u;
        }
        up->assign(1, u);
        return;
    }
    down.assign(K + 1, ExtComplex());
    for (std::size_t p = P; p-- > 0;) {
        const std::size_t i = 2 * p;
        const long double L = at(i + 2) - at(i);
        if (depth) weightsFor(L);
        scale *= in->growHalf * in->growHalf;
        if (all) {
            down[i + 1] = scale / in->growHalf * (0.5L * L) * Weighted(in->downHalf, f[i], f[i + 1], f[i + 2]) +
                          in->decayHalf * down[i + 2];
        }
        down[i] = scale * L * Weighted(in->downFull, f[i], f[i + 1], f[i + 2]) + in->decay * down[i + 2];
    }
    if (!both) return;
    up->assign(K + 1, ExtComplex());
    scale = 1.0L;
    for (std::size_t p = 0; p < P; ++p) {
        const std::size_t i = 2 * p;
        const long double L = at(i + 2) - at(i);
        if (depth) weightsFor(L);
        scale /= in->growHalf * in->growHalf;
        if (all) {
            (*up)[i + 1] = scale * in->growHalf * (0.5L * L) * Weighted(in->upHalf, f[i + 2], f[i + 1], f[i]) +
                           in->decayHalf * (*up)[i];
        }
        (*up)[i + 2] = scale * L * Weighted(in->upFull, f[i + 2], f[i + 1], f[i]) + in->decay * (*up)[i];
    }
}

// 1 / (w + y) for a real y, with one real division (the complex quotient guards against infinities at
// every call).
ExtComplex Reciprocal(const ExtComplex& w, long double y) {
    const long double re = w.real() + y;
    const long double im = w.imag();
    const long double scale = 1.0L / (re * re + im * im);
    return {re * scale, -im * scale};
}

const std::vector<double>& NoValues() {
    static const std::vector<double> none;
    return none;
}

// 1 − exp(−z) = −expm1(−x) + 2 e^(−x) sin²(y / 2) + i e^(−x) sin y without the cancellation for a small z.
ExtComplex OneMinusExp(const ExtComplex& z) {
    const long double e = std::exp(-z.real());
    const long double half = std::sin(0.5L * z.imag());
    return {-std::expm1(-z.real()) + 2.0L * e * half * half, e * std::sin(z.imag())};
}

// k h / K for k = 0 … K.
std::vector<double> UniformPoints(double h, std::size_t K) {
    std::vector<double> z(K + 1);
    for (std::size_t k = 0; k <= K; ++k) z[k] = h * static_cast<double>(k) / static_cast<double>(K);
    z[K] = h;
    return z;
}

// The points z and the middle of every step between them.
std::vector<double> RefinedPoints(const std::vector<double>& z) {
    std::vector<double> r;
    if (z.empty()) return r;
    r.reserve(2 * z.size() - 1);
    r.push_back(z[0]);
    for (std::size_t k = 1; k < z.size(); ++k) {
        r.push_back(0.5 * (z[k - 1] + z[k]));
        r.push_back(z[k]);
    }
    return r;
}

// The values at the points `to` of the parabolas through `values` at the points `from` (pieces of two
// steps, `stride` values to a point), 0 beyond the last point of `from`. Where the points of `to`
// refine the pieces of `from`, the parabolas are the same.
std::vector<double> Resampled(const std::vector<double>& from, const std::vector<double>& values,
                              std::size_t stride, const std::vector<double>& to) {
    std::vector<double> out(to.size() * stride, 0.0);
    const std::size_t K = from.size() - 1;
    std::size_t p = 0;  // the piece from from[p] to from[p + 2]
    for (std::size_t k = 0; k < to.size(); ++k) {
        const double x = to[k];
        if (K < 2 || x > from[K] * (1.0 + 1e-14)) continue;
        while (p + 2 < K && x > from[p + 2]) p += 2;
        const double z0 = from[p], z1 = from[p + 1], z2 = from[p + 2];
        const double w0 = (x - z1) * (x - z2) / ((z0 - z1) * (z0 - z2));
        const double w1 = (x - z0) * (x - z2) / ((z1 - z0) * (z1 - z2));
        const double w2 = (x - z0) * (x - z1) / ((z2 - z0) * (z2 - z1));
        for (std::size_t s = 0; s < stride; ++s) {
            out[k * stride + s] = w0 * values[p * stride + s] + w1 * values[(p + 1) * stride + s] +
                                  w2 * values[(p + 2) * stride + s];
        }
    }
    return out;
}

}  // namespace

// The diffusivity that spaces the points of sublayer j: E of an ordinary one; of a fractured one φ Df
// over the capacity of fractures and blocks in equilibrium (the shorter length of the two limits)
// or, for the reach below the base, over the fractures' alone (the farther front).
double Engine::CarriedDiffusivity(int j, bool reach) const {
    const double E = EffectiveDispersion[j];
    if (E > 0.0) return E;
    const double fractures = (LayerInvCapacity[j] + 1.0) * LayerPorosity[j];
    return -E / (reach ? fractures : fractures + MatrixPorosity[j] * MatrixRetardation[j]);
}

void Engine::PrepareCarriedPoints(int period) {
    if (static_cast<int>(CarriedSteps.size()) != NSublayers + 1) {
        double shortest = HUGE_VAL;
        double start = ProfileStartTime;
        for (int q = 1; q <= NPeriods; ++q) {
            shortest = std::min(shortest, PeriodEndTime[q] - start);
            start = PeriodEndTime[q];
        }
        const int most = std::max(2, MaxCarriedSteps / 2 * 2);
        CarriedSteps.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabModes.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        long long matrixValues = 0;
        for (int j = 1; j <= NSublayers; ++j) {
            if (EffectiveDispersion[j] <= 0.0 && SublayerFractureSets[j] == 1) {
                // Slabs take up contaminant by the closed form, every mode of them; a mode left out of the
                // hand-over starts the next period in equilibrium, and the mass that puts into the blocks,
                // summed over the hand-overs, falls as 1 / (K³ μ Δt) with the K modes carried (mode k
                // relaxes at μ (k − ½)², μ = Dm π² / (Rm a²)): about 4e-6 of the concentration at
                // K³ μ Δt = 2e4.
                const double rate = LayerDispersion[j] / MatrixRetardation[j] * (kPi / HalfBlock1[j]) *
                                    (kPi / HalfBlock1[j]) * std::max(shortest, 0.0);
                const double K = rate > 0.0 ? std::ceil(std::cbrt(kModeSum / rate)) : kMaxSlabModes;
                CarriedSlabModes[j] =
                    std::max(SublayerFractureTerms1[j], static_cast<int>(std::min<double>(K, kMaxSlabModes)));
            }
            const double E = CarriedDiffusivity(j, false);
            if (!(E > 0.0)) continue;
            double length = std::sqrt(E * std::max(shortest, 0.0));
            const double a = std::abs(AdvectionTerm[j]);
            if (a > 0.0) length = std::min(length, 0.5 / a);
            const double pieces = std::ceil(SublayerThickness[j] / (2.0 * kPointFraction * length));
            // Two steps to each piece, in a power of two of pieces so that a refinement halves every one
            // (and the profile of the pieces before is the same on the refined ones).
            int steps = 2;
            while (steps < most && steps < 2.0 * pieces) steps *= 2;
            CarriedSteps[j] = std::min(steps, most);
            if (EffectiveDispersion[j] <= 0.0) matrixValues += (2 * CarriedSteps[j] + 1) * CarriedModes(j);
        }
        for (int fewer = 0; fewer < 2 && matrixValues > kMaxMatrixPointValues; ++fewer) {
            matrixValues = 0;
            for (int j = 1; j <= NSublayers; ++j) {
                if (EffectiveDispersion[j] > 0.0 || CarriedSteps[j] == 0) continue;
                CarriedSteps[j] = fewer == 0 ? 2 : 0;
                matrixValues += CarriedSteps[j] > 0 ? (2 * CarriedSteps[j] + 1) * CarriedModes(j) : 0;
            }
        }
        BaseCarriedDepth.clear();
    }
    // A fractured sublayer that the matrix tables leave without points hands over its ends alone,
    // which nothing checks.
    for (int j = 1; j <= NSublayers; ++j) {
        if (CarriedSteps[j] == 0) HandOverFailed = true;
    }
    // The hand-over inverts twice the carried steps; the profile in force goes onto those points (the
    // same parabolas, as every piece of it holds whole pieces of the refined points).
    CarriedOffset.assign(static_cast<std::size_t>(NSublayers) + 2, 0);
    int slots = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        CarriedOffset[j] = slots;
        const int fine = 2 * CarriedSteps[j];
        slots += std::max(fine - 1, 0);
        if (fine == 0 || j >= static_cast<int>(CarriedProfile.size()) || CarriedProfile[j].empty()) continue;
        std::vector<double>& f = CarriedProfile[j];
        if (static_cast<int>(f.size()) == fine + 1) continue;
        const std::vector<double> from = UniformPoints(SublayerThickness[j], f.size() - 1);
        const std::vector<double> to = UniformPoints(SublayerThickness[j], static_cast<std::size_t>(fine));
        if (j < static_cast<int>(CarriedMatrix.size()) && !CarriedMatrix[j].empty()) {
            CarriedMatrix[j] = Resampled(from, CarriedMatrix[j], CarriedMatrix[j].size() / f.size(), to);
        }
        f = Resampled(from, f, 1, to);
    }
    CarriedOffset[NSublayers + 1] = slots;
    const int last = NSublayers;
    const bool base = BottomBoundary == 4 && CarriedSteps[last] > 0;
    if (base) {
        const double E = CarriedDiffusivity(last, true);
        const double T = std::max(PeriodEndTime[period] - ProfileStartTime, 0.0);
        const double reach = std::max(2.0 * AdvectionTerm[last] * E, 0.0) * T + 8.0 * std::sqrt(E * T);
        // The first piece as long as those of the last sublayer, each further one 30 % longer.
        if (BaseCarriedDepth.empty()) BaseCarriedDepth.assign(1, 0.0);
        std::vector<double>& d = BaseCarriedDepth;
        // The pieces double in length every third piece, so that they come in few lengths (powers of
        // two of the first, halved or not by the refinement) and share their weights.
        const auto lengthAt = [&](std::size_t end) { return d[end] - d[end - 2]; };
        while (d.back() < reach && 2 * d.size() + 3 <= kMaxBasePoints) {
            const std::size_t n = d.size() - 1;
            double piece = 2.0 * SublayerThickness[last] / CarriedSteps[last];
            if (n >= 2) piece = lengthAt(n);
            if (n >= 6 && std::abs(lengthAt(n - 2) - piece) <= 1e-9 * piece &&
                std::abs(lengthAt(n - 4) - piece) <= 1e-9 * piece) {
                piece *= 2.0;
            }
            const double top = d.back();
            d.push_back(top + 0.5 * piece);
            d.push_back(top + piece);
        }
        const std::vector<double> fine = RefinedPoints(d);
        if (BaseProfileCarried) {
            // The profile carried so far is 0 below its last point, and so are the blocks' deviations.
            if (!BaseMatrixConc.empty()) {
                BaseMatrixConc = Resampled(BaseProfileDepth, BaseMatrixConc,
                                           BaseMatrixConc.size() / BaseProfileConc.size(), fine);
            }
            BaseProfileConc = Resampled(BaseProfileDepth, BaseProfileConc, 1, fine);
        } else {
            BaseProfileConc.assign(fine.size(), 0.0);
            BaseMatrixConc.clear();
        }
        BaseProfileDepth = fine;
        slots += static_cast<int>(BaseProfileDepth.size()) - 1;
    }
    // The matrix blocks' slots: every point of a fractured sublayer, its ends included, and below the
    // base every point from the base down.
    CarriedMatrixOffset.assign(static_cast<std::size_t>(NSublayers) + 2, slots);
    for (int j = 1; j <= NSublayers; ++j) {
        CarriedMatrixOffset[j] = slots;
        if (EffectiveDispersion[j] <= 0.0 && CarriedSteps[j] > 0) {
            slots += (2 * CarriedSteps[j] + 1) * static_cast<int>(CarriedModes(j));
        }
    }
    CarriedMatrixOffset[NSublayers + 1] = slots;
    if (base && EffectiveDispersion[last] <= 0.0) {
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(last));
        BaseMatrixConc.resize(BaseProfileDepth.size() * modes, 0.0);
        slots += static_cast<int>(BaseProfileDepth.size() * modes);
    }
    CarriedSolution.assign(static_cast<std::size_t>(slots), ExtComplex());
}

// The hand-over's points at twice the carried steps: segment by segment, the values between the
// carried points against the carried parabolas there, and the mass over the segment by Simpson's rule
// on the carried points against that on all of them (for a fractured sublayer the fractures' and the
// blocks' deviation storage Σ κ M alike), each to 1e-6 of the value plus 1e-9 of the largest
// concentration expected (times the capacity, and the segment's length for a mass).
bool Engine::RefineHandOver() {
    if (!CarriedPointsInverted) return false;
    // Both sides hold the inversion's own error, up to its tolerance each: the check allows twice it.
    const double floor = 2e-9 * ExpectedMaxConc;
    constexpr double relative = 2e-6;
    const auto clean = [](long double c) {
        const double x = static_cast<double>(c);
        return std::abs(x) < 1e-50 ? 0.0 : x;
    };
    // Whether the values g at the points z agree with the parabolas through every r-th of them (pieces
    // of 2r points' steps), at every point between and in each piece's integral against Simpson's rule
    // over all the points; capacity scales the floor. The pieces that disagree are marked in bad.
    const auto agrees = [&](const std::vector<double>& z, const std::vector<double>& g, double capacity,
                            std::vector<char>& bad, std::size_t r) {
        const std::size_t F = g.size() - 1;
        const std::size_t span = 2 * r;
        bad.assign(F / span, 0);
        if (F < span || F % span != 0) return true;
        bool all = true;
        for (std::size_t p = 0; p < F; p += span) {
            const double z0 = z[p], z1 = z[p + r], z2 = z[p + span];
            bool ok = true;
            long double fine = 0.0L;
            for (std::size_t k = p; k < p + span; ++k) {
                if (k % 2 == 0) {
                    fine += (z[k + 2] - z[k]) / 6.0L * (g[k] + 4.0L * g[k + 1] + g[k + 2]);
                }
                if (k == p || k == p + r) continue;
                const double x = z[k];
                const double c = g[p] * (x - z1) * (x - z2) / ((z0 - z1) * (z0 - z2)) +
                                 g[p + r] * (x - z0) * (x - z2) / ((z1 - z0) * (z1 - z2)) +
                                 g[p + span] * (x - z0) * (x - z1) / ((z2 - z0) * (z2 - z1));
                ok = ok && std::abs(c - g[k]) <= relative * std::abs(g[k]) + capacity * floor;
            }
            const long double coarse = (z2 - z0) / 6.0L * (g[p] + 4.0L * g[p + r] + g[p + span]);
            ok = ok && std::abs(coarse - fine) <= relative * std::abs(fine) + capacity * floor * (z2 - z0);
            if (!ok) {
                bad[p / span] = 1;
                all = false;
            }
        }
        return all;
    };
    std::vector<char> bad, badBlocks;
    // The blocks' deviation storage Σ κ M at the points of fractured sublayer j from its slots.
    const auto blocks = [&](int j, int slots, std::size_t count) {
        MatrixModeRates(j);
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(j));
        std::vector<double> b(count, 0.0);
        for (std::size_t k = 0; k < count; ++k) {
            long double sum = 0.0L;
            for (std::size_t m = 0; m < modes && m < ModeKappa.size(); ++m)
                sum += ModeKappa[m] * clean(CarriedSum[slots + k * modes + m]);
            b[k] = static_cast<double>(sum);
        }
        return b;
    };
    bool refined = false;
    // Per sublayer the fewest steps (a power of two of the inverted ones) that still agree.
    std::vector<int> fewest(static_cast<std::size_t>(NSublayers) + 1, 0);
    for (int j = 1; j <= NSublayers; ++j) {
        const int fine = 2 * CarriedSteps[j];
        if (fine < 4) continue;
        std::vector<double> g(static_cast<std::size_t>(fine) + 1);
        g[0] = NodeConc[j];
        g[fine] = NodeConc[j + 1];
        for (int k = 1; k < fine; ++k) g[k] = clean(CarriedSum[CarriedOffset[j] + k - 1]);
        const std::vector<double> z = UniformPoints(SublayerThickness[j], static_cast<std::size_t>(fine));
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        std::vector<double> b;
        double blockCapacity = 1.0;
        if (fractured) {
            b = blocks(j, CarriedMatrixOffset[j], g.size());
            blockCapacity = std::max(MatrixPorosity[j] * MatrixRetardation[j],
                                     (LayerInvCapacity[j] + 1.0) * LayerPorosity[j]);
        }
        const auto level = [&](std::size_t r) {
            return agrees(z, g, 1.0, bad, r) && (!fractured || agrees(z, b, blockCapacity, bad, r));
        };
        if (level(2)) {
            std::size_t r = 2;
            while (static_cast<std::size_t>(fine) / (2 * r) >= 2 && level(2 * r)) r *= 2;
            // A fractured sublayer keeps one level above the fewest that pass: a profile that needs just
            // those now needs more at the next hand-over as its front moves on, and there every
            // refinement is an inversion again, of points × modes values each (for a porous sublayer
            // the points kept cost more than the inversions they save).
            if (!fractured) fewest[j] = fine / static_cast<int>(r);
            else if (r >= 8) fewest[j] = 2 * fine / static_cast<int>(r);
            continue;
        }
        if (2 * CarriedSteps[j] <= MaxCarriedSteps) {
            CarriedSteps[j] *= 2;
            refined = true;
        } else {
            HandOverFailed = true;
        }
    }
    // A profile that needs fewer steps than it had takes them, once no segment is inverted again (the
    // profile in force must stay whole on the points of the next inversion).
    const auto coarsen = [&] {
        if (refined) return;
        for (int j = 1; j <= NSublayers; ++j) {
            if (fewest[j] > 0) CarriedSteps[j] = fewest[j];
        }
    };
    const std::size_t points = BaseProfileDepth.size();
    const int last = NSublayers;
    if (BottomBoundary == 4 && CarriedSteps[last] > 0 && points >= 5) {
        std::vector<double> g(points);
        g[0] = NodeConc[NInterfaces];
        for (std::size_t k = 1; k < points; ++k) g[k] = clean(CarriedSum[CarriedOffset[last + 1] + k - 1]);
        agrees(BaseProfileDepth, g, 1.0, bad, 2);
        if (EffectiveDispersion[last] <= 0.0) {
            agrees(BaseProfileDepth, blocks(last, CarriedMatrixOffset[last + 1], points),
                   MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 2);
            for (std::size_t p = 0; p < bad.size(); ++p) bad[p] = bad[p] || badBlocks[p];
        }
        // Below the base only the pieces that disagree are halved.
        if (std::find(bad.begin(), bad.end(), 1) != bad.end()) {
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            for (std::size_t p = 0; p < bad.size(); ++p) {
                const std::size_t i = 4 * p;
                if (bad[p]) d.insert(d.end(), {z[i + 1], z[i + 2], z[i + 3], z[i + 4]});
                else d.insert(d.end(), {z[i + 2], z[i + 4]});
            }
            if (2 * d.size() - 1 <= kMaxBasePoints) {
                BaseCarriedDepth = std::move(d);
                refined = true;
            } else {
                HandOverFailed = true;
            }
        } else if (!refined && points >= 9) {
            // Two neighbouring pieces that one parabola serves become one.
            std::vector<char> merged;
            agrees(BaseProfileDepth, g, 1.0, merged, 4);
            if (EffectiveDispersion[last] <= 0.0) {
                agrees(BaseProfileDepth, blocks(last, CarriedMatrixOffset[last + 1], points),
                       MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 4);
                for (std::size_t p = 0; p < merged.size(); ++p) merged[p] = merged[p] || badBlocks[p];
            }
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            std::size_t i = 0;  // the fine point where the next carried piece starts
            for (std::size_t p = 0; p < merged.size(); ++p, i += 8) {
                if (!merged[p]) d.insert(d.end(), {z[i + 4], z[i + 8]});
                else d.insert(d.end(), {z[i + 2], z[i + 4], z[i + 6], z[i + 8]});
            }
            for (i += 2; i < points; i += 2) d.push_back(z[i]);
            BaseCarriedDepth = std::move(d);
        }
    }
    coarsen();
    return refined;
}

// κ (the mode's share of the blocks' capacity, negative) and μ (its rate) of the modes of sublayer j
// but the equilibrium one, in the order of the matrix tables.
void Engine::MatrixModeRates(int j) {
    const int sets = SublayerFractureSets[j];
    // They depend on the blocks alone: the sublayers of a layer share them at every contour point.
    const std::array<long double, 11> key = {static_cast<long double>(sets),
                                             static_cast<long double>(SublayerFractureTerms1[j]),
                                             static_cast<long double>(SublayerFractureTerms2[j]),
                                             static_cast<long double>(SublayerFractureTerms3[j]),
                                             static_cast<long double>(CarriedModes(j)),
                                             MatrixRetardation[j],
                                             MatrixPorosity[j],
                                             LayerDispersion[j],
                                             HalfBlock1[j],
                                             HalfBlock2[j],
                                             HalfBlock3[j]};
    if (key == ModeRatesKey && !ModeMu.empty()) return;
    ModeRatesKey = key;
    ModeKappa.clear();
    ModeMu.clear();
    if (sets == 1) {
        // μ = Dm / Rm ((k − ½) π / a)², κ = −nm Rm 2 / ((k − ½) π)², as MatrixEigenTerm has them.
        const long double Rm = MatrixRetardation[j];
        const long double rate = static_cast<long double>(LayerDispersion[j]) / Rm;
        const long double capacity = Rm * static_cast<long double>(MatrixPorosity[j]);
        const long double half = HalfBlock1[j];
        const int K = static_cast<int>(CarriedModes(j));
        for (int k = 1; k <= K; ++k) {
            const long double b = (static_cast<long double>(k) - 0.5L) * std::numbers::pi_v<long double>;
            ModeMu.push_back(rate * (b / half) * (b / half));
            ModeKappa.push_back(-2.0L * capacity / (b * b));
        }
        return;
    }
    PrepareMatrixModes(j);
    const int n1 = SublayerFractureTerms1[j];
    const int n2 = SublayerFractureTerms2[j];
    const int n3 = sets == 3 ? SublayerFractureTerms3[j] : 1;
    for (int k3 = 1; k3 <= n3; ++k3) {
        for (int k2 = 1; k2 <= n2; ++k2) {
            for (int k1 = 1; k1 <= n1; ++k1) {
                MatrixEigenTerm(j, k1, k2, sets == 3 ? k3 : 0);
                ModeKappa.push_back(EigenCoeff);
                ModeMu.push_back(EigenRate);
            }
        }
    }
}

// The modes but the equilibrium one that the hand-over carries for sublayer j: for slabs as many as
// PrepareCarriedPoints chose (the series terms before), else those of the matrix tables.
long long Engine::CarriedModes(int j) const {
    if (SublayerFractureSets[j] == 1) {
        return j < static_cast<int>(CarriedSlabModes.size()) && CarriedSlabModes[j] > 0
                   ? CarriedSlabModes[j]
                   : SublayerFractureTerms1[j];
    }
    return MatrixModes(j) - 1;
}

// With w = s + λ the deviation M of a mode relaxes as (w c̄ − c0 + M) / (w + μ), so the blocks hold
// (G c0 + Σ κ μ M / (w + μ)) / w at the start's state (G the transform's transfer, the sum of the
// modes' κ w / (w + μ) and the equilibrium mode's nm Rm).
void Engine::FractureCarriedStorage(int j, const std::vector<double>& conc, const std::vector<double>& matrix,
                                    std::vector<ExtComplex>& storage) {
    MatrixModeRates(j);
    const std::size_t modes = ModeMu.size();
    const ExtComplex w = TransformS + DecayRate[j];
    std::vector<ExtComplex>& factor = ModeFactor;
    factor.resize(modes);
    for (std::size_t m = 0; m < modes; ++m) factor[m] = ModeKappa[m] * ModeMu[m] * Reciprocal(w, ModeMu[m]);
    const ExtComplex capacity =
        (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * static_cast<long double>(LayerPorosity[j]) +
        MatrixTransfer;
    storage.resize(conc.size());
    for (std::size_t k = 0; k < conc.size(); ++k) {
        ExtComplex sum = capacity * static_cast<long double>(conc[k]);
        if (matrix.size() >= (k + 1) * modes) {
            const double* M = matrix.data() + k * modes;
            long double re = 0.0L;
            long double im = 0.0L;
            for (std::size_t m = 0; m < modes; ++m) {
                re += factor[m].real() * M[m];
                im += factor[m].imag() * M[m];
            }
            sum += ExtComplex(re, im);
        }
        storage[k] = sum;
    }
}

const std::vector<ExtComplex>& Engine::CarriedStorageOf(int j, int slot, const std::vector<double>& conc,
                                                        const std::vector<double>& matrix, bool keep) {
    const std::size_t i = static_cast<std::size_t>(slot);
    if (!InvertCarriedPoints) {
        FractureCarriedStorage(j, conc, matrix, CarriedStorage);
        return CarriedStorage;
    }
    if (CarriedStorageBy.size() <= i) {
        CarriedStorageBy.resize(i + 1);
        CarriedStorageStamp.resize(i + 1, -1);
    }
    std::vector<ExtComplex>& kept = CarriedStorageBy[i];
    if (CarriedStorageStamp[i] == CarriedStamp && kept.size() == conc.size()) return kept;
    FractureCarriedStorage(j, conc, matrix, kept);
    CarriedStorageStamp[i] = keep ? CarriedStamp : -1;
    return kept;
}

// The terms as SublayerProfileTerms forms them, from the particular solution of the carried profile: its
// values at the ends c_p(0) and c_p(h) and its fluxes nD (2a c_p − c_p'), nD m2 c_p(0) at the top and nD m1
// c_p(h) at the bottom, scaled as the rows. Below the base the profile is 0 beyond its last point.
void Engine::CarriedProfileTerms(int j, int halfSpace) {
    const long double a = AdvectionTerm[j];
    const long double phase = PhaseFactor[j];
    const ExtComplex twoQE = 2.0L * RootHalfGap * ProfileDivisor;
    const bool fractured = EffectiveDispersion[j] <= 0.0;
    if (halfSpace == 1) {
        Engine::PieceWeights w;
        if (fractured) {
            const std::vector<ExtComplex>& storage =
                CarriedStorageOf(j, NSublayers + 1, BaseProfileConc, BaseMatrixConc, true);
            ParticularSums(storage, &BaseProfileDepth, 0.0L, a, RootHalfGap, w, CarriedDown, nullptr,
                           false, true);
        } else {
            ParticularSums(BaseProfileConc, &BaseProfileDepth, 0.0L, a, RootHalfGap, w, CarriedDown, nullptr,
                           false, true);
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
        SetWeights(CarriedWeights, a, RootHalfGap, 2.0L * delta, true, false);
    }
    CarriedWeightsSublayer = j;
    if (fractured) {
        const std::vector<ExtComplex>& storage = CarriedStorageOf(
            j, j, f, j < static_cast<int>(CarriedMatrix.size()) ? CarriedMatrix[j] : NoValues(), true);
        ParticularSums(storage, nullptr, delta, a, RootHalfGap, CarriedWeights, CarriedDown,
                       &CarriedUp, false, true);
    } else {
        ParticularSums(f, nullptr, delta, a, RootHalfGap, CarriedWeights, CarriedDown, &CarriedUp, false,
                       true);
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
    Engine::PieceWeights w;
    const auto fill = [&](int j, int f, bool carried, const std::vector<double>& c,
                          const std::vector<double>& m, const std::vector<double>* depth, long double delta,
                          std::size_t K, bool base, long double S) {
        particular.assign(K + 1, ExtComplex());
        const long double a = AdvectionTerm[j];
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        const auto at = [&](std::size_t k) {
            return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
        };
        if (carried) {
            if (fractured) {
                const std::vector<ExtComplex>& storage = CarriedStorageOf(j, base ? NSublayers + 1 : j, c, m, false);
                ParticularSums(storage, depth, delta, a, RootHalfGap, w, CarriedDown, &CarriedUp,
                               true);
            } else {
                ParticularSums(c, depth, delta, a, RootHalfGap, w, CarriedDown, &CarriedUp, true);
            }
            const ExtComplex twoQE = 2.0L * RootHalfGap * ProfileDivisor;
            for (std::size_t k = 0; k <= K; ++k) particular[k] = (CarriedDown[k] + CarriedUp[k]) / twoQE / S;
            return;
        }
        if (!profile) return;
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
    const auto start = [&](int j, int f, const std::vector<double>* depth, long double delta, std::size_t K,
                           bool base) {
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(j));
        initial.assign(K + 1, 0.0);
        matrix.assign((K + 1) * modes, 0.0);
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
            for (std::size_t m = 0; m < modes; ++m) {
                const std::size_t mode = m + 2;
                if (2 * f >= static_cast<int>(MatrixInitConc.size()) || mode >= MatrixInitConc[2 * f].size())
                    break;
                matrix[k * modes + m] = static_cast<double>((1.0L - x) * MatrixInitConc[2 * f - 1][mode] +
                                                            x * MatrixInitConc[2 * f][mode]);
            }
        }
    };

    int previous = 0;  // the sublayer whose roots and weights are in force
    int fracturedCount = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        if (fractured) ++fracturedCount;
        const int M = 2 * CarriedSteps[j];  // the steps of the points inverted
        if (M < 2) continue;
        if (!(previous == j - 1 && 2 * CarriedSteps[j - 1] == M && SameSublayerInputs(j))) {
            SublayerRoots(j);
            SetWeights(w, AdvectionTerm[j], RootHalfGap, 2.0L * SublayerThickness[j] / M, true, true);
        }
        previous = j;
        const long double h = SublayerThickness[j];
        const long double delta = h / M;
        const long double a = AdvectionTerm[j];
        const long double S = InterfaceScale[j];
        const bool carried = j < static_cast<int>(CarriedProfile.size()) && !CarriedProfile[j].empty();
        const std::vector<double>& c = carried ? CarriedProfile[j] : NoValues();
        const std::vector<double>& m =
            carried && j < static_cast<int>(CarriedMatrix.size()) ? CarriedMatrix[j] : NoValues();
        fill(j, fracturedCount, carried, c, m, nullptr, delta, M, false, S);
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
        const ExtComplex whole = twice(M);
        long double grow = 1.0L;
        const long double step = std::exp(a * delta);
        if (fractured) conc.assign(static_cast<std::size_t>(M) + 1, ExtComplex());
        for (int k = 1; k < M; ++k) {
            grow *= step;
            const ExtComplex upper = powers[k] * twice(M - k) / whole;
            const ExtComplex lower = powers[M - k] * twice(k) / whole;
            CarriedSolution[CarriedOffset[j] + k - 1] =
                S * grow * (particular[k] + top * upper + bottom * lower);
            if (fractured) conc[k] = CarriedSolution[CarriedOffset[j] + k - 1];
        }
        if (!fractured) continue;
        conc[0] = Solution[j];
        conc[M] = Solution[j + 1];
        if (carried) {
            MatrixPointValues(j, CarriedMatrixOffset[j], conc, c, m);
        } else {
            start(j, fracturedCount, nullptr, delta, M, false);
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
    fill(last, fracturedCount, BaseProfileCarried, BaseProfileConc, m, &BaseProfileDepth, 0.0L, K, true, S);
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
        start(last, fracturedCount, &BaseProfileDepth, 0.0L, K, true);
        MatrixPointValues(last, CarriedMatrixOffset[last + 1], conc, initial, matrix);
    }
}

// The transformed deviation of every mode at the points, ((s + λ) c̄ − c0 + M) / (s + λ + μ), as the
// matrix tables hold it at the sublayers' ends.
void Engine::MatrixPointValues(int j, int slots, const std::vector<ExtComplex>& conc,
                               const std::vector<double>& initial, const std::vector<double>& matrix) {
    MatrixModeRates(j);
    const std::size_t modes = ModeMu.size();
    const ExtComplex w = TransformS + DecayRate[j];
    ModeFactor.resize(modes);
    for (std::size_t m = 0; m < modes; ++m) ModeFactor[m] = Reciprocal(w, ModeMu[m]);
    // The value (d + M) F of a mode at a point adds re((d + M) F (p + i q)) to the sum: with G = F (p + i q)
    // formed once per mode, re(d G) + M re G, in real arithmetic (the complex product checks for
    // infinities at every call).
    ModeTerm.resize(modes);
    const ExtComplex term(CarriedTermP, CarriedTermQ);
    for (std::size_t m = 0; m < modes; ++m) ModeTerm[m] = ModeFactor[m] * term;
    const bool deviations = matrix.size() >= conc.size() * modes;
    const ExtComplex* G = ModeTerm.data();
    for (std::size_t k = 0; k < conc.size(); ++k) {
        const ExtComplex driven =
            w * conc[k] - static_cast<long double>(k < initial.size() ? initial[k] : 0.0);
        const long double dr = driven.real();
        const long double di = driven.imag();
        long double* raw = CarriedRaw.data() + slots + k * modes;
        if (deviations) {
            const double* M = matrix.data() + k * modes;
            for (std::size_t m = 0; m < modes; ++m)
                raw[m] += dr * G[m].real() - di * G[m].imag() + M[m] * G[m].real();
        } else {
            for (std::size_t m = 0; m < modes; ++m) raw[m] += dr * G[m].real() - di * G[m].imag();
        }
    }
}

}  // namespace quellix
