#include "liner/Leakage.h"

#include "platform/RoundUpToFigures.h"

#include "model/units/Units.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace quellix {
namespace {

// The leakage methods have always taken pi to 6 figures; the results depend on it in the 6th figure.
constexpr double kPi = 3.14159;
constexpr double kGravity = 9.81;        // m/s2
constexpr double kDischarge = 0.6;       // orifice discharge coefficient
constexpr double kHeadTolerance = 1e-4;  // relative, between the head a flow needs and h
constexpr double kRootTolerance = 1e-8;  // |F| at which the wetted radius is taken as found
constexpr int kRootSteps = 100000;
constexpr int kHoleOrificeSteps = 50;
constexpr int kWrinkleOrificeSteps = 100;
// m3/s per hole at n holes per hectare into m/a: 31,536,000 s per year over 10,000 m2 per hectare.
constexpr double kPerHectareToMetresPerYear = 3153.6;

long double Polynomial(long double t, std::initializer_list<long double> coefficients) {
    long double sum = 0.0L;
    for (auto c = std::rbegin(coefficients); c != std::rend(coefficients); ++c) sum = sum * t + *c;
    return sum;
}

}  // namespace

long double BesselI0(long double x) {
    const long double ax = std::fabs(x);
    if (ax < 3.75L) {
        const long double t = x / 3.75L;
        return Polynomial(t * t,
                          {1.0L, 3.5156229L, 3.0899424L, 1.2067492L, 0.2659732L, 0.0360768L, 0.0045813L});
    }
    return std::exp(ax) / std::sqrt(ax) *
           Polynomial(3.75L / ax, {0.39894228L, 0.01328592L, 0.00225319L, -0.00157565L, 0.00916281L,
                                   -0.02057706L, 0.02635537L, -0.01647633L, 0.00392377L});
}

long double BesselI1(long double x) {
    const long double ax = std::fabs(x);
    if (ax < 3.75L) {
        const long double t = x / 3.75L;
        return x * Polynomial(t * t, {0.5L, 0.87890594L, 0.51498869L, 0.15084934L, 0.02658733L, 0.00301532L,
                                      0.00032411L});
    }
    const long double value =
        std::exp(ax) / std::sqrt(ax) *
        Polynomial(3.75L / ax, {0.39894228L, -0.03988024L, -0.00362018L, 0.00163801L, -0.01031555L,
                                0.02282967L, -0.02895312L, 0.01787654L, -0.00420059L});
    return x < 0.0L ? -value : value;
}

long double BesselK0(long double x) {
    if (x < 2.0L) {
        const long double y = x * x / 4.0L;
        return -std::log(x / 2.0L) * BesselI0(x) +
               Polynomial(y, {-0.57721566L, 0.42278420L, 0.23069756L, 0.03488590L, 0.00262698L, 0.00010750L,
                              0.0000074L});
    }
    return std::exp(-x) / std::sqrt(x) *
           Polynomial(2.0L / x, {1.25331414L, -0.07832358L, 0.02189568L, -0.01062446L, 0.00587872L,
                                 -0.00251540L, 0.00053208L});
}

long double BesselK1(long double x) {
    if (x <= 2.0L) {
        const long double y = x * x / 4.0L;
        return std::log(x / 2.0L) * BesselI1(x) +
               (1.0L / x) * Polynomial(y, {1.0L, 0.15443144L, -0.67278579L, -0.18156897L, -0.01919402L,
                                           -0.00110404L, -0.00004686L});
    }
    return std::exp(-x) / std::sqrt(x) *
           Polynomial(2.0L / x, {1.25331414L, 0.23498619L, -0.03655620L, 0.01504268L, -0.00780353L,
                                 0.00325614L, -0.00068245L});
}

long double LeakCoefficientA(long double alpha, long double b, long double c) {
    const long double d =
        BesselK0(alpha * b) * BesselI0(alpha * c) - BesselI0(alpha * b) * BesselK0(alpha * c);
    return BesselI0(alpha * c) / d;
}

long double LeakCoefficientB(long double alpha, long double b, long double c) {
    const long double d =
        BesselK0(alpha * b) * BesselI0(alpha * c) - BesselI0(alpha * b) * BesselK0(alpha * c);
    return BesselK0(alpha * c) / d;
}

long double LeakBesselRatio(long double alpha, long double p, long double q, long double s) {
    const long double n = -alpha * BesselK1(alpha * p) * BesselI0(alpha * q) -
                          alpha * BesselK0(alpha * q) * BesselI1(alpha * p);
    const long double d =
        BesselK0(alpha * s) * BesselI0(alpha * q) - BesselK0(alpha * q) * BesselI0(alpha * s);
    // At x = R the denominator vanishes; a huge value of the right sign lets the root search go on.
    if (d == 0.0L) return n * 1e30L;
    return n / d;
}

double LeakRadiusFunction(double h, double d, double alpha, double x, double R, int C) {
    return static_cast<double>((h + d) * LeakBesselRatio(alpha, x, x, R) +
                               C * d * LeakBesselRatio(alpha, x, R, x));
}

double LeakOrificeFlow(double r, double h, double KOM, double I, int maxSteps) {
    // Without a hole, a head, a conducting drainage layer or infiltration into it the head that any
    // flow needs is infinite, and the search would only halve the flow towards 0.
    if (!(r > 0.0 && h > 0.0 && KOM > 0.0 && I > 0.0)) return 0.0;
    const double area = kPi * r * r;
    const double c1 = kDischarge * area;
    const double c3 = 2.0 * kPi * KOM;
    const double c4 = area * I;
    double q = kDischarge * area * std::sqrt(2.0 * kGravity * h);  // the free orifice flow
    double upper = q;
    double lower = 0.0;
    for (int step = 1; step <= maxSteps; ++step) {
        // The head that q needs: radial inflow through the drainage layer fed by infiltration over
        // q / I, plus the orifice head squared. q (ln(q / c4) - 1) + c4 is never negative; the max
        // keeps rounding from taking the root of a tiny negative number.
        const double radial = std::max(0.0, q * (std::log(q / c4) - 1.0) / c3 + c4 / c3);
        const double head = std::sqrt(radial + std::pow(q / c1, 4) / (4.0 * kGravity * kGravity));
        if (std::fabs(head - h) / h < kHeadTolerance) break;
        if (step == 1) {
            q /= 2.0;
        } else if (h > head) {
            lower = q;
            q = (q + upper) / 2.0;
        } else {
            upper = q;
            q = (q + lower) / 2.0;
        }
    }
    return q;
}

double DorvHoleLeakageRate(double Ks, double n, double r0, double R0, double hgw, double h, double Hs,
                           double KOM, double I, double theta, double C) {
    // No leachate on the geomembrane, no leakage (a negative head would leave the orifice flow undefined).
    if (!(h > 0.0)) return 0.0;
    const int c = std::trunc(C) != 0.0 ? 1 : 0;
    const double R = R0 < r0 ? r0 : R0;
    const double qo = LeakOrificeFlow(r0, h, KOM, I, kHoleOrificeSteps);
    // An impermeable clay passes nothing; without clay the hole alone limits the flow.
    if (!(Ks > 0.0)) return 0.0;
    if (!(Hs > 0.0)) return qo * n * kPerHectareToMetresPerYear;

    const double d = Hs - hgw;
    const double i = (h + Hs - hgw) / Hs;
    double qc = kPi * R * R * Ks * i;
    // A transmissivity of 0 leaves no wetted annulus: the clay takes only what flows under R.
    if (theta > 0.0) {
        const double alpha = std::sqrt(Ks / (Hs * theta));
        double lo, hi;
        if (c == 1 && R < 0.01) {
            lo = 100.0 * R;
            hi = 1000.0 * R;
        } else if (R < 0.5) {
            lo = 1.1 * R;
            hi = 5.0 * R;
        } else {
            lo = 1.02 * R;
            hi = 2.0 * R;
        }
        auto f = [&](double x) { return LeakRadiusFunction(h, d, alpha, x, R, c); };
        double flo = f(lo);
        double fhi = f(hi);
        for (int step = 1; step <= kRootSteps; ++step) {
            if (flo * fhi < 0.0) {
                const double m = (lo + hi) / 2.0;
                const double fm = f(m);
                if (std::fabs(fm) < kRootTolerance) break;
                if (flo * fm >= 0.0) {
                    lo = m;
                    flo = fm;
                } else {
                    hi = m;
                    fhi = fm;
                }
            } else {
                // No sign change: shift the bracket by its width towards the smaller |F|.
                const double w = hi - lo;
                if (std::fabs(fhi) > std::fabs(flo)) {
                    hi = lo;
                    fhi = flo;
                    lo = std::max(lo - w, R);
                    flo = f(lo);
                } else {
                    lo = hi;
                    flo = fhi;
                    hi = hi + w;
                    fhi = f(hi);
                    if (std::fabs(fhi) < kRootTolerance) break;
                }
            }
        }
        const long double x = hi;  // the wetted radius, m
        const long double a = alpha;
        const long double c1 = LeakCoefficientA(a, R, x) / a;
        const long double c2 = LeakCoefficientB(a, R, x) / a;
        const long double c3 = LeakCoefficientA(a, x, R) / a;
        const long double c4 = LeakCoefficientB(a, x, R) / a;
        const long double t1 = R * BesselK1(a * R) - x * BesselK1(a * x);
        const long double t2 = R * BesselI1(a * R) - x * BesselI1(a * x);
        // Flow through the wetted annulus from R to x. The products stay in long double: for a
        // large alpha x the I terms exceed the range of a double while the products do not.
        const long double annulus =
            2.0L * kPi * Ks * (i * (c1 * t1 + c2 * t2) + c * (d / Hs) * (c3 * t1 + c4 * t2));
        qc += static_cast<double>(annulus);
    }
    // The smaller limit; an undefined clay flow leaves the orifice limit.
    const double q = qc < qo ? qc : qo;
    return q * n * kPerHectareToMetresPerYear;
}

double DorvHoleLeakage(const WorkingUnits& units, double Ks, double n, double r0, double R0, double hgw,
                       double h, double Hs, double KOM, double I, double theta, double C) {
    if (h == 0.0) return 0.0;
    const double rate = DorvHoleLeakageRate(Ks, n, r0, R0, hgw, h, Hs, KOM, I, theta, C);
    return LeakageVelocity(RoundUpToFigures(rate, kLeakageFigures), units);
}

double DorvWrinkleLeakageRate(double Ks, double n, double Rw, double hgw, double h, double Hs, double KOM,
                              double I, double theta, double bw, double lw) {
    if (!(h > 0.0)) return 0.0;
    const double qo = LeakOrificeFlow(Rw, h, KOM, I, kWrinkleOrificeSteps);
    if (!(Ks > 0.0)) return 0.0;
    if (!(Hs > 0.0)) return qo * n * kPerHectareToMetresPerYear;

    const double d = Hs - hgw;
    // Flow through the clay per metre of wetted half-width, both sides of the wrinkle together.
    const double p = 2.0 * Ks * lw * (h + Hs - hgw) / Hs;
    const double b = bw / 2.0;  // half-width of the wrinkle, m
    double qmax = b * p;        // no transmissivity: only the strip under the wrinkle
    if (theta > 0.0) {
        const double alpha = std::sqrt(Ks / (Hs * theta));
        // The interface head decays as exp(-alpha y) from the wrinkle's edge; the band is wetted out
        // to where it has fallen to d. With h > 0 and d > 0 the sum d + h is positive. With d <= 0 the
        // head never falls to d and the band is unbounded (its decay factor is 0).
        double decay = 0.0;
        if (d > 0.0) {
            const double g = d + h;
            const double xs = b - std::log(d / g) / alpha;  // largest wetted half-width, m
            decay = std::exp(-alpha * (xs - b));
        }
        qmax = ((1.0 - decay) / alpha + b) * p;
    }
    // Below qmax the wetted half-width adjusts to pass exactly what the hole delivers.
    const double qw = qo > qmax ? qmax : qo;
    return qw * n * kPerHectareToMetresPerYear;
}

double DorvWrinkleLeakage(const WorkingUnits& units, double Ks, double n, double Rw, double hgw, double h,
                          double Hs, double KOM, double I, double theta, double bw, double lw) {
    const double rate = DorvWrinkleLeakageRate(Ks, n, Rw, hgw, h, Hs, KOM, I, theta, bw, lw);
    return LeakageVelocity(RoundUpToFigures(rate, kLeakageFigures), units);
}

double LeakageVelocity(double metresPerYear, const WorkingUnits& units) {
    return ConvertVelocity(metresPerYear, "m/a", units);
}

namespace {

// Giroud and Bonaparte's thickness factor 1 + h / denominator; where the denominator is not positive
// (a wetted zone no larger than the hole, or no liner thickness) the factor is undefined and is left
// out (1).
double ThicknessFactor(double h, double denominator) {
    return denominator > 0.0 ? 1.0 + h / denominator : 1.0;
}

}  // namespace

double GiroudLeakage(double Ks, double h, double ts, double n, std::string_view unit, int type, int contact,
                     int permeation, double a, double L, double B, double tGM) {
    double q = 0.0;  // flow through one hole, m3/s
    // No hole, no head or an impermeable clay: no flow (the powers below need positive values).
    if (n != 0.0 && h > 0.0 && Ks > 0.0) {
        const bool good = contact == 0;
        const double cr = good ? 0.26 : 0.61;  // wetted zone
        const double cq = good ? 0.21 : 1.15;  // circular hole or the two ends of a long one
        const double cl = good ? 0.52 : 1.22;  // straight part of a long hole
        if (type == 0) {
            if (a > 0.0) {
                const double R = cr * std::pow(a, 0.05) * std::pow(h, 0.45) * std::pow(Ks, -0.13);
                const double r0 = std::sqrt(0.31830988148 * a);
                const double f = ThicknessFactor(h, 2.0 * ts * std::log(R / r0));
                q = cq * f * std::pow(a, 0.1) * std::pow(h, 0.9) * std::pow(Ks, 0.74);
            }
        } else if (B > 0.0) {
            const double rb = cr * std::pow(B, 0.1) * std::pow(h, 0.45) * std::pow(Ks, -0.13);
            const double lnb = std::log(2.0 * rb / B);
            const double f1 = ThicknessFactor(h, ts * lnb);
            const double f2 = ThicknessFactor(h, 2.0 * ts * lnb);
            q = cl * f1 * (L - B) * std::pow(B, 0.1) * std::pow(h, 0.45) * std::pow(Ks, 0.87) +
                cq * f2 * std::pow(B, 0.2) * std::pow(h, 0.9) * std::pow(Ks, 0.74);
        }
    }
    // Leakage per unit area, m/s: n per hectare (1e-4 per m2) or per acre (1 / 4046.8564224 m2).
    double rate = q * n * (unit == "hectare" ? 1e-4 : 0.0002471053828);
    if (permeation == 0) {
        const double pressure = h * 1000.0 * 9.81;  // Pa
        // Permeation through the intact geomembrane: kp (m2/s) over its thickness gives m/s.
        const double kp = pressure > 55000.0 ? 3e-13 : 1e-22 * pressure * pressure;
        if (tGM > 0.0) rate += kp / tGM;
    }
    return rate * 60.0 * 60.0 * 24.0 * 365.0;
}

}  // namespace quellix
