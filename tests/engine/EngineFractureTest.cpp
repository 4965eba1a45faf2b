// Fractured layers: the matrix blocks between the fractures take up contaminant by diffusion. Whole runs
// against the limits the fractured medium must meet (blocks so small that they are always in
// equilibrium: a porous medium of the combined capacity; decaying blocks at steady state: the mean
// block concentration from the block's own diffusion equation; a uniform state: it only decays) and the
// matrix-block deviations that a run carries from one period to the next against their own equation.
//
// Per unit volume of the layer the fractures (porosity φ, summed over the sets) store φ (1 + S) c, S the
// surface sorption, and the matrix blocks nm Rm × their mean concentration, nm the layer's porosity and
// Rm = 1 + ρ Kd / nm; along the fractures the dispersive term is φ Df.
#include "engine/Engine.h"

#include "tests/engine/ClosedForms.h"
#include "tests/engine/EngineModels.h"
#include "tests/engine/ScriptedRunUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quellix::test {
namespace {

using closed::kPi;
using closed::Real;

void ExpectClose(double actual, Real exact, double scale, double relative, const std::string& what) {
    const double tolerance = relative * std::abs(static_cast<double>(exact)) + 1e-9 * scale;
    EXPECT_NEAR(actual, static_cast<double>(exact), tolerance)
        << what << ": difference " << actual - static_cast<double>(exact);
}

std::string At(const SOutputTime& time, double depth) {
    return "t = " + std::to_string(time.Time) + ", z = " + std::to_string(depth);
}

// A layer's fractures and matrix as the physics sees them.
struct FracturedMedium {
    int Sets = 1;
    double Spacing = 0.0, Opening = 0.0;  // m, every set alike
    int Terms = 5;
    double Df = 0.0;  // fracture dispersion coefficient, m2/a
    double Kf = 0.0;  // surface distribution coefficient
    LayerSetup Matrix;

    double Porosity() const { return Sets * Opening / Spacing; }  // φ = Σ b / H
    double HalfBlock() const { return 0.5 * (Spacing - Opening); }
    double FractureCapacity() const { return Porosity() * (1.0 + Sets * Kf / HalfBlock()); }
    double MatrixCapacity() const { return Matrix.Porosity + Matrix.DryDensity * Matrix.DistCoef; }  // nm Rm
    double MatrixRetardation() const { return MatrixCapacity() / Matrix.Porosity; }
    double DispersiveTerm() const { return Porosity() * Df; }  // φ Df
};

ModelDocument FracturedColumn(const std::vector<FracturedMedium>& layers, double velocity = 0.0) {
    std::vector<LayerSetup> matrices;
    for (const FracturedMedium& m : layers) matrices.push_back(m.Matrix);
    ModelDocument doc = ColumnModel(matrices, velocity);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SetFractures(doc.LayerList[i], layers[i].Sets, layers[i].Spacing, layers[i].Opening, layers[i].Terms,
                     layers[i].Df, layers[i].Kf);
    }
    return doc;
}

void DecayThroughout(ModelDocument& doc, double depth, double halfLife) {
    doc.DecayPresent = true;
    doc.DecayData.NRanges = 1;
    doc.DecayGrpList = {SDecayGrp{0.0, depth, halfLife, "m", "m", "yr"}};
}

void RunQuietly(ModelDocument& doc) {
    ScriptedRunUi ui;  // no prompt is expected
    Engine::Run(doc, ui);
}

// --- Blocks always in equilibrium: the equivalent porous medium ------------------------------------------

struct EquivalentCase {
    const char* Name;
    FracturedMedium Medium;
    double Velocity;  // Darcy, m/a
    std::vector<double> Times;
};

void PrintTo(const EquivalentCase& c, std::ostream* os) {
    *os << c.Name;
}

class EquivalentPorousMedium : public ::testing::TestWithParam<EquivalentCase> {};

// Blocks some micrometres wide come to equilibrium with the fractures within seconds: the layer is a
// porous medium with n R = nm Rm + φ (1 + S), n D = φ Df and the Darcy velocity, here taken with n = φ
// (D = Df, R = (nm Rm + φ (1 + S)) / φ, V = v / φ). Over an infinitely deep base the first-type solution
// holds, and without flow the mass that has entered is 2 c0 sqrt(n D · n R · t / π).
TEST_P(EquivalentPorousMedium, FollowsThePorousMediumOfTheCombinedCapacity) {
    const EquivalentCase& c = GetParam();
    ModelDocument doc = FracturedColumn({c.Medium}, c.Velocity);
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 4;
    SetTimes(doc, c.Times);
    RunQuietly(doc);

    const FracturedMedium& m = c.Medium;
    const double phi = m.Porosity();
    const double R = (m.MatrixCapacity() + m.FractureCapacity()) / phi;
    ASSERT_EQ(doc.OutputData.nTimes, static_cast<int>(c.Times.size()));
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(
                d.conc,
                closed::AdvectionDispersionConc(1000.0L, c.Velocity / phi, m.Df, R, d.depth, time.Time),
                1000.0, 1e-6, At(time, d.depth));
        }
        if (c.Velocity == 0.0) {
            ExpectClose(time.TopFlux, closed::DiffusionMass(1000.0L, phi, m.Df, R, time.Time), 1000.0, 1e-6,
                        "mass into the layer at t = " + std::to_string(time.Time));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquivalentPorousMedium,
    ::testing::Values(EquivalentCase{"OneSet",
                                     {1, 2e-5, 2e-7, 5, 1.0, 0.0, {1.0, 10, 0.3, 0.02, 1900, 0.0}},
                                     0.0,
                                     {1, 5, 20}},
                      EquivalentCase{"TwoSetsSorbingMatrix",
                                     {2, 2e-6, 2e-8, 5, 1.0, 0.0, {3.0, 15, 0.3, 0.02, 1900, 0.001}},
                                     0.0,
                                     {5, 50, 200}},
                      EquivalentCase{"ThreeSetsWithFlow",
                                     {3, 2e-5, 2e-7, 4, 0.5, 0.0, {2.0, 20, 0.3, 0.02, 1900, 0.0}},
                                     0.01,
                                     {5, 20, 40}},
                      EquivalentCase{"SurfaceSorption",
                                     {1, 2e-5, 2e-7, 5, 1.0, 1e-5, {1.0, 10, 0.35, 0.03, 1800, 0.0}},
                                     0.0,
                                     {1, 5, 20}}),
    CaseName<EquivalentCase>);

// --- Decaying blocks at steady state ---------------------------------------------------------------------

// The mean concentration of a block whose faces are held at 1 and in which the contaminant decays, at
// steady state: Dm ∇²c = λ Rm c, q² = λ Rm / Dm, written from the block's own equation by separating one
// direction in closed form (tanh) and expanding the others in their sine modes:
//   slab:  tanh(q a1) / (q a1);
//   prism: 1 − Σk 2 q² / (Bk² pk²) (1 − tanh(pk a2) / (pk a2)), pk² = q² + (Bk / a1)², Bk = (k − ½) π;
//   box:   1 − Σk Σl 4 q² / (Bk² Bl² P²) (1 − tanh(P a3) / (P a3)), P² = q² + (Bk / a1)² + (Bl / a2)².
Real MeanBlockConcentration(int sets, Real q, Real a) {
    const auto slab = [](Real x) { return std::tanh(x) / x; };
    if (sets == 1) return slab(q * a);
    const int terms = 400;
    Real sum = 0.0L;
    for (int k = 1; k <= terms; ++k) {
        const Real B = (k - 0.5L) * kPi;
        if (sets == 2) {
            const Real p2 = q * q + (B / a) * (B / a);
            sum += 2.0L * q * q / (B * B * p2) * (1.0L - slab(std::sqrt(p2) * a));
            continue;
        }
        for (int l = 1; l <= terms; ++l) {
            const Real C = (l - 0.5L) * kPi;
            const Real P2 = q * q + (B / a) * (B / a) + (C / a) * (C / a);
            sum += 4.0L * q * q / (B * B * C * C * P2) * (1.0L - slab(std::sqrt(P2) * a));
        }
    }
    return 1.0L - sum;
}

// Steady state of a column of two layers (v = 0) between c(0) = c0 and c(H) = 0, in each layer
// F c'' = λ C c with the dispersive term F and the decaying capacity C; c and F c' continuous.
struct TwoLayerSteady {
    Real F1, C1, H1, F2, C2, H2, lambda, c0;
    Real Conc(Real z) const {
        const Real k1 = std::sqrt(lambda * C1 / F1);
        const Real k2 = std::sqrt(lambda * C2 / F2);
        const Real coth2 = 1.0L / std::tanh(k2 * H2);
        const Real s1 = std::sinh(k1 * H1), c1 = std::cosh(k1 * H1);
        const Real B1 = -c0 * (F1 * k1 * s1 + F2 * k2 * coth2 * c1) / (F1 * k1 * c1 + F2 * k2 * coth2 * s1);
        if (z <= H1) return c0 * std::cosh(k1 * z) + B1 * std::sinh(k1 * z);
        const Real A2 = c0 * c1 + B1 * s1;
        const Real B2 = -A2 * coth2;
        return A2 * std::cosh(k2 * (z - H1)) + B2 * std::sinh(k2 * (z - H1));
    }
};

struct SteadyBlockCase {
    const char* Name;
    FracturedMedium Upper, Lower;  // two layers of 0.5 m, possibly alike
};

void PrintTo(const SteadyBlockCase& c, std::ostream* os) {
    *os << c.Name;
}

class DecayingBlocks : public ::testing::TestWithParam<SteadyBlockCase> {};

// Blocks about 0.2 m wide with a half-life of 0.35 years (q a ≈ 1): at steady state each layer stores,
// per unit of concentration in its fractures, φ (1 + S) plus nm Rm times the block mean, and decays all
// of it. Two layers of different fracture kinds keep their own sets and terms.
TEST_P(DecayingBlocks, HoldTheMeanOfTheirSteadyProfile) {
    const SteadyBlockCase& c = GetParam();
    ModelDocument doc = FracturedColumn({c.Upper, c.Lower});
    TopConstant(doc, 1000.0);
    BottomConstant(doc, 0.0);
    const double halfLife = 0.6931 / 2.0;  // λ = 2 per year, ln 2 as the decay data take it
    DecayThroughout(doc, 1.0, halfLife);
    SetTimes(doc, {30.0});
    RunQuietly(doc);

    const Real lambda = 0.6931L / halfLife;
    const auto capacity = [&](const FracturedMedium& m) {
        const Real q = std::sqrt(lambda * m.MatrixRetardation() / m.Matrix.Dispersion);
        return m.FractureCapacity() + m.MatrixCapacity() * MeanBlockConcentration(m.Sets, q, m.HalfBlock());
    };
    const TwoLayerSteady steady{c.Upper.DispersiveTerm(),
                                capacity(c.Upper),
                                c.Upper.Matrix.Thickness,
                                c.Lower.DispersiveTerm(),
                                capacity(c.Lower),
                                c.Lower.Matrix.Thickness,
                                lambda,
                                1000.0L};
    ASSERT_EQ(doc.OutputData.nTimes, 1);
    const SOutputTime& time = doc.OutputData.Times[0];
    for (const SOutputDepth& d : time.Depths) {
        ExpectClose(d.conc, steady.Conc(d.depth), 1000.0, 1e-5, At(time, d.depth));
    }
}

// Spacing 0.2 m, opening 0.2 mm (φ = 0.001 per set); matrix porosity 0.3, Dm 0.02 m2/a, no sorption.
constexpr LayerSetup kBlockMatrix{0.5, 10, 0.3, 0.02, 1900, 0.0};
INSTANTIATE_TEST_SUITE_P(Cases, DecayingBlocks,
                         ::testing::Values(SteadyBlockCase{"Slabs",
                                                           {1, 0.2, 2e-4, 5, 40.0, 0.0, kBlockMatrix},
                                                           {1, 0.2, 2e-4, 5, 40.0, 0.0, kBlockMatrix}},
                                           SteadyBlockCase{"Prisms",
                                                           {2, 0.2, 2e-4, 30, 20.0, 0.0, kBlockMatrix},
                                                           {2, 0.2, 2e-4, 30, 20.0, 0.0, kBlockMatrix}},
                                           SteadyBlockCase{"Boxes",
                                                           {3, 0.2, 2e-4, 20, 13.0, 0.0, kBlockMatrix},
                                                           {3, 0.2, 2e-4, 20, 13.0, 0.0, kBlockMatrix}},
                                           SteadyBlockCase{"SlabsOverBoxes",
                                                           {1, 0.2, 2e-4, 5, 40.0, 0.0, kBlockMatrix},
                                                           {3, 0.2, 2e-4, 20, 13.0, 0.0, kBlockMatrix}},
                                           SteadyBlockCase{"BoxesOverSlabs",
                                                           {3, 0.2, 2e-4, 20, 13.0, 0.0, kBlockMatrix},
                                                           {1, 0.2, 2e-4, 5, 40.0, 0.0, kBlockMatrix}}),
                         CaseName<SteadyBlockCase>);

// --- An initial profile in a fractured layer --------------------------------------------------------------

struct UniformCase {
    const char* Name;
    std::vector<FracturedMedium> Layers;
    int Bottom;  // 1 zero flux, 4 infinitely deep
};

void PrintTo(const UniformCase& c, std::ostream* os) {
    *os << c.Name;
}

class UniformInitialState : public ::testing::TestWithParam<UniformCase> {};

// Fractures and blocks at 100 mg/L everywhere at the start (the blocks in equilibrium with the
// fractures), closed at the top and, or infinitely deep, at the base: nothing moves, and fractures and
// blocks decay alike, c = 100 exp(−λ t).
TEST_P(UniformInitialState, OnlyDecays) {
    const UniformCase& c = GetParam();
    ModelDocument doc = FracturedColumn(c.Layers);
    doc.BoundaryData.Top = 1;
    doc.BoundaryData.Bottom = c.Bottom;
    doc.ConcProfile = true;
    doc.ProfileData.Uniform = 0;
    doc.ProfileData.NSubLayers = 1;
    doc.ProfileGroupList = {SProfileGroup{0.0, 10.0, 100.0, "m", "m", "mg/L"}};
    DecayThroughout(doc, 10.0, 10.0);
    SetTimes(doc, {2, 10, 30});
    RunQuietly(doc);

    ASSERT_EQ(doc.OutputData.nTimes, 3);
    for (const SOutputTime& time : doc.OutputData.Times) {
        const Real expected = 100.0L * std::exp(-0.6931L / 10.0L * time.Time);
        for (const SOutputDepth& d : time.Depths)
            ExpectClose(d.conc, expected, 100.0, 1e-6, At(time, d.depth));
    }
}

// Spacing 2 cm, opening 0.2 mm (φ = 0.01 per set), fracture dispersion 0.5 m2/a; sorbing matrix.
constexpr LayerSetup kSmallBlockMatrix{0.5, 5, 0.3, 0.02, 1900, 0.0005};
const FracturedMedium kSlabs{1, 0.02, 2e-4, 40, 0.5, 0.0, kSmallBlockMatrix};
const FracturedMedium kPrisms{2, 0.02, 2e-4, 8, 0.5, 0.0, kSmallBlockMatrix};
const FracturedMedium kBoxes{3, 0.02, 2e-4, 5, 0.5, 1e-5, kSmallBlockMatrix};
INSTANTIATE_TEST_SUITE_P(Cases, UniformInitialState,
                         ::testing::Values(UniformCase{"SlabsClosedBase", {kSlabs}, 1},
                                           UniformCase{"PrismsClosedBase", {kPrisms}, 1},
                                           UniformCase{"BoxesDeepBase", {kBoxes}, 4},
                                           UniformCase{"ThreeKindsDeepBase", {kSlabs, kBoxes, kPrisms}, 4}),
                         CaseName<UniformCase>);

// A phase-change factor scales every flux and every storage term of the sublayers it covers alike; over
// the whole of a closed column it changes nothing: an exponential initial profile in an ordinary layer
// over a fractured one evolves as without it.
TEST(FracturedProfile, PhaseChangeOverTheWholeColumnChangesNothing) {
    const auto build = [](bool phaseChange) {
        ModelDocument doc = FracturedColumn({{1, 0.02, 2e-4, 40, 0.5, 0.0, kSmallBlockMatrix}, kPrisms});
        doc.LayerList[0].FractureType = 0;
        doc.BoundaryData.Top = 1;
        doc.BoundaryData.Bottom = 1;
        doc.ConcProfile = true;
        doc.ProfileData.Uniform = 1;
        doc.ProfileData.NSubLayers = 11;
        doc.ProfileGroupList.clear();
        for (int k = 0; k <= 10; ++k) {
            doc.ProfileGroupList.push_back(
                SProfileGroup{0.0, 0.0, 100.0 * std::exp(-2.0 * 0.1 * k), "m", "m", "mg/L"});
        }
        SetTimes(doc, {0.5, 2, 10});
        if (phaseChange) {
            doc.PhaseChange = true;
            SSinkGroup phase = SinkInterval(0.0, 1.0, 0.0, 0.0);
            phase.Phase = 0.5;
            SetSinks(doc, {SinkSet({phase})}, 100.0);
        }
        RunQuietly(doc);
        return doc.OutputData;
    };
    const SOutput plain = build(false);
    const SOutput phase = build(true);
    ASSERT_EQ(plain.nTimes, 3);
    ASSERT_EQ(phase.nTimes, 3);
    for (int i = 0; i < 3; ++i) {
        const SOutputTime& a = plain.Times[i];
        const SOutputTime& b = phase.Times[i];
        EXPECT_GT(std::abs(a.Depths.front().conc - 100.0), 1.0) << "the profile changes";
        for (std::size_t k = 0; k < a.Depths.size(); ++k) {
            ExpectClose(b.Depths[k].conc, a.Depths[k].conc, 100.0, 1e-9, At(a, a.Depths[k].depth));
        }
    }
}

// The profile 100 exp(−2 z) at every interface of a fractured column with blocks in equilibrium, a
// closed surface and an infinitely deep base (which continues the profile below the base): it diffuses
// as in a half-space of the equivalent porous medium. The profile applies at 5 years.
TEST(FracturedProfile, ExponentialProfileDiffusesInTheEquivalentMedium) {
    const FracturedMedium m{1, 2e-5, 2e-7, 5, 1.0, 0.0, {1.0, 10, 0.3, 0.02, 1900, 0.0003}};
    ModelDocument doc = FracturedColumn({m});
    doc.BoundaryData.Top = 1;
    doc.BoundaryData.Bottom = 4;
    doc.ConcProfile = true;
    doc.ProfileData.StartTime = 5.0;
    doc.ProfileData.uStartTime = "yr";
    doc.ProfileData.Uniform = 1;
    doc.ProfileData.NSubLayers = 11;
    doc.ProfileGroupList.clear();
    for (int k = 0; k <= 10; ++k) {
        doc.ProfileGroupList.push_back(
            SProfileGroup{0.0, 0.0, 100.0 * std::exp(-2.0 * 0.1 * k), "m", "m", "mg/L"});
    }
    SetTimes(doc, {15, 30, 105});
    RunQuietly(doc);

    const double R = (m.MatrixCapacity() + m.FractureCapacity()) / m.Porosity();
    ASSERT_EQ(doc.OutputData.nTimes, 3);
    for (const SOutputTime& time : doc.OutputData.Times) {
        for (const SOutputDepth& d : time.Depths) {
            ExpectClose(d.conc,
                        closed::ExponentialProfileConc(100.0L, 2.0L, m.Df, R, d.depth, time.Time - 5.0),
                        100.0, 1e-6, At(time, d.depth));
        }
    }
}

// --- The matrix-block state a period hands on -------------------------------------------------------------

struct CarryCase {
    const char* Name;
    int Sets;
    std::vector<double> PeriodEnds;  // years
};

void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.Name;
}

class MatrixDeviation : public ::testing::TestWithParam<CarryCase> {};

// Each mode k of a block relaxes to the concentration c of the fracture at its faces: with the block
// amplitude A, dA/dt = −μk (A − c) − λ A. The tables carry the deviation D = c − A. At the surface the
// fracture is held at c0 from t = 0 (A = 0 then), so D = c0 (λ + μ e^{−(λ+μ) t}) / (λ + μ), with
// μ = Dm / Rm × Σ ((ki − ½) π / ai)²; the equilibrium mode (μ = 0) keeps c0. A run of two periods hands
// D on from the first to the second.
TEST_P(MatrixDeviation, AtTheSurfaceRelaxesByItsMode) {
    const CarryCase& c = GetParam();
    // Blocks 0.1 m wide, 3 terms per set; matrix Dm 0.02 m2/a, Rm 1 + 1900 × 1e-5 / 0.3.
    const FracturedMedium m{c.Sets, 0.1, 1e-4, 3, 1.0, 0.0, {0.5, 10, 0.3, 0.02, 1900, 1e-5}};
    ModelDocument doc = FracturedColumn({m});
    TopConstant(doc, 1000.0);
    doc.BoundaryData.Bottom = 1;
    const double halfLife = 0.1;
    DecayThroughout(doc, 0.5, halfLife);
    std::vector<SVariableGroup> periods;
    for (double end : c.PeriodEnds) periods.push_back(Period(end, 1, 1000.0, 0.0));
    SetPeriods(doc, periods);

    ScriptedRunUi ui;
    Engine engine(doc, ui);
    engine.RunModel();

    const Real lambda = 0.6931L / halfLife;
    const Real rate = m.Matrix.Dispersion / m.MatrixRetardation();
    const Real a = m.HalfBlock();
    const Real t = c.PeriodEnds.back();
    const auto deviation = [&](Real mu) {
        return 1000.0L * (lambda + mu * std::exp(-(lambda + mu) * t)) / (lambda + mu);
    };
    ASSERT_EQ(doc.OutputData.nTimes, static_cast<int>(c.PeriodEnds.size()));
    ASSERT_GE(engine.MatrixInitConc.size(), 2u);
    const std::vector<long double>& surface = engine.MatrixInitConc[1];
    const auto wave = [&](int k) { return ((k - 0.5L) * kPi / a) * ((k - 0.5L) * kPi / a); };
    ExpectClose(static_cast<double>(surface.at(1)), 1000.0L, 1000.0, 1e-9, "equilibrium mode");
    int mode = 2;
    const int n2 = c.Sets >= 2 ? 3 : 1;
    const int n3 = c.Sets == 3 ? 3 : 1;
    for (int k3 = 1; k3 <= n3; ++k3) {
        for (int k2 = 1; k2 <= n2; ++k2) {
            for (int k1 = 1; k1 <= 3; ++k1, ++mode) {
                Real sum = wave(k1);
                if (c.Sets >= 2) sum += wave(k2);
                if (c.Sets == 3) sum += wave(k3);
                ExpectClose(static_cast<double>(surface.at(mode)), deviation(rate * sum), 1000.0, 1e-6,
                            "mode " + std::to_string(mode) + " (" + std::to_string(k1) + ", " +
                                std::to_string(k2) + ", " + std::to_string(k3) + ")");
            }
        }
    }
    EXPECT_EQ(mode, static_cast<int>(engine.MatrixModes(1)) + 1) << "every mode checked";
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixDeviation,
                         ::testing::Values(CarryCase{"SlabsOnePeriod", 1, {0.05}},
                                           CarryCase{"SlabsTwoPeriods", 1, {0.02, 0.05}},
                                           CarryCase{"PrismsTwoPeriods", 2, {0.02, 0.05}},
                                           CarryCase{"BoxesThreePeriods", 3, {0.01, 0.03, 0.05}}),
                         CaseName<CarryCase>);

// --- Input that has no meaning ----------------------------------------------------------------------------

// Series terms whose tables would not fit in memory are refused before the run.
TEST(FractureInput, TooManySeriesTermsAreReported) {
    const FracturedMedium m{3, 0.1, 1e-4, 200, 1.0, 0.0, {0.5, 10, 0.3, 0.02, 1900, 0.0}};
    ModelDocument doc = FracturedColumn({m});
    TopConstant(doc, 1000.0);
    SetTimes(doc, {1.0});
    const SOutput before = doc.OutputData;
    ScriptedRunUi ui;
    ui.ExpectError("too many series terms");
    Engine::Run(doc, ui);
    EXPECT_EQ(doc.OutputData, before);
}

}  // namespace
}  // namespace quellix::test
