// The matrix blocks of fractured sublayers: their modes, their tables, their transfer in the solution.
#include "engine/Engine.h"
#include "engine/ExtendedMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace quellix {

namespace {

// The matrix blocks between the fractures are slabs (one fracture set), prisms (two) or boxes (three)
// of half widths a1, a2, a3. Their eigen-modes have the wave numbers (k − 1/2) π / a, k = 1, 2, …
constexpr long double kPi = std::numbers::pi_v<long double>;

// The largest matrix tables (rows × modes) a run allocates: two tables of extended values, 128 MB.
constexpr long long kMaxMatrixEntries = 4000000;

long double HalfWaveNumber(int k) {
    return (static_cast<long double>(k) - 0.5L) * kPi;
}

// tanh(z) / z for Re z ≥ 0: the mean of cosh(q x) / cosh(q a) over a slab −a ≤ x ≤ a, z = q a. Beyond
// the direct-evaluation limit tanh(z) is 1; near z = 0 the series keeps the digits that the quotient
// of exponentials would lose.
ExtComplex TanhOverArgument(const ExtComplex& z, long double limit) {
    if (z.real() > limit) return 1.0L / z;
    if (std::abs(z) < 1e-3L) {
        const ExtComplex z2 = z * z;
        return 1.0L - z2 * (1.0L / 3.0L - z2 * (2.0L / 15.0L - z2 * (17.0L / 315.0L)));
    }
    const ExtComplex e = ExpComplex(-2.0L * z);
    return (1.0L - e) / ((1.0L + e) * z);
}

// Adds weight × w / (w + y), for a real y, with one real division.
inline void AddRatio(const ExtComplex& w, long double y, long double weight, long double& sumRe,
                     long double& sumIm) {
    const long double wr = w.real();
    const long double wi = w.imag();
    const long double dr = wr + y;
    const long double scale = weight / (dr * dr + wi * wi);
    sumRe += (wr * dr + wi * wi) * scale;
    sumIm += wi * y * scale;
}

// Calls f(mode, k1, k2, k3) for every eigen-mode of a matrix block with `sets` fracture sets and n1, n2,
// n3 series terms, numbered from 1: the equilibrium mode (0, 0, 0) first, then with one set (k1, 0, 0)
// for k1 = 1 … n1; with two sets (k1, k2, 0), k1 running fastest; with three sets (k1, k2, k3).
template <class F>
void ForEachMode(int sets, int n1, int n2, int n3, F&& f) {
    int mode = 1;
    f(mode++, 0, 0, 0);
    if (sets == 1) {
        for (int k1 = 1; k1 <= n1; ++k1) f(mode++, k1, 0, 0);
    } else if (sets == 2) {
        for (int k2 = 1; k2 <= n2; ++k2) {
            for (int k1 = 1; k1 <= n1; ++k1) f(mode++, k1, k2, 0);
        }
    } else {
        for (int k3 = 1; k3 <= n3; ++k3) {
            for (int k2 = 1; k2 <= n2; ++k2) {
                for (int k1 = 1; k1 <= n1; ++k1) f(mode++, k1, k2, k3);
            }
        }
    }
}

}  // namespace

// Each fractured sublayer keeps the set and term counts of its own layer (SetupFractures has just set
// them up for the layer being divided). A negative number of terms counts as none.
void Engine::KeepFractureCounts(int j) {
    for (auto* a :
         {&SublayerFractureSets, &SublayerFractureTerms1, &SublayerFractureTerms2, &SublayerFractureTerms3}) {
        if (a->size() < static_cast<std::size_t>(MaxNodes)) a->resize(MaxNodes, 0);
    }
    const int sets = FractureSets >= 3 ? 3 : (FractureSets == 2 ? 2 : 1);
    SublayerFractureSets[j] = sets;
    SublayerFractureTerms1[j] = std::max(0, FractureTerms1);
    SublayerFractureTerms2[j] = sets >= 2 ? std::max(0, FractureTerms2) : 0;
    SublayerFractureTerms3[j] = sets == 3 ? std::max(0, FractureTerms3) : 0;
}

// The count saturates far beyond any table a run allocates.
long long Engine::MatrixModes(int j) const {
    const long long n1 = SublayerFractureTerms1[j];
    const long long n2 = SublayerFractureTerms2[j];
    const long long n3 = SublayerFractureTerms3[j];
    switch (SublayerFractureSets[j]) {
        case 1:
            return n1 + 1;
        case 2:
            return n1 * n2 + 1;
        default:
            return n1 * n2 > kMaxMatrixEntries && n3 > 0 ? kMaxMatrixEntries + 1 : n1 * n2 * n3 + 1;
    }
}

// The matrix-block tables: rows 2f − 1 and 2f for the top and the bottom of the f-th fractured sublayer
// (and rows to spare), one column per mode of the sublayer with the most modes. They start at zero: at
// the start of a run the matrix blocks are in equilibrium with the fractures. Without a fractured layer
// they keep a small size that nothing reads.
void Engine::SizeMatrixTables() {
    long long modes = 2;
    int fractured = 0;
    if (Fractured) {
        modes = 1;
        for (int j = 1; j <= NSublayers; ++j) {
            if (NotFractured[j]) continue;
            ++fractured;
            modes = std::max(modes, MatrixModes(j));
        }
    }
    const long long rows = Fractured ? 2LL * fractured + 10 : 2;
    if (modes + 1 > kMaxMatrixEntries / rows) {
        ReportInputError(
            "The fracture sets of the fractured layers have too many series terms: reduce the "
            "numbers of terms (at most " +
            std::to_string(kMaxMatrixEntries / rows - 1) + " terms in all for one sublayer).");
        return;
    }
    NMatrixRows = static_cast<int>(rows);
    NMatrixTerms = static_cast<int>(modes);
    MatrixInitConc.assign(NMatrixRows + 1, {});
    MatrixConc.assign(NMatrixRows + 1, {});
    for (int r = 1; r <= NMatrixRows; ++r) {
        MatrixInitConc[r].assign(NMatrixTerms + 1, 0.0L);
        MatrixConc[r].assign(NMatrixTerms + 1, 0.0L);
    }
}

// MatrixTransfer G of fractured sublayer j at TransformS: the storage of the matrix blocks per unit
// volume of the layer relative to the fracture concentration at their faces, nm Rm × (mean block
// concentration / face concentration) in the Laplace domain. One set: nm Rm tanh(q a1) / (q a1) with
// q = sqrt((s + λ) Rm / Dm). Two and three sets: the mean over the prism or box from its eigen-modes,
// nm Rm (1 − 4 Σ (s + λ) / ((s + λ) + y) / (B² C²)) and likewise with 8 and E², y = Dm / Rm × the
// squared wave numbers; the leading 1 holds the whole capacity for s → 0.
void Engine::FractureTransferSeries(int j) {
    const long double nm = MatrixPorosity[j];
    const long double Rm = MatrixRetardation[j];
    const long double Dm = LayerDispersion[j];
    const ExtComplex w = TransformS + DecayRate[j];
    const int sets = SublayerFractureSets[j];

    if (sets == 1) {
        const ExtComplex q = std::sqrt(w * Rm / Dm);
        MatrixTransfer = nm * Rm * TanhOverArgument(q * static_cast<long double>(HalfBlock1[j]), ExpLimit);
        return;
    }

    // nm Rm + Σ κ w / (w + μ) over the modes, κ = −4 or −8 nm Rm × the mode's weight, those of one
    // rate as one (MatrixModeRates).
    MatrixModeRates(j);
    long double sumRe = 0.0L;
    long double sumIm = 0.0L;
    for (std::size_t m = 0; m < ModeMu.size(); ++m) AddRatio(w, ModeMu[m], ModeKappa[m], sumRe, sumIm);
    MatrixTransfer = nm * Rm + ExtComplex(sumRe, sumIm);
}

// The squared wave numbers and weights of the modes of sublayer j's blocks, by fracture set.
void Engine::PrepareMatrixModes(int j) {
    const int sets = SublayerFractureSets[j];
    const int terms[3] = {SublayerFractureTerms1[j], SublayerFractureTerms2[j], SublayerFractureTerms3[j]};
    const long double halves[3] = {HalfBlock1[j], HalfBlock2[j], HalfBlock3[j]};
    for (int set = 0; set < sets; ++set) {
        std::vector<long double>& wave = ModeWave[set];
        std::vector<long double>& weight = ModeWeight[set];
        wave.resize(static_cast<std::size_t>(terms[set]) + 1);
        weight.resize(static_cast<std::size_t>(terms[set]) + 1);
        for (int k = 1; k <= terms[set]; ++k) {
            const long double b = HalfWaveNumber(k);
            wave[k] = (b / halves[set]) * (b / halves[set]);
            weight[k] = 1.0L / (b * b);
        }
    }
}

// EigenCoeff κ and EigenRate μ of mode (k1, k2, k3) of the blocks of sublayer j (whose wave numbers
// PrepareMatrixModes has set up): κ = nm Rm for the equilibrium mode (k1 = 0, μ = 0), else −nm Rm times
// the mode's share of the block mean (2 / b1², 4 / (b1² b2²), 8 / (b1² b2² b3²)); μ = Dm / Rm × the sum
// of the squared wave numbers.
void Engine::MatrixEigenTerm(int j, int k1, int k2, int k3) {
    const long double Rm = MatrixRetardation[j];
    EigenCoeff = Rm * static_cast<long double>(MatrixPorosity[j]);
    EigenRate = 0.0L;
    if (k1 == 0) return;
    const long double rate = static_cast<long double>(LayerDispersion[j]) / Rm;
    switch (SublayerFractureSets[j]) {
        case 1:
            EigenRate = rate * ModeWave[0][k1];
            EigenCoeff *= -2.0L * ModeWeight[0][k1];
            break;
        case 2:
            EigenRate = rate * (ModeWave[1][k2] + ModeWave[0][k1]);
            EigenCoeff *= -4.0L * ModeWeight[0][k1] * ModeWeight[1][k2];
            break;
        default:
            EigenRate = rate * ((ModeWave[1][k2] + ModeWave[0][k1]) + ModeWave[2][k3]);
            EigenCoeff *= -8.0L * ModeWeight[0][k1] * ModeWeight[1][k2] * ModeWeight[2][k3];
            break;
    }
}

// The initial storage of fractured sublayer j (the f-th) at its top and its bottom, per unit of fracture
// porosity. The matrix tables hold, per mode, the fracture concentration less the mode's block amplitude
// (0: the blocks in equilibrium with the fractures). With w = s + λ that deviation M relaxes as
// ((w c̄ − c0 + M) / (w + μ)), so the mode holds (w (c0 − M) / (w + μ) + M) κ: summed over the modes,
// G c0 + Σ κ μ M / (w + μ) with the transfer G in force (for one set the closed form, whose modes
// beyond the series terms start in equilibrium).
void Engine::FractureInitialStorage(int j, int f) {
    MatrixModeRates(j);
    const long double nf = LayerPorosity[j];
    const ExtComplex w = TransformS + DecayRate[j];
    const ExtComplex capacity = static_cast<long double>(LayerInvCapacity[j]) + 1.0L + MatrixTransfer / nf;
    FractureInitTop = capacity * InitialConc[j];
    FractureInitBottom = capacity * InitialConc[j + 1];
    // The tables hold the series terms' modes, those of one rate one deviation (a mode carried holds
    // them with their κ summed); a slab's modes beyond the tables' start in equilibrium.
    const std::size_t held = MatrixInitConc[2 * f].size() - 2;
    for (std::size_t m = 0; m < ModeMu.size(); ++m) {
        const int first = ModeTableFirst[m];
        if (first < 0 || static_cast<std::size_t>(first) >= held) continue;
        const ExtComplex factor = ModeKappa[m] * ModeMu[m] / (w + ModeMu[m]) / nf;
        FractureInitTop += factor * MatrixInitConc[2 * f - 1][first + 2];
        FractureInitBottom += factor * MatrixInitConc[2 * f][first + 2];
    }
    // The logarithm needs values away from zero: at least the floor of the initial concentrations.
    if (ComplexModulus(FractureInitTop) < InitialConcFloor) {
        FractureInitTop = ExtComplex(InitialConcFloor, 0.0L);
    }
    if (ComplexModulus(FractureInitBottom) < InitialConcFloor) {
        FractureInitBottom = ExtComplex(InitialConcFloor, 0.0L);
    }
    FractureInitGradient =
        std::log(FractureInitBottom / FractureInitTop) / static_cast<long double>(SublayerThickness[j]);
}

// The initial-state terms of fractured sublayer j: the contaminant held at the start in the fractures
// (Rf c0) and in the matrix blocks (their modes), per unit of fracture porosity, taken as exponential
// in depth between the top and the bottom of the sublayer. halfSpace 1 describes the infinitely thick
// layer below the base, which continues that state from the base of sublayer j (the last sublayer).
void Engine::FractureInitialTerms(int j, int halfSpace) {
    if (halfSpace == 0) ++NFracturedSublayers;
    FractureInitialStorage(j, NFracturedSublayers);
    const long double nf = LayerPorosity[j];
    const long double phase = PhaseFactor[j];
    const ExtComplex& g = FractureInitGradient;
    const ExtComplex d = (g - RootPlus) * (g - RootMinus) * SublayerND / nf;
    const ExtComplex K = (RootPlus + RootMinus - g) * SublayerND;
    if (halfSpace == 1) {
        ParticularTop = FractureInitBottom / d;
        BlockRhsTop = (K - HalfSpaceCoeff) * ParticularTop * phase / InterfaceScale[NInterfaces];
        return;
    }
    ParticularTop = FractureInitTop / d;
    ParticularBottom = FractureInitBottom / d;
    ScaledBlockRhs(j, K * phase);
}

// Contour term k's contribution to the matrix tables: the deviation of every mode at the top and the
// bottom of every fractured sublayer at the time being inverted. The ends of a sublayer whose points
// the hand-over inverts are among its points: the tables take its modes but the equilibrium one from
// those (CarriedMatrixEnds).
void Engine::MatrixBlockProfile(int term) {
    NFracturedSublayers = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        if (!(EffectiveDispersion[j] < 0.0)) continue;
        ++NFracturedSublayers;
        PrepareMatrixModes(j);
        // The parts of every mode's term that the sublayer's ends share: w c̄ − c0 at the top and the
        // bottom, and the contour term's factors (ContourTerm as re f × p − im f × q).
        const int f = NFracturedSublayers;
        const ExtComplex w = TransformS + DecayRate[j];
        const ExtComplex top = w * Solution[j] - InitialConc[j];
        const ExtComplex bottom = w * Solution[j + 1] - InitialConc[j + 1];
        const long double half = term == 1 ? 0.5L : 1.0L;
        const long double p = half * TalbotScale * TalbotWeightExp * (TalbotCos * RunRNU - TalbotSin * TalbotBeta);
        const long double q = half * TalbotScale * TalbotWeightExp * (TalbotCos * TalbotBeta + TalbotSin * RunRNU);
        std::vector<long double>& upper = MatrixConc[2 * f - 1];
        std::vector<long double>& lower = MatrixConc[2 * f];
        const std::vector<long double>& upperStart = MatrixInitConc[2 * f - 1];
        const std::vector<long double>& lowerStart = MatrixInitConc[2 * f];
        // The modes' rates as the hand-over has them (the sublayers of a layer share them): the
        // equilibrium mode's is 0, the tables' mode m's that of the mode carried that holds it. The
        // modes of one rate start alike and so end alike: each rate's terms are formed once.
        MatrixModeRates(j);
        const long long modes = std::min<long long>(MatrixModes(j), static_cast<long long>(ModeOfTable.size()) + 1);
        const auto termOf = [&](long double rate, long double startTop, long double startBottom) {
            // 1 / (w + μ) with one real division; a value below 1e-30 in modulus counts as none.
            const long double re = w.real() + rate;
            const long double im = w.imag();
            const long double scale = 1.0L / (re * re + im * im);
            const ExtComplex inverse(re * scale, -im * scale);
            const ExtComplex a = (top + startTop) * inverse;
            const ExtComplex b = (bottom + startBottom) * inverse;
            return std::pair<long double, long double>(
                a.real() * a.real() + a.imag() * a.imag() >= 1e-60L ? a.real() * p - a.imag() * q : 0.0L,
                b.real() * b.real() + b.imag() * b.imag() >= 1e-60L ? b.real() * p - b.imag() * q : 0.0L);
        };
        const auto equilibrium = termOf(0.0L, upperStart[1], lowerStart[1]);
        upper[1] += equilibrium.first;
        lower[1] += equilibrium.second;
        if (InvertCarriedPoints && CarriedMatrixSlots(j)) continue;
        RateTerms.resize(ModeMu.size());
        for (long long mode = 2; mode <= modes; ++mode) {
            const int m = ModeOfTable[mode - 2];
            if (ModeTableFirst[m] == mode - 2)
                RateTerms[m] = termOf(ModeMu[m], upperStart[mode], lowerStart[mode]);
            upper[mode] += RateTerms[m].first;
            lower[mode] += RateTerms[m].second;
        }
    }
}

}  // namespace quellix
