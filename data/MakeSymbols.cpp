// Build tool: draws the symbol libraries shipped with the empty master database.
//
//   quellix_make_symbols BITMAP_FOLDER LIBRARIES.sql
//
// Writes one 40 by 40 black-and-white bitmap per used slot (library prefix and slot number, as the
// program names symbol files) into BITMAP_FOLDER, and the SQL that records the libraries and the
// descriptions of their slots in the master database into LIBRARIES.sql. Every pattern repeats with a
// period that divides 40, so tiled symbols join without seams.

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 40;
constexpr int kSlots = 18;
const char* const kUnused = "Unused";

using Pattern = std::function<bool(int x, int y)>;

// Grains: a dot every `step` pixels, every other row of dots shifted by half a step (40 / step even).
Pattern Dots(int step, int size = 1) {
    return [=](int x, int y) {
        const int row = y / step;
        const int sx = (x + (row % 2) * step / 2) % step;
        return sx < size && y % step < size;
    };
}

// Pebbles: rings of the given radius on a staggered grid of `step`.
Pattern Rings(int step, double radius) {
    return [=](int x, int y) {
        const int row = (y + step / 2) / step;
        const double cx = std::fmod(x + (row % 2) * step / 2.0, step) - step / 2.0;
        const double cy = std::fmod(y + step / 2.0, step) - step / 2.0;
        return std::abs(std::hypot(cx, cy) - radius) < 0.75;
    };
}

// Clay: short horizontal strokes in rows `gap` apart, every other row's strokes shifted by half.
Pattern Dashes(int gap, int stroke, int period) {
    return [=](int x, int y) { return y % gap == 0 && (x + ((y / gap) % 2) * (period / 2)) % period < stroke; };
}

Pattern Lines(int gap) {
    return [=](int, int y) { return y % gap == 0; };
}

Pattern Diagonals(int gap) {
    return [=](int x, int y) { return (x + y) % gap == 0; };
}

Pattern CrossHatch(int gap) {
    return [=](int x, int y) { return (x + y) % gap == 0 || (x - y + kSize) % gap == 0; };
}

// Rock: courses of bricks 10 pixels high, the joints of every other course shifted by half a brick.
Pattern Bricks() {
    return [](int x, int y) {
        const int course = y / 10;
        return y % 10 == 0 || (x + (course % 2) * 10) % 20 == 0;
    };
}

// Organic soil: short vertical ticks.
Pattern Ticks() {
    return [](int x, int y) { return x % 8 == 3 && (y + (x / 8) * 4) % 10 < 4; };
}

// Waste: a scatter of short strokes in four directions, fixed by position.
Pattern Scatter() {
    return [](int x, int y) {
        const int cx = x / 10, cy = y / 10, lx = x % 10, ly = y % 10;
        switch ((cx * 7 + cy * 3) % 4) {
            case 0: return ly == 4 && lx > 1 && lx < 8;
            case 1: return lx == 5 && ly > 1 && ly < 8;
            case 2: return lx == ly && lx > 1 && lx < 8;
            default: return lx + ly == 9 && lx > 1 && lx < 8;
        }
    };
}

Pattern Both(Pattern a, Pattern b) {
    return [=](int x, int y) { return a(x, y) || b(x, y); };
}

struct Symbol {
    const char* Description;
    Pattern Draw;
};

struct Library {
    const char* Pref;
    const char* Name;
    std::vector<Symbol> Symbols;  // slots from 1; the rest of the 18 are unused
};

std::vector<Library> Libraries() {
    const Pattern sand = Dots(4);
    const Pattern gravel = Rings(10, 3);
    const Pattern clay = Dashes(5, 5, 8);
    const Pattern silt = Both(Dots(5), Dashes(10, 3, 10));
    return {
        {"Sand and Gravel",
         "Sand and Gravel",
         {{"Sand", sand},
          {"Gravel", gravel},
          {"Sandy gravel", Both(gravel, Dots(10))},
          {"Gravelly sand", Both(Rings(20, 3), sand)},
          {"Clay", clay},
          {"Silt", silt},
          {"Geomembrane", Lines(2)},
          {"Waste", Scatter()}}},
        {"SiltandClay",
         "Silt and Clay",
         {{"Clay", clay},
          {"Silty clay", Both(clay, Dots(10))},
          {"Clayey silt", Both(Dots(5), Dashes(10, 5, 8))},
          {"Silt", silt},
          {"Sandy clay", Both(clay, Dots(10, 2))},
          {"Sandy silt", Both(Dots(4), Dashes(10, 3, 10))},
          {"Till", Both(clay, Rings(20, 2))},
          {"Shale", Dashes(4, 12, 20)},
          {"Bentonite", Dots(2)},
          {"Compacted clay liner", Both(clay, Lines(10))},
          {"Geosynthetic clay liner", Both(Lines(8), Dots(4))},
          {"Peat", Ticks()},
          {"Clay till aquitard", Both(Dashes(5, 5, 8), Diagonals(20))}}},
        {"SandandGravel",
         "Sand and Gravel Aquifers",
         {{"Sand", sand},
          {"Gravel", gravel},
          {"Sandy gravel", Both(gravel, Dots(10))},
          {"Gravelly sand", Both(Rings(20, 3), sand)},
          {"Fine sand", Dots(5)},
          {"Coarse sand", Dots(10, 3)},
          {"Cobbles", Rings(20, 7)},
          {"Fractured rock", Both(Bricks(), CrossHatch(20))}}},
    };
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "quellix_make_symbols: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: quellix_make_symbols BITMAP_FOLDER LIBRARIES.sql");
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path sqlPath = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());

    std::string sql = "-- The symbol libraries shipped with the program.\n";
    for (const Library& library : Libraries()) {
        sql += "INSERT INTO \"Libraries\" (\"Pref\", \"Name\") VALUES (" + Quoted(library.Pref) + ", " +
               Quoted(library.Name) + ");\n";
        for (int slot = 1; slot <= kSlots; ++slot) {
            const bool used = slot <= int(library.Symbols.size());
            const std::string description = used ? library.Symbols[slot - 1].Description : kUnused;
            sql += "INSERT INTO \"LibraryDescriptions\" (\"Name\", \"Number\", \"SymbolName\", \"Description\") "
                   "VALUES (" +
                   Quoted(library.Pref) + ", " + std::to_string(slot) + ", '', " + Quoted(description) + ");\n";
            if (!used) continue;
            QImage image(kSize, kSize, QImage::Format_Mono);
            image.setColor(0, qRgb(255, 255, 255));
            image.setColor(1, qRgb(0, 0, 0));
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) image.setPixel(x, y, library.Symbols[slot - 1].Draw(x, y) ? 1 : 0);
            const std::filesystem::path file = folder / (std::string(library.Pref) + std::to_string(slot) + ".bmp");
            if (!image.save(QString::fromStdString(file.string()), "BMP")) return Fail("cannot write " + file.string());
        }
    }
    std::ofstream out(sqlPath, std::ios::binary);
    out << sql;
    out.close();
    if (!out) return Fail("cannot write " + sqlPath.string());
    return 0;
}
