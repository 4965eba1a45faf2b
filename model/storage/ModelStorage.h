#pragma once

#include "model/records/ModelDocument.h"
#include "model/records/ModelListRecord.h"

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
struct ModelReadNotes {
    bool ResultsDropped = false;
};
ModelReadNotes ReadModel(Database& db, int modelId, ModelDocument& doc);

// Stores doc under modelId (the callers pass doc.ModelID; Save As gives the document its new number
// first). In one transaction: every row of modelId is deleted (DeleteModelRows) and every table is
// written again in list order, the Monte Carlo tables only when MonteCarlo or SensitivityAnalysis is
// set, the landfill tables only when the model type is not 0, at most 20 comparison sets. The record is
// not changed except that DataSaved becomes true once the transaction has been committed. On any
// failure the transaction is rolled back, so the rows stored before are kept as they were, DataSaved
// keeps its value, and the DatabaseError (carrying the database's message) is rethrown.
void SaveModel(Database& db, int modelId, ModelDocument& doc);

// Deletes, in one transaction, every row stored under modelId in every model table, whatever the
// model's type and options, and the rows of its comparison sets (keys modelId * 100000 + 1 to + 20).
// A number without rows is no error and changes nothing. Rows of other numbers are never touched.
void DeleteModelRows(Database& db, int modelId);

// The project's models from table General (ModelID, Title, nLayers and Velocity as text), in
// ascending model number.
std::vector<SModelList> ReadModelList(Database& db);

// One more than the highest model number of the project, 1 for a project without models. The result
// may exceed 21474 in a full project; the caller checks it with ModelNumberError before using it.
int NextModelNumber(Database& db);

}  // namespace quellix
