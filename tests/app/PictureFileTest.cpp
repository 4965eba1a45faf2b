// Symbol pictures from files: metafiles of our own making are drawn at the symbol's size, damaged
// and crafted files of every kind give no picture and a reason, whatever their converter does.
#include "app/PictureFile.h"
#include "platform/DecoderProcess.h"
#include "results/exchange/WorkbookReader.h"
#include "tests/app/MetafileFixtures.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// Outlines are stroked with many spans at a time, which the painter would share out among threads:
// none may be started behind the decoder's wall, and the drawing must not wait for one.
TEST_F(PictureFileTest, StrokedOutlinesAreDrawnAtTheSymbolSizeAndLarger) {
    struct Point {
        double X, Y;  // fractions of the width and the height
    };
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<Point> Drawn;
        std::vector<Point> Blank;
    };
    const Case cases[] = {
        {"square.emf", test::OutlinedSquareEmf(), {{0.5, 0.1}, {0.1, 0.5}, {0.9, 0.5}}, {{0.5, 0.5}, {0.02, 0.02}}},
        {"plus.emf", test::PlusEmf(), {{0.5, 0.5}, {0.5, 0.2}, {0.2, 0.5}}, {{0.2, 0.2}, {0.8, 0.8}}},
        {"shapes.emf", test::ShapesEmf(), {{0.25, 0.25}, {0.75, 0.55}, {0.55, 0.75}}, {{0.75, 0.75}, {0.25, 0.75}}},
        {"framed.wmf", test::OutlinedWmf(true), {{0.5, 0.1}, {0.5, 0.5}, {0.5, 0.4}}, {{0.3, 0.3}, {0.7, 0.7}}},
        {"standard.wmf", test::OutlinedWmf(false), {{0.5, 0.5}, {0.4, 0.5}}, {{0.3, 0.3}, {0.7, 0.7}}},
    };
    for (const int side : {40, 200}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(side));
            std::string reason;
            const QImage picture = ReadPictureFile(Write(Folder / c.Name, c.Bytes), QSize(side, side), &reason);
            ASSERT_FALSE(picture.isNull()) << reason;
            ASSERT_EQ(picture.size(), QSize(side, side));
            const auto at = [&](Point p) { return picture.pixel(int(p.X * (side - 1)), int(p.Y * (side - 1))); };
            for (const Point p : c.Drawn) EXPECT_LT(qGray(at(p)), 200) << "drawn at " << p.X << ", " << p.Y;
            for (const Point p : c.Blank) EXPECT_GT(qGray(at(p)), 240) << "blank at " << p.X << ", " << p.Y;
        }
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

// A META_STRETCHDIB record drawing a bitmap into the right half's top corner: the bitmap's header
// (headerBytes long, 40 for the usual one), width, height, depth and compression as given, and pixelBytes
// of white.
std::string StretchDibRecord(std::uint32_t headerBytes, std::int32_t width, std::int32_t height, std::uint16_t bits,
                             std::size_t pixelBytes, std::uint32_t compression = 0) {
    test::LittleEndianBytes dib;
    dib.U32(headerBytes).I32(width).I32(height).U16(1).U16(bits).U32(compression).U32(0).I32(0).I32(0).U32(0).U32(0);
    // The header as long as it says, but at least its first fields and at most the usual 40 bytes.
    const std::size_t header = std::clamp<std::size_t>(headerBytes, 12, 40);
    dib.Bytes.resize(header, '\0');
    dib.Bytes.resize(header + pixelBytes, '\xff');
    if (dib.Bytes.size() % 2) dib.Bytes += '\0';
    test::LittleEndianBytes record;
    record.U32(std::uint32_t((28 + dib.Bytes.size()) / 2)).U16(0x0F43).U32(0x00CC0020u).U16(0);  // SRCCOPY, RGB
    record.U16(std::uint16_t(height)).U16(std::uint16_t(width)).U16(0).U16(0);                    // source
    record.U16(100).U16(100).U16(0).U16(600);                                                      // destination
    return record.Bytes + dib.Bytes;
}

// A META_STRETCHDIB record drawing a black bitmap of 2 by 2 pixels (24 bits a pixel) over the square
// from (left, top), side units wide.
std::string BlackBitmapRecord(std::uint16_t left, std::uint16_t top, std::uint16_t side) {
    test::LittleEndianBytes dib;
    dib.U32(40).I32(2).I32(2).U16(1).U16(24).U32(0).U32(16).I32(0).I32(0).U32(0).U32(0);
    dib.Bytes.append(16, '\0');  // two rows of two black pixels, each row padded to 8 bytes
    test::LittleEndianBytes record;
    record.U32(std::uint32_t((28 + dib.Bytes.size()) / 2)).U16(0x0F43).U32(0x00CC0020u).U16(0);  // SRCCOPY, RGB
    record.U16(2).U16(2).U16(0).U16(0);              // source height, width, y, x
    record.U16(side).U16(side).U16(top).U16(left);   // destination height, width, y, x
    return record.Bytes + dib.Bytes;
}

// The pixels of the picture darker than mid-grey within the rectangle of fractions of its size.
int Inked(const QImage& picture, double left = 0, double top = 0, double right = 1, double bottom = 1) {
    int inked = 0;
    for (int y = int(top * picture.height()); y < int(bottom * picture.height()); ++y)
        for (int x = int(left * picture.width()); x < int(right * picture.width()); ++x) inked += Dark(picture.pixel(x, y));
    return inked;
}

// Every kind of record a symbol is drawn with comes out in the real decoder's picture, at the symbol's
// size and larger: an enhanced metafile's text (UTF-16 in the file, converted before it is drawn), a
// Windows metafile's bitmap (put inline into the drawing), and pens as wide as they are at every size.
TEST_F(PictureFileTest, TextBitmapsAndPensAreDrawnWhole) {
    struct Case {
        const char* Name;
        std::string Bytes;
        double Left, Top, Right, Bottom;  // where the ink is, in fractions of the side
        double Least, Most;               // of the pixels there, the share inked
    };
    // "Ab" in a font of 500 units from (100, 100): the letters' strokes cover some of the box they stand in.
    const std::string text = test::Emf(test::EmfFontRecord(1, -500, "Arial") + test::emf::Select(1) +
                                       test::EmfTextRecord("Ab", 100, 100, 400));
    // The outline of a square, 100 to 900 units, with a pen of 60 units.
    const std::string outline = test::OutlinedSquareEmf();
    const Case cases[] = {
        {"text.emf", text, 0.05, 0.05, 0.95, 0.75, 0.05, 0.7},
        {"bitmap.wmf", test::Wmf(BlackBitmapRecord(500, 500, 400)), 0.5, 0.5, 0.9, 0.9, 0.9, 1.0},
        {"bitmap beside.wmf", test::Wmf(BlackBitmapRecord(500, 500, 400)), 0.0, 0.0, 0.45, 1.0, 0.0, 0.0},
        {"inside the outline.emf", outline, 0.2, 0.2, 0.8, 0.8, 0.0, 0.0},
    };
    for (const int side : {40, 200}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(side));
            std::string reason;
            const QImage picture = ReadPictureFile(Write(Folder / c.Name, c.Bytes), QSize(side, side), &reason);
            ASSERT_FALSE(picture.isNull()) << reason;
            const double pixels = (c.Right - c.Left) * (c.Bottom - c.Top) * side * side;
            const double share = Inked(picture, c.Left, c.Top, c.Right, c.Bottom) / pixels;
            EXPECT_GE(share, c.Least) << "inked " << share << " of " << pixels << " pixels";
            EXPECT_LE(share, c.Most) << "inked " << share << " of " << pixels << " pixels";
        }
        // The outline's top edge, crossed down the middle: as deep as its pen, 6 % of the side, to
        // within the pixel and a half that smoothing shares out.
        for (const auto& [name, bytes] : {std::pair{"pen.emf", outline}, std::pair{"pen.wmf", test::OutlinedWmf(true)}}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(side));
            const QImage picture = ReadPictureFile(Write(Folder / name, bytes), QSize(side, side));
            ASSERT_FALSE(picture.isNull());
            int deep = 0;
            for (int y = 0; y < side / 4; ++y) deep += Dark(picture.pixel(side / 2 - 1, y));
            EXPECT_NEAR(deep, 0.06 * side, 1.5);
        }
    }
}

// The columns of the picture, left of the fraction right of its width, in which a pixel is inked:
// how wide the ink there lies.
int InkedColumns(const QImage& picture, double right) {
    int columns = 0;
    for (int x = 0; x < int(right * picture.width()); ++x) {
        bool inked = false;
        for (int y = 0; y < picture.height() && !inked; ++y) inked = Dark(picture.pixel(x, y));
        columns += inked;
    }
    return columns;
}

// Text is drawn with its letters in every style the converters give, in the faces symbols name most
// and in one the system lacks (drawn in a face that stands in for it). "I" on the left and "W" on the
// right, of one size: drawn as blocks (the faces missing behind the decoder's wall), the two ink
// alike, and so do every style's. Drawn as letters, "W" inks more than "I"; bold inks more than
// regular; an italic "I" leans, so that its ink lies across more columns than an upright one's.
TEST_F(PictureFileTest, TextIsDrawnWithItsLettersInEveryStyle) {
    struct Style {
        const char* Name;
        std::int16_t Weight;
        bool Italic;
    };
    const Style styles[] = {{"regular", 400, false}, {"bold", 700, false}, {"italic", 400, true}, {"bold italic", 700, true}};
    const auto emf = [](const std::string& face, const Style& style) {
        return test::Emf(test::EmfFontRecord(1, -400, face, style.Weight, style.Italic) + test::emf::Select(1) +
                         test::EmfTextRecord("I", 100, 250) + test::EmfTextRecord("W", 520, 250));
    };
    const auto wmf = [](const std::string& face, const Style& style) {
        return test::Wmf(test::WmfFontRecords(-400, face, style.Weight, style.Italic) + test::WmfTextRecord("I", 100, 250) +
                         test::WmfTextRecord("W", 520, 250));
    };
    struct Format {
        const char* Extension;
        std::string (*Make)(const std::string&, const Style&);
    };
    const Format formats[] = {{".emf", +emf}, {".wmf", +wmf}};
    for (const int side : {40, 200}) {
        for (const Format& format : formats) {
            for (const char* face : {"Arial", "Times New Roman", "Courier New", "Not A Face Of This System"}) {
                struct Drawn {
                    int I = 0, W = 0, IColumns = 0;
                };
                std::vector<Drawn> drawn;
                for (const Style& style : styles) {
                    const std::string name = std::string(face) + " " + style.Name + " at " + std::to_string(side) + format.Extension;
                    SCOPED_TRACE(name);
                    std::string reason;
                    const QImage picture =
                        ReadPictureFile(Write(Folder / (std::string("text") + format.Extension), format.Make(face, style)),
                                        QSize(side, side), &reason);
                    ASSERT_FALSE(picture.isNull()) << reason;
                    const Drawn letters{Inked(picture, 0, 0, 0.45, 1), Inked(picture, 0.5, 0, 1, 1), InkedColumns(picture, 0.45)};
                    EXPECT_GT(letters.I, 0) << "nothing drawn";
                    EXPECT_GT(letters.W, 1.25 * letters.I) << "\"W\" inked " << letters.W << " pixels, \"I\" " << letters.I;
                    drawn.push_back(letters);
                }
                SCOPED_TRACE(std::string(face) + " at " + std::to_string(side) + format.Extension);
                const auto ink = [&](std::size_t style) { return drawn[style].I + drawn[style].W; };
                EXPECT_GT(ink(1), 1.2 * ink(0)) << "bold inked " << ink(1) << " pixels, regular " << ink(0);
                EXPECT_GT(ink(3), 1.2 * ink(2)) << "bold italic inked " << ink(3) << " pixels, italic " << ink(2);
                EXPECT_GT(drawn[2].IColumns, drawn[0].IColumns) << "an italic \"I\" as wide as an upright one";
                EXPECT_GT(drawn[3].IColumns, drawn[1].IColumns) << "a bold italic \"I\" as wide as a bold one";
            }
        }
    }
}

// The system's font configuration with its cache folders replaced by cache: as on a new machine, or
// after fonts were installed, when cache is empty. Empty where the system has no configuration file.
std::string FontConfigurationCachedIn(const fs::path& cache) {
    std::ifstream in("/etc/fonts/fonts.conf", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at; (at = text.find("<cachedir")) != std::string::npos;) {
        const std::size_t end = text.find('\n', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    // Its folder of further rules is named relative to the system's configuration folder.
    for (std::size_t at = text.find(">conf.d<"); at != std::string::npos; at = text.find(">conf.d<", at + 1))
        text.replace(at + 1, 6, "/etc/fonts/conf.d");
    const std::size_t end = text.rfind("</fontconfig>");
    if (end == std::string::npos) return {};
    return text.insert(end, "<cachedir>" + cache.string() + "</cachedir>\n");
}

// With an empty font cache, whose folder the decoder could write in, every picture is drawn, its text
// with its letters, and the decoder writes nothing: a cache written would end it at its file-size
// limit of 0, and a temporary file would stay behind.
TEST_F(PictureFileTest, PicturesAreDrawnWithAnEmptyFontCacheAndNoCacheIsWritten) {
    const fs::path cache = Folder / "font cache";
    const fs::path userCache = Folder / "user cache";
    fs::create_directories(cache);
    fs::create_directories(userCache);
    const std::string configuration = FontConfigurationCachedIn(cache);
    if (configuration.empty()) GTEST_SKIP() << "the system has no font configuration file";
    const fs::path file = Write(Folder / "fonts.conf", configuration);
    // The decoder takes the program's environment.
    const test::ScopedEnv fonts("FONTCONFIG_FILE", file.string());
    const test::ScopedEnv user("XDG_CACHE_HOME", userCache.string());
    const std::string text = test::EmfFontRecord(1, -400, "Arial", 700, true) + test::emf::Select(1) +
                             test::EmfTextRecord("I", 100, 250) + test::EmfTextRecord("W", 520, 250);
    const std::string wmfText = test::WmfFontRecords(-400, "Times New Roman", 700, true) +
                                test::WmfTextRecord("I", 100, 250) + test::WmfTextRecord("W", 520, 250);
    const std::pair<const char*, std::string> cases[] = {
        {"half.emf", test::HalfBlackEmf()},
        {"half.wmf", test::HalfBlackWmf()},
        {"bold italic.emf", test::Emf(text)},
        {"bold italic.wmf", test::Wmf(wmfText)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string reason;
        const QImage picture = ReadPictureFile(Write(Folder / name, bytes), QSize(200, 200), &reason);
        EXPECT_EQ(reason, "");
        if (picture.isNull()) continue;
        if (std::string(name).starts_with("half")) {
            EXPECT_TRUE(Dark(picture.pixel(25, 100)));
            EXPECT_FALSE(Dark(picture.pixel(175, 100)));
        } else {
            const int i = Inked(picture, 0, 0, 0.45, 1);
            const int w = Inked(picture, 0.5, 0, 1, 1);
            EXPECT_GT(i, 0);
            EXPECT_GT(w, 1.25 * i) << "\"W\" inked " << w << " pixels, \"I\" " << i;
        }
    }
    for (const fs::path& folder : {cache, userCache})
        for (const fs::directory_entry& left : fs::recursive_directory_iterator(folder))
            ADD_FAILURE() << "written in the font cache: " << left.path();
}

// Replaces the 4 bytes at `at` by value.
std::string Patched(std::string bytes, std::size_t at, std::uint32_t value) {
    test::LittleEndianBytes le;
    le.U32(value);
    bytes.replace(at, 4, le.Bytes);
    return bytes;
}

// Crafted metafiles never reach their converter; the reason names what is wrong. A sound bitmap
// record still draws.
TEST_F(PictureFileTest, CraftedMetafilesAreRefusedBeforeTheirConverter) {
    const std::string emf = test::HalfBlackEmf();
    const std::size_t eof = emf.size() - 20;  // the end record
    const std::string broken = "its records do not follow one another to its end.";
    const std::string bitmap = "it holds a picture that claims more than it holds.";
    test::LittleEndianBytes comment;  // EMR_GDICOMMENT of no data, 12 bytes; its size field at 4
    comment.U32(70).U32(12).U32(0);
    const std::string withComment = test::HalfBlackEmf(comment.Bytes);
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Reason;
    };
    const std::vector<Case> table = {
        {"states more bytes than it holds.emf", Patched(emf, 48, std::uint32_t(emf.size() + 4)),
         "it does not hold the bytes its header states."},
        {"a record of 6 bytes.emf", Patched(withComment, withComment.size() - 32 + 4, 6), broken},
        {"a record not of whole words.emf", Patched(withComment, withComment.size() - 32 + 4, 10), broken},
        {"a record beyond the file.emf", Patched(withComment, withComment.size() - 32 + 4, 4000), broken},
        {"no end record.emf", Patched(emf, eof, 70), broken},
        {"a record after the end.emf",
         Patched(emf + std::string(comment.Bytes), 48, std::uint32_t(emf.size() + comment.Bytes.size())), broken},
        // Headers of 0 and 8 bytes, and a run-length bitmap far larger than its codes, keep the library
        // reading for good (or for half a gigabyte).
        {"a bitmap header of 0 bytes.wmf", test::HalfBlackWmf(StretchDibRecord(0, 2, 2, 24, 16)), bitmap},
        {"a bitmap header of 8 bytes.wmf", test::HalfBlackWmf(StretchDibRecord(8, 100, 100, 24, 16)), bitmap},
        {"a bitmap header of 12 bytes.wmf", test::HalfBlackWmf(StretchDibRecord(12, 2, 2, 24, 16)), bitmap},
        {"a run-length bitmap of 30000 by 30000.wmf",
         test::HalfBlackWmf(StretchDibRecord(40, 30000, 30000, 8, 16, 1)), bitmap},
        {"a bitmap header beyond its record.wmf", test::HalfBlackWmf(StretchDibRecord(0x7FFFFFFF, 2, 2, 24, 16)), bitmap},
        {"a bitmap larger than its record.wmf", test::HalfBlackWmf(StretchDibRecord(40, 10000, 10000, 24, 16)), bitmap},
        {"a bitmap of 7 bits a pixel.wmf", test::HalfBlackWmf(StretchDibRecord(40, 2, 2, 7, 16)), bitmap},
        {"a bitmap of no width.wmf", test::HalfBlackWmf(StretchDibRecord(40, 0, 2, 24, 16)), bitmap},
        {"a record beyond the file.wmf", Patched(test::HalfBlackWmf(), 22 + 18, 4000), broken},
        {"a sound bitmap.wmf", test::HalfBlackWmf(StretchDibRecord(40, 2, 2, 24, 16)), ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.Name);
        std::string reason;
        const QImage picture = ReadPictureFile(Write(Folder / c.Name, c.Bytes), QSize(40, 40), &reason);
        EXPECT_EQ(reason, c.Reason);
        EXPECT_EQ(picture.isNull(), !c.Reason.empty());
        if (!picture.isNull()) {
            EXPECT_TRUE(Dark(picture.pixel(5, 20)));
            EXPECT_FALSE(Dark(picture.pixel(34, 20)));
        }
    }
}

// The converters run in the decoder program: one that dies, hangs or answers nonsense costs a
// picture, not the program.
TEST_F(PictureFileTest, AConverterThatFailsGivesNoPictureAndItsReason) {
    SetDecoderProgram(QUELLIX_FAKE_DECODER);
    const std::pair<const char*, std::string> cases[] = {
        {"crash.emf", "its reader stopped on it (signal 11), as on a damaged file."},
        {"garbage.wmf", "its reader answered with something that is not the file's content."},
        {"rows.emf", "its reader answered with something that is not the file's content."},
        {"hang.wmf", "reading it took longer than 5 seconds."},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string(name).ends_with(".emf") ? test::HalfBlackEmf() : test::HalfBlackWmf();
        std::string reason;
        EXPECT_TRUE(ReadPictureFile(Write(Folder / name, bytes), QSize(40, 40), &reason).isNull());
        // The limit's message may add how long the decoder waited for a processor on a busy machine.
        if (expected.ends_with("5 seconds."))
            EXPECT_TRUE(reason == expected || reason.starts_with(expected.substr(0, expected.size() - 1) + " of its own time"))
                << reason;
        else
            EXPECT_EQ(reason, expected);
    }
    SetDecoderProgram({});
}

// Text records that close their text element and name a file as an image (the converters put text
// into their drawing as it stands): the picture is drawn without the named file ever being opened.
// A pipe would hold whoever opened it until the decoder's time ran out; a picture would be drawn over
// the symbol; and the program gets pixels, never the drawing.
TEST_F(PictureFileTest, TextThatNamesAFileAsAnImageDrawsThePictureWithoutOpeningTheFile) {
    const fs::path pipe = Folder / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path watched = Folder / "black.png";
    QImage black(40, 40, QImage::Format_ARGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(QString::fromStdString(watched.string()), "PNG"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, watched.c_str(), IN_OPEN | IN_ACCESS), 0);
    ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN | IN_ACCESS), 0);
    const auto image = [](const fs::path& file) {
        return "<image xlink:href=\"" + file.string() + "\" x=\"0\" y=\"0\" width=\"1000\" height=\"1000\"/>";
    };
    struct Case {
        std::string Name;
        std::string Bytes;
    };
    std::vector<Case> cases;
    for (const fs::path& file : {pipe, watched}) {
        cases.push_back({"emf naming " + file.filename().string() + ".emf",
                         test::HalfBlackEmf(test::EmfTextRecord("]]></text>" + image(file) + "<text><![CDATA["))});
        cases.push_back({"wmf naming " + file.filename().string() + ".wmf",
                         test::HalfBlackWmf(test::WmfTextRecord("</text>" + image(file) + "<text>"))});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string reason;
        const QImage picture = ReadPictureFile(Write(Folder / c.Name, c.Bytes), QSize(40, 40), &reason);
        ASSERT_FALSE(picture.isNull()) << reason;
        for (int y = 0; y < 40; y += 5) {
            EXPECT_TRUE(Dark(picture.pixel(5, y))) << "left half, row " << y;
            EXPECT_FALSE(Dark(picture.pixel(34, y))) << "right half, row " << y << ": the named picture was drawn";
        }
    }
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "a named file was opened";
    EXPECT_EQ(errno, EAGAIN);
    close(watch);
}

// The program takes only pixels of the size it asked for, and never more than 16 MB of them.
TEST_F(PictureFileTest, PixelsOfAnotherSizeOrBeyondTheLimitGiveNoPicture) {
    SetDecoderProgram(QUELLIX_FAKE_DECODER);
    for (const char* name : {"big-picture.emf", "wrong-size-picture.wmf"}) {
        SCOPED_TRACE(name);
        const std::string bytes = std::string(name).ends_with(".emf") ? test::HalfBlackEmf() : test::HalfBlackWmf();
        std::string reason;
        EXPECT_TRUE(ReadPictureFile(Write(Folder / name, bytes), QSize(40, 40), &reason).isNull());
        EXPECT_EQ(reason, "its reader answered with something that is not the file's content.");
    }
    SetDecoderProgram({});
    std::string reason;
    EXPECT_TRUE(ReadPictureFile(Write(Folder / "half.emf", test::HalfBlackEmf()), QSize(4096, 4096), &reason).isNull());
    EXPECT_EQ(reason, "the picture's size is not one the program draws.");
}

// A pipe or a device named as a bitmap is refused without a wait.
TEST_F(PictureFileTest, OnlyARegularFileIsRead) {
    const fs::path pipe = Folder / "pipe.bmp";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& file : {pipe, fs::path("/dev/zero")}) {
        SCOPED_TRACE(file.string());
        std::string reason;
        EXPECT_TRUE(ReadPictureFile(file, QSize(40, 40), &reason).isNull());
        EXPECT_EQ(reason, "it is not a file of its own (a device, a pipe or a folder).");
    }
}

// A filter of the test's own, which the decoder inherits: every call as it is, but the one numbered
// call refused with error (for prctl, only the option given).
std::vector<sock_filter> RefusingFilter(std::uint32_t call, int error, std::optional<std::uint32_t> option = {}) {
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const sock_filter refuse = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | std::uint32_t(error));
    const sock_filter arch = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    const sock_filter number = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    if (!option)
        return {arch, BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 2), number,
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 1, 0), allow, refuse};
    return {arch,
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 4),
            number,
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 2),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, *option, 1, 0),
            allow,
            refuse};
}

// In a child of the test's behind the filters (each put up in turn), a metafile read as a picture and a
// table read through the decoder: what each gave, on a line of its own.
std::pair<std::string, std::string> ReadBehind(const std::vector<std::vector<sock_filter>>& filters,
                                               const fs::path& picture, const fs::path& table) {
    int ends[2];
    if (pipe(ends) != 0) return {"no pipe", ""};
    const pid_t child = fork();
    if (child < 0) return {"no child", ""};
    if (child == 0) {
        close(ends[0]);
        std::string said = "the test's own filter could not be put up";
        bool up = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0;
        for (const std::vector<sock_filter>& filter : filters) {
            sock_fprog program{static_cast<unsigned short>(filter.size()), const_cast<sock_filter*>(filter.data())};
            up = up && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
        }
        if (up) {
            std::string reason;
            said = ReadPictureFile(picture, QSize(40, 40), &reason).isNull() ? reason : "a picture";
            try {
                ReadDecodedRows("paradox", table, [](const SheetRow&) {}, {});
                said += "\nrows";
            } catch (const DecoderFailure& failure) {
                said += std::string("\n") + failure.what();
            } catch (const std::exception& other) {
                said += std::string("\nrefused as the file's fault: ") + other.what();
            }
        }
        (void)!write(ends[1], said.data(), said.size());
        _exit(0);
    }
    close(ends[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    const std::size_t split = said.find('\n');
    if (split == std::string::npos) return {said, ""};
    return {said.substr(0, split), said.substr(split + 1)};
}

// Where the kernel refuses the decoder its wall, the decoder reads nothing and the user is told it is
// the program's fault: the filter refused (every further filter refused by the test's own, which the
// decoder inherits), and the file rules a table's reader needs to be kept to its file missing from the
// kernel (ENOSYS) or refused (EPERM, as a container's filter may). A picture's wall opens no file at
// all and needs no file rules: it is drawn without them.
TEST_F(PictureFileTest, ADecoderThatCannotShutItselfInReadsNothingAndSaysWhy) {
    const fs::path file = Write(Folder / "half.emf", test::HalfBlackEmf());
    const fs::path table = Write(Folder / "table.db", std::string(4096, '\0'));
    const std::string unguarded = "the program's file reader could not shut itself off from the system (";
    const std::string told = "), so it read nothing of it: a fault of the program's, not of the file.";
    const std::vector<std::vector<sock_filter>> noFilters = {RefusingFilter(__NR_seccomp, EPERM),
                                                             RefusingFilter(__NR_prctl, EPERM, PR_SET_SECCOMP)};
    {
        SCOPED_TRACE("no filter");
        const auto [picture, rows] = ReadBehind(noFilters, file, table);
        for (const std::string& said : {picture, rows}) {
            EXPECT_TRUE(said.starts_with(unguarded)) << said;
            EXPECT_TRUE(said.ends_with(told)) << said;
        }
    }
    const std::pair<int, std::string> landlock[] = {
        {ENOSYS, "the kernel offers no Landlock file rules to keep its reader to the file"},
        {EPERM, "the kernel refused the Landlock file rules: Operation not permitted"},
    };
    for (const auto& [error, why] : landlock) {
        SCOPED_TRACE(why);
        const auto [picture, rows] = ReadBehind({RefusingFilter(__NR_landlock_create_ruleset, error)}, file, table);
        EXPECT_EQ(picture, "a picture");
        EXPECT_EQ(rows, unguarded + why + told);
    }
}

// Behind each converter's wall, code the file had taken over (a probe preloaded into the real decoder,
// run as the converter is called) can ask about no path and open nothing: an answered question ends
// the decoder with its own exit status, which the reason would name.
TEST_F(PictureFileTest, BehindEveryPictureWallNoPathIsAnsweredAndNothingOpened) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a library preloaded before the sanitizer's runtime stops a sanitized decoder";
#endif
    const std::pair<const char*, std::string> cases[] = {
        {"probed.emf", test::HalfBlackEmf()},
        {"probed.wmf", test::HalfBlackWmf()},
        {"probed text.wmf", test::HalfBlackWmf(test::WmfTextRecord("Ab"))},
    };
    ASSERT_EQ(setenv("LD_PRELOAD", QUELLIX_CONVERTER_PROBE, 1), 0);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string reason;
        const QImage picture = ReadPictureFile(Write(Folder / name, bytes), QSize(40, 40), &reason);
        EXPECT_EQ(reason, "");
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(Dark(picture.pixel(5, 20)));
        EXPECT_FALSE(Dark(picture.pixel(34, 20)));
    }
    unsetenv("LD_PRELOAD");
}

}  // namespace
}  // namespace quellix
