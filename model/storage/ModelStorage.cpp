// Models in a project database: read, saved and deleted whole, the model list, a model's rows selected.
#include "model/storage/ModelStorage.h"

#include "model/records/ModelDefaults.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelRevisions.h"
#include "model/storage/ModelTables.h"
#include "model/storage/ResultMarks.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace quellix {

namespace storage {

std::string SelectModelRows(std::string_view table) {
    return "SELECT * FROM " + QuoteIdentifier(table) +
           " WHERE \"ModelID\" = :ModelID ORDER BY \"ModelID\", rowid";
}

ModelRows::ModelRows(Database& db, std::string_view table, std::int64_t key)
    : Dataset(db, std::string(table), SelectModelRows(table)) {
    SetParamInt("ModelID", key);
    Open();
}

ModelRows::ModelRows(Database& db, std::string_view table, std::int64_t key, std::int64_t limit)
    : Dataset(db, std::string(table), SelectModelRows(table) + " LIMIT :Limit") {
    SetParamInt("ModelID", key);
    // SQLite takes a negative limit for none at all.
    SetParamInt("Limit", std::max<std::int64_t>(limit, 0));
    Open();
}

void DeleteRows(Database& db, int modelId) {
    // One statement per table rather than the row-by-row deletion of a dataset: it removes every row
    // of the number, also rows that no list position selects any more (group rows of a sink number
    // beyond the sinks, fracture rows beyond the layers), which would otherwise be read back later.
    const std::vector<SqlParameter> model = {{"ModelID", std::int64_t{modelId}}};
    for (std::string_view table : kModelTables)
        db.Execute("DELETE FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" = :ModelID", model);
    const std::vector<SqlParameter> sets = {{"FirstKey", ImportedSetKey(modelId, 1)},
                                            {"LastKey", ImportedSetKey(modelId, kMaxImportedSets)}};
    for (std::string_view table : kOutputTables)
        db.Execute(
            "DELETE FROM " + QuoteIdentifier(table) + " WHERE \"ModelID\" BETWEEN :FirstKey AND :LastKey",
            sets);
    DeleteResultMarks(db, modelId);
}

}  // namespace storage

ModelReadNotes ReadModel(Database& db, int modelId, ModelDocument& doc) {
    using namespace storage;
    CheckModelNumber(modelId);
    ModelReadNotes notes;
    notes.Revision = StoredModelRevision(db, modelId);
    ModelDocument read = doc;
    read.ModelID = modelId;
    // The order matters: later readers test what earlier ones read (ReadSorption the SorptionType of
    // DataMain, ReadMonteResults the counts of the output, the landfill the model type).
    ReadGeneral(db, modelId, read);
    ReadDataMain(db, modelId, read);
    ReadLayers(db, modelId, read);
    ReadBoundary(db, modelId, read);
    ReadDecay(db, modelId, read);
    ReadProfile(db, modelId, read);
    ReadSorption(db, modelId, read);
    ReadVariable(db, modelId, read);
    ReadSink(db, modelId, read);
    ReadOutput(db, modelId, read);
    ReadResultMarks(db, modelId, read);
    ReadExecute(db, modelId, read);
    // The Monte Carlo tables are written once for either analysis; reading them once is the same.
    if (read.MonteCarlo || read.SensitivityAnalysis) notes.ResultsDropped = !ReadMonte(db, modelId, read);
    if (read.GeneralData.ModelType != 0) ReadLandfill(db, modelId, read);
    doc = std::move(read);
    return notes;
}

namespace {

// The rows of the document written over those of modelId, in the caller's transaction.
void WriteModelRows(Database& db, int modelId, const ModelDocument& doc) {
    using namespace storage;
    DeleteRows(db, modelId);
    WriteGeneral(db, modelId, doc);
    WriteDataMain(db, modelId, doc);
    WriteLayers(db, modelId, doc);
    WriteBoundary(db, modelId, doc);
    WriteDecay(db, modelId, doc);
    WriteProfile(db, modelId, doc);
    WriteSorption(db, modelId, doc);
    WriteVariable(db, modelId, doc);
    WriteSink(db, modelId, doc);
    WriteOutput(db, modelId, doc);
    WriteResultMarks(db, modelId, doc);
    WriteExecute(db, modelId, doc);
    // The model window never lets both be set; the tables are written once either way.
    if (doc.MonteCarlo || doc.SensitivityAnalysis) WriteMonte(db, modelId, doc);
    // Model types 1 to 6 all store the landfill tables.
    if (doc.GeneralData.ModelType != 0) WriteLandfill(db, modelId, doc);
}

// The title of the model stored under modelId, or none when table General has no row of it.
std::optional<std::string> StoredTitle(Database& db, int modelId) {
    Dataset general(db, {}, "SELECT \"Title\" FROM \"General\" WHERE \"ModelID\" = :ModelID LIMIT 1");
    general.SetParamInt("ModelID", modelId);
    general.Open();
    std::optional<std::string> title;
    if (!general.Eof()) title = general.GetText("Title");
    general.Close();
    return title;
}

}  // namespace

std::int64_t SaveModel(Database& db, int modelId, ModelDocument& doc) {
    CheckModelNumber(modelId);
    std::int64_t revision = 0;
    {
        // Rolled back on the way out unless committed: a failure anywhere below leaves the rows of
        // the previous save in place.
        Transaction transaction(db);
        WriteModelRows(db, modelId, doc);
        revision = CountModelRevision(db, modelId);
        transaction.Commit();
    }
    doc.DataSaved = true;
    return revision;
}

SaveOutcome SaveModelIfUnchanged(Database& db, int modelId, ModelDocument& doc, std::int64_t readRevision) {
    CheckModelNumber(modelId);
    SaveOutcome outcome;
    {
        Transaction transaction(db);
        // The write lock is held from here (an immediate transaction): no other copy of the program
        // saves between the check and the write.
        if (std::optional<std::string> title = StoredTitle(db, modelId)) {
            if (const std::int64_t stored = StoredModelRevision(db, modelId); stored != readRevision) {
                outcome.Revision = stored;
                outcome.StoredTitle = std::move(*title);
                return outcome;
            }
        }
        WriteModelRows(db, modelId, doc);
        outcome.Revision = CountModelRevision(db, modelId);
        transaction.Commit();
    }
    doc.DataSaved = true;
    outcome.Saved = true;
    return outcome;
}

void DeleteModelRows(Database& db, int modelId) {
    CheckModelNumber(modelId);
    Transaction transaction(db);
    storage::DeleteRows(db, modelId);
    CountModelRevision(db, modelId);
    transaction.Commit();
}

std::vector<SModelList> ReadModelList(Database& db) {
    // Read only: no base table.
    Dataset list(db, {},
                 "SELECT \"ModelID\", \"Title\", \"nLayers\", \"Velocity\" FROM \"General\" ORDER BY "
                 "\"ModelID\", rowid");
    list.Open();
    std::vector<SModelList> rows;
    rows.reserve(static_cast<std::size_t>(list.RecordCount()));
    for (; !list.Eof(); list.Next())
        rows.push_back({list.GetText("ModelID"), list.GetText("Title"), list.GetText("nLayers"),
                        list.GetText("Velocity")});
    list.Close();
    return rows;
}

std::optional<int> NextModelNumber(Database& db, const std::vector<int>& held) {
    // Read in 64 bits, not as 32-bit integers: a file may hold any integer in the column. Its integer
    // affinity stores every whole number as an integer; any other value is no model number.
    PreparedStatement list(db, "SELECT \"ModelID\" FROM \"General\" WHERE \"ModelID\" IS NOT NULL");
    std::vector<std::int64_t> taken(held.begin(), held.end());
    while (list.Step()) {
        const SqlValue value = list.Value(0);
        if (const auto* integer = std::get_if<std::int64_t>(&value)) taken.push_back(*integer);
    }
    return NextFreeModelNumber(taken);
}

}  // namespace quellix
