/*
 * Tests the project functions against a master database copied into a fresh temporary folder for
 * each test. They cover how projects are numbered and ordered, which names are refused and how
 * file paths are built, how creating or importing a project writes both a file and a master row,
 * and how a row's directory is changed or the row removed. Each test checks two things: the
 * master's rows, read back through ReadProjects, and the files left on disk. The tests expect the
 * copied master to start with no project rows.
 */
#include "app/ProjectService.h"

#include "platform/Database.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace quellix {
namespace {

namespace fs = std::filesystem;
using test::CopyBuiltDatabase;
using test::TempDir;

// A master database and the empty project database in a database folder, and a project folder.
class ProjectServiceTest : public ::testing::Test {
  protected:
    // The folders must exist before the copies go into them, and the master is opened only after
    // its copy is in place.
    void SetUp() override {
        fs::create_directories(DatabaseDir);
        fs::create_directories(ProjectDir);
        CopyBuiltDatabase(kMasterDatabaseFile, DatabaseDir);
        CopyBuiltDatabase(kBlankProjectFile, DatabaseDir);
        Master.Open(DatabaseDir / kMasterDatabaseFile);
    }

    // Inserts straight into Projects with named parameters, bypassing CreateProject, so a test can
    // seed out-of-order numbers and directories that do not exist.
    void AddRow(long long number, const std::string& name, const std::string& dir) {
        Master.Execute(
            "INSERT INTO Projects (ProjectNumber, ProjectName, Directory) VALUES (:N, :Name, :Dir)",
            {{"N", number}, {"Name", name}, {"Dir", dir}});
    }

    // Root comes first because DatabaseDir and ProjectDir are built from it and members initialise
    // in declaration order. Members are destroyed in reverse order, so Master goes before Root.
    TempDir Root;
    fs::path DatabaseDir = Root / "db";
    fs::path ProjectDir = Root / "projects";
    Database Master;
};

// Rows go in as 2, 10, 1, 9. The next number is the highest plus one (11), not the count plus one
// (5). ReadProjects sorts the numbers by value, so "10" comes after "9" even though they come back
// as strings, which text order would put before "2".
TEST_F(ProjectServiceTest, NumbersOrderAndCountOnPastNine) {
    EXPECT_EQ(NextProjectNumber(Master), 1) << "the first project of an empty master database";
    for (long long n : {2, 10, 1, 9}) AddRow(n, "P" + std::to_string(n), "/d");
    EXPECT_EQ(NextProjectNumber(Master), 11);
    const auto rows = ReadProjects(Master);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ProjectNumber, "1");
    EXPECT_EQ(rows[1].ProjectNumber, "2");
    EXPECT_EQ(rows[2].ProjectNumber, "9");
    EXPECT_EQ(rows[3].ProjectNumber, "10");
    EXPECT_EQ(rows[3].ProjectName, "P10");
}

// Single characters are refused by ValidProjectName. ProjectNameProblem also refuses path parts,
// empty or blank names and control characters. ProjectFilePath throws rather than build a path
// from a bad name.
TEST_F(ProjectServiceTest, NamesAreCheckedBeforeBecomingFileNames) {
    for (const char* bad :
         {"a\\b", "a/b", "a:b", "a*b", "a?b", "a#b", "a<b", "a>b", "a;b", "a|b", "a\"b", "a'b"})
        EXPECT_FALSE(ValidProjectName(bad)) << bad;
    EXPECT_TRUE(ValidProjectName("Site A.2"));
    for (const char* bad : {"../x", "a/b", "..", "", "   ", "a\tb", "a\nb"})
        EXPECT_TRUE(ProjectNameProblem(bad).has_value()) << "[" << bad << "]";
    EXPECT_FALSE(ProjectNameProblem("Site A.2").has_value());
    EXPECT_THROW(ProjectFilePath(ProjectDir, "1", "../x"), std::invalid_argument);
    // A project file is named number, dot, name, then ".quellix.mdb". An export file instead joins
    // "quellix.mdb" directly to the name, with no dot.
    EXPECT_EQ(ProjectFilePath(ProjectDir, "12", "Site A"), ProjectDir / "12.Site A.quellix.mdb");
    EXPECT_EQ(ExportFilePath(ProjectDir, "Dam"), ProjectDir / "Damquellix.mdb");
}

// With row 7 present the new project gets 8. The project file has the blank database's size and
// opens with its General table, and the new row is the last one read back.
TEST_F(ProjectServiceTest, CreateCopiesTheBlankDatabaseAndBacksUpTheMaster) {
    AddRow(7, "Old", ProjectDir.string());
    const CreateOutcome outcome = CreateProject(Master, DatabaseDir, "Site A", ProjectDir.string());
    ASSERT_EQ(outcome.Result, CreateResult::Created);
    EXPECT_EQ(outcome.Project, (SProjectList{"8", "Site A", ProjectDir.string()}));
    EXPECT_TRUE(fs::exists(DatabaseDir / kMasterBackupFile));
    EXPECT_EQ(fs::file_size(ProjectDir / "8.Site A.quellix.mdb"),
              fs::file_size(DatabaseDir / kBlankProjectFile));
    Database project(ProjectDir / "8.Site A.quellix.mdb");
    EXPECT_TRUE(project.TableExists("General"));
    EXPECT_EQ(ReadProjects(Master).back(), outcome.Project);
}

// Three failures each leave the master without rows. These are an existing target file, a missing
// blank database, and a refused name. Number 1 is used throughout because the master stays empty.
TEST_F(ProjectServiceTest, FailedCreationKeepsNoRowAndTouchesNoFile) {
    { std::ofstream(ProjectDir / "1.Site.quellix.mdb") << "left behind"; }
    EXPECT_EQ(CreateProject(Master, DatabaseDir, "Site", ProjectDir.string()).Result,
              CreateResult::TargetExists);
    EXPECT_TRUE(ReadProjects(Master).empty());
    // "left behind" is 11 bytes, so an unchanged size shows the existing file was not overwritten.
    EXPECT_EQ(fs::file_size(ProjectDir / "1.Site.quellix.mdb"), 11u);

    fs::remove(DatabaseDir / kBlankProjectFile);
    EXPECT_EQ(CreateProject(Master, DatabaseDir, "Other", ProjectDir.string()).Result,
              CreateResult::BlankMissing);
    EXPECT_TRUE(ReadProjects(Master).empty());
    EXPECT_FALSE(fs::exists(ProjectDir / "1.Other.quellix.mdb"));

    EXPECT_THROW(CreateProject(Master, DatabaseDir, "../x", ProjectDir.string()), std::invalid_argument);
    EXPECT_TRUE(ReadProjects(Master).empty());
    // The name "../x" would have put the file in Root, one level above ProjectDir.
    EXPECT_FALSE(fs::exists(Root / "1.x.quellix.mdb"));
}

// A successful import copies the exported file to the numbered path and leaves the source where it
// was.
TEST_F(ProjectServiceTest, ImportCopiesTheFileAndRefusesToImportOntoItself) {
    const fs::path exported = Root / "Damquellix.mdb";
    fs::copy_file(DatabaseDir / kBlankProjectFile, exported);
    const ImportOutcome outcome = ImportProject(Master, DatabaseDir, exported, "Dam", ProjectDir.string());
    EXPECT_TRUE(outcome.Copied);
    EXPECT_TRUE(fs::exists(ProjectDir / "1.Dam.quellix.mdb"));
    EXPECT_TRUE(fs::exists(exported));

    // A file lying where the next project's file would go, imported as that project.
    const fs::path self = ProjectDir / "2.Dam.quellix.mdb";
    fs::copy_file(exported, self);
    // One row exists, so the next project number is 2 and the target path equals the source
    // itself. The call throws, and neither the file nor the row count changes.
    EXPECT_THROW(ImportProject(Master, DatabaseDir, self, "Dam", ProjectDir.string()), std::invalid_argument);
    EXPECT_TRUE(fs::exists(self));
    EXPECT_EQ(ReadProjects(Master).size(), 1u);

    const ImportOutcome missing =
        ImportProject(Master, DatabaseDir, Root / "gonequellix.mdb", "Gone", ProjectDir.string());
    EXPECT_FALSE(missing.Copied);
    // The count rises from 1 to 2: the row is written even though the copy fails.
    EXPECT_EQ(ReadProjects(Master).size(), 2u) << "the row of a failed import stays";
}

TEST_F(ProjectServiceTest, DirectoryAndRowRemovalMatchTheRow) {
    AddRow(3, "A", "/one");
    AddRow(4, "B", "/two");
    // The directory is looked up by project number alone.
    SetProjectDirectory(Master, "3", "/three");
    EXPECT_EQ(ReadProjects(Master)[0].Directory, "/three");
    // Removal needs all three fields to match, and "/one" no longer matches the row after the
    // directory change.
    EXPECT_FALSE(RemoveProjectRow(Master, {"3", "A", "/one"}));
    EXPECT_TRUE(RemoveProjectRow(Master, {"3", "A", "/three"}));
    const auto rows = ReadProjects(Master);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ProjectName, "B");
}

}  // namespace
}  // namespace quellix
