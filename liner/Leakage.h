#pragma once

#include "model/units/WorkingUnits.h"

#include <string_view>

namespace quellix {

// Geomembrane leakage calculators of the liner editors. Free functions without state; every input is
// in SI units (m, m/s, m2/s, holes per hectare unless stated). The LEAK calculators (holes, wrinkles)
// give the Darcy velocity through the liner system; Giroud and Bonaparte gives m/a for its callers to
// convert.

// The LEAK velocities are rounded up (away from zero) to this many significant figures in m/a before
// they are converted into the working velocity unit.
constexpr int kLeakageFigures = 4;

// Modified Bessel functions of the first (I) and second (K) kind, orders 0 and 1, by the polynomial
// approximations of Abramowitz and Stegun 9.8.1 to 9.8.8 (relative error below about 2e-7). K0 and
// K1 take x > 0; I0 and I1 are even and odd in x.
long double BesselI0(long double x);
long double BesselI1(long double x);
long double BesselK0(long double x);
long double BesselK1(long double x);

// Coefficients of the radial head I0/K0 solution between radii b and c (m), alpha in 1/m.
long double LeakCoefficientA(long double alpha, long double b, long double c);
long double LeakCoefficientB(long double alpha, long double b, long double c);
// N / D with N = -alpha K1(alpha p) I0(alpha q) - alpha K0(alpha q) I1(alpha p) and
// D = K0(alpha s) I0(alpha q) - K0(alpha q) I0(alpha s); N * 1e30 when D is exactly 0.
long double LeakBesselRatio(long double alpha, long double p, long double q, long double s);
// The radial head gradient at the wetted radius x (m) whose root is that radius; h leachate head,
// d = Hs - hgw (m), R the radius of the zone under the hole (m), C 0 or 1 (the head d at x counts).
double LeakRadiusFunction(double h, double d, double alpha, double x, double R, int C);

// Flow (m3/s) through one hole of radius r (m) under head h (m) that the hole (orifice) and the
// drainage layer above it (conductivity KOM m/s, infiltration I m/s) can deliver, by at most
// maxSteps bisection steps. 0 when r, h, KOM or I is not positive (nothing reaches the hole).
double LeakOrificeFlow(double r, double h, double KOM, double I, int maxSteps);

// Holes by the LEAK method: the leakage rate in m/a, not rounded. Ks clay conductivity (m/s), n holes
// per hectare, r0 hole radius, R0 wrinkle radius (raised to r0), hgw groundwater head, h leachate
// head, Hs clay thickness (m), KOM (m/s), I infiltration (m/s), theta interface transmissivity (m2/s),
// C the switch CFLAG (its whole-number part not 0 counts as 1). 0 when h <= 0.
double DorvHoleLeakageRate(double Ks, double n, double r0, double R0, double hgw, double h, double Hs,
                           double KOM, double I, double theta, double C);
// The same, rounded up to kLeakageFigures in m/a and converted into units.VelocityUnit.
double DorvHoleLeakage(const WorkingUnits& units, double Ks, double n, double r0, double R0, double hgw,
                       double h, double Hs, double KOM, double I, double theta, double C);

// Holes in wrinkles by the LEAK method: the leakage rate in m/a, not rounded. n holes in wrinkles per
// hectare, Rw hole radius, bw and lw wrinkle width and length (m); the rest as for holes. 0 when
// h <= 0.
double DorvWrinkleLeakageRate(double Ks, double n, double Rw, double hgw, double h, double Hs, double KOM,
                              double I, double theta, double bw, double lw);
// The same, rounded up to kLeakageFigures in m/a and converted into units.VelocityUnit.
double DorvWrinkleLeakage(const WorkingUnits& units, double Ks, double n, double Rw, double hgw, double h,
                          double Hs, double KOM, double I, double theta, double bw, double lw);

// A leakage rate in m/a, already rounded, in the working velocity unit.
double LeakageVelocity(double metresPerYear, const WorkingUnits& units);

// Giroud and Bonaparte: leakage in m/a, not rounded. Ks (m/s), h head (m), ts clay thickness (m),
// n holes per `unit` ("hectare" exactly, any other text acres), type 0 circular (area a, m2) else long
// (length L, width B, m), contact 0 good else poor, permeation 0 adds the permeation through the
// intact geomembrane of thickness tGM (m), kp / tGM in m/s, any other value not. A tGM not above 0
// adds no permeation.
double GiroudLeakage(double Ks, double h, double ts, double n, std::string_view unit, int type, int contact,
                     int permeation, double a, double L, double B, double tGM);

}  // namespace quellix
