#pragma once

#include "engine/CarriedPolynomials.h"
#include "engine/EngineRecords.h"
#include "engine/ExtendedMath.h"
#include "engine/RandomSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <type_traits>
#include <vector>

namespace quellix {

class RunUi;
struct ModelDocument;

// The simulation engine: the working storage of one run and the stages that fill it. An Engine is
// created for one run of one model (Run does that), so nothing of an earlier run is ever read.
//
// Numbering, as throughout the engine: sublayers 1 … NSublayers from the top; interfaces 1 … NInterfaces
// (interface 1 the surface, interface j the top of sublayer j, NInterfaces the base of the column);
// solution slots 1 … NSolution (the interface concentrations, then the top flux at NInterfaces + 1, the
// base flux at NUnknowns = NInterfaces + 2 and, under a fixed-outflow bottom, the outflow of the base
// aquifer at NInterfaces + 3). Every array counts from 1; element 0 exists and is not used. Depths,
// times, velocities and concentrations are in the model's working units.
//
// Input problems are reported through RunUi::ShowError with the caption "Error in Input Data"; the run
// then stops before anything of the model's results has changed.
class Engine {
  public:
    // Size of the per-sublayer, per-interface and per-slot arrays. Indices go up to NInterfaces + 3, so a
    // column holds at most MaxSublayerCount sublayers.
    static constexpr int MaxNodeCount = 1003;
    static constexpr int MaxSublayerCount = MaxNodeCount - 4;
    static constexpr int MaxPeriodCount = 400;
    // The interface unknowns are solved for scaled by exp(−φ), φ(z) = ∫ a dz (a = v / (2 n D)), so that
    // the sublayer blocks hold bounded hyperbolic forms only. The scales exp(φ − φmid) then span at most
    // e^±10000, inside the extended range (about e^±11356) with room for the values themselves: the
    // largest column Péclet number v L / (n D) is twice this span.
    static constexpr long double MaxAdvectionSpan = 20000.0L;
    // The coupling of the two interfaces of a sublayer is about exp(−|a| h) in the scaled unknowns: a
    // sublayer Péclet number v h / (n D) = 2 |a| h above twice this bound would underflow it.
    static constexpr long double MaxSublayerAdvection = 5000.0L;
    // Bounds of the inversion parameters that a run raises by itself after a failed accuracy check. N
    // doubles up to 20 × RNU before RNU doubles, so the N bound lets the largest RNU have all its steps.
    static constexpr double MaxAutoRNU = 400.0;
    static constexpr int MaxAutoN = 8000;

    // Runs the model with a fresh engine: derives the model's working units (model.Units), computes the
    // output times (or the later stages' searches and samples) and writes the results into the model,
    // with model.ResultsStale set when it kept results that it found suspicious (cleared otherwise).
    // False when the run stopped at an error; the model's results are then those it had before.
    static bool Run(ModelDocument& model, RunUi& ui);

    Engine(ModelDocument& model, RunUi& ui);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // RunModel, ended early when the user asks to stop (the model is then put back as it was before
    // and RunStoppedText shown); true when the run went through without an error.
    bool RunToEnd();
    // Asks the run window whether the user has stopped the run, and leaves the run when so (the
    // stages do not go on); called at every contour point and within long series.
    void CheckStop();
    // Leaves the run at a value it has computed and cannot go on with: the model is put back as it was
    // before the run and the text shown with the caption RunErrorCaption.
    [[noreturn]] void StopRunWith(const std::string& text);

    // --- Stages (one run: RunModel calls them in this order) ---------------------------------------
    void RunModel();
    void ResetWorkingStorage();
    void SetupLayers();
    void SetupFractures(int layer, long double matrixPorosity, long double density, long double distCoef);
    void SetupBoundaries();
    void SetupDecay();
    void SetupInitialProfile();
    void SetupTimeVaryingPeriods();
    void SetupPassiveSinks(int sinkSet);
    // What the run and every further simulation of a Monte Carlo run set up alike, in this order after
    // SetupLayers; TakeInversionParameters sets RunTAU, RunN, RunSIG, RunRNU, UserN and UserRNU from the
    // model's parameters.
    void SetupBoundariesAndDecay();
    void SetupProfileAndPeriods();
    void TakeInversionParameters();
    void RestorePeriodState(int sinkSet);
    void SetupMonteCarlo();
    void SizeSimulationResults();
    void SampleVariables();
    void ResetForSimulation();
    void SearchPeakTime();
    void SolveOutputTimes();
    void MonteCarloStatistics();
    void VariableStatistics();

    // The inversion at time t (> 0, measured from the start of the period or of the initial profile):
    // fills NodeConc[1 … NSolution], and for the accuracy check CheckConc[1 … NSolution] from the N / 2
    // points among the N (every other one).
    void InvertTalbot(double t);
    // The contour of 2N points after one of N: only the N new points are computed, the sum of N points
    // becomes CheckConc.
    void DoubleContour(double t);
    // The checked inversion at time t, raising RunN and RunRNU by themselves (up to AutoNLimit and
    // AutoRNULimit) until the two sums agree in every slot; false when they never did. NodeConc holds the
    // values of the last parameters tried (RunN, RunRNU), or of the last finite ones when the last were
    // not finite.
    bool InvertWithCheck(double t);
    bool InversionAgrees() const;
    // True when the values at t hold the concentrations of the fixed boundaries (a constant-
    // concentration top or base).
    bool FixedBoundariesHeld(double t) const;
    bool RaiseInversionParameters();
    // The step after a failed check of (N, RNU) (finite: its values were finite numbers); false when the
    // bounds leave none.
    bool NextInversionParameters(int& N, double& RNU, bool finite) const;
    // True when the checked inversion from (N, RNU) would only repeat what the last one at the same time
    // computed.
    bool InversionWouldRepeat(int N, double RNU) const;
    // Scale of the mass slots: what the column holds per unit area at the expected maximum.
    double ColumnCapacityMass() const;
    // The Peclet number of the column with the porosity: depth × the largest |v| / (n D) of a sublayer.
    double ColumnPeclet() const;
    // What the Laplace-domain solutions share at every point of a contour (the interface scales and
    // which sublayers repeat the one above); before SolveTransform, again after the layers change.
    void PrepareTransforms();
    // The Laplace-domain solution at s = sReal + i sImag: fills Solution[1 … NSolution].
    void SolveTransform(double sReal, double sImag);
    // The working values of a Laplace-domain solution in double precision, named as the engine's own.
    // Where DoubleTransforms (PrepareTransforms decides it), SolveTransformsInDouble fills the Solution
    // of InDouble[c] for up to DoubleBatch points as SolveTransform fills Solution, to 1e-12 of the
    // largest value of a kind or better: the accuracy check solves its own points so (see DoubleCheck).
    struct DoubleTransform {
        using Complex = std::complex<double>;
        Complex TransformS, RootPlus, RootMinus, RootHalfGap;
        Complex BlockA11, BlockA12, BlockA21, BlockA22, BlockRhsTop, BlockRhsBottom, HalfSpaceCoeff;
        Complex ParticularTop, ParticularBottom;
        Complex TopFluxCoeff1, TopFluxCoeff2, TopFluxConst, BaseFluxCoeff1, BaseFluxCoeff2, BaseFluxConst;
        double SublayerND = 0.0;
        double ProfileDivisor = 0.0;
        std::vector<std::array<Complex, 4>> SystemRows;
        std::vector<Complex> RightHandSide, Solution;
        std::vector<double> InterfaceScale;
    };
    static constexpr int DoubleBatch = 4;
    DoubleTransform InDouble[DoubleBatch];
    bool DoubleTransforms = false;
    // The solutions at count (1 … DoubleBatch) points s = sReal[c] + i sImag[c], solved side by side.
    void SolveTransformsInDouble(int count, const double* sReal, const double* sImag);
    void SublayerCoefficients(int j, int halfSpace);
    void SublayerRoots(int j);
    void SublayerProfileTerms(int j, int halfSpace);
    // The initial-profile terms of sublayer j, or of the infinitely deep layer below the base
    // (halfSpace 1), for a profile carried over from the previous period; the concentrations at the
    // carried points from the solution just found.
    void CarriedProfileTerms(int j, int halfSpace);
    void CarriedPointValues();
    void SolveTridiagonal();
    // Matrix-block terms of fractured sublayers.
    void FractureTransferSeries(int j);
    void FractureInitialTerms(int j, int halfSpace);
    void MatrixBlockProfile(int term);
    std::vector<std::pair<long double, long double>> RateTerms;  // by mode carried, at the top and the bottom

    // Modulus of z: sqrt(re² + im²) in extended precision, without scaling.
    static long double ComplexModulus(const ExtComplex& z);
    // ComplexModulus(z) × scale < bound, from the larger part of z where that decides it (|z| lies
    // between it and √2 times it): the flushes ask this at every node and contour point. In double
    // precision the modulus is taken without the squares' underflow.
    template <class Real>
    static bool ModulusBelow(const std::complex<Real>& z, Real scale, Real bound) {
        const Real larger = std::max(std::abs(z.real()), std::abs(z.imag())) * scale;
        if (!(larger < bound)) return false;
        if (larger * Real(1.41421356237309504881L) < bound) return true;
        if constexpr (std::is_same_v<Real, long double>) {
            return ComplexModulus(z) * scale < bound;
        } else {
            return std::abs(z) * scale < bound;
        }
    }

    // The bounds of the parameters that the inversion raises by itself (a test lowers them).
    double AutoRNULimit = MaxAutoRNU;
    int AutoNLimit = MaxAutoN;
    // False: every output time is inverted once with the parameters in force, unchecked (a benchmark
    // measures what the check costs).
    bool CheckInversion = true;
    // True: the check asks agreement of the interface concentrations only, not of the masses through
    // the top and the base (the peak search's samples, which read one concentration; the masses of times
    // near the largest number are beyond double precision).
    bool CheckConcentrationsOnly = false;
    // The most steps the hand-over of one sublayer may be refined to (an even number; a test lowers it
    // to see a hand-over that the refinement cannot certify marked).
    int MaxCarriedSteps = 16384;
    // The most modes the hand-over of slabs may carry (a test lowers it likewise).
    int MaxSlabModes = 2000;
    // False: the check solves the points it adds in extended precision, as the values' own, also where
    // double precision serves (a test compares the two).
    bool DoubleCheck = true;
    // The parameters the checked inversion has computed at InversionTriesTime, and whether the check
    // passed with them and their values were finite.
    struct InversionTry {
        int N = 0;
        double RNU = 0.0;
        bool Agreed = false;
        bool Finite = true;
    };
    std::vector<InversionTry> InversionTries;
    double InversionTriesTime = -1.0;

    // True once an input problem has been reported; the run stops.
    bool InputError = false;
    // True when a run has been stopped (results not finite): the model keeps its earlier results.
    bool RunStopped = false;

    // --- Scalars ------------------------------------------------------------------------------------
    double Velocity = 0.0;  // Darcy velocity in force
    int NLayers = 0;
    int NSublayers = 0;
    int NInterfaces = 0;
    int NUnknowns = 0;
    int NSolution = 0;
    double ProfileStartTime = 0.0;
    double PeriodStart = 0.0;
    int NPeriods = 1;
    int MaxNodes = MaxNodeCount;
    int NOutputDepths = 0;
    bool TimeVarying = false;
    bool PassiveSinks = false;
    bool PhaseChangeOn = false;
    bool SinkLayerProperties = false;
    bool InFlowOn = false;
    bool MonteCarloRun = false;
    bool Sensitivity = false;
    bool SinkDecay = false;
    bool PeakSearch = false;
    bool MatrixProfileOn = false;
    bool NonLinear = false;
    bool Freundlich = false;
    bool Langmuir = false;
    bool DecayOn = false;
    bool Fractured = false;
    bool Suspicious = false;
    bool PrintMass = false;
    bool FirstSinkSetup = true;
    int MaxSorptionIterations = 1;
    double SorptionMinConc = 1.0;  // working concentration unit
    // Takes a working concentration into the unit in which the isotherm's coefficients are given.
    double IsothermConcFactor = 1.0;
    // The floor of an initial concentration, which keeps the logarithmic gradient of the initial profile
    // defined: 1e-6 mg/L in the working unit (1e-6 in a unit with no factor to mg/L), so that it is one
    // concentration in every unit system.
    long double InitialConcFloor = 1e-6L;
    int NFracturedSublayers = 0;
    double MaxPeclet = 0.0;  // column depth × largest |v| / D
    int TopBoundary = 0;
    int BottomBoundary = 0;
    long double SourceConc = 0.0L;
    double SourceRate = 0.0;
    long double RefHeight = 0.0L;
    long double CollectedFlux = 0.0L;
    long double WasteThickness = 0.0L;
    long double SourceDecayRate = 0.0L;
    double WasteDensity = 0.0;  // kg/m3
    double WaterContent = 0.0;
    double MassFraction = 0.0;
    long double UndissolvedMass = 0.0L;  // working concentration unit
    int NTimeList = 0;
    bool ParamsAdapted = false;
    double CurrentTime = 0.0;
    int SorptionIteration = 0;
    bool FirstSearchInterval = false;
    double PeakLowTime = 0.0;
    double PeakHighTime = 0.0;
    double SorptionChange = 0.0;  // percent
    double ExpectedMaxConc = 0.0;
    double BaseConcLimit = 0.0;
    double PeakDepth = 0.0;
    int PeakMaxTry = 0;
    double PeakAccuracy = 0.0;
    // The times the peak searches of the run have inverted at (each a checked inversion).
    long PeakInversions = 0;
    int PeakNode = 0;
    double PeriodStep = 0.0;
    bool RegularPeriods = false;
    int MaxPeriods = MaxPeriodCount;
    double RunTAU = 0.0;
    double RunSIG = 0.0;
    double RunRNU = 0.0;
    double UserRNU = 0.0;
    double UserN = 0.0;
    int RunN = 0;
    int NMatrixTerms = 0;
    int NMatrixRows = 0;
    long double ExpLimit = 80.0L;  // largest real part of an exponent evaluated directly
    double ProfileOn = 0.0;        // 1.0 while an initial profile is in force
    long double BaseConc = 0.0L;
    long double BasePorosity = 0.0L;
    long double BaseThickness = 0.0L;
    long double BaseVelocity = 0.0L;  // outflow velocity / base porosity
    long double BaseLength = 0.0L;
    long double BaseWidth = 0.0L;
    double StartPeriodValue = 0.0;
    double ProgressStep = 1.0;
    int PromptCount = 0;
    // An output time outside Monte Carlo runs kept results that the run found suspicious (a question
    // answered No, or none asked after the last accepted adaption): the run marks its results stale.
    bool KeptSuspicious = false;
    // Masses into and out of the base at the start of the initial profile, in the unit of the printed
    // masses (working concentration unit × working length unit³).
    double MassInBase = 0.0;
    double MassOutBase = 0.0;
    // Fracture set-up: the set and term counts of the last fractured layer, and the values of the layer
    // being set up that its sublayers take.
    int FractureSets = 0;
    int FractureTerms1 = 0;
    int FractureTerms2 = 0;
    int FractureTerms3 = 0;
    long double FracturePorosity = 0.0L;           // summed over the sets
    long double FractureDiffusionTerm = 0.0L;      // fracture porosity × fracture dispersion coefficient
    long double FractureSorptionTerm = 0.0L;       // surface sorption; fracture retardation is 1 + this
    long double FractureMatrixRetardation = 0.0L;  // 1 + rho Kd / n of the matrix
    long double FractureHalfBlock[3] = {0.0L, 0.0L, 0.0L};  // half widths of the matrix blocks
    // Position of the progress bar as the engine last set it.
    int ProgressPosition = 0;

    // --- Arrays -------------------------------------------------------------------------------------
    std::vector<double> SorptionCoeff1, SorptionCoeff2;
    std::vector<double> LayerSublayers;  // index layer + 1
    std::vector<double> HalfBlock1, HalfBlock2, HalfBlock3;
    std::vector<double> TimeList;  // 1 … NTimeList
    std::vector<double> PrevConc;
    std::vector<double> PeriodWaterContent;
    std::vector<bool> OutputNode;
    std::vector<double> SinkDecayRate;
    std::vector<int> PeriodIncrements;
    std::vector<double> PeriodSourceConc, PeriodSourceRate, PeriodRefHeight, PeriodCollectedFlux,
        PeriodWasteThickness, PeriodSourceDecayRate, PeriodWasteDensity, PeriodMassFraction, PeriodVelocity,
        PeriodDispersion, PeriodBaseVelocity, PeriodEndTime;
    std::vector<std::vector<long double>> MatrixInitConc, MatrixConc;  // [row][term]
    std::vector<std::array<ExtComplex, 4>> SystemRows;  // cells 1, 2, 3: sub-diagonal, diagonal, super
    SMonteData MonteWork;
    std::vector<ExtComplex> Solution, RightHandSide;
    std::vector<long double> DecayRate;    // sublayer; NInterfaces + 1 source, + 2 base
    std::vector<long double> InitialConc;  // interface; NInterfaces + 1 and NUnknowns initial fluxes
    std::vector<long double> PhaseFactor;
    std::vector<long double> InitialLogGradient;
    std::vector<double> NodeConc;   // slot
    std::vector<double> CheckConc;  // slot: the values the checked inversion compared with
    std::vector<double> InterfaceDepth;
    std::vector<double> RequestedDepth;
    std::vector<double> Dispersion, LayerDispersion;
    std::vector<double> LayerPorosity, Porosity;
    std::vector<double> SublayerThickness;
    std::vector<bool> NotFractured;
    std::vector<double> DryDensity;
    std::vector<double> LayerInvCapacity, InvCapacity;
    std::vector<double> AdvectionTerm, AdvectionTermSq;
    std::vector<double> EffectiveDispersion;  // 0 or below marks a fractured sublayer
    std::vector<double> MatrixPorosity, MatrixRetardation;
    std::vector<double> SinkRemoval, SinkRemovalBase, SinkInflow, SinkInflowBase, SinkVelocity;
    std::vector<double> NodeAdvectionTerm;
    std::vector<double> DispersionRef;
    std::vector<SSinkTmp> PeriodStates;

    // --- Working values of the Laplace-domain solution (current call and sublayer) ---------------------
    ExtComplex TransformS;
    long double SublayerND = 0.0L;  // porosity × dispersion; for a fractured sublayer −EffectiveDispersion
    ExtComplex RootPlus, RootMinus;
    ExtComplex RootHalfGap;  // Q = (RootPlus − RootMinus) / 2
    // The block and its initial-profile terms as they enter the scaled rows (see SublayerCoefficients).
    ExtComplex BlockA11, BlockA12, BlockA21, BlockA22;
    ExtComplex BlockRhsTop, BlockRhsBottom;
    ExtComplex HalfSpaceCoeff;
    long double ProfileDivisor = 0.0L;
    ExtComplex ParticularTop, ParticularBottom;
    ExtComplex TopFluxCoeff1, TopFluxCoeff2, TopFluxConst;
    ExtComplex BaseFluxCoeff1, BaseFluxCoeff2, BaseFluxConst;
    // Fractured sublayers.
    ExtComplex MatrixTransfer;
    long double EigenCoeff = 0.0L;
    long double EigenRate = 0.0L;
    ExtComplex FractureInitTop, FractureInitBottom, FractureInitGradient;

    // Interface scales of the solution: φ_i = Σ a_j h_j over the sublayers above interface i, S_i =
    // exp(φ_i − φmid) (index 1 … NInterfaces), and the span max φ − min φ of the column.
    std::vector<long double> InterfaceExponent, InterfaceScale;
    long double AdvectionSpan = 0.0L;
    long double SublayerAdvection = 0.0L;  // the largest |a| h of a sublayer

    // --- Working values of the contour point in progress -----------------------------------------------
    long double TalbotLambda = 0.0L;
    long double TalbotAlpha = 0.0L;
    long double TalbotBeta = 0.0L;
    long double TalbotWeightExp = 0.0L;
    long double TalbotCos = 0.0L;
    long double TalbotSin = 0.0L;
    long double TalbotScale = 0.0L;

    // --- Fractured matrix, passive sinks and time-varying periods ------------------------------------
    // Per sublayer of a fractured layer: its number of fracture sets (1 … 3) and of series terms per set,
    // its layer's own (fractured layers of different kinds keep theirs).
    std::vector<int> SublayerFractureSets;
    std::vector<int> SublayerFractureTerms1, SublayerFractureTerms2, SublayerFractureTerms3;
    // Keeps the counts of the fractured layer being divided for its sublayer j.
    void KeepFractureCounts(int j);
    // Number of matrix-block modes of fractured sublayer j (the equilibrium mode included).
    long long MatrixModes(int j) const;
    // Sizes MatrixInitConc and MatrixConc (NMatrixRows, NMatrixTerms) for the fractured sublayers and
    // zeroes them; the set-up after the layers, boundaries, profile, periods and sinks.
    void SizeMatrixTables();
    // The squared wave numbers ((k − ½) π / a)² and the weights 1 / ((k − ½) π)² of the fracture sets of
    // one sublayer (index set 0 … 2, term k from 1), which MatrixEigenTerm combines into its modes.
    void PrepareMatrixModes(int j);
    std::vector<long double> ModeWave[3], ModeWeight[3];
    void MatrixEigenTerm(int j, int k1, int k2, int k3);
    // Saves the members that sink set sinkSet (0-based) changes into PeriodStates.
    void SavePeriodState(int sinkSet);
    // The sink set (0-based) of period p (1-based, after the division into increments): one set per
    // increment, so p − 1 when the periods are divided, else the increments of the periods before p.
    long long PeriodSinkSet(int period) const;

    // The profile that a period hands over to the next, in more points than the interfaces. Ordinary
    // sublayer j (1 … NSublayers) holds CarriedSteps[j] + 1 equally spaced points from its top to its
    // bottom (a multiple of CarriedPieceSteps, 0 for a fractured sublayer); CarriedProfile[j] holds the
    // concentrations there, on each piece of CarriedPieceSteps steps the polynomial through its points
    // (empty: the exponential profile of InitialConc and InitialLogGradient). Below an infinitely deep
    // base, BaseProfileConc holds the concentrations at BaseProfileDepth (below the base, 0 first, pieces
    // of CarriedPieceSteps equal steps, ever longer with depth), polynomials in the same way and 0
    // beyond the last point; in force when BaseProfileCarried.
    static constexpr int CarriedPieceSteps = 4;
    std::vector<int> CarriedSteps;
    std::vector<std::vector<double>> CarriedProfile;
    std::vector<double> BaseProfileDepth, BaseProfileConc;
    bool BaseProfileCarried = false;
    // While InvertCarriedPoints, SolveTransform also gives the concentrations at the points within the
    // sublayers (slots from CarriedOffset[j], CarriedSteps[j] − 1 of them, top to bottom) and below the
    // base (from CarriedOffset[NSublayers + 1]), and the inversion sums them into CarriedSum.
    bool InvertCarriedPoints = false;
    bool CarriedPointsInverted = false;
    std::vector<int> CarriedOffset;
    std::vector<ExtComplex> CarriedSolution;
    std::size_t CarriedSlotCount = 0;  // the slots of the concentrations and the modes in all
    std::vector<long double> CarriedSum;
    // The matrix modes' sums (slots from CarriedModeStart on), in double precision as they are summed.
    std::vector<double> CarriedModeSum;
    // The factors of the contour term of the point being solved (a value f adds re f × p − im f × q to
    // CarriedRaw). The matrix modes' slots (from CarriedModeStart) are summed into CarriedModeRaw as
    // their values are formed (MatrixPointValues): the points × modes values are never stored.
    long double CarriedTermP = 0.0L, CarriedTermQ = 0.0L;
    // The pieces, the points below the base and the slots for the hand-over at the end of period p
    // (again after a refinement when refining).
    void PrepareCarriedPoints(int period, bool refining = false);
    // The steps and the points below the base that the slots were laid out for: a hand-over that
    // takes fewer steps (or other points below the base) must be laid out again before it is inverted.
    std::vector<int> CarriedLayoutSteps;
    std::vector<double> CarriedLayoutBase;
    bool CarriedLayoutCurrent() const {
        return CarriedLayoutSteps == CarriedSteps && CarriedLayoutBase == BaseCarriedDepth;
    }
    // The hand-overs so far, and the one in which each segment (sublayer j, the base NSublayers + 1) was
    // last refined: a segment refined in a hand-over takes no fewer pieces in it.
    long long HandOverNumber = 0;
    std::vector<long long> SegmentRefinedIn;
    // The hand-over inverts every segment (a sublayer, or the reach below the base) at twice its
    // carried steps: the points between the carried ones, and the mass by the rule of its pieces over
    // both, check the polynomials that are carried. A segment that disagrees has its steps doubled
    // (true: the hand-over is to be inverted again); one that cannot be refined further leaves
    // HandOverFailed.
    bool RefineHandOver();
    bool HandOverFailed = false;
    // Set once a hand-over could not be certified: every later output time of the simulation is marked
    // not converged.
    bool HandOverUncertified = false;
    // The points below the base that the next hand-over carries (pieces longer with depth); the profile
    // in force lies at BaseProfileDepth.
    std::vector<double> BaseCarriedDepth;
    // The particular solution of the carried profile: scratch sums at its points, and the weights of a
    // sublayer's pieces (those of sublayer CarriedWeightsSublayer, which the next one shares when it has
    // the same inputs).
    std::vector<ExtComplex> CarriedDown, CarriedUp;
    PieceWeights<CarriedPieceSteps> CarriedWeights;
    int CarriedWeightsSublayer = 0;
    // Fractured sublayers hand over their fracture concentrations at their points as CarriedProfile
    // does, and the matrix blocks' deviations there: CarriedMatrix[j] holds, point by point from the top,
    // the deviation (fracture concentration less the mode's block amplitude) of every mode but the
    // equilibrium one that it carries (CarriedModes(j) of them in the order of MatrixModeRates: for slabs
    // the tables' modes 2, 3, … first, for prisms and boxes one for each rate of the tables' modes),
    // [k × CarriedValues(j) + m]. Slabs (CarriedSlabRate) add at every point the rate D = ∂c/∂t + λ c
    // of the fracture concentration, [k × CarriedValues(j) + CarriedModes(j)]: the modes beyond those carried
    // relax so fast that their deviations follow it, D / μ, and they start the next period so (their
    // storage the closed form's less that of the modes carried). BaseMatrixConc likewise at
    // BaseProfileDepth below the base. While the points are inverted their slots follow the
    // concentrations' from CarriedMatrixOffset[j] (NSublayers + 1: below the base).
    std::vector<std::vector<double>> CarriedMatrix;
    std::vector<double> BaseMatrixConc;
    std::vector<int> CarriedMatrixOffset;
    // Whether fractured sublayer j has matrix slots in the points laid out (its ends among them).
    bool CarriedMatrixSlots(int j) const {
        return j + 1 < static_cast<int>(CarriedMatrixOffset.size()) &&
               CarriedMatrixOffset[j + 1] > CarriedMatrixOffset[j];
    }
    // The storage per unit volume that the initial state of fractured sublayer j holds at the points of
    // its profile, at TransformS: (φ (1 + S) + G) c + Σ κk μk / (s + λ + μk) Mk over the modes, with the
    // transfer G in force (MatrixTransfer); c and M as the carried vectors hold them.
    void FractureCarriedStorage(int j, const std::vector<double>& conc, const std::vector<double>& matrix,
                                std::vector<ExtComplex>& storage);
    // κk and μk of the modes that the hand-over carries for sublayer j, from index 0; ModeOfTable[t] is
    // the mode carried that holds the tables' mode t + 2, ModeTableFirst[m] the first of the tables'
    // modes that mode m holds (−1: none, a slab's mode beyond the series terms).
    void MatrixModeRates(int j);
    std::vector<long double> ModeKappa, ModeMu;
    std::vector<int> ModeOfTable, ModeTableFirst;
    std::array<long double, 11> ModeRatesKey{};  // the blocks whose modes ModeKappa and ModeMu hold
    struct BlockModes {
        std::array<long double, 11> Key;
        std::vector<long double> Kappa, Mu;
        std::vector<int> OfTable, TableFirst;
    };
    std::vector<BlockModes> ModeKinds;  // the kinds of blocks formed so far
    // The modes but the equilibrium one that the hand-over carries for fractured sublayer j, and for
    // slabs (one fracture set) their number by sublayer as chosen for the run's periods (0: not chosen).
    long long CarriedModes(int j) const;
    // The values carried per point of fractured sublayer j: its modes, and for slabs the rate.
    long long CarriedValues(int j) const;
    std::vector<int> CarriedSlabModes;
    // By sublayer: the distinct rates of its prisms or boxes (0: not counted).
    std::vector<int> CarriedBlockModes;
    // By sublayer: the modes of its slabs beyond those carried one by one, taken together in
    // CarriedSlabTail[j] modes (the SlabTailNodes nodes of a quadrature; 0: not slabs).
    std::vector<int> CarriedSlabTail;
    static constexpr int SlabTailNodes = 24;
    std::vector<char> CarriedSlabRate;  // by sublayer: its slabs carry the rate
    std::vector<ExtComplex> CarriedStorage;
    std::vector<double> ModeTermRe, ModeTermIm, ModeFactorRe, ModeFactorIm;
    // The storages that CarriedProfileTerms formed for sublayer j (NSublayers + 1: below the base) at the
    // contour point CarriedStamp counts, which the points' values of the same point take again.
    std::vector<std::vector<ExtComplex>> CarriedStorageBy;
    std::vector<long long> CarriedStorageStamp;
    long long CarriedStamp = 0;
    // The storage of sublayer j's carried profile for CarriedProfileTerms (kept when the points are
    // inverted), or the one it kept at this contour point.
    const std::vector<ExtComplex>& CarriedStorageOf(int j, int slot, const std::vector<double>& conc,
                                                    const std::vector<double>& matrix, bool keep);
    // The diffusivity that spaces the carried points of sublayer j (reach: for the depth below the base
    // that the contaminant can have reached).
    double CarriedDiffusivity(int j, bool reach) const;
    // The deviations of the matrix modes at the carried points of fractured sublayer j (or below the base
    // for j = NSublayers + 1) from the fracture concentrations there, into their slots.
    void MatrixPointValues(int j, int slots, const std::vector<ExtComplex>& conc,
                           const std::vector<double>& initial, const std::vector<double>& matrix);
    // FractureInitTop, FractureInitBottom and FractureInitGradient of fractured sublayer j, the f-th, at
    // TransformS: the storage of its initial state per unit of fracture porosity at its ends, taken as
    // exponential in depth between them.
    void FractureInitialStorage(int j, int f);

    // --- Peak search, Monte Carlo and sensitivity analysis -------------------------------------------
    // Run with the Monte Carlo samples drawn from `random` (a test fixes its seed).
    static bool Run(ModelDocument& model, RunUi& ui, RandomSource& random);
    // The engine draws from `random` instead of its own clock-seeded source.
    void UseRandomSource(RandomSource& random) { Random = &random; }
    // The standard normal quantile z with P(Z ≤ z) = p, for p in [0, 1): the rational approximation of
    // Odeh and Evans (about 1.5e-8 absolute); 8 in magnitude for p or 1 − p at or below 1e-19.
    static double NormalQuantile(double p);

    RandomSource OwnRandom;               // seeded from the clock at the start of a Monte Carlo run
    RandomSource* Random = &OwnRandom;    // the source the samples are drawn from
    int MonteResultTimes = 0;             // result times of one simulation: 1 in a peak search
    std::vector<int> LayerFirstSublayer;  // layer 1 … NLayers: its first sublayer
    std::vector<int> LayerSublayerCount;  // and the number of its sublayers, as divided
    // The plausibility bounds as the run driver derived them, which every simulation starts from.
    double RunExpectedMaxConc = 0.0;
    double RunBaseConcLimit = 0.0;

  private:
    // The contour sums (unscaled, slots 1 … NSolution): ContourSum over the ContourN points with
    // ContourRNU, ContourHalfSum over those with odd k (the contour of ContourN / 2 points, when
    // ContourHalfValid); CarriedRaw over the carried points.
    void StartContour(double t);
    // λ = TAU / t and the scale λ e^(SIG t) / RunN of the sums.
    void ScaleContour(double t);
    // Stops the run (StopRunWith) when SIG cannot be used at the time t the contour inverts.
    void RefuseInversionTime(double t);
    // The time t that the contour inverts as a message shows it: the model's time, and t itself when
    // the inversion counts from the start of a period or of the initial profile.
    std::string InversionTimeText(double t) const;
    void SumContourPoints(int first, int step);
    void FinishContour();
    std::vector<double> ContourSum, ContourHalfSum;
    std::vector<long double> CarriedRaw;
    // The modes' deviations are differences of concentrations, summed in double precision: their
    // terms need no extended range, and their sums cost most of a fractured hand-over.
    std::vector<double> CarriedModeRaw;
    std::size_t CarriedModeStart = 0;
    // What a contour point k holds whatever the time: θ and the factors of its term. A contour of N
    // points with TAU and RNU has the same nodes at every time and in every simulation, so the few last
    // laid out are kept; Count is the number of points before the sum ends (see SumContourPoints).
    struct ContourNode {
        double Theta = 0.0;
        long double Alpha = 0.0L, Beta = 0.0L, WeightExp = 0.0L, Cos = 0.0L, Sin = 0.0L;
    };
    struct ContourLayout {
        int N = 0;
        double TAU = 0.0, RNU = 0.0;
        long double Limit = 0.0L;
        int Count = 0;
        std::vector<ContourNode> Nodes;  // 1 … Count
    };
    std::vector<ContourLayout> ContourLayouts;
    const ContourLayout& LayoutContour(int points);
    // The point s = SIG + λ α + i λ RNU θ of a node.
    void ContourPoint(const ContourNode& node, double& sReal, double& sImag) const;
    // The term of a slot's value at the contour point in progress, from its transform f (of a smaller
    // modulus than 1e-100 it counts as zero and is cleaned to zero); half for the first point.
    long double ContourTerm(ExtComplex& f, long double half) const;
    int ContourN = 0;
    double ContourRNU = 0.0;
    bool ContourFinite = true;
    bool ContourHalfValid = false;
    bool ReportedFinite = true;  // the values of RunN points are finite numbers
    // Values of one contour (RunN, RunRNU), kept while the check sums more points or goes on: Reported
    // those of RunN points while the check sums twice the points, LastFinite the last finite ones while
    // the parameters are raised.
    struct ContourValues {
        int N = 0;
        double RNU = 0.0;
        std::vector<double> Node, Check;
        std::vector<long double> Carried;
        std::vector<double> CarriedModes;
        std::vector<std::vector<long double>> Matrix;
    };
    ContourValues Reported, LastFinite;
    bool CheckedContour(double t, bool reuse, bool known = false);
    // The contour's sums hold every point's carried points and matrix tables (not so after a check
    // that left them out), so that a next step may go on from them.
    bool ContourSumsWhole = true;
    // The check of the values of ContourN points against the contour of twice the points, whose points
    // between theirs are solved in double precision; false also where that does not serve.
    bool DoubleCheckAgrees();
    std::vector<double> DoubleCheckSum;
    const InversionTry* FindInversionTry(int N, double RNU) const;
    // Without carried, CarriedSum and CarriedModeSum are neither saved nor loaded.
    void SaveValues(ContourValues& values, bool carried = true) const;
    void LoadValues(const ContourValues& values, bool carried = true);
    void PrepareInterfaceScales();

    void SolveTridiagonalInDouble(int count);
    // The rows of the solution, and its slots from the rows once solved, in the working values of
    // `work` (the engine itself or InDouble).
    template <class Work>
    void AssembleTransformIn(Work& work, double sReal, double sImag);
    template <class Work>
    void FinishTransformIn(Work& work);
    template <class Work>
    void SublayerCoefficientsIn(Work& work, int j, int halfSpace);
    template <class Work>
    void SublayerRootsIn(Work& work, int j);
    template <class Work>
    void SublayerProfileTermsIn(Work& work, int j, int halfSpace);
    template <class Work, class Complex>
    void ScaledBlockRhsIn(Work& work, int j, const Complex& K);
    bool InputsMatchAbove(int j) const;
    // Whether sublayer j has the inputs of sublayer j − 1, as PrepareTransforms found.
    bool SameSublayerInputs(int j) const { return SublayerRepeats[j] != 0; }
    std::vector<char> SublayerRepeats;
    void ScaledBlockRhs(int j, const ExtComplex& K);

    // Shows an input problem and stops the run.
    void ReportInputError(const std::string& text);
    void ChooseOutputNodes();
    void SetProgress(int position);
    void AdvanceProgress();

    // The output-time loop's pieces (one period, one output time).
    void PreparePeriodValues(int period);
    void CarryPeriodState(int period);
    void CarriedMatrixEnds();
    void UpdateSorptionCapacities();
    // Stops the run when the distribution coefficient Kd at the concentration conc of sublayer j is one
    // its layer's rules refuse.
    void RefuseSorptionValue(int j, double conc, double Kd);
    // Stops the run when a sublayer's effective dispersion is not of its kind's sign (above zero porous,
    // below zero fractured) or not a number; the transforms rely on it.
    void RefuseSublayerKinds();
    bool SorptionConverged(int iteration);
    void StoreInitialState();
    void CleanResults();
    void StoreOutputTime(int index, double massTop, double massBase);
    bool AskToRecompute(bool converged, int reachedN, double reachedRNU);
    bool OfferableParameters(int N, double RNU) const;
    bool ResultsFinite() const;
    bool ColumnInRange() const;
    void StopRun(double time);
    void StopNotConverged(double time);
    std::string StopRunText(double time) const;
    std::string NotConvergedText(double time) const;
    int LayerOfSublayer(int j) const;

    ModelDocument& Model;
    RunUi& Ui;
};

}  // namespace quellix
