/*
 * Keeps a revision count per model number in table ModelRevisions. StoredModelRevision reads the
 * count, and CountModelRevision creates the table when missing, adds one to the stored value and
 * writes the sum back, so a number's first count is 1.
 */
#include "model/storage/ModelRevisions.h"

#include "platform/Database.h"
#include "platform/Dataset.h"

#include <cmath>
#include <string>
#include <variant>

namespace quellix {

namespace {

constexpr const char* kTable = "ModelRevisions";

std::int64_t AsRevision(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    // A file edited by hand may hold the count as a real or as text; read it as its number.
    const double number = SqlNumber(value);
    // A non-finite number reads as 0; a real such as 3.7 truncates toward zero to 3.
    return std::isfinite(number) ? static_cast<std::int64_t>(number) : 0;
}

}  // namespace

std::int64_t StoredModelRevision(Database& db, std::int64_t modelId) {
    // A file without the table never reaches the SELECT and reads as revision 0.
    if (!db.TableExists(kTable)) return 0;
    PreparedStatement select(db, std::string("SELECT \"Revision\" FROM ") + QuoteIdentifier(kTable) +
                                     " WHERE \"ModelID\" = :ModelID");
    select.SetInt(1, modelId);
    std::int64_t revision = 0;
    if (select.Step()) revision = AsRevision(select.Value(0));
    return revision;
}

std::int64_t CountModelRevision(Database& db, std::int64_t modelId) {
    db.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + QuoteIdentifier(kTable) +
               " (\"ModelID\" INTEGER PRIMARY KEY, \"Revision\" INTEGER NOT NULL)");
    const std::int64_t revision = StoredModelRevision(db, modelId) + 1;
    // INSERT OR REPLACE replaces the row keyed by ModelID, so each number keeps one row.
    db.Execute(std::string("INSERT OR REPLACE INTO ") + QuoteIdentifier(kTable) +
                   " (\"ModelID\", \"Revision\") VALUES (:ModelID, :Revision)",
               {{"ModelID", modelId}, {"Revision", revision}});
    return revision;
}

}  // namespace quellix
