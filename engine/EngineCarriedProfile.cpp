#include "engine/Engine.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <tuple>

namespace quellix {

namespace {

// The carried profile is cut into pieces of CarriedPieceSteps equal steps, on each of which it is the
// polynomial through the values at the piece's points (of the fourth degree: a parabola would need about
// five times the points for the hand-over's accuracy). Within a sublayer the points start no farther
// apart than half the shortest period's diffusion length sqrt(E Δt) (and than 1 / (4 |a|), for a steep
// advective profile), in a power of two of pieces; below an infinitely deep base the first piece is as
// long as those of the last sublayer, every second one twice as long as the one before, down to the
// depth that the contaminant can have reached (the advective front and eight diffusion lengths of the
// time since the start). Each hand-over checks its pieces and halves those of a segment whose check
// fails (RefineHandOver), up to MaxCarriedSteps steps in a sublayer and kMaxBasePoints points below the
// base.
constexpr int kPieceSteps = Engine::CarriedPieceSteps;
constexpr double kPointFraction = 0.5;
constexpr std::size_t kMaxBasePoints = 6401;
constexpr double kMaxBaseExponent = 2000.0;
constexpr double kFadeExponent = 50.0;
// The most matrix-block values the points of the fractured sublayers hold (points × modes in all), as
// the matrix tables are bounded; beyond it the sublayers take one piece, and then none (the exponential
// profile and the matrix modes at their ends).
constexpr long long kMaxMatrixPointValues = 4000000;
// The modes of slabs that the hand-over carries: K³ μ Δt at least kModeSum (at most MaxSlabModes).
constexpr double kModeSum = 2e4;
// The modes of slabs beyond those carried one by one, carried as the nodes of a quadrature over them.
constexpr int kSlabTailNodes = 24;
constexpr double kPi = std::numbers::pi;

// The polynomials of pieces of Steps steps. With the piece's points at τ = n / Steps, the Lagrange
// polynomial l_n of point n, taken from point q to the piece's end, τ = (q + (Steps − q) t) / Steps, is
// Σ_k coeff[q][n][k] t^k for t from 0 to 1; rule[n] = ∫0^1 l_n dτ is the piece's Newton–Cotes rule.
template <int Steps>
struct PieceBasis {
    long double coeff[Steps][Steps + 1][Steps + 1] = {};
    long double rule[Steps + 1] = {};

    PieceBasis() {
        for (int q = 0; q < Steps; ++q) {
            for (int n = 0; n <= Steps; ++n) {
                // l_n = Π over m ≠ n of (Steps τ − m) / (n − m) = ((q − m) + (Steps − q) t) / (n − m).
                long double* c = coeff[q][n];
                c[0] = 1.0L;
                int degree = 0;
                for (int m = 0; m <= Steps; ++m) {
                    if (m == n) continue;
                    const long double b = static_cast<long double>(q - m) / (n - m);
                    const long double g = static_cast<long double>(Steps - q) / (n - m);
                    for (int k = degree + 1; k > 0; --k) c[k] = c[k] * b + c[k - 1] * g;
                    c[0] *= b;
                    ++degree;
                }
            }
        }
        for (int n = 0; n <= Steps; ++n) {
            for (int k = 0; k <= Steps; ++k) rule[n] += coeff[0][n][k] / (k + 1);
        }
    }
};

template <int Steps>
const PieceBasis<Steps>& Basis() {
    static const PieceBasis<Steps> basis;
    return basis;
}

// The moments ∫0^1 t^k e^(−x t) dt, k = 0 … Steps; e is e^(−x).
template <int Steps>
void Moments(const ExtComplex& x, const ExtComplex& e, ExtComplex mu[Steps + 1]) {
    // 1 / k, as multiplications cost less than divisions.
    static const std::array<long double, 64> inverse = [] {
        std::array<long double, 64> r{};
        for (std::size_t k = 1; k < r.size(); ++k) r[k] = 1.0L / static_cast<long double>(k);
        return r;
    }();
    const long double size = std::abs(x.real()) + std::abs(x.imag());
    if (size < 2.0L) {
        // μ_(k−1) = (x μ_k + e) / k downwards, where the recurrence upwards loses digits: an error of
        // the start shrinks by |x| / k at every step, so the start needs only to be of the right size
        // (e / (k + 1)) once enough steps follow to bring it below the extended precision.
        int top = Steps;
        long double shrink = 1.0L;
        while (shrink > 1e-19L) {
            ++top;
            shrink *= size * inverse[top];
        }
        ExtComplex m = e * inverse[top + 1];
        for (int k = top; k > Steps; --k) m = (x * m + e) * inverse[k];
        mu[Steps] = m;
        for (int k = Steps; k > 0; --k) mu[k - 1] = (x * mu[k] + e) * inverse[k];
        return;
    }
    mu[0] = (1.0L - e) / x;
    const ExtComplex over = 1.0L / x;
    for (int k = 1; k <= Steps; ++k) mu[k] = (static_cast<long double>(k) * mu[k - 1] - e) * over;
}

// The weights w with ∫ over the piece from its point q to its end of e^(−m (z − z_q)) f dz =
// ℓ L Σ w[n] f_n (f the polynomial through the values f_n, ℓ = (Steps − q) / Steps) for x = m L ℓ.
template <int Steps>
void PartWeights(int q, const ExtComplex& x, const ExtComplex& e, ExtComplex w[Steps + 1]) {
    ExtComplex mu[Steps + 1];
    Moments<Steps>(x, e, mu);
    const auto& c = Basis<Steps>().coeff[q];
    for (int n = 0; n <= Steps; ++n) {
        ExtComplex sum;
        for (int k = 0; k <= Steps; ++k) sum += c[n][k] * mu[k];
        w[n] = sum;
    }
}

// The weights of one piece of length L for the roots m1 = a + Q (down) and −m2 = Q − a (up), with
// e^(−m1 ℓ L) = e^(−a ℓ L) e^(−Q ℓ L) and e^(m2 ℓ L) = e^(a ℓ L) e^(−Q ℓ L); those from every point of
// the piece when all (else the whole piece's alone).
template <int Steps>
void SetWeights(Engine::PieceWeights<Steps>& w, long double a, const ExtComplex& Q, long double L, bool up,
                bool all) {
    const long double step = L / Steps;
    const ExtComplex decayStep = ExpComplex(-Q * step);
    ExtComplex decay = 1.0L;
    for (int q = Steps; q-- > 0;) {
        decay *= decayStep;
        w.decay[q] = decay;
    }
    w.grow[0] = w.shrink[0] = 1.0L;
    w.grow[1] = std::exp(a * step);
    w.shrink[1] = 1.0L / w.grow[1];
    for (int q = 2; q <= Steps; ++q) {
        w.grow[q] = w.grow[q - 1] * w.grow[1];
        w.shrink[q] = w.shrink[q - 1] * w.shrink[1];
    }
    for (int q = 0; q < (all ? Steps : 1); ++q) {
        const long double length = L * static_cast<long double>(Steps - q) / Steps;
        const long double grow = w.grow[Steps - q];
        PartWeights<Steps>(q, (a + Q) * length, w.decay[q] / grow, w.down[q]);
        if (up) PartWeights<Steps>(q, (Q - a) * length, w.decay[q] * grow, w.up[q]);
    }
}

template <int Steps, class Value>
ExtComplex Weighted(const ExtComplex w[Steps + 1], const Value* f, int stride) {
    ExtComplex sum;
    for (int n = 0; n <= Steps; ++n) {
        if constexpr (std::is_same_v<Value, double>)
            sum += w[n] * static_cast<long double>(f[n * stride]);
        else
            sum += w[n] * f[n * stride];
    }
    return sum;
}

// The particular solution of E (c'' − 2a c' − w c) = −f for f the polynomials through the values f_k at
// the points z_k (z_0 = 0, a whole number of pieces of Steps steps, piece p from z_(Steps p) to
// z_(Steps (p + 1)); depth gives the points, or null for k δ), with the roots m1 = a + Q and m2 = a − Q:
// c_p(z) = (∫ from z to z_K of e^(m1 (z − ζ)) f dζ + ∫ from 0 to z of e^(m2 (z − ζ)) f dζ) / (2 Q E),
// which matches no boundary value (the homogeneous solution does that) and stays bounded. The two
// integrals at z_k, times e^(−a z_k) as the unknowns are scaled, go to down[k] and up[k] (up when
// given): at every point when all, else at the pieces' ends, or with ends only down[0] and up[K].
// Equal pieces take the weights given (formed for them); pieces of given depths form theirs.
// f is real for an ordinary sublayer, complex (its storage at the transform's s) for a fractured one.
template <int Steps, class Value>
void ParticularSums(const std::vector<Value>& f, const std::vector<double>* depth, long double delta,
                    long double a, const ExtComplex& Q, const Engine::PieceWeights<Steps>* given,
                    std::vector<ExtComplex>& down, std::vector<ExtComplex>* up, bool all, bool ends = false) {
    const std::size_t K = f.size() - 1;
    const std::size_t P = K / Steps;
    const bool both = up != nullptr;
    const auto at = [&](std::size_t k) {
        return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
    };
    // Pieces of given points come in few lengths: their weights are formed once per length (to 1e-12).
    // The weights in force: those given, or those formed for the piece's length.
    const Engine::PieceWeights<Steps>* in = given;
    std::vector<std::pair<long double, Engine::PieceWeights<Steps>>> formed;
    if (depth) formed.reserve(16);
    const auto weightsFor = [&](long double L) {
        for (const auto& [length, weights] : formed) {
            if (std::abs(length - L) <= 1e-12L * L) {
                in = &weights;
                return;
            }
        }
        Engine::PieceWeights<Steps>& made = formed.emplace_back(L, Engine::PieceWeights<Steps>()).second;
        SetWeights<Steps>(made, a, Q, L, both, all);
        in = &made;
    };
    // e^(−a z) at the pieces' tops, by steps of e^(a L) from e^(−a z_K) (for few equal pieces the power
    // of e^(−a L), which costs less than the exponential).
    long double scale = 1.0L;
    if (depth || P > 32) {
        scale = std::exp(-a * at(K));
    } else {
        for (std::size_t p = 0; p < P; ++p) scale *= in->shrink[Steps];
    }
    // The sums run from piece to piece, down from the last and up from the first, each starting from
    // the sum at the piece's far end (below, above). With all, every point but the last (of down) and
    // the first (of up) is written; with ends only down[0] and up[K] are kept, one element each.
    const int parts = all ? Steps : 1;
    const auto clear = [&](std::vector<ExtComplex>& v, std::size_t kept) {
        if (!all) {
            v.assign(K + 1, ExtComplex());
            return;
        }
        v.resize(K + 1);
        v[kept] = ExtComplex();
    };
    if (!ends) clear(down, K);
    ExtComplex below;
    for (std::size_t p = P; p-- > 0;) {
        const std::size_t i = Steps * p;
        const long double L = at(i + Steps) - at(i);
        if (depth) weightsFor(L);
        scale *= in->grow[Steps];
        ExtComplex top;
        for (int q = 0; q < parts; ++q) {
            const long double length = L * static_cast<long double>(Steps - q) / Steps;
            const ExtComplex value =
                scale * in->shrink[q] * length * Weighted<Steps>(in->down[q], f.data() + i, 1) +
                in->decay[q] * below;
            if (q == 0) top = value;
            if (!ends) down[i + q] = value;
        }
        below = top;
    }
    if (ends) down.assign(1, below);
    if (!both) return;
    if (!ends) clear(*up, 0);
    ExtComplex above;
    scale = 1.0L;
    for (std::size_t p = 0; p < P; ++p) {
        const std::size_t i = Steps * p;
        const long double L = at(i + Steps) - at(i);
        if (depth) weightsFor(L);
        scale *= in->shrink[Steps];
        // up to the piece's point Steps − q, from its start, with the values from that point back.
        ExtComplex bottom;
        for (int q = 0; q < parts; ++q) {
            const long double length = L * static_cast<long double>(Steps - q) / Steps;
            const ExtComplex value =
                scale * in->grow[q] * length * Weighted<Steps>(in->up[q], f.data() + i + Steps, -1) +
                in->decay[q] * above;
            if (q == 0) bottom = value;
            if (!ends) (*up)[i + Steps - q] = value;
        }
        above = bottom;
    }
    if (ends) up->assign(1, above);
}

// 1 / (w + y) for a real y, with one real division (the complex quotient guards against infinities at
// every call).
ExtComplex Reciprocal(const ExtComplex& w, long double y) {
    const long double re = w.real() + y;
    const long double im = w.imag();
    const long double scale = 1.0L / (re * re + im * im);
    return {re * scale, -im * scale};
}

// The n nodes and weights of the Gauss–Legendre rule on [0, 1], in extended precision.
std::vector<std::pair<long double, long double>> GaussLegendreRule(int n) {
    std::vector<std::pair<long double, long double>> rule;
    for (int i = 1; i <= n; ++i) {
        // Newton's method on P_n from the usual estimate of its i-th root.
        long double x = std::cos(std::numbers::pi_v<long double> * (i - 0.25L) / (n + 0.5L));
        long double derivative = 1.0L;
        for (int it = 0; it < 100; ++it) {
            long double p0 = 1.0L;
            long double p1 = x;
            for (int k = 2; k <= n; ++k) {
                const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0L);
            const long double step = p1 / derivative;
            x -= step;
            if (std::abs(step) < 1e-19L) break;
        }
        rule.emplace_back(0.5L * (1.0L + x), 1.0L / ((1.0L - x * x) * derivative * derivative));
    }
    return rule;
}

// The rule of the slabs' modes beyond those carried one by one.
const std::vector<std::pair<long double, long double>>& SlabTailRule() {
    static const std::vector<std::pair<long double, long double>> rule = GaussLegendreRule(kSlabTailNodes);
    return rule;
}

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

// The value at x of the polynomial through the points z[0], z[r], … z[Steps r] with the values
// g[0], g[r * stride], …; with lebesgue, the sum of the magnitudes of the values' weights there.
template <int Steps>
double Interpolated(const double* z, const double* g, std::size_t r, std::size_t stride, double x,
                    double* lebesgue = nullptr) {
    double sum = 0.0;
    double weights = 0.0;
    for (int n = 0; n <= Steps; ++n) {
        double l = 1.0;
        for (int m = 0; m <= Steps; ++m) {
            if (m != n) l *= (x - z[m * r]) / (z[n * r] - z[m * r]);
        }
        sum += l * g[n * r * stride];
        weights += std::abs(l);
    }
    if (lebesgue) *lebesgue = weights;
    return sum;
}

// The values at the points `to` of the polynomials through `values` at the points `from` (pieces of
// Steps steps, `stride` values to a point), 0 beyond the last point of `from`. Where the points of `to`
// refine the pieces of `from`, the polynomials are the same.
template <int Steps>
std::vector<double> Resampled(const std::vector<double>& from, const std::vector<double>& values,
                              std::size_t stride, const std::vector<double>& to) {
    std::vector<double> out(to.size() * stride, 0.0);
    const std::size_t K = from.size() - 1;
    std::size_t p = 0;  // the piece from from[p] to from[p + Steps]
    for (std::size_t k = 0; k < to.size(); ++k) {
        const double x = to[k];
        if (K < Steps || x > from[K] * (1.0 + 1e-14)) continue;
        while (p + Steps < K && x > from[p + Steps]) p += Steps;
        double l[Steps + 1];
        for (int n = 0; n <= Steps; ++n) {
            l[n] = 1.0;
            for (int m = 0; m <= Steps; ++m) {
                if (m != n) l[n] *= (x - from[p + m]) / (from[p + n] - from[p + m]);
            }
        }
        for (std::size_t s = 0; s < stride; ++s) {
            double sum = 0.0;
            for (int n = 0; n <= Steps; ++n) sum += l[n] * values[(p + n) * stride + s];
            out[k * stride + s] = sum;
        }
    }
    return out;
}

// Whether the values g at the points z agree with the polynomials through every r-th of them (pieces
// of Steps r points' steps), at every point between and in each piece's integral against the pieces'
// rule over all the points. Every value holds the inversion's error, up to `relative` of it plus
// `floor` (times the length, for an integral): a value may differ from the polynomial by its own error
// and the polynomial's (its weights' magnitudes times the error), an integral by twice the error. The
// pieces that disagree are marked in bad. With a fade, a piece's tolerances grow by e^(fade z) from its
// start z on (z from the first point).
template <int Steps>
bool PiecesAgree(const std::vector<double>& z, const std::vector<double>& g, double relativeAt, double floorAt,
                 std::vector<char>& bad, std::size_t r, double fade = 0.0) {
    const std::size_t F = g.size() - 1;
    const std::size_t span = Steps * r;
    // Whole pieces only: the points after the last (where the pieces do not fill the segment) are
    // not checked, nor are they counted in bad.
    bad.assign(F / span, 0);
    const long double* rule = Basis<Steps>().rule;
    const auto integral = [&](std::size_t p, std::size_t every) {
        long double sum = 0.0L;
        for (int n = 0; n <= Steps; ++n) sum += rule[n] * g[p + n * every];
        return static_cast<long double>(z[p + Steps * every] - z[p]) * sum;
    };
    bool all = true;
    for (std::size_t p = 0; p + span <= F; p += span) {
        const double grow = std::exp(fade * (z[p] - z[0]));
        const double relative = grow * relativeAt, floor = grow * floorAt;
        bool ok = true;
        long double fine = 0.0L;
        for (std::size_t k = p; k < p + span; ++k) {
            if ((k - p) % Steps == 0) fine += integral(k, 1);
            if ((k - p) % r == 0) continue;
            double lebesgue = 1.0;
            const double c = Interpolated<Steps>(&z[p], &g[p], r, 1, z[k], &lebesgue);
            const double allowed = (1.0 + lebesgue) * (relative * std::abs(g[k]) + floor);
            ok = ok && std::abs(c - g[k]) <= allowed;
        }
        const long double coarse = integral(p, r);
        ok =
            ok && std::abs(coarse - fine) <= 2.0 * (relative * std::abs(fine) + floor * (z[p + span] - z[p]));
        if (!ok) {
            bad[p / span] = 1;
            all = false;
        }
    }
    return all;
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

void Engine::PrepareCarriedPoints(int period, bool refining) {
    if (!refining) ++HandOverNumber;
    if (static_cast<int>(CarriedSteps.size()) != NSublayers + 1) {
        double shortest = HUGE_VAL;
        double start = ProfileStartTime;
        for (int q = 1; q <= NPeriods; ++q) {
            shortest = std::min(shortest, PeriodEndTime[q] - start);
            start = PeriodEndTime[q];
        }
        const int most = std::max(kPieceSteps, MaxCarriedSteps / kPieceSteps * kPieceSteps);
        CarriedSteps.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabModes.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabRate.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabTail.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedBlockModes.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        long long matrixValues = 0;
        for (int j = 1; j <= NSublayers; ++j) {
            if (EffectiveDispersion[j] <= 0.0 && SublayerFractureSets[j] >= 2) {
                MatrixModeRates(j);
                CarriedBlockModes[j] = static_cast<int>(ModeMu.size());
            }
            if (EffectiveDispersion[j] <= 0.0 && SublayerFractureSets[j] == 1) {
                // Slabs take up contaminant by the closed form, every mode of them. The K modes carried
                // relax at μ (k − ½)², μ = Dm π² / (Rm a²), K³ μ Δt at least 2e4 (at most MaxSlabModes);
                // those beyond are carried as the nodes of a quadrature over them (SlabTailRule), each
                // relaxing as a mode does, and the fracture concentration's rate D = ∂c/∂t + λ c holds
                // what the quadrature leaves out (deviations D / μk). The rate alone is not enough even
                // when the first mode left out relaxes within the period (μ K² Δt about 10): behind a
                // steep front the modes just beyond K still lag it, and slabs 10 m apart in periods of
                // 0.02 yr were 0.3 % off at the first time after the hand-over.
                const double rate = LayerDispersion[j] / MatrixRetardation[j] * (kPi / HalfBlock1[j]) *
                                    (kPi / HalfBlock1[j]) * std::max(shortest, 0.0);
                const double K = rate > 0.0 ? std::ceil(std::cbrt(kModeSum / rate)) : HUGE_VAL;
                CarriedSlabRate[j] = 1;
                CarriedSlabTail[j] = kSlabTailNodes;
                CarriedSlabModes[j] =
                    std::max(SublayerFractureTerms1[j], static_cast<int>(std::min<double>(K, MaxSlabModes))) +
                    CarriedSlabTail[j];
            }
            const double E = CarriedDiffusivity(j, false);
            if (!(E > 0.0)) continue;
            double length = std::sqrt(E * std::max(shortest, 0.0));
            const double a = std::abs(AdvectionTerm[j]);
            if (a > 0.0) length = std::min(length, 0.5 / a);
            const double pieces = std::ceil(SublayerThickness[j] / (2.0 * kPointFraction * length));
            // A power of two of pieces, so that a refinement halves every one (and the profile of the
            // pieces before is the same on the refined ones).
            int steps = kPieceSteps;
            while (steps < most && steps < 2.0 * pieces) steps *= 2;
            CarriedSteps[j] = std::min(steps, most);
            if (EffectiveDispersion[j] <= 0.0) matrixValues += (2 * CarriedSteps[j] + 1) * CarriedValues(j);
        }
        for (int fewer = 0; fewer < 2 && matrixValues > kMaxMatrixPointValues; ++fewer) {
            matrixValues = 0;
            for (int j = 1; j <= NSublayers; ++j) {
                if (EffectiveDispersion[j] > 0.0 || CarriedSteps[j] == 0) continue;
                CarriedSteps[j] = fewer == 0 ? kPieceSteps : 0;
                matrixValues += CarriedSteps[j] > 0 ? (2 * CarriedSteps[j] + 1) * CarriedValues(j) : 0;
            }
        }
        BaseCarriedDepth.clear();
        SegmentRefinedIn.assign(static_cast<std::size_t>(NSublayers) + 2, -1);
    }
    // A fractured sublayer that the matrix tables leave without points hands over its ends alone,
    // which nothing checks.
    for (int j = 1; j <= NSublayers; ++j) {
        if (CarriedSteps[j] == 0) HandOverFailed = true;
    }
    // The hand-over inverts twice the carried steps; the profile in force goes onto those points (the
    // same polynomials, as every piece of it holds whole pieces of the refined points).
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
            CarriedMatrix[j] =
                Resampled<kPieceSteps>(from, CarriedMatrix[j], CarriedMatrix[j].size() / f.size(), to);
        }
        f = Resampled<kPieceSteps>(from, f, 1, to);
    }
    CarriedOffset[NSublayers + 1] = slots;
    const int last = NSublayers;
    const bool base = BottomBoundary == 4 && CarriedSteps[last] > 0;
    if (base) {
        const double E = CarriedDiffusivity(last, true);
        const double T = std::max(PeriodEndTime[period] - ProfileStartTime, 0.0);
        double reach = std::max(2.0 * AdvectionTerm[last] * E, 0.0) * T + 8.0 * std::sqrt(E * T);
        // No deeper than where |a| z reaches kMaxBaseExponent: what lies below reaches the base by less
        // than e^(−kMaxBaseExponent) of itself, and e^(±a z), by which the solution there is scaled,
        // stays far within the range of extended precision (a last piece may double the depth).
        const double a = std::abs(AdvectionTerm[last]);
        if (a > 0.0) reach = std::min(reach, kMaxBaseExponent / a);
        // Under a downward flow what lies deeper than where a z reaches kFadeExponent comes back up to
        // the base by less than e^(−2 kFadeExponent) of itself: the profile goes no deeper (the
        // deepest values, inverted where the solution is scaled by e^(±a z) beyond double's range, were
        // no numbers, their pieces refined until the points ran out and every later time marked).
        if (AdvectionTerm[last] > 0.0) reach = std::min(reach, kFadeExponent / a);
        // The first piece as long as those of the last sublayer, each further one 30 % longer.
        if (BaseCarriedDepth.empty()) BaseCarriedDepth.assign(1, 0.0);
        std::vector<double>& d = BaseCarriedDepth;
        // The pieces double in length every second piece, so that they come in few lengths (powers of
        // two of the first, halved or not by the refinement) and share their weights.
        constexpr std::size_t S = kPieceSteps;
        const auto lengthAt = [&](std::size_t end) { return d[end] - d[end - S]; };
        while (d.back() < reach && 2 * (d.size() + S) - 1 <= kMaxBasePoints) {
            const std::size_t n = d.size() - 1;
            double piece = S * SublayerThickness[last] / CarriedSteps[last];
            if (n >= S) piece = lengthAt(n);
            if (n >= 2 * S && std::abs(lengthAt(n - S) - piece) <= 1e-9 * piece) {
                piece *= 2.0;
            }
            const double top = d.back();
            for (std::size_t q = 1; q < S; ++q) d.push_back(top + piece * static_cast<double>(q) / S);
            d.push_back(top + piece);
        }
        const std::vector<double> fine = RefinedPoints(d);
        if (BaseProfileCarried) {
            // The profile carried so far is 0 below its last point, and so are the blocks' deviations.
            if (!BaseMatrixConc.empty()) {
                BaseMatrixConc = Resampled<kPieceSteps>(BaseProfileDepth, BaseMatrixConc,
                                                        BaseMatrixConc.size() / BaseProfileConc.size(), fine);
            }
            BaseProfileConc = Resampled<kPieceSteps>(BaseProfileDepth, BaseProfileConc, 1, fine);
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
            slots += (2 * CarriedSteps[j] + 1) * static_cast<int>(CarriedValues(j));
        }
    }
    CarriedMatrixOffset[NSublayers + 1] = slots;
    CarriedModeStart = static_cast<std::size_t>(CarriedMatrixOffset[1]);
    if (base && EffectiveDispersion[last] <= 0.0) {
        const std::size_t values = static_cast<std::size_t>(CarriedValues(last));
        BaseMatrixConc.resize(BaseProfileDepth.size() * values, 0.0);
        slots += static_cast<int>(BaseProfileDepth.size() * values);
    }
    // The concentrations' slots in extended precision; the modes' are summed in double precision alone
    // (CarriedModeRaw).
    CarriedSolution.assign(CarriedModeStart, ExtComplex());
    CarriedSlotCount = static_cast<std::size_t>(slots);
    CarriedLayoutSteps = CarriedSteps;
    CarriedLayoutBase = BaseCarriedDepth;
}

// The hand-over's points at twice the carried steps: segment by segment, the values between the
// carried points against the carried parabolas there, and the mass over the segment by Simpson's rule
// on the carried points against that on all of them (for a fractured sublayer the fractures' and the
// blocks' deviation storage Σ κ M alike), each to 1e-6 of the value plus 1e-9 of the largest
// concentration expected (times the capacity, and the segment's length for a mass).
bool Engine::RefineHandOver() {
    if (!CarriedPointsInverted) return false;
    // The inversion's tolerance, which every value inverted holds, shared out among the hand-overs: the
    // pieces' error is one-signed where the profile curves one way, so the hand-overs' errors add up,
    // each about a hundredth of the tolerance it passed (a porous column in 500 periods ended 4.8 times
    // the tolerance off). Beyond 50 hand-overs the tolerance is divided by a fiftieth of their number.
    const double shared = std::max(1.0, (NPeriods - 1) / 50.0);
    const double floor = 1e-9 * ExpectedMaxConc / shared;
    const double relative = 1e-6 / shared;
    const auto clean = [](long double c) {
        const double x = static_cast<double>(c);
        return std::abs(x) < 1e-50 ? 0.0 : x;
    };
    // The pieces' check (PiecesAgree) with these tolerances, for the sublayers' pieces or the base's.
    // Fewer pieces are taken only where they pass with a margin: a profile that just passes on them
    // fails at the next hand-over as its front moves on, and every refinement is an inversion again.
    constexpr double kMargin = 8.0;
    // Below the base under a downward flow, what lies at a depth z reaches the column by less than
    // e^(−2 a z) of itself (the upstream decay of advection and dispersion), so the tolerances there grow
    // by e^(a z): the pieces far down need not be refined for digits that never come back up (2 m/a through
    // soil of 0.05 m2/a marked every time after the third hand-over, all right, as the reach ran out of points).
    const double fade = std::max(static_cast<double>(AdvectionTerm[NSublayers]), 0.0);
    const auto agrees = [&](const std::vector<double>& z, const std::vector<double>& g, double capacity,
                            std::vector<char>& bad, std::size_t r, bool base = false, double margin = 1.0) {
        return PiecesAgree<kPieceSteps>(z, g, relative / margin, capacity * floor / margin, bad, r,
                                        base ? fade : 0.0);
    };
    std::vector<char> bad, badBlocks;
    // The blocks' deviation storage Σ κ M at the points of fractured sublayer j from its slots.
    const auto blocks = [&](int j, int slots, std::size_t count) {
        MatrixModeRates(j);
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(j));
        const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
        std::vector<double> b(count, 0.0);
        for (std::size_t k = 0; k < count; ++k) {
            long double sum = 0.0L;
            for (std::size_t m = 0; m < modes && m < ModeKappa.size(); ++m)
                sum += ModeKappa[m] * clean(CarriedModeSum[slots - CarriedModeStart + k * values + m]);
            b[k] = static_cast<double>(sum);
        }
        return b;
    };
    bool refined = false;
    // Per sublayer the fewest steps (a power of two of the inverted ones) that still agree.
    std::vector<int> fewest(static_cast<std::size_t>(NSublayers) + 1, 0);
    for (int j = 1; j <= NSublayers; ++j) {
        const int fine = 2 * CarriedSteps[j];
        if (fine < 2 * kPieceSteps) continue;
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
            const double margin = r > 2 && !fractured ? kMargin : 1.0;
            return agrees(z, g, 1.0, bad, r, false, margin) &&
                   (!fractured || agrees(z, b, blockCapacity, bad, r, false, margin));
        };
        if (level(2)) {
            std::size_t r = 2;
            while (static_cast<std::size_t>(fine) / (2 * r) >= kPieceSteps && level(2 * r)) r *= 2;
            // A fractured sublayer keeps one level above the fewest that pass: a profile that needs just
            // those now needs more at the next hand-over as its front moves on, and there every
            // refinement is an inversion again, of points × modes values each (for a porous sublayer
            // the points kept cost more than the inversions they save).
            if (!fractured) fewest[j] = fine / static_cast<int>(r);
            else if (r >= 8) fewest[j] = 2 * fine / static_cast<int>(r);
            continue;
        }
        if (2 * CarriedSteps[j] <= MaxCarriedSteps) {
            SegmentRefinedIn[j] = HandOverNumber;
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
            if (fewest[j] > 0 && SegmentRefinedIn[j] != HandOverNumber) CarriedSteps[j] = fewest[j];
            // The porous sublayer below one that needs more than one piece keeps two: a front that
            // comes down would otherwise have it refined, and the hand-over inverted again, when it arrives.
            if (j > 1 && EffectiveDispersion[j] > 0.0 && CarriedSteps[j - 1] > kPieceSteps &&
                CarriedSteps[j] == kPieceSteps)
                CarriedSteps[j] = 2 * kPieceSteps;
        }
    };
    const std::size_t points = BaseProfileDepth.size();
    const int last = NSublayers;
    constexpr std::size_t S = kPieceSteps;
    if (BottomBoundary == 4 && CarriedSteps[last] > 0 && points >= 2 * S + 1) {
        std::vector<double> g(points);
        g[0] = NodeConc[NInterfaces];
        for (std::size_t k = 1; k < points; ++k) g[k] = clean(CarriedSum[CarriedOffset[last + 1] + k - 1]);
        agrees(BaseProfileDepth, g, 1.0, bad, 2, true);
        if (EffectiveDispersion[last] <= 0.0) {
            agrees(BaseProfileDepth, blocks(last, CarriedMatrixOffset[last + 1], points),
                   MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 2, true);
            for (std::size_t p = 0; p < bad.size(); ++p) bad[p] = bad[p] || badBlocks[p];
        }
        // Below the base only the pieces that disagree are halved.
        if (std::find(bad.begin(), bad.end(), 1) != bad.end()) {
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            for (std::size_t p = 0; p < bad.size(); ++p) {
                const std::size_t i = 2 * S * p;
                for (std::size_t k = i + 1; k <= i + 2 * S; ++k) {
                    if (bad[p] || (k - i) % 2 == 0) d.push_back(z[k]);
                }
            }
            if (2 * d.size() - 1 <= kMaxBasePoints) {
                SegmentRefinedIn[NSublayers + 1] = HandOverNumber;
                BaseCarriedDepth = std::move(d);
                refined = true;
            } else {
                HandOverFailed = true;
            }
        } else if (!refined && points >= 4 * S + 1 && SegmentRefinedIn[NSublayers + 1] != HandOverNumber) {
            // Two neighbouring pieces of one length that one piece serves become one.
            std::vector<char> merged;
            agrees(BaseProfileDepth, g, 1.0, merged, 4, true, kMargin);
            if (EffectiveDispersion[last] <= 0.0) {
                agrees(BaseProfileDepth, blocks(last, CarriedMatrixOffset[last + 1], points),
                       MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 4, true, kMargin);
                for (std::size_t p = 0; p < merged.size(); ++p) merged[p] = merged[p] || badBlocks[p];
            }
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            std::size_t i = 0;  // the fine point where the next carried piece starts
            for (std::size_t p = 0; p < merged.size(); ++p, i += 4 * S) {
                const double upper = z[i + 2 * S] - z[i];
                const double lower = z[i + 4 * S] - z[i + 2 * S];
                const bool one = !merged[p] && std::abs(upper - lower) <= 1e-9 * upper;
                for (std::size_t k = i + 2; k <= i + 4 * S; k += 2) {
                    if (!one || (k - i) % 4 == 0) d.push_back(z[k]);
                }
            }
            for (i += 2; i < points; i += 2) d.push_back(z[i]);
            BaseCarriedDepth = std::move(d);
        }
    }
    coarsen();
    return refined;
}

// κ (the mode's share of the blocks' capacity, negative) and μ (its rate) of the modes of sublayer j
// but the equilibrium one. Slabs carry the tables' modes first, in their order, and those beyond. The
// modes of prisms and boxes whose rates agree are one mode carried (ascending by rate), with their κ
// summed: every mode starts the run in equilibrium with the fractures and the fracture concentration
// drives them all alike, so that modes of one rate keep one deviation (the equal spacings of orthogonal
// sets give most of a box's modes the rate of others).
void Engine::MatrixModeRates(int j) {
    const int sets = SublayerFractureSets[j];
    // They depend on the blocks alone: the sublayers of a layer share them at every contour point, and
    // a column of several kinds of blocks takes each kind's from those formed before.
    const std::array<long double, 11> key = {static_cast<long double>(sets),
                                             static_cast<long double>(SublayerFractureTerms1[j]),
                                             static_cast<long double>(SublayerFractureTerms2[j]),
                                             static_cast<long double>(SublayerFractureTerms3[j]),
                                             static_cast<long double>(sets == 1 ? CarriedModes(j) : 0),
                                             MatrixRetardation[j],
                                             MatrixPorosity[j],
                                             LayerDispersion[j],
                                             HalfBlock1[j],
                                             HalfBlock2[j],
                                             HalfBlock3[j]};
    if (key == ModeRatesKey && !ModeOfTable.empty()) return;
    for (const BlockModes& kind : ModeKinds) {
        if (kind.Key != key) continue;
        ModeRatesKey = key;
        ModeKappa = kind.Kappa;
        ModeMu = kind.Mu;
        ModeOfTable = kind.OfTable;
        ModeTableFirst = kind.TableFirst;
        return;
    }
    ModeRatesKey = key;
    ModeKappa.clear();
    ModeMu.clear();
    ModeOfTable.clear();
    ModeTableFirst.clear();
    if (sets == 1) {
        // μ = Dm / Rm ((k − ½) π / a)², κ = −nm Rm 2 / ((k − ½) π)², as MatrixEigenTerm has them.
        const long double Rm = MatrixRetardation[j];
        const long double rate = static_cast<long double>(LayerDispersion[j]) / Rm;
        const long double capacity = Rm * static_cast<long double>(MatrixPorosity[j]);
        const long double half = HalfBlock1[j];
        const int tail = j < static_cast<int>(CarriedSlabTail.size()) ? CarriedSlabTail[j] : 0;
        const int K = static_cast<int>(CarriedModes(j)) - tail;
        const int table = SublayerFractureTerms1[j];
        for (int k = 1; k <= K; ++k) {
            const long double b = (static_cast<long double>(k) - 0.5L) * std::numbers::pi_v<long double>;
            ModeMu.push_back(rate * (b / half) * (b / half));
            ModeKappa.push_back(-2.0L * capacity / (b * b));
            ModeTableFirst.push_back(k <= table ? k - 1 : -1);
            if (k <= table) ModeOfTable.push_back(k - 1);
        }
        if (tail > 0) {
            // The modes k > K as an integral over x = k − ½ from K (the midpoint rule, which errs by
            // 1 / (12 K²) of their share): with x = K / v³, κ dx = −2 nm Rm / (π² K) 3 v² dv, and every
            // mode's state is a smooth function of v on [0, 1] (v³ clusters the nodes where the modes
            // that relax slowest lie), summed by Gauss–Legendre nodes that each relax as a mode of their μ.
            const std::vector<std::pair<long double, long double>>& nodes = SlabTailRule();
            const long double pi = std::numbers::pi_v<long double>;
            for (const auto& [v, weight] : nodes) {
                const long double b = static_cast<long double>(K) / (v * v * v) * pi;
                ModeMu.push_back(rate * (b / half) * (b / half));
                ModeKappa.push_back(-2.0L * capacity / (pi * pi * K) * 3.0L * v * v * weight);
                ModeTableFirst.push_back(-1);
            }
        }
    } else {
        PrepareMatrixModes(j);
        const int n1 = SublayerFractureTerms1[j];
        const int n2 = SublayerFractureTerms2[j];
        const int n3 = sets == 3 ? SublayerFractureTerms3[j] : 1;
        std::vector<long double> kappa, mu;
        for (int k3 = 1; k3 <= n3; ++k3) {
            for (int k2 = 1; k2 <= n2; ++k2) {
                for (int k1 = 1; k1 <= n1; ++k1) {
                    MatrixEigenTerm(j, k1, k2, sets == 3 ? k3 : 0);
                    kappa.push_back(EigenCoeff);
                    mu.push_back(EigenRate);
                }
            }
        }
        // Rates that agree to far below the digits of their sums (the wave numbers summed in another
        // order) are one.
        std::vector<int> order(mu.size());
        for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int>(t);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return mu[x] < mu[y]; });
        ModeOfTable.assign(mu.size(), 0);
        for (const int t : order) {
            if (ModeMu.empty() || mu[t] > ModeMu.back() * (1.0L + 1e-13L)) {
                ModeMu.push_back(mu[t]);
                ModeKappa.push_back(0.0L);
                ModeTableFirst.push_back(t);
            }
            ModeKappa.back() += kappa[t];
            ModeTableFirst.back() = std::min(ModeTableFirst.back(), t);
            ModeOfTable[t] = static_cast<int>(ModeMu.size()) - 1;
        }
    }
    // The kinds formed last are kept (a column has few; a Monte Carlo run forms new ones as it goes).
    constexpr std::size_t kKinds = 16;
    if (ModeKinds.size() >= kKinds) ModeKinds.erase(ModeKinds.begin());
    ModeKinds.push_back({key, ModeKappa, ModeMu, ModeOfTable, ModeTableFirst});
}

// The modes but the equilibrium one that the hand-over carries for sublayer j: for slabs as many as
// PrepareCarriedPoints chose (the series terms before), else the distinct rates of the matrix tables'
// modes once PrepareCarriedPoints has counted them (the tables' modes before).
long long Engine::CarriedModes(int j) const {
    if (SublayerFractureSets[j] == 1) {
        return j < static_cast<int>(CarriedSlabModes.size()) && CarriedSlabModes[j] > 0
                   ? CarriedSlabModes[j]
                   : SublayerFractureTerms1[j];
    }
    return j < static_cast<int>(CarriedBlockModes.size()) && CarriedBlockModes[j] > 0 ? CarriedBlockModes[j]
                                                                                      : MatrixModes(j) - 1;
}

long long Engine::CarriedValues(int j) const {
    const bool rate =
        SublayerFractureSets[j] == 1 && j < static_cast<int>(CarriedSlabRate.size()) && CarriedSlabRate[j];
    return CarriedModes(j) + (rate ? 1 : 0);
}

// With w = s + λ the deviation M of a mode relaxes as (w c̄ − c0 + M) / (w + μ), so the blocks hold
// (G c0 + Σ κ μ M / (w + μ)) / w at the start's state (G the transform's transfer, the sum of the
// modes' κ w / (w + μ) and the equilibrium mode's nm Rm).
void Engine::FractureCarriedStorage(int j, const std::vector<double>& conc, const std::vector<double>& matrix,
                                    std::vector<ExtComplex>& storage) {
    MatrixModeRates(j);
    const std::size_t modes = ModeMu.size();
    const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
    const ExtComplex w = TransformS + DecayRate[j];
    // The modes' share in double precision (as their deviations are carried), in two sums each for
    // speed; for slabs Σ κ / (w + μ) over the modes beyond those carried, the closed form's
    // (G − nm Rm) / w less the modes carried.
    ModeFactorRe.resize(modes);
    ModeFactorIm.resize(modes);
    ExtComplex carried;
    for (std::size_t m = 0; m < modes; ++m) {
        const ExtComplex over = Reciprocal(w, ModeMu[m]);
        carried += ModeKappa[m] * over;
        const ExtComplex factor = ModeKappa[m] * ModeMu[m] * over;
        ModeFactorRe[m] = static_cast<double>(factor.real());
        ModeFactorIm[m] = static_cast<double>(factor.imag());
    }
    const bool tail = values > modes;
    const ExtComplex beyond =
        tail ? (MatrixTransfer - static_cast<long double>(MatrixPorosity[j]) * MatrixRetardation[j]) / w -
                   carried
             : ExtComplex();
    const double* fr = ModeFactorRe.data();
    const double* fi = ModeFactorIm.data();
    const ExtComplex capacity =
        (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * static_cast<long double>(LayerPorosity[j]) +
        MatrixTransfer;
    storage.resize(conc.size());
    for (std::size_t k = 0; k < conc.size(); ++k) {
        ExtComplex sum = capacity * static_cast<long double>(conc[k]);
        if (matrix.size() >= (k + 1) * values) {
            const double* M = matrix.data() + k * values;
            double re0 = 0.0, re1 = 0.0, im0 = 0.0, im1 = 0.0;
            std::size_t m = 0;
            for (; m + 1 < modes; m += 2) {
                re0 += fr[m] * M[m];
                im0 += fi[m] * M[m];
                re1 += fr[m + 1] * M[m + 1];
                im1 += fi[m + 1] * M[m + 1];
            }
            if (m < modes) {
                re0 += fr[m] * M[m];
                im0 += fi[m] * M[m];
            }
            sum += ExtComplex(re0 + re1, im0 + im1);
            if (tail) sum += beyond * static_cast<long double>(M[modes]);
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
        SetWeights<kPieceSteps>(CarriedWeights, a, RootHalfGap, kPieceSteps * delta, true, false);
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
    const Engine::PieceWeights<kPieceSteps>* pieceWeights = nullptr;
    const auto fill = [&](int j, int f, bool carried, const std::vector<double>& c,
                          const std::vector<double>& m, const std::vector<double>* depth, long double delta,
                          std::size_t K, bool base, long double S) {
        particular.resize(K + 1);  // every value is written below
        const long double a = AdvectionTerm[j];
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        const auto at = [&](std::size_t k) {
            return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
        };
        if (carried) {
            const Engine::PieceWeights<kPieceSteps>* weights = depth ? nullptr : pieceWeights;
            if (fractured) {
                const std::vector<ExtComplex>& storage = CarriedStorageOf(j, base ? NSublayers + 1 : j, c, m, false);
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
    const auto start = [&](int j, int f, const std::vector<double>* depth, long double delta, std::size_t K,
                           bool base) {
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
    std::deque<std::tuple<int, int, Engine::PieceWeights<kPieceSteps>>> formed;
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
            Engine::PieceWeights<kPieceSteps>& made =
                std::get<2>(formed.emplace_back(run, M, Engine::PieceWeights<kPieceSteps>()));
            SetWeights<kPieceSteps>(made, AdvectionTerm[j], RootHalfGap,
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
    const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
    const ExtComplex w = TransformS + DecayRate[j];
    // The value (d + M) F of a mode at a point adds re((d + M) F (p + i q)) to the sum: with G = F (p + i q)
    // formed once per mode, re(d G) + M re G, in real arithmetic. The rate of slabs is d.
    ModeTermRe.resize(modes);
    ModeTermIm.resize(modes);
    const ExtComplex term(CarriedTermP, CarriedTermQ);
    for (std::size_t m = 0; m < modes; ++m) {
        const ExtComplex G = Reciprocal(w, ModeMu[m]) * term;
        ModeTermRe[m] = static_cast<double>(G.real());
        ModeTermIm[m] = static_cast<double>(G.imag());
    }
    const bool deviations = matrix.size() >= conc.size() * values;
    const double* __restrict gr = ModeTermRe.data();
    const double* __restrict gi = ModeTermIm.data();
    for (std::size_t k = 0; k < conc.size(); ++k) {
        const ExtComplex driven =
            w * conc[k] - static_cast<long double>(k < initial.size() ? initial[k] : 0.0);
        const double dr = static_cast<double>(driven.real());
        const double di = static_cast<double>(driven.imag());
        double* __restrict raw = CarriedModeRaw.data() + (slots - CarriedModeStart) + k * values;
        if (deviations) {
            const double* __restrict M = matrix.data() + k * values;
            for (std::size_t m = 0; m < modes; ++m) raw[m] += dr * gr[m] - di * gi[m] + M[m] * gr[m];
        } else {
            for (std::size_t m = 0; m < modes; ++m) raw[m] += dr * gr[m] - di * gi[m];
        }
        if (values > modes)
            raw[modes] += static_cast<double>(driven.real() * CarriedTermP - driven.imag() * CarriedTermQ);
    }
}

}  // namespace quellix
