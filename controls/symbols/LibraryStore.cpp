/*
 * Reads and writes symbol libraries through Dataset queries and direct statements on the master
 * database. Each library is one Libraries row keyed by Pref, plus LibraryDescriptions rows whose
 * Name column holds that same Pref and whose Number is the slot. Readers open a dataset, walk it
 * from First to Eof and close it. Writers wrap their deletes and inserts in one Transaction that
 * is committed only after the last statement.
 */
#include "controls/symbols/LibraryStore.h"

#include "controls/symbols/LibraryText.h"
#include "platform/Database.h"
#include "platform/Dataset.h"

namespace quellix {
namespace {

// LibrariesTable: every library in ascending ID. The second key keeps IDs that differ only in letter
// case in a fixed order.
constexpr const char* kLibrariesSql = R"(SELECT * FROM "Libraries" ORDER BY "Pref" COLLATE NOCASE, "Pref")";
// LibraryDesc: the slots of one library, slot 1 first.
constexpr const char* kDescriptionsSql =
    R"(SELECT * FROM "LibraryDescriptions" WHERE "Name" = :Pref ORDER BY "Number", rowid)";

}  // namespace

std::vector<TLibrary> LoadLibraryList(Database& master) {
    Dataset libraries(master, "Libraries", kLibrariesSql);
    // Built once and rerun for every library with a new Pref parameter; it is closed before the
    // next library reopens it.
    Dataset descriptions(master, "LibraryDescriptions", kDescriptionsSql);
    libraries.Open();
    std::vector<TLibrary> list;
    list.reserve(static_cast<std::size_t>(libraries.RecordCount()));
    for (libraries.First(); !libraries.Eof(); libraries.Next()) {
        TLibrary library;
        library.Pref = libraries.GetText("Pref");
        library.Name = libraries.GetText("Name");
        descriptions.SetParamText("Pref", library.Pref);
        descriptions.Open();
        library.Descriptions.reserve(static_cast<std::size_t>(descriptions.RecordCount()));
        for (descriptions.First(); !descriptions.Eof(); descriptions.Next()) {
            // Unlike LoadLibrary, the list reduces each description to plain text.
            library.Descriptions.push_back(PlainDescription(descriptions.GetText("Description")));
        }
        descriptions.Close();
        list.push_back(std::move(library));
    }
    libraries.Close();
    return list;
}

TLibrary LoadLibrary(Database& master, std::string_view pref) {
    TLibrary library;
    library.Pref = std::string(pref);
    Dataset row(master, "Libraries", R"(SELECT * FROM "Libraries" WHERE "Pref" = :Pref)");
    row.SetParamText("Pref", library.Pref);
    row.Open();
    // A Pref with no Libraries row leaves Name empty but still loads any descriptions stored under
    // that Pref.
    if (!row.Eof()) library.Name = row.GetText("Name");
    row.Close();
    Dataset descriptions(master, "LibraryDescriptions", kDescriptionsSql);
    descriptions.SetParamText("Pref", library.Pref);
    descriptions.Open();
    for (descriptions.First(); !descriptions.Eof(); descriptions.Next()) {
        library.Descriptions.push_back(descriptions.GetText("Description"));
    }
    descriptions.Close();
    return library;
}

std::vector<std::string> LibraryIds(Database& master) {
    Dataset libraries(master, "Libraries", kLibrariesSql);
    libraries.Open();
    std::vector<std::string> ids;
    for (libraries.First(); !libraries.Eof(); libraries.Next()) ids.push_back(libraries.GetText("Pref"));
    libraries.Close();
    return ids;
}

void SaveLibrary(Database& master, const TLibrary& library) {
    Transaction transaction(master);
    // Deleting first makes the save an overwrite: saving twice leaves one Libraries row, and a
    // shorter description list leaves no stale slots.
    master.Execute(R"(DELETE FROM "Libraries" WHERE "Pref" = :Pref)", {{"Pref", library.Pref}});
    master.Execute(R"(INSERT INTO "Libraries" ("Pref", "Name") VALUES (:Pref, :Name))",
                   {{"Pref", library.Pref}, {"Name", library.Name}});
    master.Execute(R"(DELETE FROM "LibraryDescriptions" WHERE "Name" = :Pref)", {{"Pref", library.Pref}});
    for (std::size_t i = 0; i < library.Descriptions.size(); ++i) {
        master.Execute(R"(INSERT INTO "LibraryDescriptions" ("Name", "Number", "SymbolName", "Description"))"
                       R"( VALUES (:Pref, :Number, '', :Description))",
                       {{"Pref", library.Pref},
                        {"Number", static_cast<std::int64_t>(i + 1)},
                        {"Description", library.Descriptions[i]}});
    }
    transaction.Commit();
}

void DeleteLibrary(Database& master, std::string_view pref) {
    Transaction transaction(master);
    master.Execute(R"(DELETE FROM "Libraries" WHERE "Pref" = :Pref)", {{"Pref", std::string(pref)}});
    master.Execute(R"(DELETE FROM "LibraryDescriptions" WHERE "Name" = :Pref)",
                   {{"Pref", std::string(pref)}});
    transaction.Commit();
}

}  // namespace quellix
