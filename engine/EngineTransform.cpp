#include "engine/Engine.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quellix {

namespace {

// exp(z) and expm1(z) = exp(z) − 1 from one real expm1 and one sine-cosine pair; expm1 keeps its digits
// where exp(z) is close to 1.
inline void ExpWithExpm1(const ExtComplex& z, ExtComplex& e, ExtComplex& em1) {
    long double s;
    long double c;
    SinCos(z.imag(), &s, &c);
    const long double x = z.real();
    // One of the two real exponentials: expm1 only where e^x − 1 would lose digits.
    const bool small = std::abs(x) < 0.5L;
    const long double ex = small ? 0.0L : std::exp(x);
    const long double x1 = small ? std::expm1(x) : ex - 1.0L;
    const long double exSmall = small ? x1 + 1.0L : ex;
    // cos y − 1 without the cancellation near y = 0.
    const long double cm1 = c > 0.0L ? -s * s / (1.0L + c) : c - 1.0L;
    e = {exSmall * c, exSmall * s};
    em1 = {x1 * c + cm1, exSmall * s};
}

// Values of a smaller modulus are taken as zero by the elimination and the inversion.
constexpr long double kFlush = 1e-100L;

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
    PrepareInterfaceScales();
    SublayerRepeats.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
    for (int j = 2; j <= NSublayers; ++j) SublayerRepeats[j] = InputsMatchAbove(j) ? 1 : 0;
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
    TransformS = ExtComplex(sReal, sImag);
    const std::size_t size = static_cast<std::size_t>(MaxNodes) + 1;
    if (SystemRows.size() < size) SystemRows.resize(size);
    if (RightHandSide.size() < size) RightHandSide.resize(size);
    if (Solution.size() < size) Solution.resize(size);
    const std::vector<long double>& S = InterfaceScale;

    const ExtComplex zero;
    for (int i = NInterfaces + 1; i <= NUnknowns; ++i) {
        SystemRows[i][1] = SystemRows[i][2] = SystemRows[i][3] = zero;
        RightHandSide[i] = zero;
    }

    // The rows are the flux balances of the interfaces, row i divided by S_i, in the unknowns c_i / S_i:
    // row j takes the bottom of the block of sublayer j − 1 and the top of that of sublayer j, each row
    // written once.
    NFracturedSublayers = 0;
    CarriedWeightsSublayer = 0;
    ExtComplex lower;     // A21 of the sublayer above
    ExtComplex diagonal;  // A22 of the sublayer above
    ExtComplex rhs;       // its BlockRhsBottom
    // Without an initial profile the profile terms of every sublayer are zero.
    const bool profileTerms = std::abs(ProfileOn - 1.0) <= 1e-6;
    for (int j = 1; j <= NSublayers; ++j) {
        if (j > 1 && SameSublayerInputs(j)) {
            // The roots and the block of the sublayer above; only the initial-profile terms differ.
            if (profileTerms) SublayerProfileTerms(j, 0);
        } else {
            SublayerCoefficients(j, 0);
        }
        std::array<ExtComplex, 4>& row = SystemRows[j];
        row[1] = lower;
        row[2] = ExtComplex(SinkInflow[j], 0.0L) + diagonal + BlockA11;
        row[3] = BlockA12;
        RightHandSide[j] = rhs + BlockRhsTop;
        lower = BlockA21;
        diagonal = BlockA22;
        rhs = BlockRhsBottom;
    }
    std::array<ExtComplex, 4>& last = SystemRows[NInterfaces];
    last[1] = lower;
    last[2] = ExtComplex(SinkInflow[NInterfaces], 0.0L) + diagonal;
    last[3] = zero;
    RightHandSide[NInterfaces] = rhs;

    // The flux values (slots n + 1 and n + 2) from the rows as assembled: divided by s + decay, they are
    // the cumulative masses through the top and the base. The coefficients are those of the scaled rows.
    const int n = NInterfaces;
    const ExtComplex sTop = TransformS + DecayRate[n + 1];
    const ExtComplex sBase = TransformS + DecayRate[n + 2];
    TopFluxConst = RightHandSide[1] / sTop;
    TopFluxCoeff1 = SystemRows[1][2] / sTop;
    TopFluxCoeff2 = SystemRows[1][3] / sTop;
    BaseFluxConst = -RightHandSide[n] / sBase;
    BaseFluxCoeff1 = -SystemRows[n][1] / sBase;
    BaseFluxCoeff2 = -SystemRows[n][2] / sBase;

    switch (TopBoundary) {
        case 2:
            SystemRows[1][2] = 1.0L;
            SystemRows[1][3] = zero;
            RightHandSide[1] = sTop == zero ? zero : SourceConc / sTop / S[1];
            break;
        case 3: {
            const long double H = RefHeight;
            SystemRows[1][2] = (SystemRows[1][2] + CollectedFlux) / H / sTop + 1.0L;
            SystemRows[1][3] = SystemRows[1][3] / H / sTop;
            RightHandSide[1] = (SourceConc / sTop + static_cast<long double>(SourceRate) / sTop / sTop +
                                (1.0L - TransformS / (TransformS + SourceDecayRate)) * WasteThickness *
                                    UndissolvedMass / H / sTop) /
                                   S[1] +
                               TopFluxConst / H;
            break;
        }
        default:
            break;
    }

    switch (BottomBoundary) {
        case 2:
            SystemRows[n][1] = zero;
            SystemRows[n][2] = 1.0L;
            RightHandSide[n] = BaseConc / sBase / S[n];
            break;
        case 3: {
            const long double nb = BasePorosity;
            const long double hb = BaseThickness;
            SystemRows[n][1] = -SystemRows[n][1] / nb / hb / sBase;
            SystemRows[n][2] =
                -SystemRows[n][2] / nb / hb / sBase - (BaseVelocity / BaseLength) / sBase - 1.0L;
            RightHandSide[n] = BaseFluxConst / nb / hb - InitialConc[n] / sBase / S[n];
            break;
        }
        case 4:
            // An infinitely thick layer with the properties of the last sublayer below the base; the
            // loop above has just left that sublayer's roots.
            SublayerProfileTerms(NSublayers, 1);
            SystemRows[n][2] += HalfSpaceCoeff;
            RightHandSide[n] += BlockRhsTop;
            break;
        default:
            break;
    }

    SolveTridiagonal();

    // Back to the concentrations; the flushes below compare their moduli.
    for (int i = 1; i <= n; ++i) Solution[i] *= S[i];
    if (ModulusBelow(Solution[n - 1], 1.0L, 1e-200L)) Solution[n - 1] = zero;
    Solution[n + 1] =
        (TopFluxCoeff1 * Solution[1] / S[1] + TopFluxCoeff2 * Solution[2] / S[2] - TopFluxConst) * S[1];
    Solution[n + 2] =
        (BaseFluxCoeff1 * Solution[n - 1] / S[n - 1] + BaseFluxCoeff2 * Solution[n] / S[n] - BaseFluxConst) *
        S[n];
    if (BottomBoundary == 3) {
        Solution[n + 3] = Solution[n] * BaseVelocity * BasePorosity * BaseWidth * BaseThickness / sBase;
    }
    if (InvertCarriedPoints) CarriedPointValues();
}

// The two roots of sublayer j and its block in the scaled unknowns: top flux = A11 c(top) + A12 c(bottom),
// minus the flux at the bottom = A21 c(top) + A22 c(bottom) (the flux is the advective and dispersive flux
// downwards), with A12 and A21 multiplied by S(bottom) / S(top) and S(top) / S(bottom): then, with
// x = Q h, A11 = nD (a + Q coth x), A22 = nD (Q coth x − a) and A12 = A21 = −nD Q / sinh x, bounded for
// every a h and Q h. The constant terms of the initial profile follow. halfSpace 1 describes an
// infinitely thick layer with the properties of sublayer j below the base and leaves the block as it is.
void Engine::SublayerCoefficients(int j, int halfSpace) {
    SublayerRoots(j);
    if (halfSpace == 0) {
        const long double h = SublayerThickness[j];
        const ExtComplex Q = RootHalfGap;
        ExpoPlus = RootPlus * h;
        ExpoMinus = RootMinus * h;
        // With r = exp(−2x), |r| ≤ 1: coth x − 1 = 2 r / (1 − r) and 1 / sinh x = 2 exp(−x) / (1 − r), and
        // 1 − r = −expm1(−x) (2 + expm1(−x)) keeps its digits for a small x.
        ExtComplex em;
        ExtComplex em1;
        ExpWithExpm1(-Q * h, em, em1);
        const ExtComplex r = em * em;
        const ExtComplex inverse = 1.0L / (-em1 * (2.0L + em1));
        const ExtComplex cothMinusOne = 2.0L * r * inverse;
        const ExtComplex qCoth = Q * cothMinusOne;
        BlockA11 = SublayerND * (RootPlus + qCoth);
        BlockA22 = SublayerND * (qCoth - RootMinus);
        BlockA12 = BlockA21 = -2.0L * SublayerND * Q * em * inverse;
        const long double phase = PhaseFactor[j];
        if (phase != 1.0L) {
            BlockA11 *= phase;
            BlockA12 *= phase;
            BlockA21 *= phase;
            BlockA22 *= phase;
        }
    }
    SublayerProfileTerms(j, halfSpace);
}

// The two roots of sublayer j, Q and the coefficient of an infinitely thick layer of its properties.
void Engine::SublayerRoots(int j) {
    const long double E = EffectiveDispersion[j];
    const long double a = AdvectionTerm[j];
    const long double a2 = AdvectionTermSq[j];
    const long double removal = SinkRemoval[j];
    const ExtComplex sl = TransformS + DecayRate[j];

    // w = Q² − a², so that the smaller root follows without cancellation.
    ExtComplex w;
    if (E > 0.0L) {
        SublayerND = static_cast<long double>(LayerDispersion[j]) * LayerPorosity[j];
        w = sl / E + removal / SublayerND;
        ProfileDivisor = E;
    } else {
        SublayerND = -E;
        const long double capacity =
            (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * LayerPorosity[j];
        FractureTransferSeries(j);
        w = (sl * (MatrixTransfer + capacity) + removal) / SublayerND;
        ProfileDivisor = SublayerND;
    }
    const ExtComplex Q = std::sqrt(a2 + w);
    RootHalfGap = Q;
    if (a >= 0.0L) {
        RootPlus = a + Q;
        RootMinus = -w / RootPlus;
    } else {
        RootMinus = a - Q;
        RootPlus = -w / RootMinus;
    }
    HalfSpaceCoeff = RootPlus * SublayerND;
}

// The initial-profile terms of sublayer j (whose roots and block are in the working values), scaled as
// the rows they enter: BlockRhsTop of row j (or of the base row for halfSpace 1), BlockRhsBottom of row
// j + 1.
void Engine::SublayerProfileTerms(int j, int halfSpace) {
    BlockRhsTop = BlockRhsBottom = ExtComplex();
    if (std::abs(ProfileOn - 1.0) > 1e-6) return;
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
    // The initial profile c0 exp(g z) within the sublayer: the particular solution is −U exp(g z).
    const long double g = InitialLogGradient[j];
    const long double phase = PhaseFactor[j];
    const ExtComplex d = ProfileDivisor * (g - RootPlus) * (g - RootMinus);
    const ExtComplex K = (RootPlus + RootMinus - g) * SublayerND;
    if (halfSpace == 1) {
        // The layer below the base continues the profile from the concentration at the base.
        ParticularTop = InitialConc[NInterfaces] / d;
        BlockRhsTop = (K - HalfSpaceCoeff) * ParticularTop * phase / InterfaceScale[NInterfaces];
    } else {
        ParticularTop = InitialConc[j] / d;
        ParticularBottom = InitialConc[j + 1] / d;
        ScaledBlockRhs(j, K * phase);
    }
}

// BlockRhsTop = K U − A11 U − A12 V and BlockRhsBottom = −K V − A21 U − A22 V of the physical rows, for
// the particular amplitudes U (top) and V (bottom) of sublayer j, in the scaled rows.
void Engine::ScaledBlockRhs(int j, const ExtComplex& K) {
    const ExtComplex U = ParticularTop / InterfaceScale[j];
    const ExtComplex V = ParticularBottom / InterfaceScale[j + 1];
    BlockRhsTop = (K - BlockA11) * U - BlockA12 * V;
    BlockRhsBottom = -(K + BlockA22) * V - BlockA21 * U;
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

}  // namespace quellix
