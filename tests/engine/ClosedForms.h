#pragma once

#include <cmath>
#include <numbers>

// Closed-form solutions of one-dimensional transport, written from the physics: the pore-water
// concentration c(z, t) below a surface z = 0 in a medium of porosity n, retardation R = 1 + ρ Kd / n,
// dispersion coefficient D and Darcy velocity v (pore velocity V = v / n):
//     n R ∂c/∂t = n D ∂²c/∂z² − v ∂c/∂z − n R λ c.
// Long double throughout, so that products of large exponentials and small erfc values keep their digits.
namespace quellix::test::closed {

using Real = long double;
constexpr Real kPi = std::numbers::pi_v<long double>;

// Constant concentration c0 at the surface of a half-space, no flow: c0 erfc(z / (2 sqrt(D t / R))).
inline Real DiffusionConc(Real c0, Real D, Real R, Real z, Real t) {
    return c0 * std::erfc(z / (2.0L * std::sqrt(D * t / R)));
}

// Mass that has entered that half-space per unit area by time t: 2 n c0 sqrt(D R t / π).
inline Real DiffusionMass(Real c0, Real n, Real D, Real R, Real t) {
    return 2.0L * n * c0 * std::sqrt(D * R * t / kPi);
}

// exp(A) erfc(x) without overflow where both are extreme: beyond x = 8 by the asymptotic series
// erfc(x) = exp(−x²) / (x sqrt π) Σ (−1)^k (2k − 1)!! / (2 x²)^k, whose terms fall below 1e-22 long
// before they would grow again.
inline Real ExpErfc(Real A, Real x) {
    if (x < 8.0L) return std::exp(A) * std::erfc(x);
    const Real x2 = x * x;
    Real term = 1.0L;
    Real sum = 1.0L;
    for (int k = 1; k < 60; ++k) {
        term *= -(2.0L * k - 1.0L) / (2.0L * x2);
        if (std::abs(term) < 1e-22L) break;
        sum += term;
    }
    return std::exp(A - x2) * sum / (x * std::sqrt(kPi));
}

// Constant concentration c0 at the surface of a half-space with advection and dispersion (the
// classical first-type solution):
//     c0 / 2 [erfc((R z − V t) / (2 sqrt(D R t))) + exp(V z / D) erfc((R z + V t) / (2 sqrt(D R t)))].
inline Real AdvectionDispersionConc(Real c0, Real V, Real D, Real R, Real z, Real t) {
    const Real root = 2.0L * std::sqrt(D * R * t);
    return 0.5L * c0 * (std::erfc((R * z - V * t) / root) + ExpErfc(V * z / D, (R * z + V * t) / root));
}

// A source of leachate of height Hf and initial concentration ci over a half-space, no flow, no
// collection: Hf dc(0)/dt = n D ∂c/∂z(0). With b = n sqrt(D R) / Hf and k = z sqrt(R / D),
//     c(z, t) = ci exp(b k + b² t) erfc(k / (2 sqrt t) + b sqrt t).
inline Real FiniteMassConc(Real ci, Real Hf, Real n, Real D, Real R, Real z, Real t) {
    const Real b = n * std::sqrt(D * R) / Hf;
    const Real k = z * std::sqrt(R / D);
    const Real x = k / (2.0L * std::sqrt(t)) + b * std::sqrt(t);
    // exp(b k + b² t) erfc(x) = exp(x² − k²/(4t)) erfc(x), as exp(b k + b² t) = exp(x² − k² / (4 t)).
    return ci * std::exp(x * x - k * k / (4.0L * t)) * std::erfc(x);
}

// Initial concentration C exp(−κ z) in a half-space with a zero-flux surface, no flow (the even
// extension of the profile diffuses freely); Dr = D / R:
//     C/2 exp(κ² Dr t) [exp(−κ z) erfc((2 κ Dr t − z) / (2 sqrt(Dr t)))
//                       + exp(κ z) erfc((2 κ Dr t + z) / (2 sqrt(Dr t)))].
inline Real ExponentialProfileConc(Real C, Real kappa, Real D, Real R, Real z, Real t) {
    const Real Dr = D / R;
    const Real root = 2.0L * std::sqrt(Dr * t);
    return 0.5L * C * std::exp(kappa * kappa * Dr * t) *
           (std::exp(-kappa * z) * std::erfc((2.0L * kappa * Dr * t - z) / root) +
            std::exp(kappa * z) * std::erfc((2.0L * kappa * Dr * t + z) / root));
}

// A layer 0 ≤ z ≤ H held at c0 at the top and 0 at the base from t = 0, no flow. With the modes
// e_k = exp(−k² π² D t / (R H²)), the masses that have passed per unit area by time t are
//     top:  n D c0 t / H + (2 n R c0 H / π²) Σ (1 − e_k) / k²,
//     base: n D c0 t / H + (2 n R c0 H / π²) Σ (−1)^k (1 − e_k) / k²,
// and the mass held in the layer is n R c0 H [1/2 − (4 / π²) Σ_{k odd} e_k / k²].
struct LayerMasses {
    Real Top = 0.0L;
    Real Base = 0.0L;
    Real Held = 0.0L;
};

inline LayerMasses FiniteLayerMasses(Real c0, Real H, Real n, Real D, Real R, Real t) {
    // Σ 1/k² = π²/6 and Σ (−1)^k / k² = −π²/12; only the decaying parts are summed.
    Real modes = 0.0L;
    Real alternating = 0.0L;
    Real odd = 0.0L;
    for (int k = 1; k <= 100000; ++k) {
        const Real e = std::exp(-Real(k) * k * kPi * kPi * D * t / (R * H * H));
        if (e < 1e-40L) break;
        modes += e / (Real(k) * k);
        alternating += (k % 2 == 0 ? 1.0L : -1.0L) * e / (Real(k) * k);
        if (k % 2 == 1) odd += e / (Real(k) * k);
    }
    const Real scale = 2.0L * n * R * c0 * H / (kPi * kPi);
    LayerMasses m;
    m.Top = n * D * c0 * t / H + scale * (kPi * kPi / 6.0L - modes);
    m.Base = n * D * c0 * t / H + scale * (-kPi * kPi / 12.0L - alternating);
    m.Held = n * R * c0 * H * (0.5L - 4.0L / (kPi * kPi) * odd);
    return m;
}

// Steady state of a layer 0 ≤ z ≤ H with c(0) = c0, with advection, dispersion and first-order decay:
//     n D c'' − v c' − n R λ c = 0,
// and at the base either c(H) = cb or a flux F(H) = v c − n D c' that leaves at the rate beta c(H)
// (beta 0: zero flux). The solution is A φ1 + B φ2 with the two basis functions below.
struct SteadyLayer {
    Real n = 0.3L, D = 0.02L, R = 1.0L, v = 0.0L, lambda = 0.0L, H = 1.0L;
    Real c0 = 1.0L;
    bool FixedBase = true;  // c(H) = cb; otherwise the flux condition with beta
    Real cb = 0.0L;
    Real beta = 0.0L;

    Real A = 0.0L, B = 0.0L;

    // φ and φ' of basis function i (1 or 2) at z.
    void Basis(int i, Real z, Real& phi, Real& dphi) const {
        const Real a = v / (2.0L * n * D);
        const Real q2 = a * a + lambda * R / D;
        if (q2 == 0.0L) {  // no flow, no decay: 1 and z
            phi = i == 1 ? 1.0L : z;
            dphi = i == 1 ? 0.0L : 1.0L;
            return;
        }
        // The roots a ± q, each exponential written relative to its value at the end where it is largest.
        const Real m = i == 1 ? a + std::sqrt(q2) : a - std::sqrt(q2);
        const Real origin = m > 0.0L ? H : 0.0L;
        phi = std::exp(m * (z - origin));
        dphi = m * phi;
    }

    void Solve() {
        Real p1, d1, p2, d2, q1, e1, q2, e2;
        Basis(1, 0.0L, p1, d1);
        Basis(2, 0.0L, p2, d2);
        Basis(1, H, q1, e1);
        Basis(2, H, q2, e2);
        Real r1, r2, rhs;
        if (FixedBase) {
            r1 = q1;
            r2 = q2;
            rhs = cb;
        } else {
            r1 = v * q1 - n * D * e1 - beta * q1;
            r2 = v * q2 - n * D * e2 - beta * q2;
            rhs = 0.0L;
        }
        const Real det = p1 * r2 - p2 * r1;
        A = (c0 * r2 - p2 * rhs) / det;
        B = (p1 * rhs - c0 * r1) / det;
    }

    Real Conc(Real z) const {
        Real p1, d1, p2, d2;
        Basis(1, z, p1, d1);
        Basis(2, z, p2, d2);
        return A * p1 + B * p2;
    }

    // Advective and dispersive flux downwards at z.
    Real Flux(Real z) const {
        Real p1, d1, p2, d2;
        Basis(1, z, p1, d1);
        Basis(2, z, p2, d2);
        return v * (A * p1 + B * p2) - n * D * (A * d1 + B * d2);
    }
};

}  // namespace quellix::test::closed
