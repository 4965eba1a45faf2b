/*
 * Tests IniFile, which reads an INI file when it is built (a missing file reads as empty) and
 * keeps its sections and values in memory in the order they were first seen. The write calls
 * change only that copy; Save writes it back, creating missing folders and leaving no temporary
 * file behind whether it succeeds or fails. The tests check quoting that lets any value survive,
 * typed reads with their defaults and errors, the names the format refuses, and files that are
 * refused before they are read. Each test runs in its own folder from mkdtemp, which TearDown
 * removes.
 */
#include "platform/IniFile.h"

#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quellix-ini-XXXXXX").string();
        // mkdtemp creates a folder with a unique name and writes that name over the XXXXXX in the
        // buffer, so pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST_F(IniFileTest, MissingFileIsEmptyAndSavingCreatesItsFolders) {
    const fs::path path = folder_ / "config" / "Vesk" / "QUELLIX.ini";
    IniFile ini(path);
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_FALSE(ini.HasSection("General"));
    EXPECT_FALSE(ini.HasValue("General", "Database Dir"));
    EXPECT_EQ(ini.ReadString("General", "Default Library", "Sand and Gravel"), "Sand and Gravel");
    EXPECT_FALSE(fs::exists(path)) << "reading must not create the file";

    ini.WriteString("General", "Default Library", "Clay");
    ini.Save();
    // Save creates both missing folders; the file holds the section line, then name=value, each
    // ending in a single "\n".
    EXPECT_EQ(ReadText(path), "[General]\nDefault Library=Clay\n");
}

TEST_F(IniFileTest, NamesAndValuesReadBackExactly) {
    // Names as the preferences and the update files use them; values that are plain text, and values
    // that need quoting to survive.
    struct Entry {
        std::string section, name, value;
    };
    const std::vector<Entry> entries = {
        {"Output", "Title Font Name", "Arial"},
        {"Program Info:", "Upgrade Form Caption:", "ROVIVOZe7 Upgrade Form"},
        {"Other", "Custom Color 0", "ColorA=FFFFFFFF"},
        {"Directories", "TmpPath 1", "Quellix_Upgrade\\Database\\"},
        {"Toolbar\\Main", "Dock", "Top"},
        {"a]b", "x y:z", "1"},
        {"Values", "empty", ""},
        {"Values", "leading", "  lead"},
        {"Values", "trailing", "trail\t"},
        {"Values", "blanks only", "   "},
        {"Values", "quoted", "\"quoted\""},
        {"Values", "one quote", "\""},
        {"Values", "inner quote", "say \"hi\" now"},
        {"Values", "line break", "first\nsecond"},
        {"Values", "windows line", "a\r\nb"},
        {"Values", "escape lookalike", "c:\\new\\table"},
        {"Values", "quoted with backslash", "\"c:\\x41\\\""},
        {"Values", "comment lookalike", "; not a comment"},
        {"Values", "hash", "# nor this"},
        {"Values", "section lookalike", "[Output]"},
        {"Values", "utf-8", "µg/L – Müll €"},
        {"Values", "controls", std::string("\x01\x1F\x7F\0end", 7)},
        {"Values", "CASE", "upper"},
        {"Values", "case", "lower"},
    };
    const fs::path path = folder_ / "exact.ini";
    {
        IniFile ini(path);
        for (const Entry& e : entries) ini.WriteString(e.section, e.name, e.value);
        ini.Save();
    }
    const IniFile ini(path);
    for (const Entry& e : entries) {
        EXPECT_TRUE(ini.HasValue(e.section, e.name)) << e.section << " / " << e.name;
        EXPECT_EQ(ini.ReadString(e.section, e.name, "missing"), e.value) << e.section << " / " << e.name;
    }
    // Sections keep the order of their first write; "Values" appears once, however many entries it
    // holds.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Output", "Program Info:", "Other", "Directories",
                                                        "Toolbar\\Main", "a]b", "Values"}));
    // 18 entries go to "Values"; "CASE" and "case" are counted as two names, so names are
    // case-sensitive.
    EXPECT_EQ(ini.ValueNames("Values").size(), 18u);
    EXPECT_EQ(ini.ValueNames("Values").front(), "empty");
    EXPECT_EQ(ini.ValueNames("Values").back(), "case");

    // Plain values stay plain in the file, which the upgrade program reads.
    const std::string text = ReadText(path);
    // Values that need no quoting are written bare, even with "=" or a trailing backslash. A value
    // with leading blanks is put in quotes, and a line break inside quotes is written as \n.
    for (const char* line :
         {"\n[Program Info:]\nUpgrade Form Caption:=ROVIVOZe7 Upgrade Form\n",
          "\nCustom Color 0=ColorA=FFFFFFFF\n", "\nTmpPath 1=Quellix_Upgrade\\Database\\\n", "\nempty=\n",
          "\nleading=\"  lead\"\n", "\nline break=\"first\\nsecond\"\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST_F(IniFileTest, HandEditedFileIsReadAndRewrittenInItsOrder) {
    const fs::path path = folder_ / "hand.ini";
    // A byte order mark, CRLF endings, a value before any section, comments, text after "]",
    // blanks around name and value, a repeated name, a line without "=" and a second [Input]
    // header are all in this text.
    WriteText(path,
              "\xEF\xBB\xBF"
              "orphan=before any section\r\n"
              "; a comment\r\n"
              "[Input]   ; text after the bracket\r\n"
              "  Default Porosity = .3  \r\n"
              "Default Time=year\r\n"
              "Default Time=second value is ignored\r\n"
              "a line without equals sign\r\n"
              "# another comment\r\n"
              "\r\n"
              "[General]\r\n"
              "Database Dir=\"  /data/db  \"\r\n"
              "Bitmap Dir=\"c:\\Bitmaps\"\r\n"
              "[Input]\r\n"
              "Default Depth=m\r\n");
    IniFile ini(path);
    // The value before any section is dropped, and the second [Input] adds to the first instead of
    // making a new section.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Input", "General"}));
    EXPECT_EQ(ini.ValueNames("Input"),
              (std::vector<std::string>{"Default Porosity", "Default Time", "Default Depth"}));
    EXPECT_EQ(ini.ReadString("Input", "Default Porosity"), ".3");
    EXPECT_EQ(ini.ReadDouble("Input", "Default Porosity", 0.0), 0.3);
    // The first value of a repeated name is the one that counts.
    EXPECT_EQ(ini.ReadString("Input", "Default Time"), "year");
    EXPECT_EQ(ini.ReadString("General", "Database Dir"), "  /data/db  ");
    EXPECT_EQ(ini.ReadString("General", "Bitmap Dir"), "c:\\Bitmaps") << "an unknown escape stays as written";

    ini.WriteString("Input", "Default Time", "day");       // keeps its place
    ini.WriteString("Input", "Default Conc", "mg/L");      // goes last in its section
    ini.WriteString("AutoUpdates", "AutoUpdatesOn", "0");  // a new section goes last
    ini.Save();
    // The rewrite drops the mark, the comments and the ignored lines, uses "\n" endings and puts a
    // blank line between sections. It writes Bitmap Dir bare because that value needs no quotes,
    // and keeps the quotes on Database Dir for its blanks.
    EXPECT_EQ(ReadText(path),
              "[Input]\n"
              "Default Porosity=.3\n"
              "Default Time=day\n"
              "Default Depth=m\n"
              "Default Conc=mg/L\n"
              "\n"
              "[General]\n"
              "Database Dir=\"  /data/db  \"\n"
              "Bitmap Dir=c:\\Bitmaps\n"
              "\n"
              "[AutoUpdates]\n"
              "AutoUpdatesOn=0\n");
}

TEST_F(IniFileTest, RemovingValuesAndSections) {
    IniFile ini(folder_ / "remove.ini");
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    // RemoveValue and RemoveSection return true only when something was there to remove.
    EXPECT_TRUE(ini.RemoveValue("A", "x"));
    EXPECT_FALSE(ini.RemoveValue("A", "x"));
    EXPECT_FALSE(ini.RemoveValue("C", "x"));
    EXPECT_TRUE(ini.RemoveValue("B", "z"));
    EXPECT_TRUE(ini.HasSection("B")) << "an emptied section stays";
    EXPECT_TRUE(ini.RemoveSection("A"));
    EXPECT_FALSE(ini.RemoveSection("A"));
    ini.Save();
    const IniFile again(folder_ / "remove.ini");
    EXPECT_EQ(again.Sections(), std::vector<std::string>{"B"});
    EXPECT_TRUE(again.ValueNames("B").empty());
    EXPECT_FALSE(again.HasValue("A", "y"));
}

// The names are found through an index: after a removal every later section and value is still found
// under its own name, in its place.
TEST_F(IniFileTest, SectionsAndValuesAfterARemovalAreFoundInTheirPlaces) {
    IniFile ini(folder_ / "index.ini");
    // Four sections of three values each, with each value made of its section and name, such as
    // "Cr".
    for (const char* section : {"A", "B", "C", "D"})
        for (const char* name : {"p", "q", "r"})
            ini.WriteString(section, name, std::string(section) + name);
    EXPECT_TRUE(ini.RemoveSection("B"));
    EXPECT_TRUE(ini.RemoveValue("C", "p"));
    ini.WriteString("C", "s", "Cs");
    ini.WriteString("D", "q", "Dq2");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(ini.ValueNames("C"), (std::vector<std::string>{"q", "r", "s"}));
    EXPECT_EQ(ini.ReadString("C", "r"), "Cr");
    EXPECT_EQ(ini.ReadString("D", "q"), "Dq2");
    EXPECT_FALSE(ini.HasValue("B", "p"));
    ini.Save();
    const IniFile again(folder_ / "index.ini");
    // Rewriting "q" in D kept its place between "p" and "r".
    EXPECT_EQ(again.ValueNames("D"), (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(again.ReadString("C", "s"), "Cs");
}

// A file that is no regular file, or larger than the limit given, is refused before it is opened.
TEST_F(IniFileTest, APipeAFolderOrAFileBeyondTheLimitIsRefused) {
    ASSERT_EQ(::mkfifo((folder_ / "pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder.ini");
    std::ofstream(folder_ / "big.ini") << "[A]\nx=" << std::string(200, 'y') << "\n";
    for (const auto& [file, reason] : std::vector<std::pair<std::string, std::string>>{
             {"pipe.ini", "it is a named pipe, not a file."},
             {"folder.ini", "it is a folder, not a file."},
             {"big.ini", "it is larger than 100 bytes, the most that is read."}}) {
        try {
            // The second argument is the largest size that is read, in bytes; the file holds more
            // than 200.
            const IniFile ini(folder_ / file, 100);
            ADD_FAILURE() << file << ": read";
        } catch (const std::runtime_error& error) {
            // The message names the full path and the reason, and the object is never built.
            EXPECT_EQ(std::string(error.what()), "The file " + (folder_ / file).string() + " cannot be read: " + reason);
        }
    }
}

TEST_F(IniFileTest, TypedValues) {
    IniFile ini(folder_ / "typed.ini");
    const char* texts[][2] = {
        {"ten", "10"},           {"negative", "-3"},     {"word", "abc"},      {"fraction", "1.5"},
        {"blank", ""},           {"huge", "2147483648"}, {"two", "2"},         {"minus one", "-1"},
        {"zero", "0"},           {"one", "1"},           {"yes", "yes"},       {"point", "1."},
        {"leading point", ".3"}, {"comma", ",3"},        {"exponent", "1e-20"}};
    for (const auto& t : texts) ini.WriteString("T", t[0], t[1]);

    struct IntCase {
        const char* name;
        int expected;
    };
    // ReadInt gives the default for anything that is not a whole int: a word, a fraction, a blank,
    // or 2147483648, which is one above the largest 32-bit int.
    for (const IntCase& c : {IntCase{"ten", 10},
                             {"negative", -3},
                             {"word", 7},
                             {"fraction", 7},
                             {"blank", 7},
                             {"huge", 7},
                             {"missing", 7}})
        EXPECT_EQ(ini.ReadInt("T", c.name, 7), c.expected) << c.name;

    struct BoolCase {
        const char* name;
        bool expected;
    };
    // Any integer other than 0 reads as true; text that is not an integer gives the default, as
    // "yes" shows with either default.
    for (const BoolCase& c : {BoolCase{"one", true},
                              {"zero", false},
                              {"two", true},
                              {"minus one", true},
                              {"yes", false},
                              {"blank", false},
                              {"missing", false}})
        EXPECT_EQ(ini.ReadBool("T", c.name, false), c.expected) << c.name;
    EXPECT_TRUE(ini.ReadBool("T", "yes", true)) << "a text that is not an integer gives the default";

    EXPECT_EQ(ini.ReadDouble("T", "point", 0.0), 1.0);
    EXPECT_EQ(ini.ReadDouble("T", "leading point", 0.0), 0.3);
    EXPECT_EQ(ini.ReadDouble("T", "exponent", 0.0), 1e-20);
    EXPECT_EQ(ini.ReadDouble("T", "missing", 0.02), 0.02);
    // Unlike ReadInt, ReadDouble throws NumberConversionError for text that is present but not a
    // number. ",3" has a comma, not a decimal point, and the message names the value, name,
    // section and file.
    try {
        ini.ReadDouble("T", "comma", 0.3);
        ADD_FAILURE() << "\",3\" was read as a number";
    } catch (const NumberConversionError& error) {
        const std::string message = error.what();
        for (const std::string part : {"\",3\"", "\"comma\"", "\"T\"", "typed.ini"})
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    EXPECT_THROW(ini.ReadDouble("T", "blank", 1.0), NumberConversionError);

    // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int; the text must
    // be the full minimum.
    ini.WriteInt("W", "int", -2147483647 - 1);
    ini.WriteBool("W", "true", true);
    ini.WriteBool("W", "false", false);
    ini.WriteDouble("W", "sum", 0.1 + 0.2);
    ini.WriteDouble("W", "tiny", 1e-20);
    EXPECT_EQ(ini.ReadString("W", "int"), "-2147483648");
    EXPECT_EQ(ini.ReadString("W", "true"), "1");
    EXPECT_EQ(ini.ReadString("W", "false"), "0");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; the expected "0.3" shows that doubles are
    // written with fewer significant digits than the full value has.
    EXPECT_EQ(ini.ReadString("W", "sum"), "0.3");
    EXPECT_EQ(ini.ReadString("W", "tiny"), "1e-20");
    // NaN and infinity are refused with invalid_argument, and nothing is stored for them.
    EXPECT_THROW(ini.WriteDouble("W", "nan", std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(ini.WriteDouble("W", "inf", std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_FALSE(ini.HasValue("W", "nan"));
}

TEST_F(IniFileTest, NamesTheFormatCannotHoldAreRefused) {
    IniFile ini(folder_ / "names.ini");
    // Refused: an empty name; a section with blanks at its edges or a line break in it; and a
    // value name that contains "=" or a line break, has blanks at its edges, or starts with "[",
    // ";" or "#".
    const char* names[][2] = {{"", "x"},         {" General", "x"},  {"General ", "x"}, {"Gen\neral", "x"},
                              {"General", ""},   {"General", "a=b"}, {"General", " x"}, {"General", "x\t"},
                              {"General", "[x"}, {"General", ";x"},  {"General", "#x"}, {"General", "x\ny"}};
    for (const auto& n : names)
        EXPECT_THROW(ini.WriteString(n[0], n[1], "v"), std::invalid_argument) << n[0] << " / " << n[1];
    // A refused write leaves nothing behind, not even its section.
    EXPECT_TRUE(ini.Sections().empty());
}

TEST_F(IniFileTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path path = folder_ / "QUELLIX.ini";
    WriteText(path, "[General]\nDatabase Dir=/old\n");
    // Non-default permissions are set so the check below can tell that Save carried them over to
    // the replaced file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IniFile ini(path);
    ini.WriteString("General", "Database Dir", "/new");
    ini.Save();
    EXPECT_EQ(ReadText(path), "[General]\nDatabase Dir=/new\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640)) << "the permissions are kept";
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"QUELLIX.ini"});

    // A folder appears where the file should go: the text is written, the replacing fails.
    const fs::path blocked = folder_ / "blocked.ini";
    IniFile late(blocked);
    late.WriteString("General", "Database Dir", "/x");
    // The folder appears after the value is written but before Save, so the text can be written
    // while replacing the file fails.
    fs::create_directories(blocked / "inside");
    EXPECT_THROW(late.Save(), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_THROW(IniFile{blocked}, std::runtime_error) << "a folder is not an INI file";

    // The folder cannot be created because a file has its name.
    IniFile nowhere(path / "sub" / "x.ini");
    // path is a regular file, so path/sub can never be created as a folder.
    nowhere.WriteString("General", "x", "1");
    EXPECT_THROW(nowhere.Save(), std::runtime_error);

    EXPECT_EQ(ReadText(path), "[General]\nDatabase Dir=/new\n");
    std::vector<std::string> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    // blocked.ini is the folder made above; besides it and the first file, nothing is left over
    // from the failed saves.
    EXPECT_EQ(entries, (std::vector<std::string>{"QUELLIX.ini", "blocked.ini"}))
        << "no temporary file is left";
    // A default-built IniFile has no path, and saving it is a logic_error rather than a
    // runtime_error.
    EXPECT_THROW(IniFile().Save(), std::logic_error);
}

}  // namespace
}  // namespace quellix
