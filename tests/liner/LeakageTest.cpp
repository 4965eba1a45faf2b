#include "liner/Leakage.h"

#include "platform/RoundUpToFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quellix {
namespace {

// The leakage methods take pi as 3.14159; hand references use the same value.
constexpr double kPi = 3.14159;
constexpr double kPerHectareToMetresPerYear = 3153.6;

double Relative(double actual, double expected) {
    return std::fabs(actual - expected) / std::fabs(expected);
}

// A working-unit set with only the velocity unit given.
WorkingUnits VelocityUnits(const std::string& velocityUnit) {
    WorkingUnits units;
    units.VelocityUnit = velocityUnit;
    return units;
}

// ---- Bessel functions ----------------------------------------------------------------------------

TEST(LeakageBessel, PublishedValuesAtOneAndTwo) {
    EXPECT_EQ(BesselI0(0.0L), 1.0L);
    EXPECT_EQ(BesselI1(0.0L), 0.0L);
    struct Case {
        const char* name;
        long double value;
        double expected;
    };
    // Reference values to 16 digits (power series); the polynomials hold about 7 figures.
    const Case cases[] = {
        {"I0(1)", BesselI0(1.0L), 1.2660658777520082},  {"I1(1)", BesselI1(1.0L), 0.5651591039924851},
        {"K0(1)", BesselK0(1.0L), 0.42102443824070834}, {"K1(1)", BesselK1(1.0L), 0.6019072301972346},
        {"K1(2)", BesselK1(2.0L), 0.1398658818165224},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(c.value), c.expected, 2e-7 * c.expected)
            << c.name << " off by " << static_cast<double>(c.value) - c.expected;
    }
}

TEST(LeakageBessel, AgreeWithTheLibrarysSeriesAndAsymptoticForms) {
    // Both sides of each switch-over (2 for K, 3.75 for I) and far out on the exponential branches;
    // the standard library computes these by its own series and asymptotic expansions. The
    // published error bounds, up to 2.2e-7 on the scaled forms near 0.399, allow 5.5e-7 relative.
    const double xs[] = {1e-3, 0.1, 0.5, 1.0, 1.99, 2.0, 2.01, 3.0, 3.74, 3.76, 5.0, 10.0, 30.0, 100.0};
    for (double x : xs) {
        const long double lx = x;
        EXPECT_NEAR(Relative(static_cast<double>(BesselI0(lx)), std::cyl_bessel_i(0.0, x)), 0.0, 6e-7)
            << "I0 at " << x;
        EXPECT_NEAR(Relative(static_cast<double>(BesselI1(lx)), std::cyl_bessel_i(1.0, x)), 0.0, 6e-7)
            << "I1 at " << x;
        EXPECT_NEAR(Relative(static_cast<double>(BesselK0(lx)), std::cyl_bessel_k(0.0, x)), 0.0, 6e-7)
            << "K0 at " << x;
        EXPECT_NEAR(Relative(static_cast<double>(BesselK1(lx)), std::cyl_bessel_k(1.0, x)), 0.0, 6e-7)
            << "K1 at " << x;
        // The Wronskian I0 K1 + I1 K0 = 1 / x ties the four together.
        const long double w = BesselI0(lx) * BesselK1(lx) + BesselI1(lx) * BesselK0(lx);
        EXPECT_NEAR(static_cast<double>(w * lx), 1.0, 1e-6) << "Wronskian at " << x;
    }
    // I0 is even, I1 odd.
    EXPECT_EQ(BesselI0(-5.0L), BesselI0(5.0L));
    EXPECT_EQ(BesselI1(-5.0L), -BesselI1(5.0L));
    EXPECT_EQ(BesselI1(-1.0L), -BesselI1(1.0L));
}

TEST(LeakageBessel, RatioAtTheInnerRadiusIsScaledNotInfinite) {
    // At q = s the denominator vanishes exactly; N times 1e30 keeps the sign of N (negative).
    const long double r = LeakBesselRatio(0.3L, 0.005L, 0.005L, 0.005L);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_LT(r, -1e30L);
}

// ---- Orifice-limited flow -------------------------------------------------------------------------

TEST(LeakageOrifice, FreeOrificeWhenTheDrainageLayerIsNoLimit) {
    // r = 0.005 m, h = 0.3 m: A = 3.14159 * 0.005^2 = 7.853975e-5 m2,
    // Q0 = 0.6 A sqrt(2 * 9.81 * 0.3) = 4.712385e-5 * 2.4261079 = 1.1432755e-4 m3/s. With KOM = 1000 m/s
    // the radial head term is ~3e-7 m2 against h^2 = 0.09 m2, so the first step already meets h.
    const double q = LeakOrificeFlow(0.005, 0.3, 1000.0, 1e-8, 50);
    EXPECT_NEAR(q, 1.143275492e-4, 1e-12) << "free orifice flow";
}

TEST(LeakageOrifice, DrainageLimitedFlowNeedsTheHead) {
    // A sand layer (KOM = 1e-4 m/s) and little infiltration limit the flow well below the free orifice.
    // Head a flow Q needs, written from the radial inflow (Dupuit with recharge over Q / I) and the
    // orifice: H^2 = (Q (ln(Q / (A I)) - 1) + A I) / (2 pi KOM) + ((Q / (0.6 A))^2 / (2 g))^2.
    const double r = 0.005, h = 0.3, kom = 1e-4, inf = 1e-9;
    const double q = LeakOrificeFlow(r, h, kom, inf, 50);
    const double area = kPi * r * r;
    const double free = 0.6 * area * std::sqrt(2.0 * 9.81 * h);
    EXPECT_LT(q, 0.5 * free) << "the drainage layer limits the flow";
    const double radial = (q * (std::log(q / (area * inf)) - 1.0) + area * inf) / (2.0 * kPi * kom);
    const double orifice = std::pow(q / (0.6 * area), 2) / (2.0 * 9.81);
    const double head = std::sqrt(radial + orifice * orifice);
    EXPECT_NEAR(head, h, 1e-4 * h) << "head the flow needs, off by " << head - h;
}

TEST(LeakageOrifice, NothingReachesAHoleWithoutHeadHoleOrInflow) {
    EXPECT_EQ(LeakOrificeFlow(0.005, 0.0, 1e-4, 1e-9, 50), 0.0) << "no head";
    EXPECT_EQ(LeakOrificeFlow(0.005, -0.1, 1e-4, 1e-9, 50), 0.0) << "negative head";
    EXPECT_EQ(LeakOrificeFlow(0.0, 0.3, 1e-4, 1e-9, 50), 0.0) << "no hole";
    EXPECT_EQ(LeakOrificeFlow(0.005, 0.3, 1e-4, 0.0, 50), 0.0) << "no infiltration";
    EXPECT_EQ(LeakOrificeFlow(0.005, 0.3, 0.0, 1e-9, 50), 0.0) << "no drainage conductivity";
}

// ---- Holes ---------------------------------------------------------------------------------------

// A clay liner as the editors pass it: Ks = 1e-9 m/s, Hs = 0.6 m, interface theta = 1.6e-8 m2/s, so
// alpha = sqrt(1e-9 / (0.6 * 1.6e-8)) = 0.32274861 1/m; hole radius 0.005 m, 2.5 holes per hectare,
// head 0.3 m and a drainage layer that is no limit (KOM 1000 m/s).
constexpr double kKs = 1e-9, kHs = 0.6, kTheta = 1.6e-8, kR0 = 0.005, kN = 2.5, kH = 0.3, kKom = 1000.0,
                 kInf = 1e-8;

// Clay flow under one hole when the interface head decays to 0 far away (no head at the wetted edge):
// u(r) = u0 K0(alpha r) / K0(alpha R) beyond R, u0 = h + Hs - hgw, so
// Qc = pi R^2 Ks i + 2 pi Ks i R K1(alpha R) / (alpha K0(alpha R)), i = u0 / Hs.
double InfiniteInterfaceFlow(double ks, double hs, double theta, double R, double u0) {
    const double alpha = std::sqrt(ks / (hs * theta));
    const double i = u0 / hs;
    return kPi * R * R * ks * i + 2.0 * kPi * ks * i * R * std::cyl_bessel_k(1.0, alpha * R) /
                                      (alpha * std::cyl_bessel_k(0.0, alpha * R));
}

TEST(LeakageHoles, WithoutEdgeHeadTheClayTakesTheInfiniteInterfaceFlow) {
    // No edge head (C = 0) or no head difference below (hgw = Hs): the wetted radius grows until the
    // interface head has died out, and the flow is the closed form above. R0 = 0 is raised to r0.
    // By hand for hgw = Hs: alpha R = 1.61374e-3, K1/K0 there = 619.66 / 6.5450; Qc = 4.61e-9 m3/s,
    // far below the orifice's 1.14e-4 m3/s. The search stops where |F| < 1e-8, which leaves the outer
    // rim of the annulus, about 1e-5 of the flow, uncounted.
    struct Case {
        const char* name;
        double hgw, C;
    };
    const Case cases[] = {{"hgw = Hs, C = 1", kHs, 1.0},
                          {"hgw = Hs, C = 0", kHs, 0.0},
                          {"hgw = 0.2, C = 0", 0.2, 0.0},
                          {"hgw = 0.2, C = 0.5 counts as 0", 0.2, 0.5}};
    for (const Case& c : cases) {
        const double rate = DorvHoleLeakageRate(kKs, kN, kR0, 0.0, c.hgw, kH, kHs, kKom, kInf, kTheta, c.C);
        const double expected =
            InfiniteInterfaceFlow(kKs, kHs, kTheta, kR0, kH + kHs - c.hgw) * kN * kPerHectareToMetresPerYear;
        EXPECT_NEAR(Relative(rate, expected), 0.0, 2e-5)
            << c.name << ": " << rate << " m/a against " << expected;
    }
}

// The head in the interface for C = 1: u(R) = h + d, u(x) = d, from the standard library's Bessel
// functions; u'(x) = 0 fixes the wetted radius x.
struct Annulus {
    double alpha, R, x, uR, ux;
    double U(double r) const {
        auto k0 = [](double z) { return std::cyl_bessel_k(0.0, z); };
        auto i0 = [](double z) { return std::cyl_bessel_i(0.0, z); };
        const double a = alpha;
        const double d = k0(a * R) * i0(a * x) - i0(a * R) * k0(a * x);
        return (uR * (k0(a * r) * i0(a * x) - k0(a * x) * i0(a * r)) +
                ux * (k0(a * R) * i0(a * r) - k0(a * r) * i0(a * R))) /
               d;
    }
};

TEST(LeakageHoles, WithEdgeHeadTheWettedAnnulusEndsWhereTheHeadIsLevel) {
    // Reference by another route: the wetted radius by bisection on a centred difference of u at x,
    // then the clay flow by Simpson's rule over the annulus, Qc = pi R^2 Ks i + 2 pi Ks / Hs int r u dr.
    const double hgw = 0.2, d = kHs - hgw, alpha = std::sqrt(kKs / (kHs * kTheta));
    auto slopeAtEdge = [&](double x) {
        const Annulus a{alpha, kR0, x, kH + d, d};
        const double e = 1e-6 * x;
        return (a.U(x + e) - a.U(x - e)) / (2.0 * e);
    };
    double lo = 0.01, hi = 100.0;  // the slope is negative just beyond R and positive far out
    ASSERT_LT(slopeAtEdge(lo), 0.0);
    ASSERT_GT(slopeAtEdge(hi), 0.0);
    for (int k = 0; k < 200; ++k) {
        const double m = (lo + hi) / 2.0;
        (slopeAtEdge(m) < 0.0 ? lo : hi) = m;
    }
    const Annulus a{alpha, kR0, hi, kH + d, d};
    const int n = 20000;
    const double step = (a.x - a.R) / n;
    double integral = 0.0;
    for (int k = 0; k <= n; ++k) {
        const double r = a.R + k * step;
        const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
        integral += w * r * a.U(r);
    }
    integral *= step / 3.0;
    const double qc = kPi * kR0 * kR0 * kKs * (kH + d) / kHs + 2.0 * kPi * kKs / kHs * integral;
    const double expected = qc * kN * kPerHectareToMetresPerYear;

    for (double C : {1.0, 1.7}) {
        const double rate = DorvHoleLeakageRate(kKs, kN, kR0, 0.0, hgw, kH, kHs, kKom, kInf, kTheta, C);
        EXPECT_NEAR(Relative(rate, expected), 0.0, 1e-5) << "C = " << C << ": " << rate << " m/a against "
                                                         << expected << " (wetted radius " << a.x << " m)";
    }
    // The head d kept at the edge lowers the gradient there, so less flows than with it ignored.
    EXPECT_LT(DorvHoleLeakageRate(kKs, kN, kR0, 0.0, hgw, kH, kHs, kKom, kInf, kTheta, 1.0),
              DorvHoleLeakageRate(kKs, kN, kR0, 0.0, hgw, kH, kHs, kKom, kInf, kTheta, 0.0));
}

TEST(LeakageHoles, TheOrificeLimitsAVeryTransmissiveInterfaceOrPermeableClay) {
    // Qo = 1.1432755e-4 m3/s (see the orifice test); Qo * 2.5 * 3153.6 = 0.90135840 m/a.
    const double orificeRate = 0.9013583979;
    EXPECT_NEAR(DorvHoleLeakageRate(1e-5, kN, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, 1e-3, 1.0), orificeRate,
                1e-8)
        << "transmissive interface over a permeable clay";
    // Without clay the hole alone limits the flow.
    EXPECT_NEAR(DorvHoleLeakageRate(kKs, kN, kR0, 0.0, 0.2, kH, 0.0, kKom, kInf, kTheta, 1.0), orificeRate,
                1e-8)
        << "no clay thickness";
}

TEST(LeakageHoles, ZeroHeadHolesOrClayGiveNoLeakage) {
    EXPECT_EQ(DorvHoleLeakageRate(kKs, kN, kR0, 0.0, 0.2, 0.0, kHs, kKom, kInf, kTheta, 1.0), 0.0) << "h = 0";
    EXPECT_EQ(DorvHoleLeakageRate(kKs, 0.0, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, kTheta, 1.0), 0.0) << "n = 0";
    EXPECT_EQ(DorvHoleLeakageRate(0.0, kN, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, kTheta, 1.0), 0.0) << "Ks = 0";
    // No interface transmissivity: only the zone of radius R passes, pi R^2 Ks i with R = 0.05 m,
    // i = (0.3 + 0.4) / 0.6: 3.14159 * 0.0025 * 1e-9 * 1.1666667 = 9.1629708e-12 m3/s.
    EXPECT_NEAR(DorvHoleLeakageRate(kKs, kN, kR0, 0.05, 0.2, kH, kHs, kKom, kInf, 0.0, 1.0),
                9.1629708e-12 * kN * kPerHectareToMetresPerYear, 1e-15)
        << "theta = 0";
}

TEST(LeakageHoles, FiniteAndBelowTheOrificeLimitOverSaneInputs) {
    for (double ks : {1e-10, 1e-8})
        for (double theta : {1e-12, 1.6e-8, 1e-6})
            for (double R0 : {0.0, 0.1, 1.0})
                for (double C : {0.0, 1.0})
                    for (double h : {0.01, 3.0}) {
                        const double rate =
                            DorvHoleLeakageRate(ks, kN, kR0, R0, 0.2, h, kHs, kKom, kInf, theta, C);
                        const double orifice =
                            LeakOrificeFlow(kR0, h, kKom, kInf, 50) * kN * kPerHectareToMetresPerYear;
                        EXPECT_TRUE(std::isfinite(rate) && rate > 0.0 && rate <= orifice)
                            << rate << " m/a for Ks " << ks << " theta " << theta << " R0 " << R0 << " C "
                            << C << " h " << h;
                    }
}

// The rounding and conversion step.
TEST(LeakageHoles, RateIsRoundedInMetresPerYearThenConverted) {
    const double rate = DorvHoleLeakageRate(kKs, kN, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, kTheta, 1.0);
    const double v =
        DorvHoleLeakage(VelocityUnits("cm/a"), kKs, kN, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, kTheta, 1.0);
    EXPECT_NEAR(v, RoundUpToFigures(rate, 4) * 100.0, 1e-12) << "4 figures in m/a, then cm/a";
    EXPECT_GE(v, rate * 100.0) << "rounded up";
    // No head: 0 at once.
    EXPECT_EQ(
        DorvHoleLeakage(VelocityUnits("cm/a"), kKs, kN, kR0, 0.0, 0.2, 0.0, kHs, kKom, kInf, kTheta, 1.0),
        0.0);
    // With the editors' rounding: the orifice-limited 0.90135840 m/a rounds up to 0.9014 m/a, which is
    // 0.9014 / 365 = 2.4695890e-3 m/day.
    const double day =
        DorvHoleLeakage(VelocityUnits("m/day"), 1e-5, kN, kR0, 0.0, 0.2, kH, kHs, kKom, kInf, 1e-3, 1.0);
    EXPECT_NEAR(day, 0.9014 / 365.0, 1e-15) << "rounded up, then converted";
}

// ---- Wrinkles ------------------------------------------------------------------------------------

TEST(LeakageWrinkles, TheSmallerOfTheWrinkleBandAndTheHole) {
    // hgw = 0.2 m: d = 0.4 m, G = 0.7 m; bw = 0.2 m (b = 0.1 m), lw = 10 m.
    // P = 2 * 1e-9 * 10 * 0.7 / 0.6 = 2.3333333e-8 m2/s; the band is wetted until the head has
    // decayed from 0.7 to 0.4: Qmax = P (b + (1 - 0.4 / 0.7) / alpha) = P (0.1 + 0.42857143 / 0.32274861)
    // = 2.3333333e-8 * 1.4278783 = 3.3317200e-8 m3/s; * 2.5 * 3153.6 = 2.6267281e-4 m/a.
    const double wide = DorvWrinkleLeakageRate(kKs, kN, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0);
    EXPECT_NEAR(Relative(wide, 2.6267280561e-4), 0.0, 1e-9) << "the band limits a 5 mm hole: " << wide;
    // A 0.01 mm hole delivers only 0.6 * 3.14159e-10 * 2.4261079 = 4.5731020e-10 m3/s,
    // * 2.5 * 3153.6 = 3.6054336e-6 m/a.
    const double tiny = DorvWrinkleLeakageRate(kKs, kN, 1e-5, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0);
    EXPECT_NEAR(Relative(tiny, 3.6054335918e-6), 0.0, 1e-9) << "the hole limits: " << tiny;
    // The frequency scales the result; n = 0 gives 0.
    EXPECT_NEAR(Relative(DorvWrinkleLeakageRate(kKs, 1e-3, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0),
                         wide * 1e-3 / kN),
                0.0, 1e-12);
    EXPECT_EQ(DorvWrinkleLeakageRate(kKs, 0.0, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0), 0.0);
}

TEST(LeakageWrinkles, UndefinedLogarithmsHaveTheirLimits) {
    // Groundwater at the liner's base (d = 0): the band never dries, Qmax = P (b + 1 / alpha) with
    // P = 2 * 1e-9 * 10 * 0.3 / 0.6 = 1e-8: 1e-8 * (0.1 + 3.0983866) = 3.1983866e-8 m3/s.
    EXPECT_NEAR(Relative(DorvWrinkleLeakageRate(kKs, kN, kR0, kHs, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0),
                         3.1983866e-8 * kN * kPerHectareToMetresPerYear),
                0.0, 1e-7)
        << "d = 0";
    EXPECT_EQ(DorvWrinkleLeakageRate(kKs, kN, kR0, 0.2, 0.0, kHs, kKom, kInf, kTheta, 0.2, 10.0), 0.0)
        << "h = 0";
    EXPECT_EQ(DorvWrinkleLeakageRate(0.0, kN, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0), 0.0)
        << "Ks = 0";
    // theta = 0: only the strip under the wrinkle, b P = 0.1 * 2.3333333e-8 m3/s.
    EXPECT_NEAR(Relative(DorvWrinkleLeakageRate(kKs, kN, kR0, 0.2, kH, kHs, kKom, kInf, 0.0, 0.2, 10.0),
                         2.3333333333e-9 * kN * kPerHectareToMetresPerYear),
                0.0, 1e-9)
        << "theta = 0";
}

TEST(LeakageWrinkles, RateIsRoundedThenConverted) {
    EXPECT_NEAR(
        DorvWrinkleLeakage(VelocityUnits("cm/a"), kKs, kN, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0),
        2.627e-2, 1e-13)
        << "2.6267281e-4 m/a rounds up to 2.627e-4 m/a, 2.627e-2 cm/a";
    // 2.6267281e-4 m/a rounds up to 2.627e-4 m/a.
    EXPECT_NEAR(
        DorvWrinkleLeakage(VelocityUnits("m/a"), kKs, kN, kR0, 0.2, kH, kHs, kKom, kInf, kTheta, 0.2, 10.0),
        2.627e-4, 1e-15);
}

// ---- Giroud and Bonaparte ------------------------------------------------------------------------

constexpr int kCircular = 0, kLong = 1, kGood = 0, kPoor = 1, kPermeation = 0, kNoPermeation = 1;
constexpr double kGm = 0.0015;  // geomembrane thickness, m

TEST(LeakageGiroud, HandCalculations) {
    // Circular hole of 1 cm2, good contact, h = 0.3 m, Ks = 1e-9 m/s, ts = 0.6 m, 2.5 per hectare:
    // R = 0.26 * 1e-4^0.05 * 0.3^0.45 * 1e-9^-0.13 = 0.26 * 0.6309573 * 0.5817091 * 14.791084 = 1.4114903 m;
    // r0 = sqrt(0.31830988148e-4) = 5.6418958e-3 m; F = 1 + 0.3 / (1.2 ln 250.18) = 1.0452720;
    // Q = 0.21 * F * 1e-4^0.1 * 0.3^0.9 * 1e-9^0.74 = 0.21 * 1.0452720 * 0.3981072 * 0.3383855 * 2.1877616e-7
    //   = 6.4693065e-9 m3/s; q = Q * 2.5e-4 m/s = 1.6173266e-12 m/s = 5.1004012e-5 m/a.
    EXPECT_NEAR(Relative(GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4,
                                       0, 0, kGm),
                         5.100401235e-5),
                0.0, 1e-8);
    // Long hole 2 m by 1 cm, poor contact, 3 per acre:
    // Rb = 0.61 * 0.01^0.1 * 0.5817091 * 14.791084 = 3.3115735 m; ln(2 Rb / B) = ln 662.31 = 6.4957;
    // F1 = 1 + 0.3 / (0.6 * 6.4957) = 1.0769735, F2 = 1.0384868;
    // Q = 1.22 * F1 * 1.99 * 0.01^0.1 * 0.5817091 * 1e-9^0.87 + 1.15 * F2 * 0.01^0.2 * 0.3383855
    // * 2.1877616e-7
    //   = 1.4194578e-8 + 3.5197185e-8 m3/s; * 3 * 2.471053828e-4 * 31536000 = 1.1546879e-3 m/a.
    EXPECT_NEAR(
        Relative(GiroudLeakage(1e-9, 0.3, 0.6, 3.0, "acre", kLong, kPoor, kNoPermeation, 0, 2.0, 0.01, kGm),
                 1.15468785919e-3),
        0.0, 1e-8);
}

TEST(LeakageGiroud, PermeationAndNoHoles) {
    EXPECT_EQ(GiroudLeakage(1e-9, 0.3, 0.6, 0.0, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm),
              0.0);
    // p = 0.3 * 9810 = 2943 Pa: kp = 1e-22 * 2943^2 = 8.661249e-16, over 1.5 mm 5.774166e-13 m/s
    // = 1.8209410e-5 m/a.
    EXPECT_NEAR(GiroudLeakage(1e-9, 0.3, 0.6, 0.0, "hectare", kCircular, kGood, kPermeation, 1e-4, 0, 0, kGm),
                2.73141148464e-8 / 0.0015, 1e-17);
    // Twice as thick, half the permeation.
    EXPECT_NEAR(
        GiroudLeakage(1e-9, 0.3, 0.6, 0.0, "hectare", kCircular, kGood, kPermeation, 1e-4, 0, 0, 0.003),
        2.73141148464e-8 / 0.003, 1e-17);
    // 6 m of head is 58860 Pa, above 55000 Pa: 3e-13 / 0.0015 = 2e-10 m/s = 6.3072e-3 m/a, on top of
    // the holes.
    const double holes =
        GiroudLeakage(1e-9, 6.0, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    EXPECT_NEAR(GiroudLeakage(1e-9, 6.0, 0.6, 2.5, "hectare", kCircular, kGood, kPermeation, 1e-4, 0, 0, kGm),
                holes + 6.3072e-3, 1e-15);
    // The hand calculation's hole and head with permeation: 5.1004012e-5 + 1.8209410e-5 m/a.
    EXPECT_NEAR(Relative(GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kCircular, kGood, kPermeation, 1e-4, 0,
                                       0, kGm),
                         6.921342e-5),
                0.0, 1e-6);
    // A geomembrane without thickness adds no permeation (and no infinity).
    EXPECT_EQ(GiroudLeakage(1e-9, 0.3, 0.6, 0.0, "hectare", kCircular, kGood, kPermeation, 1e-4, 0, 0, 0.0),
              0.0);
    EXPECT_EQ(GiroudLeakage(1e-9, 0.3, 0.6, 0.0, "hectare", kCircular, kGood, kPermeation, 1e-4, 0, 0, -1.0),
              0.0);
}

TEST(LeakageGiroud, ContactUnitsAndShape) {
    // A thick liner makes every thickness factor 1, so only the coefficients differ.
    const double thick = 1e9;
    const double good =
        GiroudLeakage(1e-9, 0.3, thick, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    const double poor =
        GiroudLeakage(1e-9, 0.3, thick, 2.5, "hectare", kCircular, 7, kNoPermeation, 1e-4, 0, 0, kGm);
    EXPECT_NEAR(poor / good, 1.15 / 0.21, 1e-9) << "any non-zero contact is poor";
    // "Hectare" is not "hectare": taken per acre, 2.471053828 times as much per unit area.
    const double acre =
        GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "Hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    const double hectare =
        GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    EXPECT_NEAR(acre / hectare, 2.471053828, 1e-9);
    // A long hole as long as it is wide is a circular hole of area B^2.
    const double square =
        GiroudLeakage(1e-9, 0.3, thick, 2.5, "hectare", kLong, kPoor, kNoPermeation, 0, 0.01, 0.01, kGm);
    const double round =
        GiroudLeakage(1e-9, 0.3, thick, 2.5, "hectare", kCircular, kPoor, kNoPermeation, 1e-4, 0, 0, kGm);
    EXPECT_NEAR(Relative(square, round), 0.0, 1e-12);
}

TEST(LeakageGiroud, UndefinedThicknessFactorsAreLeftOut) {
    // No liner thickness: the factor is 1, as for an infinitely thick liner.
    const double none =
        GiroudLeakage(1e-9, 0.3, 0.0, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    const double thick =
        GiroudLeakage(1e-9, 0.3, 1e12, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm);
    EXPECT_NEAR(Relative(none, thick), 0.0, 1e-12);
    // A 100 m2 hole has a wetted radius below its own radius (ln(R / r0) < 0): finite, factor 1.
    const double huge =
        GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 100.0, 0, 0, kGm);
    EXPECT_TRUE(std::isfinite(huge) && huge > 0.0) << huge;
    // No hole area, width or head: no hole flow.
    EXPECT_EQ(GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 0.0, 0, 0, kGm),
              0.0);
    EXPECT_EQ(GiroudLeakage(1e-9, 0.3, 0.6, 2.5, "hectare", kLong, kGood, kNoPermeation, 0, 2.0, 0.0, kGm),
              0.0);
    EXPECT_EQ(GiroudLeakage(1e-9, 0.0, 0.6, 2.5, "hectare", kCircular, kGood, kNoPermeation, 1e-4, 0, 0, kGm),
              0.0);
}

}  // namespace
}  // namespace quellix
