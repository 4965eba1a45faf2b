// The run driver: a run from start to end, the set-up the simulations share, the output interfaces.
#include "engine/Engine.h"

#include "engine/RunRefusals.h"
#include "engine/RunUi.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace quellix {

namespace {

// Thrown by CheckStop when the user stops the run; RunToEnd catches it.
struct RunStoppedByUser {};

// Thrown by StopRunWith when a value the run has computed leaves it nothing to compute with; RunToEnd
// catches it.
struct RunCannotGoOn {
    std::string Text;
};

}  // namespace

bool Engine::Run(ModelDocument& model, RunUi& ui) {
    Engine engine(model, ui);
    return engine.RunToEnd();
}

Engine::Engine(ModelDocument& model, RunUi& ui) : Model(model), Ui(ui) {}

bool Engine::RunToEnd() {
    // A run writes into the model as it goes (results, the fractured layers' porosities, adapted
    // inversion parameters): a run that the user stops leaves all of it as it was. The raw results of
    // the simulations before, which only a Monte Carlo run replaces, are set aside rather than copied
    // (a million simulations' rows took seconds to copy, and then to free, before the run could stop).
    SMonteResult monteBefore = std::exchange(Model.MonteResultData, SMonteResult{});
    ModelDocument before = Model;
    const auto putBack = [&] {
        Model = std::move(before);
        Model.MonteResultData = std::move(monteBefore);
    };
    try {
        RunModel();
    } catch (const RunStoppedByUser&) {
        putBack();
        Ui.ShowError(RunStoppedCaption, RunStoppedText);
        return false;
    } catch (const RunCannotGoOn& stop) {
        putBack();
        RunStopped = true;
        Ui.ShowError(RunErrorCaption, stop.Text);
        return false;
    } catch (...) {
        putBack();
        throw;
    }
    // A refused input (of the model, or of a Monte Carlo draw part of the way through) leaves the
    // model as it was, whatever the stages had written by then. A completed run without simulations
    // leaves none: the distributions of an earlier Monte Carlo run are no results of this one.
    if (InputError) {
        putBack();
    } else if (RunStopped) {
        Model.MonteResultData = std::move(monteBefore);
    }
    return !InputError && !RunStopped;
}

void Engine::CheckStop() {
    if (Ui.StopRequested()) throw RunStoppedByUser{};
}

void Engine::StopRunWith(const std::string& text) {
    throw RunCannotGoOn{text};
}

long double Engine::ComplexModulus(const ExtComplex& z) {
    const long double re = z.real();
    const long double im = z.imag();
    return std::sqrt(re * re + im * im);
}

void Engine::ReportInputError(const std::string& text) {
    InputError = true;
    Ui.ShowError(RunInputErrorCaption, text);
}

void Engine::SetProgress(int position) {
    ProgressPosition = position;
    Ui.SetProgressPosition(position);
}

// One contour term: the bar moves by ProgressStep, truncated to a whole position.
void Engine::AdvanceProgress() {
    CheckStop();
    const double next = std::trunc(static_cast<double>(ProgressPosition) + ProgressStep);
    SetProgress(next >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(next));
}

// The resets at the start of a run: counts and switches, and every per-node
// array sized to MaxNodes elements, zero or false (PhaseFactor 1).
void Engine::ResetWorkingStorage() {
    MaxPeclet = 0.0;
    NFracturedSublayers = 0;
    ProfileStartTime = 0.0;
    ExpLimit = 80.0L;
    MaxNodes = MaxNodeCount;
    PromptCount = 0;
    KeptSuspicious = false;
    for (auto* a :
         {&Dispersion,       &LayerDispersion, &LayerPorosity,       &Porosity,         &SublayerThickness,
          &DryDensity,       &SorptionCoeff1,  &SorptionCoeff2,      &LayerInvCapacity, &InvCapacity,
          &AdvectionTerm,    &AdvectionTermSq, &EffectiveDispersion, &HalfBlock1,       &HalfBlock2,
          &HalfBlock3,       &MatrixPorosity,  &MatrixRetardation,   &InterfaceDepth,   &LayerSublayers,
          &SinkRemoval,      &SinkRemovalBase, &SinkInflow,          &SinkInflowBase,   &SinkVelocity,
          &NodeAdvectionTerm}) {
        a->assign(MaxNodes, 0.0);
    }
    NotFractured.assign(MaxNodes, false);
    PhaseFactor.assign(MaxNodes, 1.0L);
    TimeVarying = PassiveSinks = PhaseChangeOn = SinkLayerProperties = InFlowOn = MonteCarloRun = SinkDecay =
        false;
    NPeriods = 1;
    FirstSinkSetup = true;
    Freundlich = Langmuir = Fractured = false;
}

void Engine::RunModel() {
    const WorkingUnits& units = Model.Units;
    ProgressPosition = Ui.ProgressPosition();

    ResetWorkingStorage();

    Model.Units = SetWorkingUnits(Model.uDepth, Model.uTime, Model.uConc);

    NonLinear = Model.SorptionType != 0;
    TimeVarying = Model.VariableProperties;
    DecayOn = Model.DecayPresent;
    PassiveSinks = Model.PassiveSink;
    PrintMass = Model.PrintMassInBase;
    SinkDecay = Model.VariableData.Decay;
    SinkLayerProperties = Model.VariableData.Layers;
    // Layer properties and decay that vary by period are carried by the sink sets of the periods; without
    // periods the two switches leave the sinks as the model has them.
    if ((SinkDecay || SinkLayerProperties) && TimeVarying) PassiveSinks = true;
    InFlowOn = Model.InFlow;
    PhaseChangeOn = Model.PhaseChange;

    Velocity = ConvertVelocity(Model.GeneralData.Velocity, Model.GeneralData.uVelocity, units);
    NLayers = Model.GeneralData.nLayers;

    SetupLayers();
    if (InputError) return;

    SetProgress(1);

    SetupBoundariesAndDecay();
    if (InputError) return;

    // Bounds of plausible concentrations: the source, a finite-mass source's dissolving waste, and the
    // concentration of a constant-concentration base (a column fed from below is not suspicious).
    ExpectedMaxConc = static_cast<double>(SourceConc);
    if (SourceDecayRate > 0.0L && RefHeight > 0.0L) {
        ExpectedMaxConc = static_cast<double>(SourceConc + UndissolvedMass * WasteThickness / RefHeight);
    }
    if (BottomBoundary == 2) ExpectedMaxConc = std::max(ExpectedMaxConc, static_cast<double>(BaseConc));

    SetupProfileAndPeriods();
    if (InputError) return;

    BaseConcLimit = 100.0 * ExpectedMaxConc;
    ExpectedMaxConc *= 1.1;

    {
        const SGeneralData& general = Model.GeneralData;
        if (const std::string why =
                RefusedInversionParameters(general.TAU, general.N, general.SIG, general.RNU);
            !why.empty()) {
            ReportInputError(why);
            return;
        }
    }
    TakeInversionParameters();

    MonteCarloRun = Model.MonteCarlo;
    Sensitivity = Model.SensitivityAnalysis;
    if (Sensitivity) MonteCarloRun = true;

    ChooseOutputNodes();

    SetProgress(4);

    PeakSearch = Model.ExecuteData.MaxConc != 0;
    if (!PeakSearch) {
        NTimeList = std::clamp(Model.ExecuteData.NTimes, 0, static_cast<int>(Model.ExecuteTimesList.size()));
        TimeList.assign(NTimeList + 1, 0.0);
        for (int i = 1; i <= NTimeList; ++i) {
            const SExecuteTimes& time = Model.ExecuteTimesList[i - 1];
            TimeList[i] = ConvertTime(time.Time, time.uTime, units);
        }
        // Times that the contour cannot invert with the model's SIG are refused before any is computed;
        // a search or the periods, whose times the run finds as it goes, stop at the first.
        for (int i = 1; i <= NTimeList && !TimeVarying; ++i) {
            const double t = TimeList[i] - ProfileStartTime;
            if (const std::string why = RefusedInversionTime(RunTAU, RunSIG, t, InversionTimeText(t));
                !why.empty()) {
                ReportInputError(why);
                return;
            }
        }
    } else if (TimeVarying) {
        StartPeriodValue = Model.ExecuteData.StartPeriod;
    }

    // A run that is stopped leaves the model the results it had before; the raw results of the
    // simulations, which a Monte Carlo run builds anew, are set aside rather than copied.
    const SOutput previousOutput = Model.OutputData;
    const std::vector<int> previousIterations = Model.SorptionIterations;
    const std::vector<float> previousChanges = Model.SorptionMaxChange;
    SMonteResult previousMonte;
    if (!MonteCarloRun) {
        MonteWork.NSim = 1;
    } else {
        previousMonte = std::exchange(Model.MonteResultData, SMonteResult{});
        SetupMonteCarlo();
        if (InputError) {
            Model.MonteResultData = std::move(previousMonte);
            return;
        }
    }

    SetProgress(6);

    for (MonteWork.CurrentSim = 1; MonteWork.CurrentSim <= MonteWork.NSim; ++MonteWork.CurrentSim) {
        CheckStop();
        if (MonteCarloRun) {
            SizeSimulationResults();
            SampleVariables();
            if (InputError) return;
        }
        if (PeakSearch && !TimeVarying) {
            SearchPeakTime();
        } else {
            SolveOutputTimes();
        }
        if (InputError) return;  // a period's values refused; RunToEnd restores the model
        if (RunStopped) {
            Model.OutputData = previousOutput;
            if (MonteCarloRun) Model.MonteResultData = std::move(previousMonte);
            Model.SorptionIterations = previousIterations;
            Model.SorptionMaxChange = previousChanges;
            return;
        }
        if (MonteCarloRun) ResetForSimulation();
    }
    if (MonteCarloRun) {
        MonteCarloStatistics();
        VariableStatistics();
    } else {
        // The distributions of an earlier Monte Carlo or sensitivity run are no results of this one.
        Model.MonteResultData = SMonteResult{};
        Model.MonteDepthResultList.clear();
        Model.MonteVarResultList.clear();
    }
    // Results kept although the run found them suspicious are no more current than those of changed
    // inputs; any other completed run leaves current results.
    Model.ResultsStale = KeptSuspicious;
    // The results carry the units they were computed in, and the limits of a search only where they
    // are those of the one search whose maximum OutputData holds.
    SOutput& output = Model.OutputData;
    output.uTime = Model.uTime;
    output.uDepth = Model.uDepth;
    output.uConc = Model.uConc;
    if (!PeakSearch || TimeVarying || MonteCarloRun) output.SearchLowTime = output.SearchHighTime = 0.0;
}

// The set-up stages of the boundaries and the decay; a fixed-outflow base adds the slot of its outflow.
void Engine::SetupBoundariesAndDecay() {
    SetupBoundaries();
    if (InputError) return;
    if (BottomBoundary == 3) NSolution += 1;
    SetupDecay();
}

// The set-up stages from the initial profile on: the profile (its interface concentrations raise the
// largest concentration expected), the periods or the passive sinks, and the matrix tables.
void Engine::SetupProfileAndPeriods() {
    ProfileStartTime = 0.0;
    ProfileOn = 0.0;
    MassInBase = MassOutBase = 0.0;
    if (Model.ConcProfile) {
        SetupInitialProfile();
        if (InputError) return;
        for (int k = 1; k <= NInterfaces - 1; ++k) {
            ExpectedMaxConc = std::max(ExpectedMaxConc, static_cast<double>(InitialConc[k]));
        }
    } else {
        InitialConc.assign(MaxNodes + 1, 0.0L);
        InitialLogGradient.assign(MaxNodes, 0.0L);
    }

    if (TimeVarying) {
        SetupTimeVaryingPeriods();
        if (InputError) return;
    } else if (Model.PassiveSink) {
        SetupPassiveSinks(0);
        if (InputError) return;
    }
    SizeMatrixTables();
}

void Engine::TakeInversionParameters() {
    const SGeneralData& general = Model.GeneralData;
    RunTAU = general.TAU;
    RunN = general.N;
    RunSIG = general.SIG;
    RunRNU = general.RNU;
    UserRNU = general.RNU;
    UserN = general.N;
}

// The interfaces at which results are reported: every interface, or the interface nearest to each
// requested depth (strictly nearer than the depth itself is to the surface) and then the surface. A
// depth below the column is reported at the base, at the base's depth.
void Engine::ChooseOutputNodes() {
    OutputNode.assign(NInterfaces + 1, false);
    const SExecute& execute = Model.ExecuteData;
    if (execute.AllDepths == 0) {
        const int nDepths = std::clamp(execute.NDepths, 0, static_cast<int>(Model.ExecuteDepthsList.size()));
        RequestedDepth.assign(nDepths + 1, 0.0);
        for (int i = 1; i <= nDepths; ++i) {
            const SExecuteDepths& depth = Model.ExecuteDepthsList[i - 1];
            RequestedDepth[i] = ConvertLength(depth.Depth, depth.uDepth, Model.Units);
        }
        for (int i = 1; i <= nDepths; ++i) {
            const double d = RequestedDepth[i];
            double best = d;
            int chosen = 0;
            for (int k = 1; k <= NInterfaces; ++k) {
                const double distance = std::abs(d - InterfaceDepth[k]);
                if (distance < best) {
                    best = distance;
                    chosen = k;
                }
            }
            if (chosen > 0) OutputNode[chosen] = true;
        }
        if (!MonteCarloRun) OutputNode[1] = true;
    } else {
        for (int k = 1; k <= NInterfaces; ++k) OutputNode[k] = true;
    }
    NOutputDepths = 0;
    for (int k = 1; k <= NInterfaces; ++k) {
        if (OutputNode[k]) ++NOutputDepths;
    }
}

}  // namespace quellix
