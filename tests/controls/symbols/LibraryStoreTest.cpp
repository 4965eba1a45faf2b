// Symbol libraries written to and read from a copy of the shipped master database, emptied of its
// libraries.
#include "controls/symbols/LibraryStore.h"

#include "platform/Database.h"
#include "platform/Dataset.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellix {
namespace {

// Each test opens its own copy of the built XVProjects.mdb, stripped of shipped libraries, in a
// fresh temporary directory.
class LibraryStoreTest : public ::testing::Test {
  protected:
    // The comma operator copies and strips the database first, then yields the path passed to
    // Master. This needs Dir declared before Master, since members are initialised in declaration
    // order.
    LibraryStoreTest()
        : Master((test::RemoveShippedLibraries(test::CopyBuiltDatabase("XVProjects.mdb", Dir.Path())),
                  Dir.Path() / "XVProjects.mdb")) {}

    // Counts rows of the table whose key equals pref: Libraries keys on Pref, the description
    // table on Name. Pref is bound as a parameter, but the table name is spliced in, so only fixed
    // names are passed.
    int Count(const std::string& table, const std::string& pref) {
        const std::string column = table == "Libraries" ? "Pref" : "Name";
        Dataset rows(Master, table, "SELECT * FROM \"" + table + "\" WHERE \"" + column + "\" = :Pref");
        rows.SetParamText("Pref", pref);
        rows.Open();
        return rows.RecordCount();
    }

    test::TempDir Dir;
    Database Master;
};

// The list comes back sorted by ID in byte order, upper case before lower: "Clay", "SG", "sg".
TEST_F(LibraryStoreTest, SavedLibrariesLoadInIdOrderWithPlainDescriptions) {
    SaveLibrary(Master, TLibrary{"sg", "Small gravels", {"Pea gravel"}});
    SaveLibrary(
        Master,
        TLibrary{"SG", "Sand and Gravel", {"Gravel", "{\\rtf1\\ansi Coarse\\par sand\\par}", "Unused"}});
    SaveLibrary(Master, TLibrary{"Clay", "Clays", {}});

    const std::vector<TLibrary> list = LoadLibraryList(Master);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], (TLibrary{"Clay", "Clays", {}}));
    EXPECT_EQ(list[1], (TLibrary{"SG", "Sand and Gravel", {"Gravel\n", "Coarse\nsand\n", "Unused\n"}}))
        << "each line of a description followed by a line break; rich text as its plain text";
    EXPECT_EQ(list[2].Pref, "sg") << "IDs that differ in letter case are two libraries";
    EXPECT_EQ(list[2].Descriptions, std::vector<std::string>{"Pea gravel\n"});
    EXPECT_EQ(LibraryIds(Master), (std::vector<std::string>{"Clay", "SG", "sg"}));

    // The rows as written: slot numbers from 1, SymbolName empty, the description as given.
    Dataset rows(Master, "LibraryDescriptions",
                 R"(SELECT * FROM "LibraryDescriptions" WHERE "Name" = 'SG' ORDER BY "Number")");
    rows.Open();
    ASSERT_EQ(rows.RecordCount(), 3);
    // Open leaves the cursor on slot 1, so one Next reaches slot 2. It is stored as the rich text
    // given, though the list reads it as plain text.
    rows.Next();
    EXPECT_EQ(rows.GetInt("Number"), 2);
    EXPECT_EQ(rows.GetText("SymbolName"), "");
    EXPECT_EQ(rows.GetText("Description"), "{\\rtf1\\ansi Coarse\\par sand\\par}");
}

TEST_F(LibraryStoreTest, SavingAgainReplacesEveryRowOfTheLibrary) {
    // A new library record has 18 description slots; the second save must replace them, not add to
    // them.
    SaveLibrary(Master, NewLibraryRecord("SG", "Sand and Gravel"));
    EXPECT_EQ(Count("LibraryDescriptions", "SG"), 18);
    SaveLibrary(Master, TLibrary{"SG", "Sands", {"Fine", "Coarse"}});
    EXPECT_EQ(Count("Libraries", "SG"), 1);
    EXPECT_EQ(Count("LibraryDescriptions", "SG"), 2);
    EXPECT_EQ(LoadLibraryList(Master), (std::vector<TLibrary>{{"SG", "Sands", {"Fine\n", "Coarse\n"}}}));
}

TEST_F(LibraryStoreTest, DescriptionsComeInSlotOrderWhateverTheRowOrder) {
    Master.Execute(R"(INSERT INTO "Libraries" ("Pref", "Name") VALUES ('T', 'Tills'))");
    // row + 1 drops the leading parenthesis, since the statement text already ends with the
    // opening values after 'T',.
    for (const char* row : {"(2, 'second')", "(3, 'third')", "(1, 'first')"}) {
        Master.Execute(
            std::string(
                R"(INSERT INTO "LibraryDescriptions" ("Name", "Number", "Description") VALUES ('T', )") +
            (row + 1));
    }
    EXPECT_EQ(LoadLibraryList(Master)[0].Descriptions,
              (std::vector<std::string>{"first\n", "second\n", "third\n"}));
}

TEST_F(LibraryStoreTest, DeleteRemovesOnlyThatLibrary) {
    SaveLibrary(Master, NewLibraryRecord("SG", "Sand and Gravel"));
    SaveLibrary(Master, NewLibraryRecord("CL", "Clays"));
    DeleteLibrary(Master, "SG");
    EXPECT_EQ(Count("Libraries", "SG"), 0);
    EXPECT_EQ(Count("LibraryDescriptions", "SG"), 0);
    EXPECT_EQ(Count("Libraries", "CL"), 1);
    EXPECT_EQ(Count("LibraryDescriptions", "CL"), 18);
    // Deleting an ID with no rows neither throws nor touches other libraries.
    DeleteLibrary(Master, "nothing of that name");
    EXPECT_EQ(LibraryIds(Master), std::vector<std::string>{"CL"});
}

TEST_F(LibraryStoreTest, AFailedSaveLeavesTheRowsAsTheyWere) {
    SaveLibrary(Master, TLibrary{"SG", "Sand and Gravel", {"Gravel"}});
    // A trigger that refuses slot 2: the save fails half-way through the descriptions.
    Master.Execute(R"(CREATE TRIGGER "refuse" BEFORE INSERT ON "LibraryDescriptions" WHEN NEW."Number" = 2)"
                   R"( BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    // The trigger aborts on the slot 2 insert, after slot 1 went in. The reload still shows the
    // old name and single description, so nothing of this save remains.
    EXPECT_ANY_THROW(SaveLibrary(Master, TLibrary{"SG", "Sands", {"Fine", "Coarse"}}));
    EXPECT_EQ(LoadLibraryList(Master), (std::vector<TLibrary>{{"SG", "Sand and Gravel", {"Gravel\n"}}}));
}

}  // namespace
}  // namespace quellix
