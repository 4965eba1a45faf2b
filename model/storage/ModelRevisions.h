#pragma once

#include <cstdint>

namespace quellix {

class Database;

// Every save and every deletion of a model number counts up that number's revision, kept in the
// program's own table ModelRevisions of the project database (created by the first save or deletion;
// a file without it reads as revision 0 for every number). A window keeps the revision of the rows it
// read or wrote last; when the number's revision has moved on since, another window or another copy of
// the program has saved or replaced the model in between, and the window must not write over it.
// The count never goes back, also across a deletion, so a model that takes a deleted model's number
// never shows the revision the deleted model's window holds.

// What a window holds for a model not read from the project: a new or imported model, a model saved
// under a new number. It matches no stored revision.
inline constexpr std::int64_t kRevisionNotRead = -1;

// The revision of modelId; 0 when the file has no table ModelRevisions or no row for the number.
std::int64_t StoredModelRevision(Database& db, std::int64_t modelId);

// Counts the revision of modelId up by one and returns the new one; creates the table when the file
// lacks it. Meant to run inside the transaction of the save or deletion it stamps.
std::int64_t CountModelRevision(Database& db, std::int64_t modelId);

}  // namespace quellix
