#pragma once

#include "model/records/BoundaryRecords.h"
#include "model/records/DecayRecords.h"
#include "model/records/ExecuteRecords.h"
#include "model/records/GeneralRecords.h"
#include "model/records/LandfillRecords.h"
#include "model/records/LayerRecords.h"
#include "model/records/MonteRecords.h"
#include "model/records/OutputRecords.h"
#include "model/records/ProfileRecords.h"
#include "model/records/SinkRecords.h"
#include "model/records/SorptionRecords.h"
#include "model/records/VariableRecords.h"
#include "model/units/WorkingUnits.h"

#include <string>
#include <vector>

namespace quellix {

// Field-by-field comparison of the working units, needed by the comparison of the whole document.
inline bool operator==(const WorkingUnits& a, const WorkingUnits& b) {
    return a.LengthUnit == b.LengthUnit && a.TimeUnit == b.TimeUnit && a.ConcUnit == b.ConcUnit &&
           a.DensityUnit == b.DensityUnit && a.DiffusionUnit == b.DiffusionUnit &&
           a.VelocityUnit == b.VelocityUnit && a.DistCoefUnit == b.DistCoefUnit && a.MassUnit == b.MassUnit &&
           a.RateUnit == b.RateUnit;
}

// The whole of one model as a model window holds it: input data, the results of the last run, the
// landfill data of a quick model, and the window's scalars. A plain value: copying it copies every
// nested list. A freshly constructed document has every field 0, false or empty except OutputView.
struct ModelDocument {
    std::string InputFileName;  // full path of the version-6 input file being imported; not stored
    int ModelID = 0;            // the key of every row of the model in the project database
    bool DataSaved = false;     // false: the model has changed since it was last stored; not stored
    // The results of the last run are from inputs that have changed since, or are results the run found
    // suspicious and the user kept (column "ResultsStale" of DataMain): set by every accepted edit and by
    // such a run, cleared by any other completed run.
    bool ResultsStale = false;

    // Option switches and units (table DataMain).
    bool MaxThicknessSpecified = false;
    bool PrintMassInBase = false;
    bool SinkEntered = false;  // stored and read back only
    bool PhaseChange = false;
    bool InFlow = false;
    bool PassiveSink = false;
    bool SensitivityAnalysis = false;  // never set together with MonteCarlo
    double MaxThickness = 0.0;         // maximum sublayer thickness, in the working length unit
    std::string uTime;                 // the model's time, depth and concentration units
    std::string uDepth;
    std::string uConc;

    SOutput OutputData;                       // results of the last run
    std::vector<SOutput> ImportedOutputList;  // comparison sets; element k is set number k + 1

    SGeneralData GeneralData;
    std::vector<SLayer> LayerList;  // top layer first
    SBoundaryData BoundaryData;
    SDecay DecayData;
    bool DecayPresent = false;
    std::vector<SDecayGrp> DecayGrpList;
    SProfile ProfileData;
    bool ConcProfile = false;
    std::vector<SProfileGroup> ProfileGroupList;
    int LayerNum = 0;      // stored and read back only
    int SorptionType = 0;  // 0 none, 4 Freundlich (FreundlichData), 8 Langmuir (LangmuirData)
    // Diagnostics of the last run with non-linear sorption, one entry per output time (entry i - 1 for
    // output time i of its period): iterations used and the largest relative change in percent at the
    // end of the loop. Sized by the run; not stored.
    std::vector<int> SorptionIterations;
    SFreundlich FreundlichData;
    SLangmuir LangmuirData;
    std::vector<float> SorptionMaxChange;
    bool VariableProperties = false;
    SVariable VariableData;
    std::vector<SSink> SinkList;  // passive sinks by time period

    // Monte Carlo and sensitivity analysis (table Monte and the Monte... tables).
    int NSim = 0;
    int NVar = 0;
    int NRange = 0;    // classes of every result distribution
    bool All = false;  // keep and store the raw results of every simulation
    bool MonteCarlo = false;
    std::vector<SMonteVar> MonteVarList;
    SMonteResult MonteResultData;
    std::vector<SMonteDepthResult> MonteDepthResultList;  // one per output depth
    std::vector<SMonteVarResult> MonteVarResultList;      // one per variable

    SExecute ExecuteData;
    std::vector<SExecuteTimes> ExecuteTimesList;
    std::vector<SExecuteDepths> ExecuteDepthsList;

    int LandfillType = 0;  // liner system code: 0 none, 4 single-liner editor, 3 double-liner editor
    SLandfill LandfillData;

    // Result view: 0 concentration vs depth, 1 concentration vs time, 2 depth vs time colour grid,
    // 3 flux vs time, 4 the report. Not stored.
    int OutputView = 4;

    WorkingUnits Units;  // derived from uDepth, uTime and uConc; not stored

    bool operator==(const ModelDocument&) const;
};

// The time, depth and concentration units of a set of results.
struct ResultUnitNames {
    std::string uTime;
    std::string uDepth;
    std::string uConc;
};

// The units the results of the model's last run (OutputData, and the Monte Carlo results made with it)
// are in: those the run recorded in OutputData, or, for results stored by a version that recorded none
// (all three empty), the model's own units, in which such a run computed them.
ResultUnitNames ResultUnits(const ModelDocument& model);

}  // namespace quellix
