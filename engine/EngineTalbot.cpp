// The Talbot inversion: the contour, its sums and the checked inversion that raises N and RNU.
#include "engine/Engine.h"
#include "engine/ExtendedMath.h"
#include "engine/RunRefusals.h"

#include "model/records/ModelDocument.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace quellix {

// Talbot's method: with θk = (k − 1) π / N, λ = TAU / t, α = θ cot θ, β = θ + α (α − 1) / θ and
// s(θ) = SIG + λ α + i λ RNU θ, a slot's value is (λ e^(SIG t) / N) times the sum over k of
// Re[e^(α TAU) e^(i RNU θ TAU) F(s(θk)) (RNU + i β)], the first term counting half. The points with odd
// k make the contour of RunN / 2 points, so its sum (CheckConc) comes with the same transforms.
void Engine::InvertTalbot(double t) {
    StartContour(t);
    SumContourPoints(1, 1);
    FinishContour();
}

// The contour of twice the points with the same TAU, SIG and RNU: its points with odd k are those
// just summed, so only the points between them are computed. The sum of the previous contour becomes
// the check sum.
void Engine::DoubleContour(double t) {
    ContourHalfSum = ContourSum;
    ContourHalfValid = true;
    RunN = 2 * ContourN;
    ContourN = RunN;
    // The matrix tables carry the scale λ e^(SIG t) / N of each term, which halves with the points.
    if (MatrixProfileOn) {
        for (int r = 1; r <= NMatrixRows; ++r) {
            for (int i = 1; i <= NMatrixTerms; ++i) MatrixConc[r][i] *= 0.5L;
        }
    }
    ScaleContour(t);
    SumContourPoints(2, 2);
    FinishContour();
}

void Engine::StartContour(double t) {
    ContourN = RunN;
    ContourRNU = RunRNU;
    ContourFinite = true;
    ContourHalfValid = RunN % 2 == 0;
    ContourSum.assign(static_cast<std::size_t>(NSolution) + 1, 0.0);
    ContourHalfSum.assign(static_cast<std::size_t>(NSolution) + 1, 0.0);
    if (InvertCarriedPoints) {
        CarriedRaw.assign(CarriedSolution.size(), 0.0L);
        CarriedModeRaw.assign(CarriedSlotCount - CarriedSolution.size(), 0.0);
    }
    if (MatrixProfileOn) {
        for (int r = 1; r <= NMatrixRows; ++r) {
            for (int i = 1; i <= NMatrixTerms; ++i) MatrixConc[r][i] = 0.0L;
        }
    }
    ScaleContour(t);
}

void Engine::ScaleContour(double t) {
    RefuseInversionTime(t);
    TalbotLambda = RunTAU / t;
    TalbotScale = TalbotLambda * std::exp(static_cast<long double>(RunSIG * t)) / RunN;
}

std::string Engine::InversionTimeText(double t) const {
    const double offset = TimeVarying ? PeriodStart : ProfileStartTime;
    const std::string& unit = Model.Units.TimeUnit;
    std::string text = FormatNumber(t + offset) + " " + unit;
    if (offset != 0.0) {
        text += " (t = " + FormatNumber(t) + " " + unit +
                (TimeVarying ? " into its period)" : " after the start of the initial profile)");
    }
    return text;
}

void Engine::RefuseInversionTime(double t) {
    if (RefusedInversionTime(RunTAU, RunSIG, t, "").empty()) return;
    StopRunWith(RefusedInversionTime(RunTAU, RunSIG, t, InversionTimeText(t)));
}

void Engine::ContourPoint(const ContourNode& node, double& sReal, double& sImag) const {
    sReal = static_cast<double>(TalbotLambda * node.Alpha + RunSIG);
    sImag = static_cast<double>(RunRNU * node.Theta * TalbotLambda);
}

// The nodes of the contour of `points` points with RunTAU and RunRNU: the sum ends at the first point
// whose weight would be below e^-ExpLimit (α falls with θ, so every later point would be too), or whose
// sin θ vanishes.
const Engine::ContourLayout& Engine::LayoutContour(int points) {
    for (const ContourLayout& layout : ContourLayouts) {
        if (layout.N == points && layout.TAU == RunTAU && layout.RNU == RunRNU && layout.Limit == ExpLimit)
            return layout;
    }
    // A run uses two or three contours at a time (the model's, twice its points, an adapted one).
    constexpr std::size_t kKept = 4;
    if (ContourLayouts.size() >= kKept) ContourLayouts.erase(ContourLayouts.begin());
    ContourLayout& layout = ContourLayouts.emplace_back();
    layout.N = points;
    layout.TAU = RunTAU;
    layout.RNU = RunRNU;
    layout.Limit = ExpLimit;
    layout.Nodes.assign(static_cast<std::size_t>(points) + 1, ContourNode());
    // π to ten digits, as the contour has always been laid out.
    const double h = 3.141592653 / points;
    for (int k = 1; k <= points; ++k) {
        ContourNode& node = layout.Nodes[k];
        const double theta = (k - 1) * h;
        node.Theta = theta;
        if (k == 1) {
            node.WeightExp = std::exp(static_cast<long double>(RunTAU));
            node.Alpha = 1.0L;
            node.Beta = 0.0L;
        } else {
            long double S;
            long double C;
            SinCos(static_cast<long double>(theta), &S, &C);
            if (std::abs(static_cast<double>(S)) < 1e-8) break;
            node.Alpha = C * theta / S;
            if (node.Alpha * RunTAU < -ExpLimit) break;
            node.WeightExp = std::exp(node.Alpha * RunTAU);
            node.Beta = node.Alpha * (node.Alpha - 1.0L) / theta + theta;
        }
        const long double angle = static_cast<long double>(theta) * RunRNU * RunTAU;
        SinCos(angle, &node.Sin, &node.Cos);
        layout.Count = k;
    }
    return layout;
}

// Adds the terms k = first, first + step, … of the contour to the sums, up to the last of its nodes,
// and up to the first term that is not a finite number (ContourFinite false).
void Engine::SumContourPoints(int first, int step) {
    PrepareTransforms();
    const ContourLayout& layout = LayoutContour(RunN);
    for (int k = first; k <= layout.Count; k += step) {
        const ContourNode& node = layout.Nodes[k];
        TalbotAlpha = node.Alpha;
        TalbotBeta = node.Beta;
        TalbotWeightExp = node.WeightExp;
        TalbotCos = node.Cos;
        TalbotSin = node.Sin;
        double sReal;
        double sImag;
        ContourPoint(node, sReal, sImag);
        const long double half = k == 1 ? 0.5L : 1.0L;
        if (InvertCarriedPoints) {
            // ContourTerm as re f × p − im f × q, its factors formed once for the many points (a term
            // of a transform below 1e-100 is as good as none here).
            CarriedTermP = half * TalbotWeightExp * (TalbotCos * RunRNU - TalbotSin * TalbotBeta);
            CarriedTermQ = half * TalbotWeightExp * (TalbotCos * TalbotBeta + TalbotSin * RunRNU);
            ++CarriedStamp;
        }

        SolveTransform(sReal, sImag);
        if (MatrixProfileOn) MatrixBlockProfile(k);

        const bool coarse = k % 2 == 1;
        bool finite = true;
        for (int j = 1; j <= NSolution; ++j) {
            const long double value = ContourTerm(Solution[j], half);
            if (!std::isfinite(value)) finite = false;
            ContourSum[j] = static_cast<double>(ContourSum[j] + value);
            if (coarse) ContourHalfSum[j] = static_cast<double>(ContourHalfSum[j] + value);
        }
        if (InvertCarriedPoints) {
            // The concentrations' slots; the matrix modes' have been summed already.
            const long double p = CarriedTermP;
            const long double q = CarriedTermQ;
            const ExtComplex* f = CarriedSolution.data();
            long double* raw = CarriedRaw.data();
            for (std::size_t j = 0; j < CarriedRaw.size(); ++j) raw[j] += f[j].real() * p - f[j].imag() * q;
        }
        AdvanceProgress();
        if (!finite) {
            ContourFinite = false;
            break;
        }
    }
}

long double Engine::ContourTerm(ExtComplex& f, long double half) const {
    if (ModulusBelow(f, 1.0L, 1e-100L)) f = ExtComplex();
    const long double a = f.real();
    const long double b = f.imag();
    return half * TalbotWeightExp *
           (TalbotCos * (a * RunRNU - b * TalbotBeta) - TalbotSin * (a * TalbotBeta + b * RunRNU));
}

// The check needs the difference of the two sums to about 1e-9 of the values, and its points only
// enter it: double precision gives it many times over at a fraction of the cost of extended points.
// The values stay those of the ContourN extended points. Where double precision does not serve, or its
// check does not pass, the check of extended points decides as if this one had not been made.
bool Engine::DoubleCheckAgrees() {
    if (!DoubleCheck || !DoubleTransforms || !ContourFinite || ContourN != RunN) return false;
    const ContourLayout& layout = LayoutContour(2 * RunN);
    DoubleCheckSum.assign(static_cast<std::size_t>(NSolution) + 1, 0.0);
    // DoubleBatch points at a time: the points k, k + 2, ….
    for (int k = 2; k <= layout.Count; k += 2 * DoubleBatch) {
        const int count = std::min(DoubleBatch, (layout.Count - k) / 2 + 1);
        double sReal[DoubleBatch];
        double sImag[DoubleBatch];
        for (int c = 0; c < count; ++c) ContourPoint(layout.Nodes[k + 2 * c], sReal[c], sImag[c]);
        SolveTransformsInDouble(count, sReal, sImag);
        bool finite = true;
        for (int c = 0; c < count; ++c) {
            AdvanceProgress();
            // The term of ContourTerm as re f × p − im f × q.
            const ContourNode& node = layout.Nodes[k + 2 * c];
            const double p = static_cast<double>(node.WeightExp * (node.Cos * RunRNU - node.Sin * node.Beta));
            const double q = static_cast<double>(node.WeightExp * (node.Cos * node.Beta + node.Sin * RunRNU));
            const std::vector<std::complex<double>>& f = InDouble[c].Solution;
            for (int j = 1; j <= NSolution; ++j) {
                const double term = f[j].real() * p - f[j].imag() * q;
                finite = finite && std::isfinite(term);
                DoubleCheckSum[j] += term;
            }
        }
        if (!finite) return false;
    }
    // Both sums with the scale of RunN points: the contour of twice the points has half of it.
    for (int j = 1; j <= NSolution; ++j)
        CheckConc[j] = static_cast<double>((ContourSum[j] + DoubleCheckSum[j]) * TalbotScale * 0.5L);
    return InversionAgrees();
}

// The values from the sums: NodeConc from the RunN points, CheckConc from the RunN / 2 among them.
void Engine::FinishContour() {
    if (NodeConc.size() < static_cast<std::size_t>(NSolution) + 1) NodeConc.resize(NSolution + 1);
    CheckConc.assign(static_cast<std::size_t>(NSolution) + 1, 0.0);
    for (int j = 1; j <= NSolution; ++j) {
        NodeConc[j] = static_cast<double>(ContourSum[j] * TalbotScale);
        CheckConc[j] = static_cast<double>(ContourHalfSum[j] * TalbotScale * 2.0L);
    }
    if (InvertCarriedPoints) {
        const std::size_t start = CarriedRaw.size();
        CarriedSum.resize(start);
        for (std::size_t j = 0; j < start; ++j) CarriedSum[j] = CarriedRaw[j] * TalbotScale;
        CarriedModeSum.resize(CarriedModeRaw.size());
        for (std::size_t j = 0; j < CarriedModeRaw.size(); ++j)
            CarriedModeSum[j] = static_cast<double>(CarriedModeRaw[j] * TalbotScale);
    }
}

// The mass per unit area that the column (and under a fixed-outflow bottom the base aquifer) holds at
// the largest concentration expected: the scale of the flux slots, which are masses that have passed.
double Engine::ColumnCapacityMass() const {
    long double capacity = 0.0L;
    for (int j = 1; j <= NSublayers; ++j) {
        long double c;
        if (EffectiveDispersion[j] > 0.0) {
            c = static_cast<long double>(LayerDispersion[j]) * LayerPorosity[j] / EffectiveDispersion[j];
        } else {
            // The fractures' own capacity; the matrix adds to it, so the scale errs on the strict side.
            c = (static_cast<long double>(LayerInvCapacity[j]) + 1.0L) * LayerPorosity[j];
        }
        capacity += c * SublayerThickness[j];
    }
    if (BottomBoundary == 3) capacity += BasePorosity * BaseThickness;
    return static_cast<double>(capacity) * ExpectedMaxConc;
}

// The two sums agree in every slot: the interface concentrations to 1e-6 of the value plus 1e-9 of
// the largest concentration expected (the source, a base or an initial concentration); the masses
// through the top and the base, and out of the base aquifer, to 1e-6 of the value plus 1e-9 of the
// largest of them or of the mass that the column holds at that concentration. False when the check
// has a value that is not a finite number.
bool Engine::InversionAgrees() const {
    if (!ContourFinite) return false;
    const auto agree = [](double a, double b, double floor) {
        if (!std::isfinite(a) || !std::isfinite(b)) return false;
        if (std::abs(a) < 1e-50 && std::abs(b) < 1e-50) return true;  // both cleaned to zero
        return std::abs(a - b) <= 1e-6 * std::abs(a) + floor;
    };
    const double concFloor = 1e-9 * ExpectedMaxConc;
    for (int k = 1; k <= NInterfaces; ++k) {
        if (!agree(NodeConc[k], CheckConc[k], concFloor)) return false;
    }
    if (CheckConcentrationsOnly) return true;
    // The outflow of the base aquifer is a mass through the whole base, the others per unit area.
    const double area = BottomBoundary == 3 ? static_cast<double>(BaseLength * BaseWidth) : 1.0;
    double mass = ColumnCapacityMass();
    for (int k = NInterfaces + 1; k <= NSolution; ++k) {
        const double perArea = k > NUnknowns && area > 0.0 ? 1.0 / area : 1.0;
        mass = std::max({mass, std::abs(NodeConc[k]) * perArea, std::abs(CheckConc[k]) * perArea});
    }
    if (!std::isfinite(mass)) return false;
    for (int k = NInterfaces + 1; k <= NSolution; ++k) {
        const double floor = 1e-9 * mass * (k > NUnknowns ? area : 1.0);
        if (!agree(NodeConc[k], CheckConc[k], floor)) return false;
    }
    return true;
}

// A fixed boundary comes out of the inversion at its own concentration c0 e^(−k t) (k its decay) to the
// accuracy of the check: a contour that misses the transform's singularities gives two sums that agree
// with each other, in zeros, and not with the boundary.
bool Engine::FixedBoundariesHeld(double t) const {
    const double floor = 1e-9 * ExpectedMaxConc;
    const auto held = [&](double value, long double conc, long double decay) {
        const double exact = static_cast<double>(conc * std::exp(-decay * static_cast<long double>(t)));
        if (std::abs(value) < 1e-50 && std::abs(exact) < 1e-50) return true;  // both cleaned to zero
        return std::abs(value - exact) <= 1e-6 * std::abs(exact) + floor;     // false for a NaN
    };
    if (TopBoundary == 2 && !held(NodeConc[1], SourceConc, DecayRate[NInterfaces + 1])) return false;
    if (BottomBoundary == 2 && !held(NodeConc[NInterfaces], BaseConc, DecayRate[NInterfaces + 2]))
        return false;
    return true;
}

// The next parameters of the inversion after a failed check of (n, rnu), within the bounds
// AutoRNULimit and AutoNLimit; false when the bounds leave none. A front steeper than the contour can
// follow needs an RNU from the column's Peclet number (0.1 × it, N = 10 × RNU); the sum's own error
// falls with N / RNU, so the next steps double N, and RNU when N is already 20 × RNU. A value that is
// not finite stays on the contour however many points it gets: only a wider contour (a larger RNU)
// leaves it.
bool Engine::NextInversionParameters(int& N, double& RNU, bool finite) const {
    double rnu = RNU;
    long n = N;
    const double suggested = std::min(0.1 * ColumnPeclet(), AutoRNULimit);
    if (!finite) {
        rnu = suggested > rnu ? suggested : std::min(2.0 * rnu, AutoRNULimit);
        n = std::max(std::lround(10.0 * rnu), n);
    } else if (suggested > rnu) {
        rnu = suggested;
        n = std::max(std::lround(10.0 * rnu), n);
    } else if (n < std::lround(20.0 * rnu) || rnu >= AutoRNULimit) {
        n *= 2;
    } else {
        rnu = std::min(2.0 * rnu, AutoRNULimit);
    }
    // Never below the parameters in force (the model's own may lie beyond the bounds).
    n = std::max<long>(std::min<long>(n, AutoNLimit), N);
    rnu = std::max(rnu, RNU);
    if (rnu == RNU && n == N) return false;
    RNU = rnu;
    N = static_cast<int>(n);
    return true;
}

bool Engine::RaiseInversionParameters() {
    return NextInversionParameters(RunN, RunRNU, ContourFinite && ReportedFinite);
}

// v L / (n D) of the sublayer with the largest |v| / (n D), L the depth of the column: 2 |a| L.
double Engine::ColumnPeclet() const {
    double largest = 0.0;
    for (int j = 1; j <= NSublayers; ++j) largest = std::max(largest, 2.0 * std::abs(AdvectionTerm[j]));
    return largest * InterfaceDepth[NInterfaces];
}

const Engine::InversionTry* Engine::FindInversionTry(int n, double rnu) const {
    for (const InversionTry& tried : InversionTries) {
        if (tried.N == n && tried.RNU == rnu) return &tried;
    }
    return nullptr;
}

// True when the checked inversion from (n, rnu) at the time of the last one would only go through
// parameters it has already computed there, and end where it ended.
bool Engine::InversionWouldRepeat(int n, double rnu) const {
    if (InversionTriesTime != CurrentTime) return false;
    for (;;) {
        const InversionTry* tried = FindInversionTry(n, rnu);
        if (tried == nullptr) return false;
        if (tried->Agreed) return true;
        if (!NextInversionParameters(n, rnu, tried->Finite)) return true;
    }
}

void Engine::SaveValues(ContourValues& values, bool carried) const {
    values.N = RunN;
    values.RNU = RunRNU;
    values.Node = NodeConc;
    values.Check = CheckConc;
    if (carried) {
        values.Carried = CarriedSum;
        values.CarriedModes = CarriedModeSum;
    }
    if (MatrixProfileOn) values.Matrix = MatrixConc;
}

void Engine::LoadValues(const ContourValues& values, bool carried) {
    RunN = values.N;
    RunRNU = values.RNU;
    NodeConc = values.Node;
    CheckConc = values.Check;
    if (carried) {
        CarriedSum = values.Carried;
        CarriedModeSum = values.CarriedModes;
    }
    if (MatrixProfileOn) MatrixConc = values.Matrix;
}

// The values of the contour of RunN points with RunRNU at t, and whether they pass the check. The
// points summed before at t with this RNU are kept (reuse: the sums hold ContourN of them). With 20 ×
// RNU points or more, the sum of every other point is a contour of its own and checks the values;
// otherwise, or when it disagrees, the contour of twice the points does: first with the points between
// solved in double precision where that serves, then, unless that passed, in extended precision (its
// sum is kept for a next step with those points). The values are those of RunN points. Parameters that
// agreed before at t (known) agree again: the hand-over's points refined since change nothing at the
// interfaces.
bool Engine::CheckedContour(double t, bool reuse, bool known) {
    const bool ladder = reuse && ContourFinite && ContourRNU == RunRNU && ContourSumsWhole;
    if (ladder && ContourN == RunN) {
        ScaleContour(t);
        FinishContour();
    } else if (ladder && 2 * ContourN == RunN) {
        DoubleContour(t);
    } else {
        InvertTalbot(t);
    }
    ContourSumsWhole = true;
    ReportedFinite = ContourFinite;
    if (!ContourFinite) return false;
    if (known) return true;
    if (ContourHalfValid && ContourN >= std::lround(20.0 * RunRNU) && InversionAgrees()) return true;
    if (DoubleCheckAgrees()) return true;

    // The values kept are those of the RunN points: the points of the check need not give the carried
    // points or the matrix tables, which are most of the work of a hand-over. Its sums then lack them,
    // and a next step with its points inverts them afresh.
    SaveValues(Reported, false);
    const bool carried = InvertCarriedPoints;
    const bool tables = MatrixProfileOn;
    InvertCarriedPoints = false;
    MatrixProfileOn = false;
    DoubleContour(t);
    InvertCarriedPoints = carried;
    MatrixProfileOn = tables;
    ContourSumsWhole = !carried && !tables;
    const bool agreed = ContourFinite && InversionAgrees();
    LoadValues(Reported, false);
    return agreed;
}

// The checked inversion at time t from RunN and RunRNU. Parameters that this time has already been
// computed with and that failed are passed over as they were then. A contour whose values are not
// finite adapts like a failed check; when the bounds leave no further contour, the last finite values
// stand (not converged), and only when there were none are the values left not finite.
bool Engine::InvertWithCheck(double t) {
    if (!CheckInversion) {
        InvertTalbot(t);
        return true;
    }
    // With non-linear sorption every inversion has capacities of its own.
    if (t != InversionTriesTime || NonLinear) {
        InversionTries.clear();
        InversionTriesTime = t;
    }
    LastFinite.N = 0;
    bool reuse = false;  // the sums hold points of the contour at t
    for (;;) {
        const InversionTry* tried = FindInversionTry(RunN, RunRNU);
        if (tried != nullptr && !tried->Agreed) {
            const bool finite = tried->Finite;
            if (NextInversionParameters(RunN, RunRNU, finite)) {
                reuse = false;
                continue;
            }
        }
        const bool agreed =
            CheckedContour(t, reuse, tried != nullptr && tried->Agreed) && FixedBoundariesHeld(t);
        reuse = true;
        if (tried == nullptr)
            InversionTries.push_back({RunN, RunRNU, agreed, ContourFinite && ReportedFinite});
        if (agreed) return true;
        if (ReportedFinite) SaveValues(LastFinite);
        if (!RaiseInversionParameters()) {
            if (!ReportedFinite && LastFinite.N > 0) LoadValues(LastFinite);
            return false;
        }
    }
}

}  // namespace quellix
