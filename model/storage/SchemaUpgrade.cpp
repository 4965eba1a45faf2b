// The columns that older project databases lack, added on the way: Sublayers and ResultsStale.
#include "model/storage/SchemaUpgrade.h"

#include "platform/Database.h"
#include "platform/DatabaseError.h"
#include "platform/Dataset.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

namespace {

// Column names as the upgrades look for them in a table's column list and in an open selection's
// fields.
constexpr std::string_view kSublayers = "Sublayers";
constexpr std::string_view kResultsStale = "ResultsStale";

// The enum has two values, so anything but LandfillSGM names LandfillLayer; UpgradeSublayersColumn
// maps a selection's table back through these same strings.
std::string_view TableName(SublayersTable table) {
    return table == SublayersTable::LandfillSGM ? "LandfillSGM" : "LandfillLayer";
}

// True when any entry matches name through detail::EqualsNoCase; an empty list never matches.
bool HasColumn(const std::vector<std::string>& columns, std::string_view name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const std::string& column) { return detail::EqualsNoCase(column, name); });
}

}  // namespace

bool AddSublayersColumn(Database& db, SublayersTable table) {
    const std::string_view name = TableName(table);
    const std::vector<std::string> columns = db.TableColumns(name);
    // An empty column list is read as a missing table, so the ALTER TABLE below is never sent to a
    // table that is not there.
    if (columns.empty()) throw DatabaseError("The project database has no table " + std::string(name) + ".");
    // Checking first makes a repeated call return false with no statement run.
    if (HasColumn(columns, kSublayers)) return false;
    // The older files' writers declared it LONG (a 32-bit integer); INTEGER gives SQLite's integer
    // affinity, which LONG would not.
    db.Execute("ALTER TABLE " + QuoteIdentifier(name) + " ADD COLUMN " + QuoteIdentifier(kSublayers) +
               " INTEGER");
    return true;
}

bool UpgradeSublayersColumn(Database& db, Dataset& selection) {
    SublayersTable table;
    if (detail::EqualsNoCase(selection.TableName(), TableName(SublayersTable::LandfillSGM)))
        table = SublayersTable::LandfillSGM;
    else if (detail::EqualsNoCase(selection.TableName(), TableName(SublayersTable::LandfillLayer)))
        table = SublayersTable::LandfillLayer;
    else
        throw std::invalid_argument(
            "The Sublayers upgrade applies to LandfillSGM and LandfillLayer only, not to " +
            selection.TableName() + ".");
    if (!selection.IsOpen())
        throw std::invalid_argument("The selection of " + selection.TableName() + " is not open.");
    // When the column is already selected, the selection is left open and untouched.
    if (selection.FindField(kSublayers)) return false;

    // The selection reads its columns when opened, so it is closed here and reopened once the
    // column exists; if the call below throws, the selection stays closed.
    selection.Close();
    const bool added = AddSublayersColumn(db, table);
    selection.Open();
    // A query that names its columns one by one still lacks Sublayers after reopening; that case
    // throws, with the query text.
    if (!selection.FindField(kSublayers))
        throw DatabaseError(
            "The selection of " + selection.TableName() + " does not include the column Sublayers.",
            selection.Sql());
    return added;
}

bool UpgradeResultsStaleColumn(Database& db, Dataset& dataMain) {
    if (!detail::EqualsNoCase(dataMain.TableName(), "DataMain"))
        throw std::invalid_argument("The ResultsStale upgrade applies to DataMain only, not to " +
                                    dataMain.TableName() + ".");
    if (!dataMain.IsOpen()) throw std::invalid_argument("The selection of DataMain is not open.");
    if (dataMain.FindField(kResultsStale)) return false;

    // As above: if the statement throws, the DataMain selection is left closed.
    dataMain.Close();
    db.Execute("ALTER TABLE " + QuoteIdentifier("DataMain") + " ADD COLUMN " +
               QuoteIdentifier(kResultsStale) + " INTEGER");
    dataMain.Open();
    if (!dataMain.FindField(kResultsStale))
        throw DatabaseError("The selection of DataMain does not include the column ResultsStale.",
                            dataMain.Sql());
    return true;
}

bool StoredResultsStale(const Dataset& dataMain) {
    if (!dataMain.FindField(kResultsStale) || dataMain.IsNull(kResultsStale)) return true;
    // Any non-NULL stored value is read as a yes/no through GetBool.
    return dataMain.GetBool(kResultsStale);
}

}  // namespace quellix
