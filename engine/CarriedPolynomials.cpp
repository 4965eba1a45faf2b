// The polynomials of the carried profile's pieces: their weights, particular sums, resampling and checks.
#include "engine/CarriedPolynomials.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace quellix {

namespace {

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

}  // namespace

template <int Steps>
void SetPieceWeights(PieceWeights<Steps>& w, long double a, const ExtComplex& Q, long double L, bool up,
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
void ParticularSums(const std::vector<Value>& f, const std::vector<double>* depth, long double delta,
                    long double a, const ExtComplex& Q, const PieceWeights<Steps>* given,
                    std::vector<ExtComplex>& down, std::vector<ExtComplex>* up, bool all, bool ends) {
    const std::size_t K = f.size() - 1;
    const std::size_t P = K / Steps;
    const bool both = up != nullptr;
    const auto at = [&](std::size_t k) {
        return depth ? static_cast<long double>((*depth)[k]) : static_cast<long double>(k) * delta;
    };
    // Pieces of given points come in few lengths: their weights are formed once per length (to 1e-12).
    // The weights in force: those given, or those formed for the piece's length.
    const PieceWeights<Steps>* in = given;
    std::vector<std::pair<long double, PieceWeights<Steps>>> formed;
    if (depth) formed.reserve(16);
    const auto weightsFor = [&](long double L) {
        for (const auto& [length, weights] : formed) {
            if (std::abs(length - L) <= 1e-12L * L) {
                in = &weights;
                return;
            }
        }
        PieceWeights<Steps>& made = formed.emplace_back(L, PieceWeights<Steps>()).second;
        SetPieceWeights<Steps>(made, a, Q, L, both, all);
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

std::vector<double> UniformPoints(double h, std::size_t K) {
    std::vector<double> z(K + 1);
    for (std::size_t k = 0; k <= K; ++k) z[k] = h * static_cast<double>(k) / static_cast<double>(K);
    z[K] = h;
    return z;
}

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
        // Points that do not fill a last whole piece take the last Steps steps: never a point past K.
        if (p + Steps > K) p = K - Steps;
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

template <int Steps>
bool PiecesAgree(const std::vector<double>& z, const std::vector<double>& g, double relativeAt,
                 double floorAt, std::vector<char>& bad, std::size_t r, double fade) {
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

// The engine's pieces (Engine::CarriedPieceSteps) are of four steps.
template void SetPieceWeights<4>(PieceWeights<4>&, long double, const ExtComplex&, long double, bool, bool);
template void ParticularSums<4, double>(const std::vector<double>&, const std::vector<double>*, long double,
                                        long double, const ExtComplex&, const PieceWeights<4>*,
                                        std::vector<ExtComplex>&, std::vector<ExtComplex>*, bool, bool);
template void ParticularSums<4, ExtComplex>(const std::vector<ExtComplex>&, const std::vector<double>*,
                                            long double, long double, const ExtComplex&,
                                            const PieceWeights<4>*, std::vector<ExtComplex>&,
                                            std::vector<ExtComplex>*, bool, bool);
template std::vector<double> Resampled<4>(const std::vector<double>&, const std::vector<double>&, std::size_t,
                                          const std::vector<double>&);
template bool PiecesAgree<4>(const std::vector<double>&, const std::vector<double>&, double, double,
                             std::vector<char>&, std::size_t, double);

}  // namespace quellix
