#pragma once

// Shared by the readers, the writers and the deleter of the model tables; not for other callers (they
// use model/storage/ModelStorage.h).

#include "model/records/Color.h"
#include "model/records/ModelDocument.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quellix::storage {

// The tables that hold one model, in the order the deleter visits them.
inline constexpr std::string_view kModelTables[] = {"General",
                                                    "DataMain",
                                                    "Layers",
                                                    "Fractures",
                                                    "Boundary",
                                                    "BoundaryTop",
                                                    "BoundaryBottom",
                                                    "Decay",
                                                    "DecayGroup",
                                                    "Profile",
                                                    "ProfileGroup",
                                                    "Sink",
                                                    "SinkGroup",
                                                    "Sorption",
                                                    "SorptionCoeff",
                                                    "Variable",
                                                    "VariableGroup",
                                                    "Execute",
                                                    "ExecuteDepths",
                                                    "ExecuteTimes",
                                                    "Monte",
                                                    "MonteVar",
                                                    "MonteGenPoints",
                                                    "MonteResults",
                                                    "MonteVarSumResults",
                                                    "MonteDepthResults",
                                                    "MonteVarResults",
                                                    "MonteDistrResults",
                                                    "Landfill",
                                                    "LandfillSource",
                                                    "LandfillHead",
                                                    "LandfillSGM",
                                                    "LandfillLayer",
                                                    "LandfillAquifer",
                                                    "Output",
                                                    "OutputTimes",
                                                    "OutputDepths"};

// The tables that also hold the comparison sets of a model, under their own keys.
inline constexpr std::string_view kOutputTables[] = {"Output", "OutputTimes", "OutputDepths"};

// "SELECT * FROM <table> WHERE ModelID = :ModelID ORDER BY ModelID, rowid": the rows of one model (or
// comparison set) in the order they were written. Rows are appended in list order and never updated,
// so rowid order is the order of the row-number columns.
std::string SelectModelRows(std::string_view table);

// A selection of the rows of one key (a model number or a comparison set's key) of one table, open
// from construction on. Writers insert through it (after the deletion it is empty); readers walk it.
class ModelRows : public Dataset {
  public:
    ModelRows(Database& db, std::string_view table, std::int64_t key);
    // Only the first `limit` rows (none for a limit below 1): the rows that a stored count covers.
    ModelRows(Database& db, std::string_view table, std::int64_t key, std::int64_t limit);
};

// Colours are int columns holding the 32-bit colour value; values with the high bit set (system
// colours) are stored as the negative int of the same bits.
inline std::int64_t ColorColumn(TColor color) {
    return static_cast<std::int32_t>(color);
}
inline TColor ColorValue(const Dataset& rows, std::string_view column) {
    return static_cast<TColor>(static_cast<std::uint32_t>(rows.GetInt(column)));
}

// The readers: each fills its part of doc from the rows of modelId.
void ReadGeneral(Database& db, int modelId, ModelDocument& doc);
void ReadDataMain(Database& db, int modelId, ModelDocument& doc);
void ReadLayers(Database& db, int modelId, ModelDocument& doc);
void ReadBoundary(Database& db, int modelId, ModelDocument& doc);
void ReadDecay(Database& db, int modelId, ModelDocument& doc);
void ReadProfile(Database& db, int modelId, ModelDocument& doc);
void ReadSorption(Database& db, int modelId, ModelDocument& doc);
void ReadVariable(Database& db, int modelId, ModelDocument& doc);
void ReadSink(Database& db, int modelId, ModelDocument& doc);
void ReadOutput(Database& db, int modelId, ModelDocument& doc);
void ReadExecute(Database& db, int modelId, ModelDocument& doc);
// ReadMonte ends with ReadMonteResults. Both return false when the stored raw results do not back the
// number of simulations (or their rows are out of order): those results are then not read.
bool ReadMonte(Database& db, int modelId, ModelDocument& doc);
bool ReadMonteResults(Database& db, int modelId, ModelDocument& doc);
void ReadLandfill(Database& db, int modelId, ModelDocument& doc);

// The writers: each appends the rows of its tables for modelId, which must have none yet.
void WriteGeneral(Database& db, int modelId, const ModelDocument& doc);
void WriteDataMain(Database& db, int modelId, const ModelDocument& doc);
void WriteLayers(Database& db, int modelId, const ModelDocument& doc);
void WriteBoundary(Database& db, int modelId, const ModelDocument& doc);
void WriteDecay(Database& db, int modelId, const ModelDocument& doc);
void WriteProfile(Database& db, int modelId, const ModelDocument& doc);
void WriteSorption(Database& db, int modelId, const ModelDocument& doc);
void WriteVariable(Database& db, int modelId, const ModelDocument& doc);
void WriteSink(Database& db, int modelId, const ModelDocument& doc);
void WriteOutput(Database& db, int modelId, const ModelDocument& doc);
void WriteExecute(Database& db, int modelId, const ModelDocument& doc);
void WriteMonte(Database& db, int modelId, const ModelDocument& doc);  // ends with WriteMonteResults
void WriteMonteResults(Database& db, int modelId, const ModelDocument& doc);
void WriteLandfill(Database& db, int modelId, const ModelDocument& doc);

// Deletes every row of modelId and of its comparison sets, inside the caller's transaction.
void DeleteRows(Database& db, int modelId);

}  // namespace quellix::storage
