/*
 * Checks that the folder functions build their paths from the XDG variables and HOME, and fall
 * back to folders under HOME when a variable is unset, empty or not absolute. The fixture saves
 * each variable it touches in SetUp and restores it in TearDown, so a test can call Set freely
 * without leaking values into later tests.
 */
#include "platform/DefaultFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Sets the XDG variables and HOME for one test and puts the previous values back afterwards.
class DefaultFoldersTest : public ::testing::Test {
  protected:
    // SetUp saves only these four, so a test that sets any other variable leaves it changed.
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "XDG_DOCUMENTS_DIR"};

    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An unset variable is saved as nullopt rather than as an empty string, so TearDown
            // unsets it again instead of leaving it set but empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The overwrite flag 1 replaces any value already set.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultFoldersTest, FoldersFollowTheXdgVariables) {
    Set("HOME", "/home/engineer");
    Set("XDG_CONFIG_HOME", "/cfg");
    Set("XDG_DATA_HOME", "/srv/data");
    Set("XDG_DOCUMENTS_DIR", "/home/engineer/Dokumente");
    EXPECT_EQ(ConfigFolder(), "/cfg/Vesk");
    EXPECT_EQ(PreferencesFile(), "/cfg/Vesk/QUELLIX.ini");
    EXPECT_EQ(DefaultInputFolder(), "/srv/data/Vesk/QUELLIX/Default");
    EXPECT_EQ(DefaultDatabaseFolder(), "/srv/data/Vesk/Database");
    EXPECT_EQ(DefaultBitmapFolder(), "/srv/data/Vesk/Bitmaps");
    EXPECT_EQ(DocumentsFolder(), "/home/engineer/Dokumente");
}

TEST_F(DefaultFoldersTest, UnsetEmptyOrRelativeVariablesFallBackToTheHomeFolder) {
    Set("HOME", "/home/engineer");
    // "~/cfg" is in the list because it does not start with a slash, so it must fall back like any
    // other relative value.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/dir"), std::optional<std::string>("~/cfg")}) {
        // Failures are labelled with the quoted value, or "unset".
        SCOPED_TRACE(value ? "\"" + *value + "\"" : "unset");
        Set("XDG_CONFIG_HOME", value);
        Set("XDG_DATA_HOME", value);
        Set("XDG_DOCUMENTS_DIR", value);
        EXPECT_EQ(PreferencesFile(), "/home/engineer/.config/Vesk/QUELLIX.ini");
        EXPECT_EQ(DefaultInputFolder(), "/home/engineer/.local/share/Vesk/QUELLIX/Default");
        EXPECT_EQ(DefaultDatabaseFolder(), "/home/engineer/.local/share/Vesk/Database");
        EXPECT_EQ(DefaultBitmapFolder(), "/home/engineer/.local/share/Vesk/Bitmaps");
        // The documents fallback sits directly under HOME, not under .local/share.
        EXPECT_EQ(DocumentsFolder(), "/home/engineer/Documents");
    }
}

TEST_F(DefaultFoldersTest, ProgramFolderHoldsTheRunningProgram) {
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute()) << folder;
    // This passes only when the running binary is named platform_test.
    EXPECT_TRUE(fs::is_regular_file(folder / "platform_test")) << folder;
}

}  // namespace
}  // namespace quellix
