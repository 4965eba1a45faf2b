#pragma once

#include "model/records/ModelDocument.h"
#include "model/records/ModelListRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellix {

class Database;

// Storage of models in a project database. Every function takes the open project database and, where
// it reads or writes a model, the document meant explicitly; none looks for an active window.
//
// Errors: a model number outside 1 to 21474 is refused with std::invalid_argument (the message of
// ModelNumberError) before anything is read or written; failures of the database (a missing table or
// column, a locked or read-only file) raise DatabaseError with the database's own message.

// Reads the model stored under modelId into doc, which should hold the new-model defaults: doc's
// ModelID becomes modelId, every reader runs in turn (General, DataMain, layers and fractures,
// boundary conditions, decay, initial profile, sorption, time-varying properties, passive sinks,
// output with the comparison sets 1 to 20 and the marks of the results (model/storage/ResultMarks.h),
// run parameters; the Monte Carlo tables when MonteCarlo or
// SensitivityAnalysis was read as set; the landfill tables when the model type read is not 0). Fields
// the tables do not hold keep doc's values; a list is sized by the rows found, never by a stored count
// (the depths of an output time stop at nDepths: rows beyond the count are not read);
// a missing row reads as 0, false and empty text (a missing DataMain row leaves those members alone).
// An older file whose LandfillSGM or LandfillLayer lacks the column Sublayers gets it on the way.
// A model number without rows is no error: it reads as an empty model. When a read fails doc is left
// as it was (the rows are read into a copy first). DataSaved is not touched.
// Stored results that do not back their counts (raw Monte Carlo results with fewer simulations than
// NSim, or rows out of order) are not read; the rest of the model is, and the notes say so.
// Revision is the number's revision (ModelRevisions.h) as it stood before the rows were read: a save
// in between makes the window's later save meet a changed revision, never the other way round.
struct ModelReadNotes {
    bool ResultsDropped = false;
    std::int64_t Revision = 0;
};
ModelReadNotes ReadModel(Database& db, int modelId, ModelDocument& doc);

// Stores doc under modelId (the callers pass doc.ModelID; Save As gives the document its new number
// first). In one transaction: every row of modelId is deleted (DeleteModelRows) and every table is
// written again in list order, the Monte Carlo tables only when MonteCarlo or SensitivityAnalysis is
// set, the landfill tables only when the model type is not 0, at most 20 comparison sets. The record is
// not changed except that DataSaved becomes true once the transaction has been committed. On any
// failure the transaction is rolled back, so the rows stored before are kept as they were, DataSaved
// keeps its value, and the DatabaseError (carrying the database's message) is rethrown.
// The number's revision is counted up in the same transaction; the new revision is returned.
std::int64_t SaveModel(Database& db, int modelId, ModelDocument& doc);

// SaveModel for a model window, which read its model (or last saved it) at revision readRevision
// (kRevisionNotRead for a model not read from the project). The save goes ahead when a model stored
// under modelId is still at that revision, or when none is stored there (a free number, or a model
// deleted since, which the save writes again). Otherwise another window or another copy of the program
// has saved or replaced the model since: nothing is written and the outcome names what stands there.
// The check and the save are one transaction, so no other writer comes in between.
struct SaveOutcome {
    bool Saved = false;
    std::int64_t Revision = 0;  // the model's revision now: the new one, or the one found
    std::string StoredTitle;    // when not saved: the title stored under the number
};
SaveOutcome SaveModelIfUnchanged(Database& db, int modelId, ModelDocument& doc, std::int64_t readRevision);

// Deletes, in one transaction, every row stored under modelId in every model table, whatever the
// model's type and options, and the rows of its comparison sets (keys modelId * 100000 + 1 to + 20).
// A number without rows is no error and changes no model rows. Rows of other numbers are never touched.
// The number's revision is counted up, so a window still showing the deleted model cannot later write
// over a model that has taken the number since.
void DeleteModelRows(Database& db, int modelId);

// The project's models from table General (ModelID, Title, nLayers and Velocity as text), in
// ascending model number.
std::vector<SModelList> ReadModelList(Database& db);

// The number a new model takes in the project (NextFreeModelNumber, ModelNumbers.h): the numbers stored in
// table General and those in `held` (the numbers of the open model windows, deleted models among them) are
// taken; a stored number outside 1 to 21474 is not counted. None when every number is taken.
std::optional<int> NextModelNumber(Database& db, const std::vector<int>& held = {});

}  // namespace quellix
