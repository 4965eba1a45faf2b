/*
 * Checks that a new main window fills its library list from the master database it finds at start,
 * using two libraries saved there after the shipped ones are removed.
 */
#include "app/forms/MainForm.h"
#include "controls/symbols/LibraryStore.h"
#include "platform/Database.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace quellix {
namespace {

using LibraryListTest = MainFormTest;

TEST_F(LibraryListTest, MainWindowReadsTheLibrariesOfTheMasterDatabaseAtStart) {
    const auto folder = Root / "Master";
    const auto master = InstallMasterDatabase(folder);
    test::RemoveShippedLibraries(master);
    {
        // This handle ends with the block, before TMainForm opens the same file.
        Database db(master);
        SaveLibrary(db, TLibrary{"SG", "Sand and Gravel", {"Sand", "Gravel"}});
        SaveLibrary(db, TLibrary{"CL", "Clay", {"Clay"}});
    }
    SetDatabaseDir(folder);
    TMainForm form;
    ASSERT_EQ(form.Libraries.size(), 2u);
    // CL was saved second but comes first, so the list is not kept in saving order.
    EXPECT_EQ(form.Libraries[0].Pref, "CL");
    EXPECT_EQ(form.Libraries[1].Name, "Sand and Gravel");
    EXPECT_TRUE(form.PrintModel) << "File > Print prints the active model's diagram";
}

}  // namespace
}  // namespace quellix
