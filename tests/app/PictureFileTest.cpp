// Symbol pictures from files: metafiles of our own making are drawn at the symbol's size, damaged
// files of every kind give no picture.
#include "app/PictureFile.h"
#include "tests/app/MetafileFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

fs::path Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

bool Dark(QRgb p) {
    return qGray(p) < 128;
}

class PictureFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Folder = fs::temp_directory_path() / ("quellix-pictures-" + std::to_string(::getpid()));
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
    fs::path Folder;
};

TEST_F(PictureFileTest, MetafilesAreDrawnAtTheSymbolSize) {
    for (const auto& [name, bytes] : {std::pair{"half.emf", test::HalfBlackEmf()},
                                      std::pair{"half.wmf", test::HalfBlackWmf()},
                                      std::pair{"UPPER.WMF", test::HalfBlackWmf()}}) {
        SCOPED_TRACE(name);
        const QImage picture = ReadPictureFile(Write(Folder / name, bytes), QSize(40, 40));
        ASSERT_FALSE(picture.isNull());
        ASSERT_EQ(picture.size(), QSize(40, 40));
        int dark = 0;
        for (int y = 0; y < 40; ++y) {
            EXPECT_TRUE(Dark(picture.pixel(5, y))) << "left half, row " << y;
            EXPECT_FALSE(Dark(picture.pixel(34, y))) << "right half, row " << y;
            for (int x = 0; x < 40; ++x) dark += Dark(picture.pixel(x, y));
        }
        EXPECT_NEAR(dark, 800, 80) << "about half of the 1600 pixels";
    }
}

TEST_F(PictureFileTest, DamagedFilesGiveNoPicture) {
    const std::string emf = test::HalfBlackEmf();
    const std::string wmf = test::HalfBlackWmf();
    const std::pair<const char*, std::string> cases[] = {
        {"cut.emf", emf.substr(0, emf.size() - 30)},
        {"header-only.emf", emf.substr(0, 60)},
        {"cut.wmf", wmf.substr(0, wmf.size() - 20)},
        {"header-only.wmf", wmf.substr(0, 30)},
        {"text.emf", "not a metafile at all, only some text that is long enough to pass the size test ........"
                     "................................................................"},
        {"text.wmf", "not a metafile either"},
        {"empty.wmf", ""},
        {"bitmap-named.emf", wmf},  // a metafile of the other kind
        {"noise.bmp", "BM but nothing else"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadPictureFile(Write(Folder / name, bytes), QSize(40, 40)).isNull());
    }
    EXPECT_TRUE(ReadPictureFile(Folder / "missing.wmf", QSize(40, 40)).isNull());
}

}  // namespace
}  // namespace quellix
