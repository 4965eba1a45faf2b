#pragma once

// What a run knows of its results besides their numbers, kept with the results in two tables of the
// program's own, which a save creates when it has something to put in them:
//   OutputRun (one row per model): ResultsCheck (text, a check of the stored results these rows
//     describe), SearchLowTime and SearchHighTime (the limits a peak search looked between);
//   OutputTimeMarks (one row per marked output time): TimeNumber (the row number of the time in
//     OutputTimes, from 0), NotConverged and SearchPeak (yes/no).
// Files without the tables, and versions of the program that do not know them, read the results as
// before. A version that rewrites the results without these rows leaves rows that no longer describe
// them: the check, computed over the stored results, tells so, and such rows are not read.
// Shared by the reader, the writer and the deleter of a model (model/storage/ModelStorage.h).

#include <cstdint>
#include <string>

namespace quellix {

class Database;
struct ModelDocument;
struct SOutput;

namespace storage {

inline constexpr const char* kOutputRunTable = "OutputRun";
inline constexpr const char* kOutputTimeMarksTable = "OutputTimeMarks";

// The check of a set of results as the readers give it back: counts, units, the search fields, every
// time, flux, depth and concentration (NaN and -0 taken as the 0 a database gives back for them).
std::string ResultsCheck(const SOutput& results);

// Writes the rows of doc.OutputData's marks and search limits under modelId, which has none, creating
// the tables first where they are missing; results with neither write nothing. Inside the caller's
// transaction.
void WriteResultMarks(Database& db, int modelId, const ModelDocument& doc);

// Sets the marks and the search limits of doc.OutputData, already read, from the rows of modelId when
// their check matches the results; otherwise (no tables, no rows, rows of other results) leaves them
// as they are.
void ReadResultMarks(Database& db, int modelId, ModelDocument& doc);

// Deletes the rows of modelId from both tables, where they exist, inside the caller's transaction.
void DeleteResultMarks(Database& db, int modelId);

}  // namespace storage
}  // namespace quellix
