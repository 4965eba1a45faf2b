// The matrix blocks' modes, those of one rate as one, and what the hand-over carries of them.
#include "engine/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace quellix {

namespace {

// 1 / (w + y) for a real y, with one real division (the complex quotient guards against infinities at
// every call).
ExtComplex Reciprocal(const ExtComplex& w, long double y) {
    const long double re = w.real() + y;
    const long double im = w.imag();
    const long double scale = 1.0L / (re * re + im * im);
    return {re * scale, -im * scale};
}

// The n nodes and weights of the Gauss–Legendre rule on [0, 1], in extended precision.
std::vector<std::pair<long double, long double>> GaussLegendreRule(int n) {
    std::vector<std::pair<long double, long double>> rule;
    for (int i = 1; i <= n; ++i) {
        // Newton's method on P_n from the usual estimate of its i-th root.
        long double x = std::cos(std::numbers::pi_v<long double> * (i - 0.25L) / (n + 0.5L));
        long double derivative = 1.0L;
        for (int it = 0; it < 100; ++it) {
            long double p0 = 1.0L;
            long double p1 = x;
            for (int k = 2; k <= n; ++k) {
                const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = n * (x * p1 - p0) / (x * x - 1.0L);
            const long double step = p1 / derivative;
            x -= step;
            if (std::abs(step) < 1e-19L) break;
        }
        rule.emplace_back(0.5L * (1.0L + x), 1.0L / ((1.0L - x * x) * derivative * derivative));
    }
    return rule;
}

// The rule of the slabs' modes beyond those carried one by one.
const std::vector<std::pair<long double, long double>>& SlabTailRule() {
    static const std::vector<std::pair<long double, long double>> rule =
        GaussLegendreRule(Engine::SlabTailNodes);
    return rule;
}

}  // namespace

// κ (the mode's share of the blocks' capacity, negative) and μ (its rate) of the modes of sublayer j
// but the equilibrium one. Slabs carry the tables' modes first, in their order, and those beyond. The
// modes of prisms and boxes whose rates agree are one mode carried (ascending by rate), with their κ
// summed: every mode starts the run in equilibrium with the fractures and the fracture concentration
// drives them all alike, so that modes of one rate keep one deviation (the equal spacings of orthogonal
// sets give most of a box's modes the rate of others).
void Engine::MatrixModeRates(int j) {
    const int sets = SublayerFractureSets[j];
    // They depend on the blocks alone: the sublayers of a layer share them at every contour point, and
    // a column of several kinds of blocks takes each kind's from those formed before.
    const std::array<long double, 11> key = {static_cast<long double>(sets),
                                             static_cast<long double>(SublayerFractureTerms1[j]),
                                             static_cast<long double>(SublayerFractureTerms2[j]),
                                             static_cast<long double>(SublayerFractureTerms3[j]),
                                             static_cast<long double>(sets == 1 ? CarriedModes(j) : 0),
                                             MatrixRetardation[j],
                                             MatrixPorosity[j],
                                             LayerDispersion[j],
                                             HalfBlock1[j],
                                             HalfBlock2[j],
                                             HalfBlock3[j]};
    if (key == ModeRatesKey && !ModeOfTable.empty()) return;
    for (const BlockModes& kind : ModeKinds) {
        if (kind.Key != key) continue;
        ModeRatesKey = key;
        ModeKappa = kind.Kappa;
        ModeMu = kind.Mu;
        ModeOfTable = kind.OfTable;
        ModeTableFirst = kind.TableFirst;
        return;
    }
    ModeRatesKey = key;
    ModeKappa.clear();
    ModeMu.clear();
    ModeOfTable.clear();
    ModeTableFirst.clear();
    if (sets == 1) {
        // μ = Dm / Rm ((k − ½) π / a)², κ = −nm Rm 2 / ((k − ½) π)², as MatrixEigenTerm has them.
        const long double Rm = MatrixRetardation[j];
        const long double rate = static_cast<long double>(LayerDispersion[j]) / Rm;
        const long double capacity = Rm * static_cast<long double>(MatrixPorosity[j]);
        const long double half = HalfBlock1[j];
        const int tail = j < static_cast<int>(CarriedSlabTail.size()) ? CarriedSlabTail[j] : 0;
        const int K = static_cast<int>(CarriedModes(j)) - tail;
        const int table = SublayerFractureTerms1[j];
        for (int k = 1; k <= K; ++k) {
            const long double b = (static_cast<long double>(k) - 0.5L) * std::numbers::pi_v<long double>;
            ModeMu.push_back(rate * (b / half) * (b / half));
            ModeKappa.push_back(-2.0L * capacity / (b * b));
            ModeTableFirst.push_back(k <= table ? k - 1 : -1);
            if (k <= table) ModeOfTable.push_back(k - 1);
        }
        if (tail > 0) {
            // The modes k > K as an integral over x = k − ½ from K (the midpoint rule, which errs by
            // 1 / (12 K²) of their share): with x = K / v³, κ dx = −2 nm Rm / (π² K) 3 v² dv, and every
            // mode's state is a smooth function of v on [0, 1] (v³ clusters the nodes where the modes
            // that relax slowest lie), summed by Gauss–Legendre nodes that each relax as a mode of their μ.
            const std::vector<std::pair<long double, long double>>& nodes = SlabTailRule();
            const long double pi = std::numbers::pi_v<long double>;
            for (const auto& [v, weight] : nodes) {
                const long double b = static_cast<long double>(K) / (v * v * v) * pi;
                ModeMu.push_back(rate * (b / half) * (b / half));
                ModeKappa.push_back(-2.0L * capacity / (pi * pi * K) * 3.0L * v * v * weight);
                ModeTableFirst.push_back(-1);
            }
        }
    } else {
        PrepareMatrixModes(j);
        const int n1 = SublayerFractureTerms1[j];
        const int n2 = SublayerFractureTerms2[j];
        const int n3 = sets == 3 ? SublayerFractureTerms3[j] : 1;
        std::vector<long double> kappa, mu;
        for (int k3 = 1; k3 <= n3; ++k3) {
            for (int k2 = 1; k2 <= n2; ++k2) {
                for (int k1 = 1; k1 <= n1; ++k1) {
                    MatrixEigenTerm(j, k1, k2, sets == 3 ? k3 : 0);
                    kappa.push_back(EigenCoeff);
                    mu.push_back(EigenRate);
                }
            }
        }
        // Rates that agree to far below the digits of their sums (the wave numbers summed in another
        // order) are one.
        std::vector<int> order(mu.size());
        for (std::size_t t = 0; t < order.size(); ++t) order[t] = static_cast<int>(t);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return mu[x] < mu[y]; });
        ModeOfTable.assign(mu.size(), 0);
        for (const int t : order) {
            if (ModeMu.empty() || mu[t] > ModeMu.back() * (1.0L + 1e-13L)) {
                ModeMu.push_back(mu[t]);
                ModeKappa.push_back(0.0L);
                ModeTableFirst.push_back(t);
            }
            ModeKappa.back() += kappa[t];
            ModeTableFirst.back() = std::min(ModeTableFirst.back(), t);
            ModeOfTable[t] = static_cast<int>(ModeMu.size()) - 1;
        }
    }
    // The kinds formed last are kept (a column has few; a Monte Carlo run forms new ones as it goes).
    constexpr std::size_t kKinds = 16;
    if (ModeKinds.size() >= kKinds) ModeKinds.erase(ModeKinds.begin());
    ModeKinds.push_back({key, ModeKappa, ModeMu, ModeOfTable, ModeTableFirst});
}

// The modes but the equilibrium one that the hand-over carries for sublayer j: for slabs as many as
// PrepareCarriedPoints chose (the series terms before), else the distinct rates of the matrix tables'
// modes once PrepareCarriedPoints has counted them (the tables' modes before).
long long Engine::CarriedModes(int j) const {
    if (SublayerFractureSets[j] == 1) {
        return j < static_cast<int>(CarriedSlabModes.size()) && CarriedSlabModes[j] > 0
                   ? CarriedSlabModes[j]
                   : SublayerFractureTerms1[j];
    }
    return j < static_cast<int>(CarriedBlockModes.size()) && CarriedBlockModes[j] > 0 ? CarriedBlockModes[j]
                                                                                      : MatrixModes(j) - 1;
}

long long Engine::CarriedValues(int j) const {
    const bool rate =
        SublayerFractureSets[j] == 1 && j < static_cast<int>(CarriedSlabRate.size()) && CarriedSlabRate[j];
    return CarriedModes(j) + (rate ? 1 : 0);
}

// With w = s + λ the deviation M of a mode relaxes as (w c̄ − c0 + M) / (w + μ), so the blocks hold
// (G c0 + Σ κ μ M / (w + μ)) / w at the start's state (G the transform's transfer, the sum of the
// modes' κ w / (w + μ) and the equilibrium mode's nm Rm).
void Engine::FractureCarriedStorage(int j, const std::vector<double>& conc, const std::vector<double>& matrix,
                                    std::vector<ExtComplex>& storage) {
    MatrixModeRates(j);
    const std::size_t modes = ModeMu.size();
    const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
    const ExtComplex w = TransformS + DecayRate[j];
    // The modes' share in double precision (as their deviations are carried), in two sums each for
    // speed; for slabs Σ κ / (w + μ) over the modes beyond those carried, the closed form's
    // (G − nm Rm) / w less the modes carried.
    ModeFactorRe.resize(modes);
    ModeFactorIm.resize(modes);
    ExtComplex carried;
    for (std::size_t m = 0; m < modes; ++m) {
        const ExtComplex over = Reciprocal(w, ModeMu[m]);
        carried += ModeKappa[m] * over;
        const ExtComplex factor = ModeKappa[m] * ModeMu[m] * over;
        ModeFactorRe[m] = static_cast<double>(factor.real());
        ModeFactorIm[m] = static_cast<double>(factor.imag());
    }
    const bool tail = values > modes;
    const ExtComplex beyond =
        tail ? (MatrixTransfer - static_cast<long double>(MatrixPorosity[j]) * MatrixRetardation[j]) / w -
                   carried
             : ExtComplex();
    const double* fr = ModeFactorRe.data();
    const double* fi = ModeFactorIm.data();
    const ExtComplex capacity =
        (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * static_cast<long double>(LayerPorosity[j]) +
        MatrixTransfer;
    storage.resize(conc.size());
    for (std::size_t k = 0; k < conc.size(); ++k) {
        ExtComplex sum = capacity * static_cast<long double>(conc[k]);
        if (matrix.size() >= (k + 1) * values) {
            const double* M = matrix.data() + k * values;
            double re0 = 0.0, re1 = 0.0, im0 = 0.0, im1 = 0.0;
            std::size_t m = 0;
            for (; m + 1 < modes; m += 2) {
                re0 += fr[m] * M[m];
                im0 += fi[m] * M[m];
                re1 += fr[m + 1] * M[m + 1];
                im1 += fi[m + 1] * M[m + 1];
            }
            if (m < modes) {
                re0 += fr[m] * M[m];
                im0 += fi[m] * M[m];
            }
            sum += ExtComplex(re0 + re1, im0 + im1);
            if (tail) sum += beyond * static_cast<long double>(M[modes]);
        }
        storage[k] = sum;
    }
}

const std::vector<ExtComplex>& Engine::CarriedStorageOf(int j, int slot, const std::vector<double>& conc,
                                                        const std::vector<double>& matrix, bool keep) {
    const std::size_t i = static_cast<std::size_t>(slot);
    if (!InvertCarriedPoints) {
        FractureCarriedStorage(j, conc, matrix, CarriedStorage);
        return CarriedStorage;
    }
    if (CarriedStorageBy.size() <= i) {
        CarriedStorageBy.resize(i + 1);
        CarriedStorageStamp.resize(i + 1, -1);
    }
    std::vector<ExtComplex>& kept = CarriedStorageBy[i];
    if (CarriedStorageStamp[i] == CarriedStamp && kept.size() == conc.size()) return kept;
    FractureCarriedStorage(j, conc, matrix, kept);
    CarriedStorageStamp[i] = keep ? CarriedStamp : -1;
    return kept;
}

// The transformed deviation of every mode at the points, ((s + λ) c̄ − c0 + M) / (s + λ + μ), as the
// matrix tables hold it at the sublayers' ends.
void Engine::MatrixPointValues(int j, int slots, const std::vector<ExtComplex>& conc,
                               const std::vector<double>& initial, const std::vector<double>& matrix) {
    MatrixModeRates(j);
    const std::size_t modes = ModeMu.size();
    const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
    const ExtComplex w = TransformS + DecayRate[j];
    // The value (d + M) F of a mode at a point adds re((d + M) F (p + i q)) to the sum: with G = F (p + i q)
    // formed once per mode, re(d G) + M re G, in real arithmetic. The rate of slabs is d.
    ModeTermRe.resize(modes);
    ModeTermIm.resize(modes);
    const ExtComplex term(CarriedTermP, CarriedTermQ);
    for (std::size_t m = 0; m < modes; ++m) {
        const ExtComplex G = Reciprocal(w, ModeMu[m]) * term;
        ModeTermRe[m] = static_cast<double>(G.real());
        ModeTermIm[m] = static_cast<double>(G.imag());
    }
    const bool deviations = matrix.size() >= conc.size() * values;
    const double* __restrict gr = ModeTermRe.data();
    const double* __restrict gi = ModeTermIm.data();
    for (std::size_t k = 0; k < conc.size(); ++k) {
        const ExtComplex driven =
            w * conc[k] - static_cast<long double>(k < initial.size() ? initial[k] : 0.0);
        const double dr = static_cast<double>(driven.real());
        const double di = static_cast<double>(driven.imag());
        double* __restrict raw = CarriedModeRaw.data() + (slots - CarriedModeStart) + k * values;
        if (deviations) {
            const double* __restrict M = matrix.data() + k * values;
            for (std::size_t m = 0; m < modes; ++m) raw[m] += dr * gr[m] - di * gi[m] + M[m] * gr[m];
        } else {
            for (std::size_t m = 0; m < modes; ++m) raw[m] += dr * gr[m] - di * gi[m];
        }
        if (values > modes)
            raw[modes] += static_cast<double>(driven.real() * CarriedTermP - driven.imag() * CarriedTermQ);
    }
}

}  // namespace quellix
