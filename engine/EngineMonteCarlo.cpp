#include "engine/Engine.h"

namespace quellix {

// Monte Carlo and sensitivity runs. Not built yet: such a run is one simulation with the model's own
// values, and these are where the sampling and the statistics go.

// Sizes MonteWork and the model's MonteResultData and sets MonteWork.NSim.
void Engine::SetupMonteCarlo() {
    MonteWork.NSim = 1;
}

// Draws the values of the variables for simulation MonteWork.CurrentSim into the working storage.
void Engine::SampleVariables() {}

// Set-up again between two simulations.
void Engine::ResetForSimulation() {}

void Engine::MonteCarloStatistics() {}

void Engine::VariableStatistics() {}

}  // namespace quellix
