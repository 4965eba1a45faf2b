#include "engine/Engine.h"

namespace quellix {

// Passive sinks and time-varying periods. Not built yet: the stages below keep a run of such a model
// inside its arrays (one period, sinks without effect, no output time in a time-varying period), and
// are where the period and sink stages go.

// Fills the per-period arrays (PeriodSourceConc … PeriodEndTime, PeriodIncrements, PeriodWaterContent)
// and NPeriods.
void Engine::SetupTimeVaryingPeriods() {}

// Sets up sink set sinkSet (0-based): SinkRemoval, SinkInflow, SinkVelocity, PhaseFactor, sink decay and
// layer properties, saved into PeriodStates.
void Engine::SetupPassiveSinks(int sinkSet) {
    (void)sinkSet;
}

// Restores the members that sink set sinkSet changes from PeriodStates.
void Engine::RestorePeriodState(int sinkSet) {
    (void)sinkSet;
}

// The source, velocity and dispersion values of period p and its output times (TimeList, measured from
// the start of the period).
void Engine::PreparePeriodValues(int period) {
    (void)period;
    NTimeList = 0;
}

// The end of period p: the state reached (NodeConc, MatrixConc) becomes the initial state of the next.
void Engine::CarryPeriodState(int period) {
    (void)period;
}

}  // namespace quellix
