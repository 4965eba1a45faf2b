#include "platform/SafeFiles.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/FullDisk.h"
#include "tests/support/ImmutableMark.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A copy takes the target's name whole or not at all: an existing name is kept without replace, and a
// full disk keeps the earlier file; no partial file is left.
TEST(SafeFilesTest, ACopyReplacesTheTargetWholeOrNotAtAll) {
    test::TempDir dir;
    const fs::path source = dir / "source", target = dir / "target";
    Write(source, std::string(100000, 's'));
    struct Case {
        const char* Name;
        bool Replace;
        rlim_t Limit;  // 0: no limit
        std::string Error;
        std::string After;
    };
    const std::vector<Case> cases = {
        {"a name that is taken, without replace", false, 0, "the file exists already", "earlier"},
        {"a file-size limit", true, 4096, "the file is larger than the disk takes", "earlier"},  // EFBIG
        {"replaced", true, 0, "", std::string(100000, 's')},
    };
    for (const Case& c : cases) {
        Write(target, "earlier");
        std::string error;
        try {
            std::unique_ptr<test::FileSizeLimit> full;
            if (c.Limit) full = std::make_unique<test::FileSizeLimit>(c.Limit);
            CopyFileSafely(source, target, c.Replace);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.Error) << c.Name;
        EXPECT_EQ(Text(target), c.After) << c.Name;
        EXPECT_FALSE(fs::exists(dir / "target.partial")) << c.Name;
    }
    fs::remove(target);
    CopyFileSafely(source, target, false);
    EXPECT_EQ(Text(target), Text(source)) << "a free name is taken";
}

// Replaces target by a copy of source or by a safe write of content (the same bytes); the failure's
// text, empty when it was replaced.
std::string Replaced(bool copy, const fs::path& source, const fs::path& target, const std::string& content) {
    try {
        if (copy)
            CopyFileSafely(source, target, true);
        else
            WriteFileSafely(target, content);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// A disk that fills at any point of a copy or a safe write, short writes on the way: the write fails as a
// full disk, the earlier file is byte for byte as it was, and nothing is left beside it. With room enough
// the same short writes give the whole file.
TEST(SafeFilesTest, ADiskThatFillsMidwayKeepsTheEarlierFileByteForByte) {
    test::TempDir dir;
    const fs::path source = dir / "source", target = dir / "target";
    std::string content;
    for (int i = 0; i < 30000; ++i) content += std::to_string(i) + ',';
    Write(source, content);
    const std::string earlier = "the earlier file\n";
    for (const long room : {0L, 1L, 4096L, static_cast<long>(content.size()) - 1}) {
        for (const bool copy : {true, false}) {
            SCOPED_TRACE(std::string(copy ? "a copy" : "a safe write") + " with room for " +
                         std::to_string(room));
            Write(target, earlier);
            std::string error;
            {
                const test::WritesFailAfter full(room, 777);
                error = Replaced(copy, source, target, content);
                EXPECT_TRUE(full.Met());
            }
            EXPECT_EQ(error, "the disk is full");
            EXPECT_EQ(Text(target), earlier);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2) << "nothing beside it";
        }
    }
    for (const std::size_t chunk : {std::size_t(5), std::size_t(777)}) {
        // Room for one whole copy at a time; the hook goes before the next one comes.
        std::unique_ptr<test::WritesFailAfter> room;
        const auto roomEnough = [&] {
            room.reset();
            room = std::make_unique<test::WritesFailAfter>(static_cast<long>(content.size()), chunk);
        };
        roomEnough();
        CopyFileSafely(source, target, true);
        EXPECT_EQ(Text(target), content);
        fs::remove(target);
        roomEnough();
        CopyFileSafely(source, target, false);
        EXPECT_EQ(Text(target), content) << "a free name taken";
        Write(target, earlier);
        roomEnough();
        WriteFileSafely(target, content);
        EXPECT_EQ(Text(target), content);
    }
}

// The same on a real disk that fills (a small ext4 image): the system's own short write and ENOSPC.
TEST(SafeFilesTest, ACopyOntoARealDiskThatFillsKeepsTheEarlierFile) {
    test::TempDir dir;
    test::SmallDisk disk(dir.Path());
    if (!disk.Mounted()) GTEST_SKIP() << "no disk image can be mounted here";
    const fs::path source = dir / "source", target = disk.Folder() / "target";
    const std::string content(2u << 20, 'n');
    Write(source, content);
    const std::string earlier(300000, 'e');
    Write(target, earlier);
    disk.LeaveFree(1u << 20);
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "a copy" : "a safe write");
        EXPECT_EQ(Replaced(copy, source, target, content), "the disk is full");
        EXPECT_EQ(Text(target), earlier);
        EXPECT_FALSE(fs::exists(disk.Folder() / "target.partial"));
    }
}

// A file that cannot be read is told as such, and the target is not touched.
TEST(SafeFilesTest, ACopyOfAnUnreadableSourceNamesTheSource) {
    test::TempDir dir;
    const fs::path target = dir / "target";
    Write(target, "earlier");
    for (const fs::path& source : {dir / "missing", dir.Path()}) {
        std::string error;
        try {
            CopyFileSafely(source, target, true);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("\"" + source.string() + "\""), std::string::npos) << error;
        EXPECT_EQ(Text(target), "earlier");
        EXPECT_FALSE(fs::exists(dir / "target.partial"));
    }
}

// The mode bits decide, for the administrator too; a missing path is not read-only.
TEST(SafeFilesTest, ReadOnlyMeansTheWriteBitOfTheUser) {
    test::TempDir dir;
    const fs::path file = dir / "file";
    Write(file, "x");
    EXPECT_FALSE(IsMarkedReadOnly(file));
    EXPECT_FALSE(ReplaceRefusal(file));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_all | fs::perms::others_all);
    EXPECT_TRUE(IsMarkedReadOnly(file)) << "the owner's bit, not the others'";
    EXPECT_EQ(ReplaceRefusal(file), "the file is read-only");
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ReplaceRefusal(dir / "new"), "the folder is read-only");
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_FALSE(IsMarkedReadOnly(dir / "missing"));
}

// An immutable file or folder may not be replaced or written in by root either: the rename is refused
// by the system, and the obstacle is found on the disk as the file's or the folder's.
TEST(SafeFilesTest, AnImmutableFileOrFolderIsFoundInTheWay) {
    test::TempDir dir;
    const fs::path file = dir / "file";
    Write(file, "old");
    {
        const test::ImmutableMark mark(file);
        if (!mark.Made()) GTEST_SKIP() << "files cannot be marked immutable here";
        EXPECT_EQ(FindReplaceObstacle(file), ReplaceObstacle::ImmutableFile);
        EXPECT_EQ(ReplaceRefusal(file), "the file is marked immutable");
        EXPECT_EQ(FindReplaceObstacle(dir / "new"), ReplaceObstacle::None) << "the folder may be written in";
        PartialFile partial(file);
        Write(partial.Path(), "new");
        EXPECT_THROW(partial.Commit(), std::system_error);
    }
    EXPECT_EQ(Text(file), "old");
    EXPECT_FALSE(fs::exists(dir / "file.partial"));
    {
        const test::ImmutableMark mark(dir.Path());
        EXPECT_EQ(FindReplaceObstacle(dir / "new"), ReplaceObstacle::ReadOnlyFolder);
        EXPECT_EQ(FindReplaceObstacle(file), ReplaceObstacle::ReadOnlyFolder);
        EXPECT_EQ(ReplaceRefusal(file), "the folder is read-only");
    }
    EXPECT_EQ(FindReplaceObstacle(file), ReplaceObstacle::None);
}

// The start removes what the record lists of a program that is gone, if it ends in ".partial"; the
// partial files of a running program, and anything else, stay.
TEST(SafeFilesTest, TheStartRemovesOnlyThePartialFilesOfAProgramThatIsGone) {
    test::TempDir dir;
    const fs::path record = dir / "record";
    UsePartialFileRecord(record);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);  // a process id that no program has now
    for (const char* name : {"gone.csv.partial", "gone.csv.partial-journal", "notes.txt", "running.xlsx.partial"})
        Write(dir / name, "x");
    {
        std::ofstream out(record);
        out << child << '\t' << (dir / "gone.csv.partial").string() << '\n'
            << child << '\t' << (dir / "notes.txt").string() << '\n'
            << child << "\trelative.partial\n"
            << "garbage line\n";
    }
    {
        const PartialFile running(dir / "running.xlsx");
        RemoveUnfinishedPartialFiles();
        EXPECT_TRUE(fs::exists(running.Path())) << "a write of this program";
        EXPECT_NE(Text(record).find("running.xlsx.partial"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(dir / "gone.csv.partial"));
    EXPECT_FALSE(fs::exists(dir / "gone.csv.partial-journal"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt")) << "not a partial file's name";
    EXPECT_FALSE(fs::exists(dir / "running.xlsx.partial")) << "removed when its object went without Commit";
    EXPECT_FALSE(fs::exists(record)) << "nothing left to record";
    UsePartialFileRecord({});
}

}  // namespace
}  // namespace quellix
