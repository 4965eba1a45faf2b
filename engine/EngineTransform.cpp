// The finite-layer solution in the Laplace domain: the scaled rows and their tridiagonal solver.
#include "engine/Engine.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace quellix {

namespace {

// exp(z) and expm1(z) = exp(z) − 1 from one real expm1 and one sine-cosine pair; expm1 keeps its digits
// where exp(z) is close to 1.
template <class Real>
inline void ExpWithExpm1(const std::complex<Real>& z, std::complex<Real>& e, std::complex<Real>& em1) {
    Real s;
    Real c;
    if constexpr (std::is_same_v<Real, long double>) {
        SinCos(z.imag(), &s, &c);
    } else {
        ::sincos(z.imag(), &s, &c);
    }
    const Real x = z.real();
    // One of the two real exponentials: expm1 only where e^x − 1 would lose digits.
    const bool small = std::abs(x) < Real(0.5);
    const Real ex = small ? Real(0) : std::exp(x);
    const Real x1 = small ? std::expm1(x) : ex - Real(1);
    const Real exSmall = small ? x1 + Real(1) : ex;
    // cos y − 1 without the cancellation near y = 0.
    const Real cm1 = c > Real(0) ? -s * s / (Real(1) + c) : c - Real(1);
    e = {exSmall * c, exSmall * s};
    em1 = {x1 * c + cm1, exSmall * s};
}

// Values of a smaller modulus are taken as zero by the elimination and the inversion.
constexpr long double kFlush = 1e-100L;

// The precision of a solution's working values: the engine's own are extended, those of a
// DoubleTransform double.
template <class Work>
using RealOf = std::conditional_t<std::is_same_v<Work, Engine>, long double, double>;

// The largest span of the interface exponents that the double-precision solution takes: its scales
// stay within e^±100, which leaves the values and their products the whole of the double range.
constexpr long double kDoubleSpan = 200.0L;

}  // namespace

// The scales S_i = exp(φ_i − φmid) of the interface unknowns, φ_1 = 0 and φ_{j+1} = φ_j + a_j h_j, once
// for every set of advection terms (they do not depend on s).
void Engine::PrepareInterfaceScales() {
    const std::size_t size = static_cast<std::size_t>(NInterfaces) + 1;
    bool same = InterfaceExponent.size() == size;
    if (!same) InterfaceExponent.assign(size, 0.0L);
    long double phi = 0.0L;
    long double low = 0.0L;
    long double high = 0.0L;
    long double largest = 0.0L;
    for (int j = 1; j <= NSublayers; ++j) {
        const long double ah = static_cast<long double>(AdvectionTerm[j]) * SublayerThickness[j];
        largest = std::max(largest, std::abs(ah));
        phi += ah;
        if (phi != InterfaceExponent[j + 1]) {
            InterfaceExponent[j + 1] = phi;
            same = false;
        }
        low = std::min(low, phi);
        high = std::max(high, phi);
    }
    if (same && InterfaceScale.size() == size) return;
    AdvectionSpan = high - low;
    SublayerAdvection = largest;
    const long double mid = 0.5L * (high + low);
    InterfaceScale.assign(size, 1.0L);
    for (int i = 1; i <= NInterfaces; ++i) InterfaceScale[i] = std::exp(InterfaceExponent[i] - mid);
}

void Engine::PrepareTransforms() {
    RefuseSublayerKinds();
    PrepareInterfaceScales();
    SublayerRepeats.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
    for (int j = 2; j <= NSublayers; ++j) SublayerRepeats[j] = InputsMatchAbove(j) ? 1 : 0;

    // Double precision serves porous sublayers with the initial profile in its exponential form, no
    // points to carry and scales within its range.
    DoubleTransforms =
        !MatrixProfileOn && !InvertCarriedPoints && !BaseProfileCarried && AdvectionSpan <= kDoubleSpan;
    for (int j = 1; j <= NSublayers && DoubleTransforms; ++j) {
        if (EffectiveDispersion[j] <= 0.0) DoubleTransforms = false;
        if (j < static_cast<int>(CarriedProfile.size()) && !CarriedProfile[j].empty())
            DoubleTransforms = false;
    }
    if (!DoubleTransforms) return;
    for (DoubleTransform& work : InDouble) {
        work.InterfaceScale.resize(InterfaceScale.size());
        for (std::size_t i = 0; i < InterfaceScale.size(); ++i)
            work.InterfaceScale[i] = static_cast<double>(InterfaceScale[i]);
    }
}

// True when sublayer j has the inputs of sublayer j − 1, so that its roots and block are the same.
bool Engine::InputsMatchAbove(int j) const {
    const int i = j - 1;
    if (EffectiveDispersion[j] != EffectiveDispersion[i] || AdvectionTerm[j] != AdvectionTerm[i] ||
        AdvectionTermSq[j] != AdvectionTermSq[i] || DecayRate[j] != DecayRate[i] ||
        SinkRemoval[j] != SinkRemoval[i] || SublayerThickness[j] != SublayerThickness[i] ||
        PhaseFactor[j] != PhaseFactor[i] || LayerDispersion[j] != LayerDispersion[i] ||
        LayerPorosity[j] != LayerPorosity[i]) {
        return false;
    }
    if (EffectiveDispersion[j] > 0.0) return true;
    return LayerInvCapacity[j] == LayerInvCapacity[i] && MatrixPorosity[j] == MatrixPorosity[i] &&
           MatrixRetardation[j] == MatrixRetardation[i] && HalfBlock1[j] == HalfBlock1[i] &&
           HalfBlock2[j] == HalfBlock2[i] && HalfBlock3[j] == HalfBlock3[i] &&
           SublayerFractureSets[j] == SublayerFractureSets[i] &&
           SublayerFractureTerms1[j] == SublayerFractureTerms1[i] &&
           SublayerFractureTerms2[j] == SublayerFractureTerms2[i] &&
           SublayerFractureTerms3[j] == SublayerFractureTerms3[i];
}

void Engine::SolveTransform(double sReal, double sImag) {
    AssembleTransformIn(*this, sReal, sImag);
    SolveTridiagonal();
    FinishTransformIn(*this);
}

void Engine::SolveTransformsInDouble(int count, const double* sReal, const double* sImag) {
    for (int c = 0; c < count; ++c) AssembleTransformIn(InDouble[c], sReal[c], sImag[c]);
    SolveTridiagonalInDouble(count);
    for (int c = 0; c < count; ++c) FinishTransformIn(InDouble[c]);
}

// The rows of the solution at s in the working values of `work`: the engine itself, or InDouble where
// DoubleTransforms allows it (the fractured and carried terms exist in extended precision only).
template <class Work>
void Engine::AssembleTransformIn(Work& work, double sReal, double sImag) {
    using Real = RealOf<Work>;
    using Complex = std::complex<Real>;
    constexpr bool extended = std::is_same_v<Work, Engine>;
    work.TransformS = Complex(sReal, sImag);
    // The engine's own arrays are as long as its other per-node arrays; those of a double-precision
    // solution hold the column's rows and slots.
    const std::size_t size = static_cast<std::size_t>(extended ? MaxNodes : NInterfaces + 3) + 1;
    auto& rows = work.SystemRows;
    auto& rhs = work.RightHandSide;
    auto& solution = work.Solution;
    if (rows.size() < size) rows.resize(size);
    if (rhs.size() < size) rhs.resize(size);
    if (solution.size() < size) solution.resize(size);
    const std::vector<Real>& S = work.InterfaceScale;

    const Complex zero;
    for (int i = NInterfaces + 1; i <= NUnknowns; ++i) {
        rows[i][1] = rows[i][2] = rows[i][3] = zero;
        rhs[i] = zero;
    }

    // The rows are the flux balances of the interfaces, row i divided by S_i, in the unknowns c_i / S_i:
    // row j takes the bottom of the block of sublayer j − 1 and the top of that of sublayer j, each row
    // written once.
    if constexpr (extended) {
        NFracturedSublayers = 0;
        CarriedWeightsSublayer = 0;
    }
    Complex lower;     // A21 of the sublayer above
    Complex diagonal;  // A22 of the sublayer above
    Complex rhsAbove;  // its BlockRhsBottom
    // Without an initial profile the profile terms of every sublayer are zero.
    const bool profileTerms = std::abs(ProfileOn - 1.0) <= 1e-6;
    for (int j = 1; j <= NSublayers; ++j) {
        if (j > 1 && SameSublayerInputs(j)) {
            // The roots and the block of the sublayer above; only the initial-profile terms differ.
            if (profileTerms) SublayerProfileTermsIn(work, j, 0);
        } else {
            SublayerCoefficientsIn(work, j, 0);
        }
        std::array<Complex, 4>& row = rows[j];
        row[1] = lower;
        row[2] = Complex(SinkInflow[j], Real(0)) + diagonal + work.BlockA11;
        row[3] = work.BlockA12;
        rhs[j] = rhsAbove + work.BlockRhsTop;
        lower = work.BlockA21;
        diagonal = work.BlockA22;
        rhsAbove = work.BlockRhsBottom;
    }
    std::array<Complex, 4>& last = rows[NInterfaces];
    last[1] = lower;
    last[2] = Complex(SinkInflow[NInterfaces], Real(0)) + diagonal;
    last[3] = zero;
    rhs[NInterfaces] = rhsAbove;

    // The flux values (slots n + 1 and n + 2) from the rows as assembled: divided by s + decay, they are
    // the cumulative masses through the top and the base. The coefficients are those of the scaled rows.
    const int n = NInterfaces;
    const Complex sTop = work.TransformS + Real(DecayRate[n + 1]);
    const Complex sBase = work.TransformS + Real(DecayRate[n + 2]);
    work.TopFluxConst = rhs[1] / sTop;
    work.TopFluxCoeff1 = rows[1][2] / sTop;
    work.TopFluxCoeff2 = rows[1][3] / sTop;
    work.BaseFluxConst = -rhs[n] / sBase;
    work.BaseFluxCoeff1 = -rows[n][1] / sBase;
    work.BaseFluxCoeff2 = -rows[n][2] / sBase;

    switch (TopBoundary) {
        case 2:
            rows[1][2] = Real(1);
            rows[1][3] = zero;
            rhs[1] = sTop == zero ? zero : Real(SourceConc) / sTop / S[1];
            break;
        case 3: {
            const Real H = Real(RefHeight);
            rows[1][2] = (rows[1][2] + Real(CollectedFlux)) / H / sTop + Real(1);
            rows[1][3] = rows[1][3] / H / sTop;
            rhs[1] = (Real(SourceConc) / sTop + Real(SourceRate) / sTop / sTop +
                      (Real(1) - work.TransformS / (work.TransformS + Real(SourceDecayRate))) *
                          Real(WasteThickness) * Real(UndissolvedMass) / H / sTop) /
                         S[1] +
                     work.TopFluxConst / H;
            break;
        }
        default:
            break;
    }

    switch (BottomBoundary) {
        case 2:
            rows[n][1] = zero;
            rows[n][2] = Real(1);
            rhs[n] = Real(BaseConc) / sBase / S[n];
            break;
        case 3: {
            const Real nb = Real(BasePorosity);
            const Real hb = Real(BaseThickness);
            rows[n][1] = -rows[n][1] / nb / hb / sBase;
            rows[n][2] = -rows[n][2] / nb / hb / sBase - Real(BaseVelocity / BaseLength) / sBase - Real(1);
            rhs[n] = work.BaseFluxConst / nb / hb - Real(InitialConc[n]) / sBase / S[n];
            break;
        }
        case 4:
            // An infinitely thick layer with the properties of the last sublayer below the base; the
            // loop above has just left that sublayer's roots.
            SublayerProfileTermsIn(work, NSublayers, 1);
            rows[n][2] += work.HalfSpaceCoeff;
            rhs[n] += work.BlockRhsTop;
            break;
        default:
            break;
    }
}

// The slots from the solution of the rows.
template <class Work>
void Engine::FinishTransformIn(Work& work) {
    using Real = RealOf<Work>;
    using Complex = std::complex<Real>;
    const std::vector<Real>& S = work.InterfaceScale;
    auto& solution = work.Solution;
    const int n = NInterfaces;
    const Complex zero;
    // Back to the concentrations; the flushes below compare their moduli.
    for (int i = 1; i <= n; ++i) solution[i] *= S[i];
    if (ModulusBelow(solution[n - 1], Real(1), Real(1e-200L))) solution[n - 1] = zero;
    solution[n + 1] = (work.TopFluxCoeff1 * solution[1] / S[1] + work.TopFluxCoeff2 * solution[2] / S[2] -
                       work.TopFluxConst) *
                      S[1];
    solution[n + 2] = (work.BaseFluxCoeff1 * solution[n - 1] / S[n - 1] +
                       work.BaseFluxCoeff2 * solution[n] / S[n] - work.BaseFluxConst) *
                      S[n];
    if (BottomBoundary == 3) {
        const Complex sBase = work.TransformS + Real(DecayRate[n + 2]);
        solution[n + 3] = solution[n] * Real(BaseVelocity) * Real(BasePorosity) * Real(BaseWidth) *
                          Real(BaseThickness) / sBase;
    }
    if constexpr (std::is_same_v<Work, Engine>) {
        if (InvertCarriedPoints) CarriedPointValues();
    }
}

void Engine::SublayerCoefficients(int j, int halfSpace) {
    SublayerCoefficientsIn(*this, j, halfSpace);
}
void Engine::SublayerRoots(int j) {
    SublayerRootsIn(*this, j);
}
void Engine::SublayerProfileTerms(int j, int halfSpace) {
    SublayerProfileTermsIn(*this, j, halfSpace);
}
void Engine::ScaledBlockRhs(int j, const ExtComplex& K) {
    ScaledBlockRhsIn(*this, j, K);
}

// The two roots of sublayer j and its block in the scaled unknowns: top flux = A11 c(top) + A12 c(bottom),
// minus the flux at the bottom = A21 c(top) + A22 c(bottom) (the flux is the advective and dispersive flux
// downwards), with A12 and A21 multiplied by S(bottom) / S(top) and S(top) / S(bottom): then, with
// x = Q h, A11 = nD (a + Q coth x), A22 = nD (Q coth x − a) and A12 = A21 = −nD Q / sinh x, bounded for
// every a h and Q h. The constant terms of the initial profile follow. halfSpace 1 describes an
// infinitely thick layer with the properties of sublayer j below the base and leaves the block as it is.
template <class Work>
void Engine::SublayerCoefficientsIn(Work& work, int j, int halfSpace) {
    using Real = RealOf<Work>;
    using Complex = std::complex<Real>;
    SublayerRootsIn(work, j);
    if (halfSpace == 0) {
        const Real h = SublayerThickness[j];
        const Complex Q = work.RootHalfGap;
        // With r = exp(−2x), |r| ≤ 1: coth x − 1 = 2 r / (1 − r) and 1 / sinh x = 2 exp(−x) / (1 − r), and
        // 1 − r = −expm1(−x) (2 + expm1(−x)) keeps its digits for a small x.
        Complex em;
        Complex em1;
        ExpWithExpm1(-Q * h, em, em1);
        const Complex r = em * em;
        const Complex inverse = Real(1) / (-em1 * (Real(2) + em1));
        const Complex cothMinusOne = Real(2) * r * inverse;
        const Complex qCoth = Q * cothMinusOne;
        work.BlockA11 = work.SublayerND * (work.RootPlus + qCoth);
        work.BlockA22 = work.SublayerND * (qCoth - work.RootMinus);
        work.BlockA12 = work.BlockA21 = Real(-2) * work.SublayerND * Q * em * inverse;
        const Real phase = Real(PhaseFactor[j]);
        if (phase != Real(1)) {
            work.BlockA11 *= phase;
            work.BlockA12 *= phase;
            work.BlockA21 *= phase;
            work.BlockA22 *= phase;
        }
    }
    SublayerProfileTermsIn(work, j, halfSpace);
}

// The two roots of sublayer j, Q and the coefficient of an infinitely thick layer of its properties.
template <class Work>
void Engine::SublayerRootsIn(Work& work, int j) {
    using Real = RealOf<Work>;
    using Complex = std::complex<Real>;
    const Real E = EffectiveDispersion[j];
    const Real a = AdvectionTerm[j];
    const Real a2 = AdvectionTermSq[j];
    const Real removal = SinkRemoval[j];
    const Complex sl = work.TransformS + Real(DecayRate[j]);

    // w = Q² − a², so that the smaller root follows without cancellation.
    Complex w;
    if (E > Real(0)) {
        work.SublayerND = Real(LayerDispersion[j]) * Real(LayerPorosity[j]);
        w = sl / E + removal / work.SublayerND;
        work.ProfileDivisor = E;
    } else if constexpr (std::is_same_v<Work, Engine>) {
        SublayerND = -E;
        const long double capacity =
            (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * LayerPorosity[j];
        FractureTransferSeries(j);
        w = (sl * (MatrixTransfer + capacity) + removal) / SublayerND;
        ProfileDivisor = SublayerND;
    }
    const Complex Q = std::sqrt(a2 + w);
    work.RootHalfGap = Q;
    if (a >= Real(0)) {
        work.RootPlus = a + Q;
        work.RootMinus = -w / work.RootPlus;
    } else {
        work.RootMinus = a - Q;
        work.RootPlus = -w / work.RootMinus;
    }
    work.HalfSpaceCoeff = work.RootPlus * work.SublayerND;
}

// The initial-profile terms of sublayer j (whose roots and block are in the working values), scaled as
// the rows they enter: BlockRhsTop of row j (or of the base row for halfSpace 1), BlockRhsBottom of row
// j + 1.
template <class Work>
void Engine::SublayerProfileTermsIn(Work& work, int j, int halfSpace) {
    using Real = RealOf<Work>;
    using Complex = std::complex<Real>;
    work.BlockRhsTop = work.BlockRhsBottom = Complex();
    if (std::abs(ProfileOn - 1.0) > 1e-6) return;
    if constexpr (std::is_same_v<Work, Engine>) {
        if (halfSpace == 1 ? BaseProfileCarried
                           : j < static_cast<int>(CarriedProfile.size()) && !CarriedProfile[j].empty()) {
            // A fractured sublayer keeps its number for the matrix tables.
            if (halfSpace == 0 && EffectiveDispersion[j] <= 0.0) ++NFracturedSublayers;
            CarriedProfileTerms(j, halfSpace);
            return;
        }
        if (EffectiveDispersion[j] <= 0.0) {
            FractureInitialTerms(j, halfSpace);
            return;
        }
    }
    // The initial profile c0 exp(g z) within the sublayer: the particular solution is −U exp(g z).
    const Real g = Real(InitialLogGradient[j]);
    const Real phase = Real(PhaseFactor[j]);
    const Complex d = work.ProfileDivisor * (g - work.RootPlus) * (g - work.RootMinus);
    const Complex K = (work.RootPlus + work.RootMinus - g) * work.SublayerND;
    if (halfSpace == 1) {
        // The layer below the base continues the profile from the concentration at the base.
        work.ParticularTop = Real(InitialConc[NInterfaces]) / d;
        work.BlockRhsTop =
            (K - work.HalfSpaceCoeff) * work.ParticularTop * phase / work.InterfaceScale[NInterfaces];
    } else {
        work.ParticularTop = Real(InitialConc[j]) / d;
        work.ParticularBottom = Real(InitialConc[j + 1]) / d;
        ScaledBlockRhsIn(work, j, K * phase);
    }
}

// BlockRhsTop = K U − A11 U − A12 V and BlockRhsBottom = −K V − A21 U − A22 V of the physical rows, for
// the particular amplitudes U (top) and V (bottom) of sublayer j, in the scaled rows.
template <class Work, class Complex>
void Engine::ScaledBlockRhsIn(Work& work, int j, const Complex& K) {
    const Complex U = work.ParticularTop / work.InterfaceScale[j];
    const Complex V = work.ParticularBottom / work.InterfaceScale[j + 1];
    work.BlockRhsTop = (K - work.BlockA11) * U - work.BlockA12 * V;
    work.BlockRhsBottom = -(K + work.BlockA22) * V - work.BlockA21 * U;
}

// Thomas algorithm without pivoting over rows 1 … NInterfaces, in the scaled unknowns; the flushes
// compare the moduli of the values they stand for.
void Engine::SolveTridiagonal() {
    const int n = NInterfaces;
    const std::vector<long double>& S = InterfaceScale;
    for (int i = 2; i <= n; ++i) {
        const ExtComplex m = SystemRows[i][1] / SystemRows[i - 1][2];
        SystemRows[i][1] = ExtComplex();
        SystemRows[i][2] -= m * SystemRows[i - 1][3];
        RightHandSide[i] -= m * RightHandSide[i - 1];
        if (ModulusBelow(RightHandSide[i], S[i], kFlush)) RightHandSide[i] = ExtComplex();
    }
    Solution[n] = RightHandSide[n] / SystemRows[n][2];
    for (int i = n; i >= 2; --i) {
        if (ModulusBelow(Solution[i], S[i], kFlush)) Solution[i] = ExtComplex();
        Solution[i - 1] = (RightHandSide[i - 1] - SystemRows[i - 1][3] * Solution[i]) / SystemRows[i - 1][2];
    }
}

// The same for the first `count` systems of InDouble, row by row in step, so that each one's waits for
// its divisions overlap the others' work. The reciprocals of the pivots take the cells of the
// eliminated sub-diagonal: the back substitution divides by none.
void Engine::SolveTridiagonalInDouble(int count) {
    using Complex = std::complex<double>;
    const int n = NInterfaces;
    const double flush = static_cast<double>(kFlush);
    for (int c = 0; c < count; ++c) {
        auto& rows = InDouble[c].SystemRows;
        rows[1][1] = 1.0 / rows[1][2];
    }
    for (int i = 2; i <= n; ++i) {
        for (int c = 0; c < count; ++c) {
            DoubleTransform& work = InDouble[c];
            auto& rows = work.SystemRows;
            auto& rhs = work.RightHandSide;
            const Complex m = rows[i][1] * rows[i - 1][1];
            rows[i][2] -= rows[i][1] * rows[i - 1][3] * rows[i - 1][1];
            rows[i][1] = 1.0 / rows[i][2];
            rhs[i] -= m * rhs[i - 1];
            if (ModulusBelow(rhs[i], work.InterfaceScale[i], flush)) rhs[i] = Complex();
        }
    }
    for (int c = 0; c < count; ++c) {
        DoubleTransform& work = InDouble[c];
        work.Solution[n] = work.RightHandSide[n] * work.SystemRows[n][1];
    }
    for (int i = n; i >= 2; --i) {
        for (int c = 0; c < count; ++c) {
            DoubleTransform& work = InDouble[c];
            auto& rows = work.SystemRows;
            auto& solution = work.Solution;
            if (ModulusBelow(solution[i], work.InterfaceScale[i], flush)) solution[i] = Complex();
            solution[i - 1] = (work.RightHandSide[i - 1] - rows[i - 1][3] * solution[i]) * rows[i - 1][1];
        }
    }
}

}  // namespace quellix
