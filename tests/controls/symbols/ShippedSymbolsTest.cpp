// A first model shows its layers as pictures: every symbol that the new-model and quick-model defaults
// name is a used slot of a library in the shipped master database, with a bitmap that is drawn.
#include "controls/symbols/LibraryStore.h"
#include "controls/symbols/SymbolLibrary.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"
#include "model/records/Preferences.h"
#include "platform/Database.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// One symbol named by the defaults: a label for failure messages, the library ID and the slot
// code, counted from 1.
struct SymbolUse {
    std::string Where;
    std::string Library;
    int Code;
};

// Collects every layer, clay liner and geomembrane in order. It then adds the collection layer,
// aquitard and aquifer, which are always present. Labels are numbered from 1.
std::vector<SymbolUse> DefaultSymbols(const ModelDocument& doc) {
    std::vector<SymbolUse> uses;
    for (std::size_t i = 0; i < doc.LayerList.size(); ++i)
        uses.push_back({"layer " + std::to_string(i + 1), doc.LayerList[i].SymbolLibrary, doc.LayerList[i].SymbolCode});
    const SLandfill& lf = doc.LandfillData;
    for (std::size_t i = 0; i < lf.Liner.size(); ++i)
        uses.push_back({"clay liner " + std::to_string(i + 1), lf.Liner[i].SymbolLibrary, lf.Liner[i].SymbolCode});
    for (std::size_t i = 0; i < lf.Geomembrane.size(); ++i)
        uses.push_back({"geomembrane " + std::to_string(i + 1), lf.Geomembrane[i].SymbolLibrary,
                        lf.Geomembrane[i].SymbolCode});
    uses.push_back({"collection layer", lf.Collection.SymbolLibrary, lf.Collection.SymbolCode});
    uses.push_back({"aquitard", lf.Aquitard.SymbolLibrary, lf.Aquitard.SymbolCode});
    uses.push_back({"aquifer", lf.Aquifer.SymbolLibrary, lf.Aquifer.SymbolCode});
    return uses;
}

// Each default symbol must name a library by exact ID and a used slot within its descriptions. Its
// bitmap must be 40 x 40 with more than 40 of its 1600 pixels darker than mid-grey.
TEST(ShippedSymbolsTest, EveryDefaultSymbolIsAShippedDrawnBitmap) {
    const fs::path bitmaps = test::BinaryDir() / "data" / "Bitmaps";
    test::TempDir dir;
    Database master(test::CopyBuiltDatabase("XVProjects.mdb", dir.Path()));
    const std::vector<TLibrary> libraries = LoadLibraryList(master);

    const SPref prefs;
    ModelDocument doc;
    SetModelDefaults(doc, prefs, 1);
    const std::vector<SymbolUse> uses = DefaultSymbols(doc);
    // The three landfill parts give three entries, so six or more means layers, liners or
    // geomembranes were filled too.
    ASSERT_GE(uses.size(), 6u);
    for (const SymbolUse& use : uses) {
        SCOPED_TRACE(use.Where + ": " + use.Library + " " + std::to_string(use.Code));
        const TLibrary* library = nullptr;
        // The match is exact, so IDs differing only in letter case name different libraries.
        for (const TLibrary& l : libraries)
            if (l.Pref == use.Library) library = &l;
        ASSERT_NE(library, nullptr) << "the library is not in the shipped master database";
        ASSERT_GE(use.Code, 1);
        ASSERT_LE(use.Code, int(library->Descriptions.size()));
        // Codes count from 1, the description list from 0.
        EXPECT_NE(library->Descriptions[std::size_t(use.Code - 1)], "Unused\n") << "an unused slot";
        const std::optional<fs::path> file = SymbolFileName(bitmaps, library->Pref, use.Code);
        ASSERT_TRUE(file.has_value());
        const QImage image(QString::fromStdString(file->string()));
        ASSERT_FALSE(image.isNull()) << *file;
        EXPECT_EQ(image.size(), QSize(40, 40));
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) black += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(black, 40) << "a drawn pattern, not a blank square";
    }
}

// Every shipped library must have the full slot count. A slot's bitmap must exist exactly when the
// slot is used, so neither a missing picture nor a stray file passes.
TEST(ShippedSymbolsTest, EveryUsedSlotHasItsBitmapAndNoOtherIsShipped) {
    const fs::path bitmaps = test::BinaryDir() / "data" / "Bitmaps";
    test::TempDir dir;
    Database master(test::CopyBuiltDatabase("XVProjects.mdb", dir.Path()));
    int used = 0;
    for (const TLibrary& library : LoadLibraryList(master)) {
        ASSERT_EQ(library.Descriptions.size(), std::size_t(kNewLibrarySlots)) << library.Pref;
        for (int slot = 1; slot <= kNewLibrarySlots; ++slot) {
            const std::optional<fs::path> file = SymbolFileName(bitmaps, library.Pref, slot);
            ASSERT_TRUE(file.has_value());
            // Descriptions read back as lines, each ending in a line break.
            const bool unused = library.Descriptions[std::size_t(slot - 1)] == std::string(kUnusedDescription) + "\n";
            EXPECT_EQ(fs::exists(*file), !unused) << file->filename();
            used += !unused;
        }
    }
    // At least 20 used slots in all and a blank.bmp must also be shipped.
    EXPECT_GE(used, 20);
    EXPECT_TRUE(fs::exists(bitmaps / "blank.bmp"));
}

}  // namespace
}  // namespace quellix
