// The hand-over between periods: its points and modes laid out, and refined where they disagree.
#include "engine/Engine.h"

#include "engine/CarriedPolynomials.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace quellix {

namespace {

// The carried profile is cut into pieces of CarriedPieceSteps equal steps, on each of which it is the
// polynomial through the values at the piece's points (of the fourth degree: a parabola would need about
// five times the points for the hand-over's accuracy). Within a sublayer the points start no farther
// apart than half the shortest period's diffusion length sqrt(E Δt) (and than 1 / (4 |a|), for a steep
// advective profile), in a power of two of pieces; below an infinitely deep base the first piece is as
// long as those of the last sublayer, every second one twice as long as the one before, down to the
// depth that the contaminant can have reached (the advective front and eight diffusion lengths of the
// time since the start). Each hand-over checks its pieces and halves those of a segment whose check
// fails (RefineHandOver), up to MaxCarriedSteps steps in a sublayer and kMaxBasePoints points below the
// base.
constexpr int kPieceSteps = Engine::CarriedPieceSteps;
constexpr double kPointFraction = 0.5;
constexpr std::size_t kMaxBasePoints = 6401;
constexpr double kMaxBaseExponent = 2000.0;
constexpr double kFadeExponent = 50.0;
// The most matrix-block values the points of the fractured sublayers hold (points × modes in all), as
// the matrix tables are bounded; beyond it the sublayers take one piece, and then none (the exponential
// profile and the matrix modes at their ends).
constexpr long long kMaxMatrixPointValues = 4000000;
// The modes of slabs that the hand-over carries: K³ μ Δt at least kModeSum (at most MaxSlabModes).
constexpr double kModeSum = 2e4;
constexpr double kPi = std::numbers::pi;

}  // namespace

// The diffusivity that spaces the points of sublayer j: E of an ordinary one; of a fractured one φ Df
// over the capacity of fractures and blocks in equilibrium (the shorter length of the two limits)
// or, for the reach below the base, over the fractures' alone (the farther front).
double Engine::CarriedDiffusivity(int j, bool reach) const {
    const double E = EffectiveDispersion[j];
    if (E > 0.0) return E;
    const double fractures = (LayerInvCapacity[j] + 1.0) * LayerPorosity[j];
    return -E / (reach ? fractures : fractures + MatrixPorosity[j] * MatrixRetardation[j]);
}

void Engine::PrepareCarriedPoints(int period, bool refining) {
    if (!refining) ++HandOverNumber;
    if (static_cast<int>(CarriedSteps.size()) != NSublayers + 1) {
        double shortest = HUGE_VAL;
        double start = ProfileStartTime;
        for (int q = 1; q <= NPeriods; ++q) {
            shortest = std::min(shortest, PeriodEndTime[q] - start);
            start = PeriodEndTime[q];
        }
        const int most = std::max(kPieceSteps, MaxCarriedSteps / kPieceSteps * kPieceSteps);
        CarriedSteps.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabModes.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabRate.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedSlabTail.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        CarriedBlockModes.assign(static_cast<std::size_t>(NSublayers) + 1, 0);
        long long matrixValues = 0;
        for (int j = 1; j <= NSublayers; ++j) {
            if (EffectiveDispersion[j] <= 0.0 && SublayerFractureSets[j] >= 2) {
                MatrixModeRates(j);
                CarriedBlockModes[j] = static_cast<int>(ModeMu.size());
            }
            if (EffectiveDispersion[j] <= 0.0 && SublayerFractureSets[j] == 1) {
                // Slabs take up contaminant by the closed form, every mode of them. The K modes carried
                // relax at μ (k − ½)², μ = Dm π² / (Rm a²), K³ μ Δt at least 2e4 (at most MaxSlabModes);
                // those beyond are carried as the nodes of a quadrature over them (SlabTailRule), each
                // relaxing as a mode does, and the fracture concentration's rate D = ∂c/∂t + λ c holds
                // what the quadrature leaves out (deviations D / μk). The rate alone is not enough even
                // when the first mode left out relaxes within the period (μ K² Δt about 10): behind a
                // steep front the modes just beyond K still lag it, and slabs 10 m apart in periods of
                // 0.02 yr were 0.3 % off at the first time after the hand-over.
                const double rate = LayerDispersion[j] / MatrixRetardation[j] * (kPi / HalfBlock1[j]) *
                                    (kPi / HalfBlock1[j]) * std::max(shortest, 0.0);
                const double K = rate > 0.0 ? std::ceil(std::cbrt(kModeSum / rate)) : HUGE_VAL;
                CarriedSlabRate[j] = 1;
                CarriedSlabTail[j] = SlabTailNodes;
                CarriedSlabModes[j] =
                    std::max(SublayerFractureTerms1[j], static_cast<int>(std::min<double>(K, MaxSlabModes))) +
                    CarriedSlabTail[j];
            }
            const double E = CarriedDiffusivity(j, false);
            if (!(E > 0.0)) continue;
            double length = std::sqrt(E * std::max(shortest, 0.0));
            const double a = std::abs(AdvectionTerm[j]);
            if (a > 0.0) length = std::min(length, 0.5 / a);
            const double pieces = std::ceil(SublayerThickness[j] / (2.0 * kPointFraction * length));
            // A power of two of pieces, so that a refinement halves every one (and the profile of the
            // pieces before is the same on the refined ones).
            int steps = kPieceSteps;
            while (steps < most && steps < 2.0 * pieces) steps *= 2;
            CarriedSteps[j] = std::min(steps, most);
            if (EffectiveDispersion[j] <= 0.0) matrixValues += (2 * CarriedSteps[j] + 1) * CarriedValues(j);
        }
        for (int fewer = 0; fewer < 2 && matrixValues > kMaxMatrixPointValues; ++fewer) {
            matrixValues = 0;
            for (int j = 1; j <= NSublayers; ++j) {
                if (EffectiveDispersion[j] > 0.0 || CarriedSteps[j] == 0) continue;
                CarriedSteps[j] = fewer == 0 ? kPieceSteps : 0;
                matrixValues += CarriedSteps[j] > 0 ? (2 * CarriedSteps[j] + 1) * CarriedValues(j) : 0;
            }
        }
        BaseCarriedDepth.clear();
        SegmentRefinedIn.assign(static_cast<std::size_t>(NSublayers) + 2, -1);
    }
    // A fractured sublayer that the matrix tables leave without points hands over its ends alone,
    // which nothing checks.
    for (int j = 1; j <= NSublayers; ++j) {
        if (CarriedSteps[j] == 0) HandOverFailed = true;
    }
    // The hand-over inverts twice the carried steps; the profile in force goes onto those points (the
    // same polynomials, as every piece of it holds whole pieces of the refined points).
    CarriedOffset.assign(static_cast<std::size_t>(NSublayers) + 2, 0);
    int slots = 0;
    for (int j = 1; j <= NSublayers; ++j) {
        CarriedOffset[j] = slots;
        const int fine = 2 * CarriedSteps[j];
        slots += std::max(fine - 1, 0);
        if (fine == 0 || j >= static_cast<int>(CarriedProfile.size()) || CarriedProfile[j].empty()) continue;
        std::vector<double>& f = CarriedProfile[j];
        if (static_cast<int>(f.size()) == fine + 1) continue;
        const std::vector<double> from = UniformPoints(SublayerThickness[j], f.size() - 1);
        const std::vector<double> to = UniformPoints(SublayerThickness[j], static_cast<std::size_t>(fine));
        if (j < static_cast<int>(CarriedMatrix.size()) && !CarriedMatrix[j].empty()) {
            CarriedMatrix[j] =
                Resampled<kPieceSteps>(from, CarriedMatrix[j], CarriedMatrix[j].size() / f.size(), to);
        }
        f = Resampled<kPieceSteps>(from, f, 1, to);
    }
    CarriedOffset[NSublayers + 1] = slots;
    const int last = NSublayers;
    const bool base = BottomBoundary == 4 && CarriedSteps[last] > 0;
    if (base) {
        const double E = CarriedDiffusivity(last, true);
        const double T = std::max(PeriodEndTime[period] - ProfileStartTime, 0.0);
        double reach = std::max(2.0 * AdvectionTerm[last] * E, 0.0) * T + 8.0 * std::sqrt(E * T);
        // No deeper than where |a| z reaches kMaxBaseExponent: what lies below reaches the base by less
        // than e^(−kMaxBaseExponent) of itself, and e^(±a z), by which the solution there is scaled,
        // stays far within the range of extended precision (a last piece may double the depth).
        const double a = std::abs(AdvectionTerm[last]);
        if (a > 0.0) reach = std::min(reach, kMaxBaseExponent / a);
        // Under a downward flow what lies deeper than where a z reaches kFadeExponent comes back up to
        // the base by less than e^(−2 kFadeExponent) of itself: the profile goes no deeper (the
        // deepest values, inverted where the solution is scaled by e^(±a z) beyond double's range, were
        // no numbers, their pieces refined until the points ran out and every later time marked).
        if (AdvectionTerm[last] > 0.0) reach = std::min(reach, kFadeExponent / a);
        // The first piece as long as those of the last sublayer, each further one 30 % longer.
        if (BaseCarriedDepth.empty()) BaseCarriedDepth.assign(1, 0.0);
        std::vector<double>& d = BaseCarriedDepth;
        // The pieces double in length every second piece, so that they come in few lengths (powers of
        // two of the first, halved or not by the refinement) and share their weights.
        constexpr std::size_t S = kPieceSteps;
        const auto lengthAt = [&](std::size_t end) { return d[end] - d[end - S]; };
        while (d.back() < reach && 2 * (d.size() + S) - 1 <= kMaxBasePoints) {
            const std::size_t n = d.size() - 1;
            double piece = S * SublayerThickness[last] / CarriedSteps[last];
            if (n >= S) piece = lengthAt(n);
            if (n >= 2 * S && std::abs(lengthAt(n - S) - piece) <= 1e-9 * piece) {
                piece *= 2.0;
            }
            const double top = d.back();
            for (std::size_t q = 1; q < S; ++q) d.push_back(top + piece * static_cast<double>(q) / S);
            d.push_back(top + piece);
        }
        const std::vector<double> fine = RefinedPoints(d);
        if (BaseProfileCarried) {
            // The profile carried so far is 0 below its last point, and so are the blocks' deviations.
            if (!BaseMatrixConc.empty()) {
                BaseMatrixConc = Resampled<kPieceSteps>(BaseProfileDepth, BaseMatrixConc,
                                                        BaseMatrixConc.size() / BaseProfileConc.size(), fine);
            }
            BaseProfileConc = Resampled<kPieceSteps>(BaseProfileDepth, BaseProfileConc, 1, fine);
        } else {
            BaseProfileConc.assign(fine.size(), 0.0);
            BaseMatrixConc.clear();
        }
        BaseProfileDepth = fine;
        slots += static_cast<int>(BaseProfileDepth.size()) - 1;
    }
    // The matrix blocks' slots: every point of a fractured sublayer, its ends included, and below the
    // base every point from the base down.
    CarriedMatrixOffset.assign(static_cast<std::size_t>(NSublayers) + 2, slots);
    for (int j = 1; j <= NSublayers; ++j) {
        CarriedMatrixOffset[j] = slots;
        if (EffectiveDispersion[j] <= 0.0 && CarriedSteps[j] > 0) {
            slots += (2 * CarriedSteps[j] + 1) * static_cast<int>(CarriedValues(j));
        }
    }
    CarriedMatrixOffset[NSublayers + 1] = slots;
    CarriedModeStart = static_cast<std::size_t>(CarriedMatrixOffset[1]);
    if (base && EffectiveDispersion[last] <= 0.0) {
        const std::size_t values = static_cast<std::size_t>(CarriedValues(last));
        BaseMatrixConc.resize(BaseProfileDepth.size() * values, 0.0);
        slots += static_cast<int>(BaseProfileDepth.size() * values);
    }
    // The concentrations' slots in extended precision; the modes' are summed in double precision alone
    // (CarriedModeRaw).
    CarriedSolution.assign(CarriedModeStart, ExtComplex());
    CarriedSlotCount = static_cast<std::size_t>(slots);
    CarriedLayoutSteps = CarriedSteps;
    CarriedLayoutBase = BaseCarriedDepth;
}

// The check of every piece: the values between the carried points against the carried polynomials
// there, and the piece's mass by its rule on the carried points against that on all of them (for a
// fractured sublayer the fractures' and the blocks' deviation storage Σ κ M alike), each to 1e-6 of the
// value plus 1e-9 of the largest concentration expected (times the capacity, and the piece's length for
// a mass).
bool Engine::RefineHandOver() {
    if (!CarriedPointsInverted) return false;
    // The inversion's tolerance, which every value inverted holds, shared out among the hand-overs
    // beyond a thousand: the pieces' error is one-signed where the profile curves one way, so the
    // hand-overs' errors add up. The values carried at all the points inverted (CarryPeriodState) keep
    // a thousand of them within the tolerance of one (carried on every other point, a porous column in
    // 1000 periods of 0.05 yr ended 4.8 times it off; and a tolerance divided from 50 hand-overs on made
    // every hand-over dearer the more there were).
    const double shared = std::max(1.0, (NPeriods - 1) / 1000.0);
    const double floor = 1e-9 * ExpectedMaxConc / shared;
    const double relative = 1e-6 / shared;
    const auto clean = [](long double c) {
        const double x = static_cast<double>(c);
        return std::abs(x) < 1e-50 ? 0.0 : x;
    };
    // The pieces' check (PiecesAgree) with these tolerances, for the sublayers' pieces or the base's.
    // Fewer pieces are taken only where they pass with a margin: a profile that just passes on them
    // fails at the next hand-over as its front moves on, and every refinement is an inversion again.
    constexpr double kMargin = 8.0;
    // Below the base under a downward flow, what lies at a depth z reaches the column by less than
    // e^(−2 a z) of itself (the upstream decay of advection and dispersion), so the tolerances there
    // grow by e^(a z): the pieces far down need not be refined for digits that never come back up (2 m/a
    // through soil of 0.05 m2/a marked every time after the third hand-over, all right, as the reach ran
    // out of points).
    const double fade = std::max(static_cast<double>(AdvectionTerm[NSublayers]), 0.0);
    const auto agrees = [&](const std::vector<double>& z, const std::vector<double>& g, double capacity,
                            std::vector<char>& bad, std::size_t r, bool base = false, double margin = 1.0) {
        return PiecesAgree<kPieceSteps>(z, g, relative / margin, capacity * floor / margin, bad, r,
                                        base ? fade : 0.0);
    };
    std::vector<char> bad, badBlocks;
    // The blocks' deviation storage Σ κ M at the points of fractured sublayer j from its slots.
    const auto blockStorage = [&](int j, int slots, std::size_t count) {
        MatrixModeRates(j);
        const std::size_t modes = static_cast<std::size_t>(CarriedModes(j));
        const std::size_t values = static_cast<std::size_t>(CarriedValues(j));
        std::vector<double> b(count, 0.0);
        for (std::size_t k = 0; k < count; ++k) {
            long double sum = 0.0L;
            for (std::size_t m = 0; m < modes && m < ModeKappa.size(); ++m)
                sum += ModeKappa[m] * clean(CarriedModeSum[slots - CarriedModeStart + k * values + m]);
            b[k] = static_cast<double>(sum);
        }
        return b;
    };
    bool refined = false;
    // Per sublayer the fewest steps (a power of two of the inverted ones) that still agree.
    std::vector<int> fewest(static_cast<std::size_t>(NSublayers) + 1, 0);
    for (int j = 1; j <= NSublayers; ++j) {
        const int fine = 2 * CarriedSteps[j];
        if (fine < 2 * kPieceSteps) continue;
        std::vector<double> g(static_cast<std::size_t>(fine) + 1);
        g[0] = NodeConc[j];
        g[fine] = NodeConc[j + 1];
        for (int k = 1; k < fine; ++k) g[k] = clean(CarriedSum[CarriedOffset[j] + k - 1]);
        const std::vector<double> z = UniformPoints(SublayerThickness[j], static_cast<std::size_t>(fine));
        const bool fractured = EffectiveDispersion[j] <= 0.0;
        std::vector<double> b;
        double blockCapacity = 1.0;
        if (fractured) {
            b = blockStorage(j, CarriedMatrixOffset[j], g.size());
            blockCapacity = std::max(MatrixPorosity[j] * MatrixRetardation[j],
                                     (LayerInvCapacity[j] + 1.0) * LayerPorosity[j]);
        }
        const auto level = [&](std::size_t r) {
            const double margin = r > 2 && !fractured ? kMargin : 1.0;
            return agrees(z, g, 1.0, bad, r, false, margin) &&
                   (!fractured || agrees(z, b, blockCapacity, bad, r, false, margin));
        };
        if (level(2)) {
            std::size_t r = 2;
            while (static_cast<std::size_t>(fine) / (2 * r) >= kPieceSteps && level(2 * r)) r *= 2;
            // A fractured sublayer keeps one level above the fewest that pass: a profile that needs just
            // those now needs more at the next hand-over as its front moves on, and there every
            // refinement is an inversion again, of points × modes values each (for a porous sublayer
            // the points kept cost more than the inversions they save).
            if (!fractured)
                fewest[j] = fine / static_cast<int>(r);
            else if (r >= 8)
                fewest[j] = 2 * fine / static_cast<int>(r);
            continue;
        }
        if (2 * CarriedSteps[j] <= MaxCarriedSteps) {
            SegmentRefinedIn[j] = HandOverNumber;
            CarriedSteps[j] *= 2;
            refined = true;
        } else {
            HandOverFailed = true;
        }
    }
    // A profile that needs fewer steps than it had takes them, once no segment is inverted again (the
    // profile in force must stay whole on the points of the next inversion).
    const auto coarsen = [&] {
        if (refined) return;
        for (int j = 1; j <= NSublayers; ++j) {
            if (fewest[j] > 0 && SegmentRefinedIn[j] != HandOverNumber) CarriedSteps[j] = fewest[j];
            // The porous sublayer below one that needs more than one piece keeps two: a front that
            // comes down would otherwise have it refined, and the hand-over inverted again, when it arrives.
            if (j > 1 && EffectiveDispersion[j] > 0.0 && CarriedSteps[j - 1] > kPieceSteps &&
                CarriedSteps[j] == kPieceSteps)
                CarriedSteps[j] = 2 * kPieceSteps;
        }
    };
    const std::size_t points = BaseProfileDepth.size();
    const int last = NSublayers;
    constexpr std::size_t S = kPieceSteps;
    if (BottomBoundary == 4 && CarriedSteps[last] > 0 && points >= 2 * S + 1) {
        std::vector<double> g(points);
        g[0] = NodeConc[NInterfaces];
        for (std::size_t k = 1; k < points; ++k) g[k] = clean(CarriedSum[CarriedOffset[last + 1] + k - 1]);
        agrees(BaseProfileDepth, g, 1.0, bad, 2, true);
        if (EffectiveDispersion[last] <= 0.0) {
            agrees(BaseProfileDepth, blockStorage(last, CarriedMatrixOffset[last + 1], points),
                   MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 2, true);
            for (std::size_t p = 0; p < bad.size(); ++p) bad[p] = bad[p] || badBlocks[p];
        }
        // Below the base only the pieces that disagree are halved.
        if (std::find(bad.begin(), bad.end(), 1) != bad.end()) {
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            for (std::size_t p = 0; p < bad.size(); ++p) {
                const std::size_t i = 2 * S * p;
                for (std::size_t k = i + 1; k <= i + 2 * S; ++k) {
                    if (bad[p] || (k - i) % 2 == 0) d.push_back(z[k]);
                }
            }
            if (2 * d.size() - 1 <= kMaxBasePoints) {
                SegmentRefinedIn[NSublayers + 1] = HandOverNumber;
                BaseCarriedDepth = std::move(d);
                refined = true;
            } else {
                HandOverFailed = true;
            }
        } else if (!refined && points >= 4 * S + 1 && SegmentRefinedIn[NSublayers + 1] != HandOverNumber) {
            // Two neighbouring pieces of one length that one piece serves become one.
            std::vector<char> merged;
            agrees(BaseProfileDepth, g, 1.0, merged, 4, true, kMargin);
            if (EffectiveDispersion[last] <= 0.0) {
                agrees(BaseProfileDepth, blockStorage(last, CarriedMatrixOffset[last + 1], points),
                       MatrixPorosity[last] * MatrixRetardation[last], badBlocks, 4, true, kMargin);
                for (std::size_t p = 0; p < merged.size(); ++p) merged[p] = merged[p] || badBlocks[p];
            }
            const std::vector<double>& z = BaseProfileDepth;
            std::vector<double> d(1, z[0]);
            std::size_t i = 0;  // the fine point where the next carried piece starts
            for (std::size_t p = 0; p < merged.size(); ++p, i += 4 * S) {
                const double upper = z[i + 2 * S] - z[i];
                const double lower = z[i + 4 * S] - z[i + 2 * S];
                const bool one = !merged[p] && std::abs(upper - lower) <= 1e-9 * upper;
                for (std::size_t k = i + 2; k <= i + 4 * S; k += 2) {
                    if (!one || (k - i) % 4 == 0) d.push_back(z[k]);
                }
            }
            for (i += 2; i < points; i += 2) d.push_back(z[i]);
            BaseCarriedDepth = std::move(d);
        }
    }
    coarsen();
    return refined;
}

}  // namespace quellix
