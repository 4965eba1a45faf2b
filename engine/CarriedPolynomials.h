#pragma once

#include "engine/ExtendedMath.h"

#include <cstddef>
#include <vector>

namespace quellix {

// The pieces of a profile that a period hands over to the next: the profile is cut into pieces of Steps
// equal steps, on each of which it is the polynomial through its values at the piece's Steps + 1 points.
// The functions are built for the engine's pieces (Engine::CarriedPieceSteps) alone.

// The weights of pieces of Steps equal steps of length L / Steps: down[q] integrate from the piece's
// point q to its end, up[q] from its start to its point Steps − q (the values taken from the end).
template <int Steps>
struct PieceWeights {
    ExtComplex down[Steps][Steps + 1], up[Steps][Steps + 1];
    ExtComplex decay[Steps];             // e^(−Q L (Steps − q) / Steps)
    long double grow[Steps + 1] = {};    // e^(a L q / Steps)
    long double shrink[Steps + 1] = {};  // e^(−a L q / Steps)
};

// The weights of one piece of length L for the roots m1 = a + Q (down) and −m2 = Q − a (up), with
// e^(−m1 ℓ L) = e^(−a ℓ L) e^(−Q ℓ L) and e^(m2 ℓ L) = e^(a ℓ L) e^(−Q ℓ L); those from every point of
// the piece when all (else the whole piece's alone).
template <int Steps>
void SetPieceWeights(PieceWeights<Steps>& w, long double a, const ExtComplex& Q, long double L, bool up,
                     bool all);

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
                    long double a, const ExtComplex& Q, const PieceWeights<Steps>* given,
                    std::vector<ExtComplex>& down, std::vector<ExtComplex>* up, bool all, bool ends = false);

// k h / K for k = 0 … K.
std::vector<double> UniformPoints(double h, std::size_t K);

// The points z and the middle of every step between them.
std::vector<double> RefinedPoints(const std::vector<double>& z);

// The values at the points `to` of the polynomials through `values` at the points `from` (pieces of
// Steps steps, `stride` values to a point), 0 beyond the last point of `from`. Where the points of `to`
// refine the pieces of `from`, the polynomials are the same.
template <int Steps>
std::vector<double> Resampled(const std::vector<double>& from, const std::vector<double>& values,
                              std::size_t stride, const std::vector<double>& to);

// Whether the values g at the points z agree with the polynomials through every r-th of them (pieces
// of Steps r points' steps), at every point between and in each piece's integral against the pieces'
// rule over all the points. Every value holds the inversion's error, up to `relative` of it plus
// `floor` (times the length, for an integral): a value may differ from the polynomial by its own error
// and the polynomial's (its weights' magnitudes times the error), an integral by twice the error. The
// pieces that disagree are marked in bad. With a fade, a piece's tolerances grow by e^(fade z) from its
// start z on (z from the first point).
template <int Steps>
bool PiecesAgree(const std::vector<double>& z, const std::vector<double>& g, double relativeAt,
                 double floorAt, std::vector<char>& bad, std::size_t r, double fade = 0.0);

}  // namespace quellix
