#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace quellix {

namespace {

// exp(z) from one real exponential and one sine-cosine pair.
inline ExtComplex Exp(const ExtComplex& z) {
    long double s;
    long double c;
    ::sincosl(z.imag(), &s, &c);
    const long double e = std::exp(z.real());
    return {e * c, e * s};
}

// exp(z) and exp(−z) from one real exponential and one sine-cosine pair.
inline void ExpPair(const ExtComplex& z, ExtComplex& plus, ExtComplex& minus) {
    long double s;
    long double c;
    ::sincosl(z.imag(), &s, &c);
    const long double e = std::exp(z.real());
    const long double inverse = 1.0L / e;
    plus = {e * c, e * s};
    minus = {inverse * c, -inverse * s};
}

// exp(z) with the real part of the exponent bounded by limit: the modulus is at most e^limit and the
// phase is kept.
inline ExtComplex BoundedExp(const ExtComplex& z, long double limit) {
    return Exp(ExtComplex(std::min(z.real(), limit), z.imag()));
}

// Largest real part of an exponent that the block of a thick sublayer takes as it is. Beyond it the
// coefficient is astronomically large at a contour point whose contribution the inversion cannot use
// anyway; the bound only keeps every product of a few such values inside the extended range (about
// e^11356).
constexpr long double kThickBlockExponentBound = 2000.0L;

// Values of a smaller modulus are taken as zero by the elimination and the inversion.
constexpr long double kFlush = 1e-100L;

}  // namespace

void Engine::SolveTransform(double sReal, double sImag) {
    TransformS = ExtComplex(sReal, sImag);
    const std::size_t size = static_cast<std::size_t>(MaxNodes) + 1;
    if (SystemRows.size() < size) SystemRows.resize(size);
    if (RightHandSide.size() < size) RightHandSide.resize(size);
    if (Solution.size() < size) Solution.resize(size);

    const ExtComplex zero;
    for (int i = 1; i <= NUnknowns; ++i) {
        SystemRows[i][1] = SystemRows[i][2] = SystemRows[i][3] = zero;
        RightHandSide[i] = zero;
    }
    for (int i = 1; i <= NInterfaces; ++i) SystemRows[i][2] = ExtComplex(SinkInflow[i], 0.0L);

    NFracturedSublayers = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        SublayerCoefficients(j, 0);
        SystemRows[j][2] += BlockA11;
        SystemRows[j][3] += BlockA12;
        SystemRows[j + 1][1] += BlockA21;
        SystemRows[j + 1][2] += BlockA22;
        RightHandSide[j] += BlockRhsTop;
        RightHandSide[j + 1] += BlockRhsBottom;
    }

    // The flux values (slots n + 1 and n + 2) from the rows as assembled: divided by s + decay, they are
    // the cumulative masses through the top and the base.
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
            RightHandSide[1] = sTop == zero ? zero : SourceConc / sTop;
            break;
        case 3: {
            const long double H = RefHeight;
            SystemRows[1][2] = (SystemRows[1][2] + CollectedFlux) / H / sTop + 1.0L;
            SystemRows[1][3] = SystemRows[1][3] / H / sTop;
            RightHandSide[1] = SourceConc / sTop + TopFluxConst / H +
                               static_cast<long double>(SourceRate) / sTop / sTop +
                               (1.0L - TransformS / (TransformS + SourceDecayRate)) * WasteThickness *
                                   UndissolvedMass / H / sTop;
            break;
        }
        default:
            break;
    }

    switch (BottomBoundary) {
        case 2:
            SystemRows[n][1] = zero;
            SystemRows[n][2] = 1.0L;
            RightHandSide[n] = BaseConc / sBase;
            break;
        case 3: {
            const long double nb = BasePorosity;
            const long double hb = BaseThickness;
            SystemRows[n][1] = -SystemRows[n][1] / nb / hb / sBase;
            SystemRows[n][2] =
                -SystemRows[n][2] / nb / hb / sBase - (BaseVelocity / BaseLength) / sBase - 1.0L;
            RightHandSide[n] = BaseFluxConst / nb / hb - InitialConc[n] / sBase;
            break;
        }
        case 4:
            // An infinitely thick layer with the properties of the last sublayer below the base.
            SublayerCoefficients(NSublayers, 1);
            SystemRows[n][2] += HalfSpaceCoeff;
            RightHandSide[n] += BlockRhsTop;
            break;
        default:
            break;
    }

    SolveTridiagonal();

    if (ComplexModulus(Solution[n - 1]) < 1e-200L) Solution[n - 1] = zero;
    Solution[n + 1] = TopFluxCoeff1 * Solution[1] + TopFluxCoeff2 * Solution[2] - TopFluxConst;
    Solution[n + 2] = BaseFluxCoeff1 * Solution[n - 1] + BaseFluxCoeff2 * Solution[n] - BaseFluxConst;
    if (BottomBoundary == 3) {
        Solution[n + 3] = Solution[n] * BaseVelocity * BasePorosity * BaseWidth * BaseThickness / sBase;
    }
}

// The two roots of sublayer j and its block: top flux = A11 c(top) + A12 c(bottom), minus the flux at
// the bottom = A21 c(top) + A22 c(bottom) (the flux is the advective and dispersive flux downwards),
// with the constant terms of the initial profile. halfSpace 1 describes an infinitely thick layer with
// the properties of sublayer j below the base and leaves the block as it is.
void Engine::SublayerCoefficients(int j, int halfSpace) {
    const long double E = EffectiveDispersion[j];
    const long double a = AdvectionTerm[j];
    const long double a2 = AdvectionTermSq[j];
    const long double removal = SinkRemoval[j];
    const ExtComplex sl = TransformS + DecayRate[j];

    ExtComplex Q;
    if (E > 0.0L) {
        SublayerND = static_cast<long double>(LayerDispersion[j]) * LayerPorosity[j];
        Q = std::sqrt(a2 + sl / E + removal / SublayerND);
        ProfileDivisor = E;
    } else {
        SublayerND = -E;
        const long double capacity =
            (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * LayerPorosity[j];
        FractureTransferSeries(j);
        Q = std::sqrt(a2 + (sl * (MatrixTransfer + capacity) + removal) / SublayerND);
    }
    RootPlus = a + Q;
    RootMinus = a - Q;
    HalfSpaceCoeff = RootPlus * SublayerND;

    if (halfSpace == 0) {
        const long double h = SublayerThickness[j];
        ExpoPlus = RootPlus * h;
        ExpoMinus = RootMinus * h;
        const long double X = std::max(std::abs(ExpoPlus.real()), std::abs(ExpoMinus.real()));
        if (X > ExpLimit) {
            LargeExponentCoefficients();
        } else {
            // exp(±e1) and exp(±e2) from exp(a h) and exp(±Q h); exp(a h) cancels from A11 and A22.
            ExtComplex P;
            ExtComplex M;
            ExpPair(Q * h, P, M);
            const long double ah = a * h;
            const ExtComplex inverse = 1.0L / (P - M);
            const ExtComplex diff = SublayerND * (RootMinus - RootPlus);
            BlockA11 = SublayerND * (RootPlus * P - RootMinus * M) * inverse;
            BlockA12 = diff * std::exp(-ah) * inverse;
            BlockA21 = diff * std::exp(ah) * inverse;
            BlockA22 = -SublayerND * (RootMinus * P - RootPlus * M) * inverse;
        }
        const long double phase = PhaseFactor[j];
        if (phase != 1.0L) {
            BlockA11 *= phase;
            BlockA12 *= phase;
            BlockA21 *= phase;
            BlockA22 *= phase;
        }
    }

    BlockRhsTop = BlockRhsBottom = ExtComplex();
    if (std::abs(ProfileOn - 1.0) > 1e-6) return;
    if (E <= 0.0L) {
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
        BlockRhsTop = (K - HalfSpaceCoeff) * ParticularTop * phase;
    } else {
        ParticularTop = InitialConc[j] / d;
        ParticularBottom = InitialConc[j + 1] / d;
        BlockRhsTop = K * ParticularTop * phase - BlockA11 * ParticularTop - BlockA12 * ParticularBottom;
        BlockRhsBottom =
            -K * ParticularBottom * phase - BlockA21 * ParticularTop - BlockA22 * ParticularBottom;
    }
}

// The block of a sublayer whose exponents e1 = m1 h, e2 = m2 h have a real part beyond ExpLimit.
void Engine::LargeExponentCoefficients() {
    const long double L = ExpLimit;
    const ExtComplex& e1 = ExpoPlus;
    const ExtComplex& e2 = ExpoMinus;
    const ExtComplex& m1 = RootPlus;
    const ExtComplex& m2 = RootMinus;
    const long double nD = SublayerND;
    const ExtComplex diff = nD * (m2 - m1);

    if (e2.real() < 0.0L) {
        // The exact block written with r = exp(e2 − e1), |r| ≤ 1, so that nothing overflows; it holds
        // for upward flow (Re e1 very negative) as well as downward.
        const ExtComplex r = Exp(e2 - e1);
        const ExtComplex inverse = 1.0L / (1.0L - r);
        BlockA11 = nD * (m1 - m2 * r) * inverse;
        BlockA12 = diff * BoundedExp(-e1, kThickBlockExponentBound) * inverse;
        BlockA21 = diff * Exp(e2) * inverse;
        BlockA22 = -nD * (m2 - m1 * r) * inverse;
        return;
    }

    // e^L with the phase of exp(e2): the bounded value of a very large exp(e2).
    const auto boundedExpE2 = [&] {
        long double s;
        long double c;
        ::sincosl(e2.imag(), &s, &c);
        const long double eL = std::exp(L);
        return ExtComplex(eL * c, eL * s);
    };
    const ExtComplex d = e1 - e2;
    if (d.real() > L) {
        BlockA11 = m1 * nD;
        BlockA22 = -m2 * nD;
        BlockA12 = ExtComplex();
        BlockA21 = e2.real() <= L ? diff / Exp(-e2) : diff * boundedExpE2();
    } else {
        const ExtComplex F = Exp(d);
        BlockA11 = nD * (m2 - m1 * F) / (1.0L - F);
        BlockA22 = -nD * (m2 * F - m1) / (F - 1.0L);
        if (e2.real() < L) {
            const ExtComplex expMinusE2 = Exp(-e2);
            BlockA12 = nD * expMinusE2 * (m2 - m1) / (F - 1.0L);
            BlockA21 = -diff / expMinusE2 / (Exp(-d) - 1.0L);
        } else {
            BlockA12 = ExtComplex();
            BlockA21 = diff * boundedExpE2();
        }
    }
}

// Thomas algorithm without pivoting over rows 1 … NInterfaces.
void Engine::SolveTridiagonal() {
    const int n = NInterfaces;
    for (int i = 2; i <= n; ++i) {
        const ExtComplex m = SystemRows[i][1] / SystemRows[i - 1][2];
        SystemRows[i][1] = ExtComplex();
        SystemRows[i][2] -= m * SystemRows[i - 1][3];
        RightHandSide[i] -= m * RightHandSide[i - 1];
        if (ComplexModulus(RightHandSide[i]) < kFlush) RightHandSide[i] = ExtComplex();
    }
    Solution[n] = RightHandSide[n] / SystemRows[n][2];
    for (int i = n; i >= 2; --i) {
        if (ComplexModulus(Solution[i]) < kFlush) Solution[i] = ExtComplex();
        Solution[i - 1] = (RightHandSide[i - 1] - SystemRows[i - 1][3] * Solution[i]) / SystemRows[i - 1][2];
    }
}

}  // namespace quellix
