/*
 * Tests the file-name guard. CheckFileNamePart returns no message for a name that can be part of a
 * file name, and returns a message giving the reason for one that cannot. FileInFolder joins a
 * name to a folder only when that check passes; otherwise it throws std::invalid_argument carrying
 * the same message, which the last test compares word for word.
 */
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quellix {
namespace {

TEST(FileNamesTest, AcceptsOrdinaryNames) {
    // Dots at either end, a run of dots, non-ASCII letters and punctuation such as # ; , = & ' are
    // all accepted; among the names made only of dots, "." and ".." alone are refused, as the next
    // test shows.
    for (const char* name : {"My Project", "Sand and Gravel", "Ton-Schicht_2 (alt)", "Müll µ€", "a..b", "...",
                             ".hidden", "name.", "CON", "x#1;2,3=4&5'6"})
        EXPECT_EQ(CheckFileNamePart(name), std::nullopt) << name;
}

TEST(FileNamesTest, RefusesNamesThatAreNotSafeInAFileName) {
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {".", "\".\" and \"..\" stand for folders"},
        {"..", "\".\" and \"..\" stand for folders"},
        {"a/b", "it contains the character \"/\""},
        {"..\\x", "it contains the character \"\\\""},
        {"c:x", "it contains the character \":\""},
        {"<a", "it contains the character \"<\""},
        {"a>", "it contains the character \">\""},
        {"say \"hi\"", "it contains the character \"\"\""},
        {"a|b", "it contains the character \"|\""},
        {"why?", "it contains the character \"?\""},
        {"*.mdb", "it contains the character \"*\""},
        {"tab\there", "it contains a control character"},
        {"line\nbreak", "it contains a control character"},
        {"del\x7F", "it contains a control character"},
        {"next\u0085line", "it contains a control character"},  // U+0085, a C1 control
        {std::string("nul\0x", 5), "it contains a control character"},
    };
    for (const Case& c : cases) {
        const auto message = CheckFileNamePart(c.name);
        ASSERT_TRUE(message) << c.name;
        // rfind with a start position of 0 can only match at the beginning, so a result of 0 means
        // the message starts with the quoted name.
        EXPECT_EQ(message->rfind("The name \"", 0), 0u) << *message;
        // The reason is checked after the quoted name, not the name itself, because control
        // characters in the name are replaced in the message text.
        EXPECT_NE(message->find("\" cannot be used as part of a file name: " + c.reason + "."),
                  std::string::npos)
            << *message;
    }
    // Control characters are not put into the message text.
    EXPECT_EQ(*CheckFileNamePart("a\nb\u0085c"),
              "The name \"a?b?c\" cannot be used as part of a file name: it contains a control character.");
}

TEST(FileNamesTest, FileInFolderStaysInTheFolder) {
    const std::filesystem::path folder = "/data/Vesk/Database";
    const auto file = FileInFolder(folder, "3.My Project.quellix.mdb");
    EXPECT_EQ(file, "/data/Vesk/Database/3.My Project.quellix.mdb");
    // The parent path equal to the folder shows that the name added exactly one level below it and
    // no more.
    EXPECT_EQ(file.parent_path(), folder);

    // Each of these is empty, a folder name, or contains "/" or "\"; each must throw, and the
    // exception's text must equal what CheckFileNamePart says about the same name.
    for (const char* name : {"", ".", "..", "../x.mdb", "/etc/passwd", "a/../../b", "..\\..\\b"}) {
        try {
            FileInFolder(folder, name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), *CheckFileNamePart(name));
        }
    }
}

}  // namespace
}  // namespace quellix
