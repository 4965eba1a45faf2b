#pragma once

namespace quellix {

class Database;
class Dataset;

// The two landfill tables that older project databases hold without the column "Sublayers" (the
// sublayer count of a geomembrane or a landfill layer).
enum class SublayersTable { LandfillSGM, LandfillLayer };

// Adds the column "Sublayers" (INTEGER) to the table when it lacks it, keeping every row; the rows
// that existed before hold NULL there, which reads as 0. Returns true when it added the column, false
// when the table had it already. A missing table, and a failed statement (a read-only file, for
// instance), raise DatabaseError.
bool AddSublayersColumn(Database& db, SublayersTable table);

// The check the landfill reader and writer make after opening the selection of one "LandfillSGM" row
// or one "Liner" row of "LandfillLayer": when the open selection lacks "Sublayers", it is closed, the
// column is added to its table and the selection is opened again with the same query text and
// parameters, so the work goes on with it. The query must select every column of its table. Returns
// true when it upgraded the file. Raises std::invalid_argument for a dataset on any other table or
// one that is not open, and DatabaseError as AddSublayersColumn does.
bool UpgradeSublayersColumn(Database& db, Dataset& selection);

// The column "ResultsStale" of "DataMain" (yes/no: the stored results are from inputs that changed
// after the run), which older project databases lack. The writer of DataMain calls the upgrade on its
// open selection of one model's rows: when the selection lacks the column, it is closed, the column is
// added (INTEGER; the rows that existed before hold NULL) and the selection is opened again. Returns
// true when it upgraded the file; a failed statement raises DatabaseError.
bool UpgradeResultsStaleColumn(Database& db, Dataset& dataMain);

// Whether the current row of a DataMain selection says its results are stale. A file that cannot tell
// (no such column, or NULL in it) reads as stale: its results are to be recalculated before use.
bool StoredResultsStale(const Dataset& dataMain);

}  // namespace quellix
