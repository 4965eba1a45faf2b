#include "platform/Database.h"
#include "platform/Dataset.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ImmutableMark.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("quellix-db-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// A project-like file: tables named and shaped as the model tables are, "All" and "General"
// included because both are SQL keywords.
class DatabaseFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = folder_.Path() / "1.Test.quellix.mdb";
        Database created = Database::Create(file_);
        created.Execute(
            R"(CREATE TABLE "General" ("ModelID" LONG, "Title" TEXT, "ModelType" LONG, "Fractures" BOOLEAN,
                                     "Velocity" DOUBLE, "All" BOOLEAN))");
        created.Execute(
            R"(CREATE TABLE "Layers" ("ModelID" LONG, "LayerNumber" LONG, "Thickness" DOUBLE, "Name" TEXT))");
        created.Execute(
            R"(CREATE TABLE "Loose" ("ModelID" LONG, "V"))");  // "V" has no type: values stay as set
        db_.Open(file_);
    }

    // Adds a layer row through the dataset layer.
    void AddLayer(int model, int number, double thickness, const std::string& name) {
        Dataset layers = Dataset::Table(db_, "Layers");
        layers.Open();
        layers.Insert();
        layers.SetInt("ModelID", model);
        layers.SetInt("LayerNumber", number);
        layers.SetDouble("Thickness", thickness);
        layers.SetText("Name", name);
        layers.Post();
    }

    // "model/number/name" of every layer row as `db` sees it.
    static std::vector<std::string> LayerRows(Database& db) {
        Dataset all(db, "Layers", R"(SELECT * FROM "Layers" ORDER BY "ModelID", "LayerNumber", rowid)");
        all.Open();
        std::vector<std::string> rows;
        for (; !all.Eof(); all.Next())
            rows.push_back(all.GetText("ModelID") + "/" + all.GetText("LayerNumber") + "/" +
                           all.GetText("Name"));
        return rows;
    }
    // The same as a fresh connection to the file sees it.
    std::vector<std::string> LayerRows() const {
        Database other(file_);
        return LayerRows(other);
    }

    TempFolder folder_;
    fs::path file_;
    Database db_;
};

using DatabaseTest = DatabaseFixture;
using DatasetTest = DatabaseFixture;

TEST_F(DatasetTest, TextHoldingSqlIsStoredAndReadBackUnchanged) {
    const std::vector<std::string> texts = {
        "'); DROP TABLE \"General\"; --",
        "x'; DELETE FROM Layers WHERE '1'='1",
        "\"quoted\" and 'single' ; semicolon",
        ":ModelID ? @Title $All",
        "Robert\"); DROP TABLE x; --\nsecond line\ttab",
        "µg/L \xE2\x80\x94 Ünïcode",
        "",
    };
    {
        Dataset general(db_, "General",
                        R"(SELECT * FROM [General] WHERE ModelID = :ModelID ORDER BY ModelID;)");
        general.SetParamInt("ModelID", 1);
        general.Open();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            general.Insert();
            general.SetInt("ModelID", 1);
            general.SetInt("ModelType", static_cast<int>(i));
            general.SetText("Title", texts[i]);
            general.Post();
        }
        // The same texts through an edit and through Execute's parameters.
        general.First();
        general.Edit();
        general.SetText("Title", texts[0] + texts[1]);
        general.Post();
        db_.Execute(
            R"(INSERT INTO "General" ("ModelID", "ModelType", "Title") VALUES (:ModelID, 99, :Title))",
            {{"ModelID", 1}, {"Title", texts[4]}});
    }

    Database other(file_);
    Dataset general(other, "General", R"(SELECT * FROM "General" WHERE "ModelID" = :ModelID ORDER BY rowid)");
    general.SetParamInt("ModelID", 1);
    general.Open();
    ASSERT_EQ(general.RecordCount(), static_cast<int>(texts.size()) + 1);
    EXPECT_EQ(general.GetText("Title"), texts[0] + texts[1]);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        general.Next();
        EXPECT_EQ(general.GetText("Title"), texts[i]) << "row " << i;
    }
    general.Next();
    EXPECT_EQ(general.GetText("Title"), texts[4]);
    EXPECT_TRUE(other.TableExists("General"));
    EXPECT_TRUE(other.TableExists("Layers"));

    // A hostile text as a query parameter selects exactly its own row.
    Dataset byTitle(other, "General", R"(SELECT * FROM "General" WHERE "Title" = :Title)");
    byTitle.SetParamText("Title", texts[2]);
    byTitle.Open();
    ASSERT_EQ(byTitle.RecordCount(), 1);
    EXPECT_EQ(byTitle.GetInt("ModelType"), 2);

    // A second statement is never run, whatever the first one is.
    EXPECT_THROW(other.Execute(R"(DELETE FROM "Layers"; DROP TABLE "General")"), DatabaseError);
    EXPECT_TRUE(other.TableExists("General"));
}

TEST_F(DatabaseTest, MissingFileIsReportedByNameAndNotCreated) {
    const fs::path missing = folder_.Path() / "2.Missing project.quellix.mdb";
    try {
        Database db(missing);
        FAIL() << "opening a missing file succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    Database db;
    EXPECT_THROW(db.Open(missing), DatabaseError);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(fs::exists(missing));

    // A file that is no database is refused at once, by name, and left as it was.
    const fs::path text = folder_.Path() / "notes.quellix.mdb";
    std::ofstream(text) << "not a database, just some text that is long enough to look like a header\n";
    const auto size = fs::file_size(text);
    try {
        db.Open(text);
        FAIL() << "opening a text file succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find(text.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(fs::file_size(text), size);

    // Create never replaces an existing file.
    EXPECT_THROW(Database::Create(file_), DatabaseError);
    EXPECT_TRUE(db_.TableExists("Layers"));
}

// The text of a failed statement reaches the user through the application's error box: it gives the
// reason and never the SQL. A file the user marked read-only (its mode bits, which hold for root too) is
// opened read only, so that a save into it is refused in words.
TEST_F(DatabaseTest, AFailedStatementSaysWhyWithoutItsSql) {
    db_.Close();
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct Case {
        std::string Description;
        std::string Sql;
        std::string Message;
        bool ReadOnly;
    };
    const std::vector<Case> cases = {
        {"project Test", "DELETE FROM \"General\"", "The project Test cannot be written: it is read-only.", true},
        {"", "INSERT INTO \"Layers\" (\"ModelID\") VALUES (1)",
         "The database file \"" + file_.string() + "\" cannot be written: it is read-only.", true},
        {"project Test", "DELETE FROM \"Nothing\"", "no such table: Nothing", false},
    };
    for (const Case& c : cases) {
        Database db;
        db.SetDescription(c.Description);
        db.Open(file_);
        try {
            db.Execute(c.Sql);
            ADD_FAILURE() << c.Sql << ": ran";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.what(), c.Message) << c.Sql;
            EXPECT_EQ(e.Statement(), c.Sql) << "kept for the programmer";
            EXPECT_EQ(e.ReadOnly(), c.ReadOnly) << c.Sql;
        }
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    db_.Open(file_);
    EXPECT_NO_THROW(db_.Execute("DELETE FROM \"General\"")) << "writable again";
}

// A write refused by the folder (where the journal of every change goes) or by a file marked immutable
// names what stands in the way, for root too; the file itself is writable in both.
TEST_F(DatabaseTest, AWriteRefusedByTheFolderOrAnImmutableFileSaysWhich) {
    db_.Close();
    const std::string sql = "DELETE FROM \"General\"";
    const auto refusal = [&] {
        Database db;
        db.SetDescription("project Test");
        db.Open(file_);
        try {
            db.Execute(sql);
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.ReadOnly());
            return std::string(e.what());
        }
        return std::string("written");
    };
    fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(refusal(), "The project Test cannot be written: this program may not write in its folder \"" +
                             folder_.Path().string() + "\". Make the folder writable.");
    fs::permissions(folder_.Path(), fs::perms::owner_all);
    {
        const test::ImmutableMark mark(file_);
        if (mark.Made()) EXPECT_EQ(refusal(), "The project Test cannot be written: it is marked immutable.");
    }
    EXPECT_EQ(refusal(), "written");
    db_.Open(file_);
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A backup (CopyDatabaseFile) and a restore (RestoreDatabaseFile) of a database larger than the room
// left: each fails as a full disk, and the file it would have replaced is byte for byte as it was, with
// no partial copy or journal beside it. On a file-size limit everywhere, and on a small disk of its own
// where one can be mounted.
TEST_F(DatabaseTest, ABackupOrARestoreThatRunsOutOfRoomKeepsTheEarlierFile) {
    for (int i = 0; i < 400; ++i) AddLayer(1, i, 0.5, std::string(4000, static_cast<char>('a' + i % 26)));
    db_.Close();
    TempFolder work;
    test::SmallDisk disk(work.Path());
    struct Place {
        const char* Name;
        fs::path Folder;
        bool Limited;  // a file-size limit, else the disk's own room
    };
    std::vector<Place> places = {{"a file-size limit", folder_.Path(), true}};
    if (disk.Mounted()) places.push_back({"a disk that fills", disk.Folder(), false});
    for (const Place& place : places) {
        SCOPED_TRACE(place.Name);
        const fs::path target = place.Folder / "earlier.mdb";
        {
            Database earlier = Database::Create(target);
            earlier.Execute(R"(CREATE TABLE "Layers" ("ModelID" LONG, "Name" TEXT))");
            earlier.Execute(R"(INSERT INTO "Layers" VALUES (7, 'kept'))");
        }
        const std::string before = Bytes(target);
        if (!place.Limited) disk.LeaveFree(200000);
        for (const bool restore : {false, true}) {
            SCOPED_TRACE(restore ? "a restore" : "a backup");
            std::string error;
            {
                std::unique_ptr<test::FileSizeLimit> limit;
                if (place.Limited) limit = std::make_unique<test::FileSizeLimit>(200000);
                try {
                    if (restore)
                        RestoreDatabaseFile(file_, target);
                    else
                        CopyDatabaseFile(file_, target);
                } catch (const DatabaseError& e) {
                    error = e.what();
                }
            }
            EXPECT_NE(error.find(place.Limited ? "(File too large)" : ": the disk is full"),
                      std::string::npos)
                << error;
            EXPECT_EQ(Bytes(target), before);
            for (const char* left :
                 {"earlier.mdb.partial", "earlier.mdb-journal", "earlier.mdb.partial-journal"})
                EXPECT_FALSE(fs::exists(place.Folder / left)) << left;
        }
        fs::remove(target);
        std::error_code ignored;
        fs::remove(place.Folder / "filler", ignored);
    }
    db_.Open(file_);
}

// A file moved or deleted while it is open: a write into it is told as such, never as a read-only file,
// and what the connection holds can still be written to a new file; under its name again, it is the same
// file as before, and another file there is told apart.
TEST_F(DatabaseTest, AFileMovedOrDeletedWhileOpenIsToldAsSuchAndCanBeWrittenAgain) {
    AddLayer(1, 0, 0.5, "clay");
    db_.SetDescription("project Test");
    const fs::path moved = folder_.Path() / "moved.mdb";
    EXPECT_EQ(db_.FileUnderName(), Database::NamedFile::Same);
    fs::rename(file_, moved);
    EXPECT_EQ(db_.FileUnderName(), Database::NamedFile::Missing);
    try {
        AddLayer(1, 1, 0.25, "sand");
        ADD_FAILURE() << "written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "The project Test cannot be written: its file \"" + file_.string() +
                                             "\" was moved, deleted or replaced after it was opened.");
    }
    fs::rename(moved, file_);
    EXPECT_EQ(db_.FileUnderName(), Database::NamedFile::Same);
    AddLayer(1, 1, 0.25, "sand");

    fs::remove(file_);
    const fs::path again = folder_.Path() / "again.mdb";
    db_.WriteCopy(again);
    EXPECT_THROW(db_.WriteCopy(again), DatabaseError) << "an existing file is not replaced";
    fs::copy_file(again, file_);
    EXPECT_EQ(db_.FileUnderName(), Database::NamedFile::Other);
    EXPECT_EQ(LayerRows(), (std::vector<std::string>{"1/0/clay", "1/1/sand"}));
    EXPECT_FALSE(fs::exists(folder_.Path() / "again.mdb.partial"));
    db_.Open(file_);
    EXPECT_EQ(db_.FileUnderName(), Database::NamedFile::Same);
}

TEST_F(DatabaseTest, RolledBackTransactionLeavesTheRowsAsTheyWere) {
    AddLayer(1, 0, 0.5, "clay");
    AddLayer(1, 1, 2.0, "sand");
    AddLayer(2, 0, 1.0, "other model");
    const std::vector<std::string> before = LayerRows();

    // Every kind of write inside the transaction: delete, edit, insert, a statement.
    auto changeEverything = [&] {
        Dataset layers(db_, "Layers", R"(SELECT * FROM "Layers" WHERE "ModelID" = :ModelID ORDER BY rowid)");
        layers.SetParamInt("ModelID", 1);
        layers.Open();
        layers.Delete();
        layers.Edit();
        layers.SetText("Name", "changed");
        layers.Post();
        layers.Insert();
        layers.SetInt("ModelID", 1);
        layers.SetInt("LayerNumber", 2);
        layers.SetText("Name", "new");
        layers.Post();
        db_.Execute(R"(DELETE FROM "Layers" WHERE "ModelID" = :ModelID)", {{"ModelID", 2}});
    };

    db_.Begin();
    changeEverything();
    EXPECT_EQ(LayerRows(db_), (std::vector<std::string>{"1/1/changed", "1/2/new"}));
    EXPECT_EQ(LayerRows(), before) << "another connection sees nothing before the commit";
    db_.Rollback();
    EXPECT_EQ(db_.TransactionDepth(), 0);
    EXPECT_EQ(LayerRows(db_), before);
    EXPECT_EQ(LayerRows(), before);

    // The guard rolls back when an exception leaves its scope.
    try {
        Transaction transaction(db_);
        changeEverything();
        throw std::runtime_error("save failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db_.TransactionDepth(), 0);
    EXPECT_EQ(LayerRows(db_), before);

    // Nested: the inner level is undone, the outer level's own writes are committed.
    {
        Transaction outer(db_);
        AddLayer(3, 0, 1.5, "kept");
        try {
            Transaction inner(db_);
            changeEverything();
            throw std::runtime_error("inner failure");
        } catch (const std::runtime_error&) {
        }
        outer.Commit();
    }
    std::vector<std::string> expected = before;
    expected.push_back("3/0/kept");
    EXPECT_EQ(LayerRows(), expected);
}

TEST_F(DatasetTest, NullReadsAsZeroFalseAndEmpty) {
    {
        Dataset general = Dataset::Table(db_, "General");
        general.Open();
        // Two rows with different columns set: the second must not inherit the first one's values.
        general.Insert();
        general.SetInt("ModelID", 1);
        general.SetText("Title", "first");
        general.SetBool("All", true);
        general.Post();
        general.Insert();
        general.SetInt("ModelID", 2);
        general.Post();
    }
    Dataset general(db_, "General", R"(SELECT * FROM "General" WHERE "ModelID" = :ModelID)");
    general.SetParamInt("ModelID", 2);
    general.Open();
    ASSERT_EQ(general.RecordCount(), 1);
    EXPECT_TRUE(general.IsNull("Title"));
    EXPECT_EQ(general.GetText("Title"), "");
    EXPECT_EQ(general.GetInt("ModelType"), 0);
    EXPECT_EQ(general.GetDouble("Velocity"), 0.0);
    EXPECT_FALSE(general.GetBool("All"));
    EXPECT_FALSE(general.GetBool("Fractures"));

    general.SetParamInt("ModelID", 1);
    general.Open();
    EXPECT_EQ(general.GetText("Title"), "first");
    EXPECT_TRUE(general.GetBool("all")) << "column names compare without regard to case";

    // An empty selection reads its "first row" as all empty values, as a one-row table is read.
    general.SetParamInt("ModelID", 42);
    general.Open();
    EXPECT_EQ(general.RecordCount(), 0);
    EXPECT_TRUE(general.Eof());
    EXPECT_TRUE(general.Bof());
    EXPECT_EQ(general.GetInt("ModelType"), 0);
    EXPECT_EQ(general.GetText("Title"), "");
    EXPECT_FALSE(general.GetBool("Fractures"));
    EXPECT_NO_THROW(general.Delete()) << "deleting on an empty selection does nothing";
    EXPECT_THROW(general.Edit(), DatabaseError);
}

TEST_F(DatasetTest, MissingColumnIsFoundMissingOrReportedByName) {
    Dataset general = Dataset::Table(db_, "General");
    EXPECT_FALSE(general.FindField("Title")) << "closed";
    general.Open();
    EXPECT_TRUE(general.FindField("Title"));
    EXPECT_FALSE(general.FindField("Sublayers"));
    try {
        general.GetInt("Sublayers");
        FAIL() << "reading a missing column succeeded";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Sublayers"), std::string::npos) << e.what();
    }
    general.Insert();
    EXPECT_THROW(general.SetInt("Sublayers", 1), DatabaseError);
}

TEST_F(DatasetTest, ParametersSelectRowsInTheQueryOrder) {
    AddLayer(1, 2, 0.3, "c");
    AddLayer(2, 0, 9.0, "other");
    AddLayer(1, 0, 0.1, "a");
    AddLayer(1, 1, 0.2, "b");
    AddLayer(10, 0, 9.0, "neighbour");

    Dataset layers(
        db_, "Layers",
        R"(SELECT * FROM "Layers" WHERE "ModelID" = :ModelID AND "Name" <> :Skip ORDER BY "LayerNumber")");
    layers.SetParamInt("ModelID", 1);
    EXPECT_THROW(layers.Open(), DatabaseError) << ":Skip has no value";
    layers.SetParamText("Skip", "b");
    layers.Open();
    ASSERT_EQ(layers.RecordCount(), 2);
    EXPECT_EQ(layers.GetText("Name"), "a");
    EXPECT_NEAR(layers.GetDouble("Thickness"), 0.1, 0.0) << "a double reads back exactly";
    layers.Next();
    EXPECT_EQ(layers.GetText("Name"), "c");
    layers.Next();
    EXPECT_TRUE(layers.Eof());
    layers.Prior();
    EXPECT_EQ(layers.GetText("Name"), "c");
    layers.First();
    layers.Prior();
    EXPECT_TRUE(layers.Bof());

    layers.SetParamInt("ModelID", 10);
    layers.Open();
    ASSERT_EQ(layers.RecordCount(), 1);
    EXPECT_EQ(layers.GetText("Name"), "neighbour");
}

TEST_F(DatasetTest, EditAndDeleteChangeOnlyTheCurrentRow) {
    // Three rows alike in every column: only the rowid tells them apart.
    for (int i = 0; i < 3; ++i) AddLayer(1, 0, 1.0, "same");
    AddLayer(2, 0, 1.0, "same");

    Dataset layers(db_, "Layers", R"(SELECT * FROM "Layers" WHERE "ModelID" = :ModelID ORDER BY "ModelID")");
    layers.SetParamInt("ModelID", 1);
    layers.Open();
    layers.Next();
    layers.Edit();
    layers.SetText("Name", "edited");
    layers.SetDouble("Thickness", 2.5);
    layers.Post();
    EXPECT_EQ(layers.GetText("Name"), "edited");
    EXPECT_EQ(LayerRows(), (std::vector<std::string>{"1/0/same", "1/0/edited", "1/0/same", "2/0/same"}));

    layers.Delete();  // the edited row; the row after it becomes current
    EXPECT_EQ(layers.RecordCount(), 2);
    EXPECT_EQ(layers.GetText("Name"), "same");
    EXPECT_EQ(LayerRows(), (std::vector<std::string>{"1/0/same", "1/0/same", "2/0/same"}));

    // Past the last row there is nothing to delete, and that is an error rather than a quiet no-op.
    layers.Last();
    layers.Next();
    EXPECT_THROW(layers.Delete(), DatabaseError);

    // An edit dropped by Delete writes nothing; deleting RecordCount times empties the selection.
    layers.First();
    layers.Edit();
    layers.SetText("Name", "never written");
    for (int n = layers.RecordCount(); n > 0; --n) layers.Delete();
    EXPECT_EQ(layers.RecordCount(), 0);
    EXPECT_EQ(LayerRows(), (std::vector<std::string>{"2/0/same"}));

    // A read-only query (no base table) refuses to write.
    Dataset list(db_, "", R"(SELECT "ModelID" FROM "Layers")");
    list.Open();
    EXPECT_THROW(list.Insert(), DatabaseError);
}

TEST_F(DatasetTest, ValuesConvertBetweenTypes) {
    struct Case {
        const char* what;
        SqlValue stored;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asText;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"integer", std::int64_t{-7}, -7, -7.0, true, "-7"},
        {"double cut toward zero", -2.75, -2, -2.75, true, "-2.75"},
        {"shortest double text", 0.1, 0, 0.1, true, "0.1"},
        {"text not a number", std::string("abc"), 0, 0.0, false, "abc"},
        {"text with a leading number", std::string(" 12.5 m"), 12, 12.5, true, " 12.5 m"},
        {"text integer", std::string("+42"), 42, 42.0, true, "+42"},
        {"exponent", std::string("1e3"), 1000, 1000.0, true, "1e3"},
        {"zero", std::int64_t{0}, 0, 0.0, false, "0"},
    };
    {
        Dataset loose = Dataset::Table(db_, "Loose");
        loose.Open();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            loose.Insert();
            loose.SetInt("ModelID", static_cast<int>(i));
            if (const auto* t = std::get_if<std::string>(&cases[i].stored)) loose.SetText("V", *t);
            if (const auto* d = std::get_if<double>(&cases[i].stored)) loose.SetDouble("V", *d);
            if (const auto* n = std::get_if<std::int64_t>(&cases[i].stored)) loose.SetInt("V", *n);
            loose.Post();
        }
        loose.Insert();
        loose.SetInt("ModelID", 100);
        loose.SetDouble("V", nan);
        loose.Post();
        loose.Insert();
        loose.SetInt("ModelID", 101);
        loose.SetInt("V", std::int64_t{1} << 40);
        loose.Post();
    }
    Database other(file_);
    Dataset loose = Dataset::Table(other, "Loose");
    loose.Open();
    for (const Case& c : cases) {
        EXPECT_EQ(loose.GetInt("V"), c.asInt) << c.what;
        EXPECT_NEAR(loose.GetDouble("V"), c.asDouble, 0.0) << c.what;
        EXPECT_EQ(loose.GetBool("V"), c.asBool) << c.what;
        EXPECT_EQ(loose.GetText("V"), c.asText) << c.what;
        loose.Next();
    }
    EXPECT_TRUE(std::isnan(loose.GetDouble("V"))) << "NaN is kept, not turned into NULL and 0";
    EXPECT_THROW(loose.GetInt("V"), DatabaseError);
    loose.Next();
    EXPECT_EQ(loose.GetDouble("V"), 1099511627776.0);
    EXPECT_THROW(loose.GetInt("V"), DatabaseError) << "2^40 does not fit a 32-bit integer";
}

TEST_F(DatabaseTest, AddedColumnKeepsTheRowsAndReadsAsZero) {
    db_.Execute(
        R"(CREATE TABLE "LandfillSGM" ("ModelID" LONG, "SGM" LONG, "Thickness" DOUBLE, "Name" TEXT))");
    for (int sgm = 0; sgm < 2; ++sgm)
        db_.Execute(R"(INSERT INTO "LandfillSGM" VALUES (:ModelID, :SGM, 0.0015, 'HDPE'))",
                    {{"ModelID", 7}, {"SGM", sgm}});
    const std::string select = "SELECT * FROM LandfillSGM WHERE ModelID = :ModelID AND SGM = :SGM";
    Dataset sgm(db_, "LandfillSGM", select);
    Dataset early(db_, "LandfillSGM", select);  // opened before the change, same query text
    for (Dataset* ds : {&sgm, &early}) {
        ds->SetParamInt("ModelID", 7);
        ds->SetParamInt("SGM", 1);
        ds->Open();
        ds->Close();
    }

    sgm.Open();
    ASSERT_FALSE(sgm.FindField("Sublayers"));
    sgm.Close();
    sgm.SetSql("ALTER TABLE LandfillSGM ADD Sublayers LONG");
    sgm.Execute(6);
    sgm.SetSql(select);
    sgm.Open();

    ASSERT_TRUE(sgm.FindField("Sublayers"));
    ASSERT_EQ(sgm.RecordCount(), 1);
    EXPECT_TRUE(sgm.IsNull("Sublayers"));
    EXPECT_EQ(sgm.GetInt("Sublayers"), 0);
    EXPECT_EQ(sgm.GetText("Name"), "HDPE");
    EXPECT_NEAR(sgm.GetDouble("Thickness"), 0.0015, 0.0);
    sgm.Edit();
    sgm.SetInt("Sublayers", 3);
    sgm.Post();

    early.Open();
    ASSERT_TRUE(early.FindField("Sublayers")) << "a query compiled before the change sees the new column";
    EXPECT_EQ(early.GetInt("Sublayers"), 3);

    const std::vector<std::string> columns = db_.TableColumns("LandfillSGM");
    EXPECT_EQ(columns, (std::vector<std::string>{"ModelID", "SGM", "Thickness", "Name", "Sublayers"}));
    EXPECT_TRUE(db_.TableColumns("NoSuchTable").empty());
    EXPECT_FALSE(db_.TableExists("NoSuchTable"));
    Dataset count(db_, "", R"(SELECT count(*) AS n FROM "LandfillSGM")");
    count.Open();
    EXPECT_EQ(count.GetInt("n"), 2);
}

TEST_F(DatasetTest, TableCreatedAgainWithOtherColumnsIsWrittenByName) {
    // A dataset whose table is created, filled and dropped for each use, with other columns each time.
    Dataset exchange(db_, "ExportOutputTime", "");
    auto fill = [&](const std::string& create, const std::vector<std::string>& columns) {
        exchange.SetSql(create);
        exchange.Execute(6);
        exchange.SetSql("SELECT * FROM ExportOutputTime");
        exchange.Open();
        for (int row = 0; row < 2; ++row) {
            exchange.Insert();
            for (std::size_t c = 0; c < columns.size(); ++c)
                exchange.SetDouble(columns[c], 10.0 * row + static_cast<double>(c));
            exchange.Post();
        }
        exchange.Close();
        exchange.Open();
        std::string seen;
        for (; !exchange.Eof(); exchange.Next())
            for (const std::string& column : exchange.ColumnNames())
                seen += column + "=" + exchange.GetText(column) + " ";
        exchange.Close();
        exchange.SetSql("DROP TABLE ExportOutputTime");
        exchange.Execute(6);
        return seen;
    };
    EXPECT_EQ(fill("CREATE TABLE ExportOutputTime (ID LONG, Times DOUBLE, Concentration_at_Depth_1 DOUBLE)",
                   {"ID", "Times", "Concentration_at_Depth_1"}),
              "ID=0 Times=1 Concentration_at_Depth_1=2 ID=10 Times=11 Concentration_at_Depth_1=12 ");
    EXPECT_EQ(fill("CREATE TABLE ExportOutputTime (Times DOUBLE, Concentration_at_Depth_1 DOUBLE, "
                   "Concentration_at_Depth_2 DOUBLE)",
                   {"Times", "Concentration_at_Depth_1", "Concentration_at_Depth_2"}),
              "Times=0 Concentration_at_Depth_1=1 Concentration_at_Depth_2=2 "
              "Times=10 Concentration_at_Depth_1=11 Concentration_at_Depth_2=12 ");
    EXPECT_FALSE(db_.TableExists("ExportOutputTime"));
}

}  // namespace
}  // namespace quellix
