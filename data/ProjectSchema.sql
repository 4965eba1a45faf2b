-- The empty project database: every model table and the exchange table "ExportOutput", no rows.
-- Every row of a model table carries the model number in "ModelID" (comparison data sets in
-- "Output", "OutputTimes" and "OutputDepths" carry ModelID * 100000 + set number instead).
-- Types: INTEGER for 32-bit integers and for yes/no columns (0 or 1), REAL for doubles, TEXT for
-- text. A column that a writer does not set stays NULL. Identifiers are always quoted: "All",
-- "Error", "Type" and others are SQL keywords.
--
-- Each model table has an index on "ModelID": a model is read, deleted and rewritten by its number.
-- The rows of one model come back in insertion order when ordered by "ModelID" and rowid, which the
-- index serves without a sort.

CREATE TABLE "General" (
  "ModelID"   INTEGER,
  "Title"     TEXT,
  "ModelType" INTEGER,
  "nLayers"   INTEGER,
  "Fractures" INTEGER, -- yes/no
  "Velocity"  REAL,
  "uVelocity" TEXT,
  "TAU"       REAL,
  "N"         INTEGER,
  "SIG"       REAL,
  "RNU"       REAL,
  "MaxDepth"  REAL,
  "uMaxDepth" TEXT
);
CREATE INDEX "General_ModelID" ON "General" ("ModelID");

CREATE TABLE "DataMain" (
  "ModelID"               INTEGER,
  "MaxThicknessSpecified" INTEGER, -- yes/no
  "MaxThickness"          REAL,
  "PrintMassInBase"       INTEGER, -- yes/no
  "SinkEntered"           INTEGER, -- yes/no
  "uTime"                 TEXT,
  "uDepth"                TEXT,
  "uConc"                 TEXT,
  "DecayPresent"          INTEGER, -- yes/no
  "ConcProfile"           INTEGER, -- yes/no
  "SorptionType"          INTEGER,
  "VariableProperties"    INTEGER, -- yes/no
  "PhaseChange"           INTEGER, -- yes/no
  "InFlow"                INTEGER, -- yes/no
  "PassiveSink"           INTEGER, -- yes/no
  "MonteCarlo"            INTEGER, -- yes/no
  "SensitivityAnalysis"   INTEGER, -- yes/no
  "LandfillType"          INTEGER,
  "LayerNum"              INTEGER,
  "ResultsStale"          INTEGER  -- yes/no: the results are from inputs changed since the run
);
CREATE INDEX "DataMain_ModelID" ON "DataMain" ("ModelID");

CREATE TABLE "Layers" (
  "ModelID"        INTEGER,
  "LayerNumber"    INTEGER,
  "NSubLayer"      INTEGER,
  "Thickness"      REAL,
  "uThickness"     TEXT,
  "DryDensity"     REAL,
  "uDryDensity"    TEXT,
  "Porosity"       REAL,
  "HydroDispCoef"  REAL,
  "uHydroDispCoef" TEXT,
  "DistCoef"       REAL,
  "uDistCoef"      TEXT,
  "Name"           TEXT,
  "SymbolLibrary"  TEXT,
  "SymbolCode"     INTEGER,
  "FGColor"        INTEGER,
  "BGColor"        INTEGER,
  "FillSize"       REAL,
  "FractureType"   INTEGER,
  "c1"             REAL,
  "c2"             REAL
);
CREATE INDEX "Layers_ModelID" ON "Layers" ("ModelID");

CREATE TABLE "Fractures" (
  "ModelID"       INTEGER,
  "LayerNumber"   INTEGER,
  "Spacing1"      REAL,
  "Thickness1"    REAL,
  "Number1"       INTEGER,
  "Spacing2"      REAL,
  "Thickness2"    REAL,
  "Number2"       INTEGER,
  "Spacing3"      REAL,
  "Thickness3"    REAL,
  "Number3"       INTEGER,
  "Dispersion"    REAL,
  "Distribution"  REAL,
  "Porosity"      REAL,
  "Retardation"   REAL,
  "uSpacing"      TEXT,
  "uThickness"    TEXT,
  "uDispersion"   TEXT,
  "uDistribution" TEXT
);
CREATE INDEX "Fractures_ModelID" ON "Fractures" ("ModelID");

CREATE TABLE "Boundary" (
  "ModelID" INTEGER,
  "Top"     INTEGER,
  "Bottom"  INTEGER
);
CREATE INDEX "Boundary_ModelID" ON "Boundary" ("ModelID");

CREATE TABLE "BoundaryTop" (
  "ModelID"      INTEGER,
  "Conc"         REAL,
  "uConc"        TEXT,
  "Rate"         REAL,
  "Height"       REAL,
  "Volume"       REAL,
  "GRate"        REAL,
  "Thickness"    REAL,
  "Proportion"   REAL,
  "Density"      REAL,
  "WaterContent" REAL,
  "RSG"          REAL,
  "uRate"        TEXT,
  "uHeight"      TEXT,
  "uVolume"      TEXT,
  "uGRate"       TEXT,
  "uThickness"   TEXT,
  "uDensity"     TEXT,
  "uRSG"         TEXT
);
CREATE INDEX "BoundaryTop_ModelID" ON "BoundaryTop" ("ModelID");

CREATE TABLE "BoundaryBottom" (
  "ModelID"       INTEGER,
  "Conc"          REAL,
  "uConc"         TEXT,
  "Width"         REAL,
  "Length"        REAL,
  "Thickness"     REAL,
  "Porosity"      REAL,
  "Velocity"      REAL,
  "uWidth"        TEXT,
  "uLength"       TEXT,
  "uThickness"    TEXT,
  "uVelocity"     TEXT,
  "SymbolLibrary" TEXT,
  "SymbolCode"    INTEGER,
  "FGColor"       INTEGER,
  "BGColor"       INTEGER,
  "FillSize"      REAL
);
CREATE INDEX "BoundaryBottom_ModelID" ON "BoundaryBottom" ("ModelID");

CREATE TABLE "Decay" (
  "ModelID"         INTEGER,
  "NRanges"         INTEGER,
  "TopDecay"        INTEGER, -- yes/no
  "BottomDecay"     INTEGER, -- yes/no
  "TopHalfLife"     REAL,
  "BottomHalfLife"  REAL,
  "uTopHalfLife"    TEXT,
  "uBottomHalfLife" TEXT
);
CREATE INDEX "Decay_ModelID" ON "Decay" ("ModelID");

CREATE TABLE "DecayGroup" (
  "ModelID"      INTEGER,
  "RangeNumber"  INTEGER,
  "TopDepth"     REAL,
  "BottomDepth"  REAL,
  "HalfLife"     REAL,
  "uTopDepth"    TEXT,
  "uBottomDepth" TEXT,
  "uHalfLife"    TEXT
);
CREATE INDEX "DecayGroup_ModelID" ON "DecayGroup" ("ModelID");

CREATE TABLE "Profile" (
  "ModelID"      INTEGER,
  "StartTime"    REAL,
  "SoilFlux"     REAL,
  "BaseFlux"     REAL,
  "Uniform"      INTEGER,
  "NSubLayers"   INTEGER,
  "MassInBase"   REAL,
  "MassOutBase"  REAL,
  "uStartTime"   TEXT,
  "uSoilFlux"    TEXT,
  "uBaseFlux"    TEXT,
  "uMassInBase"  TEXT,
  "uMassOutBase" TEXT
);
CREATE INDEX "Profile_ModelID" ON "Profile" ("ModelID");

CREATE TABLE "ProfileGroup" (
  "ModelID"        INTEGER,
  "IntervalNumber" INTEGER,
  "TopDepth"       REAL,
  "BottomDepth"    REAL,
  "Conc"           REAL,
  "uTopDepth"      TEXT,
  "uBottomDepth"   TEXT,
  "uConc"          TEXT
);
CREATE INDEX "ProfileGroup_ModelID" ON "ProfileGroup" ("ModelID");

CREATE TABLE "Sorption" (
  "ModelID"    INTEGER,
  "Iterations" INTEGER,
  "MinConc"    REAL,
  "uMinConc"   TEXT
);
CREATE INDEX "Sorption_ModelID" ON "Sorption" ("ModelID");

CREATE TABLE "SorptionCoeff" (
  "ModelID"     INTEGER,
  "LayerNumber" INTEGER,
  "Coeff1"      REAL,
  "uCoeff"      TEXT,
  "Coeff2"      REAL
);
CREATE INDEX "SorptionCoeff_ModelID" ON "SorptionCoeff" ("ModelID");

CREATE TABLE "Variable" (
  "ModelID"     INTEGER,
  "Regular"     INTEGER,
  "NGroups"     INTEGER,
  "StartTime"   REAL,
  "NIncrements" INTEGER,
  "Layers"      INTEGER, -- yes/no
  "Decay"       INTEGER, -- yes/no
  "NSink"       INTEGER,
  "uStartTime"  TEXT
);
CREATE INDEX "Variable_ModelID" ON "Variable" ("ModelID");

CREATE TABLE "VariableGroup" (
  "ModelID"       INTEGER,
  "TimePeriod"    INTEGER,
  "EndTime"       REAL,
  "Increments"    INTEGER,
  "Conc"          REAL,
  "ConcIncr"      REAL,
  "VelocityIncr"  REAL,
  "BaseIncr"      REAL,
  "LeachateIncr"  REAL,
  "RateConc"      REAL,
  "Height"        REAL,
  "Volume"        REAL,
  "Velocity"      REAL,
  "Dispersion"    REAL,
  "BaseVelocity"  REAL,
  "GRate"         REAL,
  "Thickness"     REAL,
  "Density"       REAL,
  "WaterContent"  REAL,
  "Proportion"    REAL,
  "uEndTime"      TEXT,
  "uStartTime"    TEXT,
  "uConc"         TEXT,
  "uVelocity"     TEXT,
  "uRateConc"     TEXT,
  "uHeight"       TEXT,
  "uVolume"       TEXT,
  "uDispersion"   TEXT,
  "uBaseVelocity" TEXT,
  "uGRate"        TEXT,
  "uThickness"    TEXT,
  "uDensity"      TEXT
);
CREATE INDEX "VariableGroup_ModelID" ON "VariableGroup" ("ModelID");

CREATE TABLE "Sink" (
  "ModelID"         INTEGER,
  "SinkNum"         INTEGER,
  "NGroups"         INTEGER,
  "TopDecay"        INTEGER,
  "TopHalfLife"     REAL,
  "BottomDecay"     INTEGER,
  "BottomHalfLife"  REAL,
  "uTopHalfLife"    TEXT,
  "uBottomHalfLife" TEXT
);
CREATE INDEX "Sink_ModelID" ON "Sink" ("ModelID");

CREATE TABLE "SinkGroup" (
  "ModelID"       INTEGER,
  "SinkNum"       INTEGER,
  "GroupNum"      INTEGER,
  "MinDepth"      REAL,
  "MaxDepth"      REAL,
  "Velocity"      REAL,
  "OutRate"       REAL,
  "Phase"         REAL,
  "uMinDepth"     TEXT,
  "uMaxDepth"     TEXT,
  "uVelocity"     TEXT,
  "uOutRate"      TEXT,
  "InRate"        REAL,
  "uInRate"       TEXT,
  "Diffusion"     REAL,
  "Porosity"      REAL,
  "Density"       REAL,
  "Distribution"  REAL,
  "uDiffusion"    TEXT,
  "uDensity"      TEXT,
  "uDistribution" TEXT,
  "HalfLife"      REAL,
  "uHalfLife"     TEXT
);
CREATE INDEX "SinkGroup_ModelID" ON "SinkGroup" ("ModelID");

CREATE TABLE "Execute" (
  "ModelID"     INTEGER,
  "MaxConc"     INTEGER,
  "LowTime"     REAL,
  "HighTime"    REAL,
  "StartPeriod" INTEGER,
  "Error"       REAL,
  "MaxTry"      INTEGER,
  "SearchDepth" REAL,
  "AllDepths"   INTEGER,
  "NTimes"      INTEGER,
  "NDepths"     INTEGER,
  "uMaxConc"    TEXT,
  "uLowTime"    TEXT,
  "uHighTime"   TEXT,
  "uDepth"      TEXT
);
CREATE INDEX "Execute_ModelID" ON "Execute" ("ModelID");

CREATE TABLE "ExecuteDepths" (
  "ModelID"  INTEGER,
  "curDepth" INTEGER,
  "Depth"    REAL,
  "uDepth"   TEXT
);
CREATE INDEX "ExecuteDepths_ModelID" ON "ExecuteDepths" ("ModelID");

CREATE TABLE "ExecuteTimes" (
  "ModelID" INTEGER,
  "curTime" INTEGER,
  "Time"    REAL,
  "uTime"   TEXT
);
CREATE INDEX "ExecuteTimes_ModelID" ON "ExecuteTimes" ("ModelID");

CREATE TABLE "Monte" (
  "ModelID" INTEGER,
  "NSim"    INTEGER,
  "NVar"    INTEGER,
  "NRange"  INTEGER,
  "All"     INTEGER -- yes/no
);
CREATE INDEX "Monte_ModelID" ON "Monte" ("ModelID");

CREATE TABLE "MonteVar" (
  "ModelID"   INTEGER,
  "VarNum"    INTEGER,
  "Code"      INTEGER,
  "Distr"     INTEGER,
  "NPoints"   INTEGER,
  "TimeGroup" INTEGER,
  "LayerNo"   INTEGER,
  "Minimum"   REAL,
  "Mode"      REAL,
  "Maximum"   REAL
);
CREATE INDEX "MonteVar_ModelID" ON "MonteVar" ("ModelID");

CREATE TABLE "MonteGenPoints" (
  "ModelID"  INTEGER,
  "VarNum"   INTEGER,
  "PointNum" INTEGER,
  "Value"    REAL,
  "Prob"     REAL
);
CREATE INDEX "MonteGenPoints_ModelID" ON "MonteGenPoints" ("ModelID");

CREATE TABLE "MonteResults" (
  "ModelID"  INTEGER,
  "SimNum"   INTEGER,
  "TimeNum"  INTEGER,
  "DepthNum" INTEGER,
  "Conc"     REAL
);
CREATE INDEX "MonteResults_ModelID" ON "MonteResults" ("ModelID");

CREATE TABLE "MonteVarResults" (
  "ModelID" INTEGER,
  "SimNum"  INTEGER,
  "VarNum"  INTEGER,
  "Value"   REAL
);
CREATE INDEX "MonteVarResults_ModelID" ON "MonteVarResults" ("ModelID");

CREATE TABLE "MonteDepthResults" (
  "ModelID"             INTEGER,
  "DepthNum"            INTEGER,
  "depth"               REAL,
  "expectedMaxConc"     REAL,
  "timeExpectedMaxConc" REAL
);
CREATE INDEX "MonteDepthResults_ModelID" ON "MonteDepthResults" ("ModelID");

CREATE TABLE "MonteDistrResults" (
  "ModelID"         INTEGER,
  "ResultNum"       INTEGER,
  "Type"            TEXT,
  "DistributionNum" INTEGER,
  "minValue"        REAL,
  "maxValue"        REAL,
  "numOccur"        INTEGER,
  "prob"            REAL,
  "cumProb"         REAL,
  "expectedValue"   REAL
);
CREATE INDEX "MonteDistrResults_ModelID" ON "MonteDistrResults" ("ModelID");

CREATE TABLE "MonteVarSumResults" (
  "ModelID"       INTEGER,
  "VarNum"        INTEGER,
  "expectedValue" REAL
);
CREATE INDEX "MonteVarSumResults_ModelID" ON "MonteVarSumResults" ("ModelID");

CREATE TABLE "Landfill" (
  "ModelID"      INTEGER,
  "Title"        TEXT,
  "Units"        INTEGER,
  "pGeomembrane" INTEGER,
  "sGeomembrane" INTEGER,
  "pLiner"       INTEGER,
  "sLiner"       INTEGER,
  "fAquitard"    INTEGER,
  "fAquifer"     INTEGER
);
CREATE INDEX "Landfill_ModelID" ON "Landfill" ("ModelID");

CREATE TABLE "LandfillSource" (
  "ModelID"           INTEGER,
  "Type"              INTEGER,
  "Conc"              REAL,
  "UnitsConc"         TEXT,
  "Thickness"         REAL,
  "UnitsThickness"    TEXT,
  "Length"            REAL,
  "UnitsLength"       TEXT,
  "Infiltration"      REAL,
  "UnitsInfiltration" TEXT,
  "Density"           REAL,
  "UnitsDensity"      TEXT,
  "Percent"           REAL
);
CREATE INDEX "LandfillSource_ModelID" ON "LandfillSource" ("ModelID");

CREATE TABLE "LandfillHead" (
  "ModelID"        INTEGER,
  "Landfill"       REAL,
  "UnitsLandfill"  TEXT,
  "Secondary"      REAL,
  "UnitsSecondary" TEXT,
  "Aquifer"        REAL,
  "UnitsAquifer"   TEXT
);
CREATE INDEX "LandfillHead_ModelID" ON "LandfillHead" ("ModelID");

CREATE TABLE "LandfillSGM" (
  "ModelID"             INTEGER,
  "SGM"                 INTEGER,
  "Sublayers"           INTEGER,
  "Thickness"           REAL,
  "UnitsThickness"      TEXT,
  "Conductivity"        REAL,
  "UnitsConductivity"   TEXT,
  "Diffusion"           REAL,
  "UnitsDiffusion"      TEXT,
  "Name"                TEXT,
  "SymbolLibrary"       TEXT,
  "SymbolCode"          INTEGER,
  "FGColor"             INTEGER,
  "BGColor"             INTEGER,
  "FillSize"            REAL,
  "Phase"               REAL,
  "Contact"             INTEGER,
  "LeakageMethod"       INTEGER,
  "Permeation"          INTEGER,
  "HoleType"            INTEGER,
  "HoleSize"            REAL,
  "UnitsHoleSize"       TEXT,
  "HoleLength"          REAL,
  "UnitsHoleLength"     TEXT,
  "HoleWidth"           REAL,
  "UnitsHoleWidth"      TEXT,
  "NumHoles"            REAL,
  "UnitsNumHoles"       TEXT,
  "Theta"               REAL,
  "UnitsTheta"          TEXT,
  "CFLAG"               INTEGER,
  "KOM"                 REAL,
  "UnitsKOM"            TEXT,
  "Wrinkles"            INTEGER, -- yes/no
  "NumWrinkles"         REAL,
  "UnitsNumWrinkles"    TEXT,
  "WrinkleWidth"        REAL,
  "UnitsWrinkleWidth"   TEXT,
  "WrinkleSpacing"      REAL,
  "UnitsWrinkleSpacing" TEXT,
  "WrinkleLength"       REAL,
  "UnitsWrinkleLength"  TEXT,
  "WrinkleRadius"       REAL,
  "UnitsWrinkleRadius"  TEXT
);
CREATE INDEX "LandfillSGM_ModelID" ON "LandfillSGM" ("ModelID");

CREATE TABLE "LandfillLayer" (
  "ModelID"           INTEGER,
  "LinerType"         TEXT,
  "LinerNumber"       INTEGER,
  "Sublayers"         INTEGER,
  "Thickness"         REAL,
  "UnitsThickness"    TEXT,
  "Porosity"          REAL,
  "Density"           REAL,
  "UnitsDensity"      TEXT,
  "Conductivity"      REAL,
  "UnitsConductivity" TEXT,
  "Diffusion"         REAL,
  "UnitsDiffusion"    TEXT,
  "Distribution"      REAL,
  "UnitsDistribution" TEXT,
  "Name"              TEXT,
  "SymbolLibrary"     TEXT,
  "SymbolCode"        INTEGER,
  "FGColor"           INTEGER,
  "BGColor"           INTEGER,
  "FillSize"          REAL,
  "Phase"             REAL
);
CREATE INDEX "LandfillLayer_ModelID" ON "LandfillLayer" ("ModelID");

CREATE TABLE "LandfillAquifer" (
  "ModelID"        INTEGER,
  "Thickness"      REAL,
  "UnitsThickness" TEXT,
  "Velocity"       REAL,
  "UnitsVelocity"  TEXT,
  "Porosity"       REAL,
  "Name"           TEXT,
  "SymbolLibrary"  TEXT,
  "SymbolCode"     INTEGER,
  "FGColor"        INTEGER,
  "BGColor"        INTEGER,
  "FillSize"       REAL
);
CREATE INDEX "LandfillAquifer_ModelID" ON "LandfillAquifer" ("ModelID");

CREATE TABLE "Output" (
  "ModelID"         INTEGER,
  "nTimes"          INTEGER,
  "nDepths"         INTEGER,
  "uTime"           TEXT,
  "uDepth"          TEXT,
  "uConc"           TEXT,
  "nSearchAttempts" INTEGER,
  "preTime"         REAL,
  "preConc"         REAL,
  "excTime"         REAL,
  "excConc"         REAL
);
CREATE INDEX "Output_ModelID" ON "Output" ("ModelID");

CREATE TABLE "OutputTimes" (
  "ModelID"    INTEGER,
  "TimeNumber" INTEGER,
  "Time"       REAL,
  "TopFlux"    REAL,
  "BaseFlux"   REAL
);
CREATE INDEX "OutputTimes_ModelID" ON "OutputTimes" ("ModelID");

CREATE TABLE "OutputDepths" (
  "ModelID"     INTEGER,
  "TimeNumber"  INTEGER,
  "DepthNumber" INTEGER,
  "depth"       REAL,
  "conc"        REAL
);
CREATE INDEX "OutputDepths_ModelID" ON "OutputDepths" ("ModelID");

-- Exchange table of the export and import of an output data set by depth: emptied and filled for
-- each use, not keyed by model. (The by-time exchange table is created and dropped for each use and
-- is not part of the empty database.)
CREATE TABLE "ExportOutput" (
  "Time"          REAL,
  "Depth"         REAL,
  "Concentration" REAL
);
