// Saves that must not write over a model saved or replaced by another writer, and the numbers new
// models take.
#include "model/records/ModelDefaults.h"
#include "model/records/Preferences.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelRevisions.h"
#include "model/storage/ModelStorage.h"
#include "platform/Database.h"
#include "platform/Dataset.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// A project file with two connections to it: each stands for one copy of the program.
class ModelRevisions : public ::testing::Test {
  protected:
    ModelRevisions() : file_(test::CopyBuiltDatabase("blankQuellix.mdb", dir_.Path(), "1.Rev.quellix.mdb")) {
        first_.Open(file_);
        second_.Open(file_);
    }

    ModelDocument NewModel(int modelId, const std::string& title) {
        ModelDocument doc;
        SetModelDefaults(doc, prefs_, modelId);
        doc.GeneralData.Title = title;
        return doc;
    }

    // The model as a copy of the program reads it, with the revision it read it at.
    static std::pair<ModelDocument, std::int64_t> Read(Database& db, int modelId) {
        ModelDocument doc;
        const ModelReadNotes notes = ReadModel(db, modelId, doc);
        return {doc, notes.Revision};
    }

    static std::string StoredTitle(Database& db, int modelId) {
        return Read(db, modelId).first.GeneralData.Title;
    }

    test::TempDir dir_;
    fs::path file_;
    Database first_;
    Database second_;
    SPref prefs_;
};

TEST_F(ModelRevisions, AnOlderFileReadsAsRevisionZeroAndGetsItsTableWithTheFirstSave) {
    ModelDocument model = NewModel(3, "Cell");
    // An older program wrote the rows: the same rows without a revision table.
    SaveModel(first_, 3, model);
    first_.Execute("DROP TABLE \"ModelRevisions\"");

    auto [read, revision] = Read(first_, 3);
    EXPECT_EQ(revision, 0);
    EXPECT_EQ(read.GeneralData.Title, "Cell");
    EXPECT_FALSE(first_.TableExists("ModelRevisions")) << "reading writes nothing";

    read.GeneralData.Title = "Cell 2";
    const SaveOutcome outcome = SaveModelIfUnchanged(first_, 3, read, revision);
    EXPECT_TRUE(outcome.Saved);
    EXPECT_EQ(outcome.Revision, 1);
    EXPECT_TRUE(read.DataSaved);
    EXPECT_EQ(StoredModelRevision(second_, 3), 1);
    EXPECT_EQ(StoredTitle(second_, 3), "Cell 2");
}

// Two copies of the program read model 1; the second saves first. The first copy's save is refused
// with the title now stored, and writes nothing; once it takes the new revision its save goes ahead.
TEST_F(ModelRevisions, ASaveOverRowsSavedElsewhereSinceTheyWereReadIsRefused) {
    ModelDocument model = NewModel(1, "Alpha");
    model.LayerList.at(0).Porosity = 0.3;
    const std::int64_t created = SaveModel(first_, 1, model);

    auto [mine, myRevision] = Read(first_, 1);
    auto [theirs, theirRevision] = Read(second_, 1);
    EXPECT_EQ(myRevision, created);
    EXPECT_EQ(theirRevision, created);

    theirs.GeneralData.Title = "Alpha B";
    theirs.LayerList.at(0).Porosity = 0.45;
    const SaveOutcome theirSave = SaveModelIfUnchanged(second_, 1, theirs, theirRevision);
    ASSERT_TRUE(theirSave.Saved);
    EXPECT_EQ(theirSave.Revision, created + 1);

    mine.GeneralData.Title = "Alpha A";
    mine.DataSaved = false;
    const SaveOutcome refused = SaveModelIfUnchanged(first_, 1, mine, myRevision);
    EXPECT_FALSE(refused.Saved);
    EXPECT_EQ(refused.StoredTitle, "Alpha B");
    EXPECT_EQ(refused.Revision, created + 1);
    EXPECT_FALSE(mine.DataSaved);
    const ModelDocument stored = Read(second_, 1).first;
    EXPECT_EQ(stored.GeneralData.Title, "Alpha B") << "nothing of the refused save is written";
    EXPECT_DOUBLE_EQ(stored.LayerList.at(0).Porosity, 0.45);
    EXPECT_EQ(StoredModelRevision(first_, 1), created + 1);
    EXPECT_EQ(first_.TransactionDepth(), 0) << "the refused save's transaction is closed";

    // Written over on purpose: at the revision found, the save goes ahead.
    const SaveOutcome over = SaveModelIfUnchanged(first_, 1, mine, refused.Revision);
    EXPECT_TRUE(over.Saved);
    EXPECT_EQ(StoredTitle(second_, 1), "Alpha A");
    EXPECT_EQ(over.Revision, created + 2);
}

// A model deleted while a window holds it: the window's save is refused once another model has taken
// the number (also where that model has counted as many saves as the window holds: the count goes on
// across the deletion), and writes the model again while the number is free.
TEST_F(ModelRevisions, ADeletedModelIsWrittenAgainOnlyWhileItsNumberIsFree) {
    ModelDocument gamma = NewModel(2, "Gamma");
    const std::int64_t held = SaveModel(first_, 2, gamma);

    DeleteModelRows(second_, 2);
    EXPECT_TRUE(ReadModelList(second_).empty());
    EXPECT_GT(StoredModelRevision(second_, 2), held) << "a deletion counts up as a save does";
    ModelDocument newcomer = NewModel(2, "Gamma new");
    ASSERT_TRUE(SaveModelIfUnchanged(second_, 2, newcomer, kRevisionNotRead).Saved);
    const SaveOutcome refused = SaveModelIfUnchanged(first_, 2, gamma, held);
    EXPECT_FALSE(refused.Saved);
    EXPECT_EQ(refused.StoredTitle, "Gamma new");
    EXPECT_EQ(StoredTitle(first_, 2), "Gamma new");

    // A model not read from the project (new, imported, saved under a new number) never takes a
    // number that holds a model.
    ModelDocument fresh = NewModel(2, "Another");
    EXPECT_FALSE(SaveModelIfUnchanged(first_, 2, fresh, kRevisionNotRead).Saved);
    EXPECT_EQ(StoredTitle(first_, 2), "Gamma new");

    DeleteModelRows(second_, 2);
    const SaveOutcome again = SaveModelIfUnchanged(first_, 2, gamma, held);
    EXPECT_TRUE(again.Saved) << "the number was free";
    EXPECT_EQ(StoredTitle(second_, 2), "Gamma");
}

TEST_F(ModelRevisions, ASaveThatFailsCountsNothingUp) {
    ModelDocument model = NewModel(4, "Delta");
    const std::int64_t revision = SaveModel(first_, 4, model);
    model.GeneralData.Title = "Delta 2";
    first_.Execute("DROP TABLE \"Execute\"");
    EXPECT_ANY_THROW(SaveModelIfUnchanged(first_, 4, model, revision));
    EXPECT_EQ(StoredModelRevision(second_, 4), revision);
    ASSERT_EQ(ReadModelList(second_).size(), 1u);
    EXPECT_EQ(ReadModelList(second_)[0].Title, "Delta") << "the rows of the earlier save stay";
}

TEST(ModelNumbers, ANewModelTakesOneAboveTheHighestAndAGapOnlyAtTheTop) {
    struct Case {
        const char* Name;
        std::vector<std::int64_t> Taken;
        std::optional<int> Next;
    };
    const Case cases[] = {
        {"empty project", {}, 1},
        {"gaps below the highest stay", {1, 5, 3}, 6},
        {"the last number", {21473, 2}, 21474},
        {"the top taken: the lowest gap", {21474, 1, 2, 4}, 3},
        {"numbers outside the range take none", {3000000000LL, 2147483647, 0, -7, 21475, 8}, 9},
        {"only numbers outside the range", {2147483647, 3000000000LL}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(NextFreeModelNumber(c.Taken), c.Next) << c.Name;

    std::vector<std::int64_t> full;
    for (int number = 1; number <= kMaxModelNumber; ++number) full.push_back(number);
    EXPECT_EQ(NextFreeModelNumber(full), std::nullopt) << "every number taken";
    full.erase(full.begin() + 16);
    EXPECT_EQ(NextFreeModelNumber(full), 17);
}

TEST_F(ModelRevisions, TheNextNumberCountsOpenWindowsAndReadsAnyStoredNumber) {
    ModelDocument one = NewModel(1, "One");
    SaveModel(first_, 1, one);
    // Written by another program: numbers no model of this program can have.
    first_.Execute(
        "INSERT INTO \"General\" (\"ModelID\", \"Title\") VALUES (3000000000, 'Far'), "
        "(2147483647, 'Top'), (-4, 'Below')");
    EXPECT_EQ(NextModelNumber(first_), 2);
    EXPECT_EQ(NextModelNumber(first_, {7, 2}), 8) << "numbers held by open windows are taken";

    ModelDocument top = NewModel(kMaxModelNumber, "Last");
    SaveModel(first_, kMaxModelNumber, top);
    EXPECT_EQ(NextModelNumber(first_, {2}), 3);
}

}  // namespace
}  // namespace quellix
