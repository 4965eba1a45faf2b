// Every prompt of the program goes through the interaction service, so that tests can answer it. This
// test reads the program's sources and fails on any direct use of Qt's message boxes, common dialogs,
// input dialogs, desktop links or a modal exec() loop, naming file and line. The Qt implementation of
// the service is the one place allowed to use them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text with comments and string and character literals blanked out; line breaks are kept, so line
// numbers stay as they are.
std::string CodeOnly(const std::string& source) {
    // A small state machine over single characters; each input character gives exactly one output
    // character, so lengths and line breaks match the source.
    enum class State { Code, LineComment, BlockComment, String, Char };
    State state = State::Code;
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        // A line break is copied before the state is looked at, so it survives inside comments and
        // literals alike; only a line comment ends at it.
        if (c == '\n') {
            out += '\n';
            if (state == State::LineComment) state = State::Code;
            continue;
        }
        switch (state) {
            case State::Code:
                if (c == '/' && next == '/') {
                    state = State::LineComment;
                } else if (c == '/' && next == '*') {
                    state = State::BlockComment;
                    ++i;
                    out += ' ';
                } else if (c == '"') {
                    state = State::String;
                } else if (c == '\'') {
                    state = State::Char;
                }
                // The character that opened a comment or literal is blanked too, so a quote or
                // slash never reaches the regex.
                out += state == State::Code ? c : ' ';
                break;
            case State::LineComment:
                out += ' ';
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    state = State::Code;
                    ++i;
                    out += ' ';
                }
                out += ' ';
                break;
            case State::String:
            case State::Char:
                // A backslash and the character after it are blanked together, so in '\"' or
                // "a\"b" the escaped quote does not end the literal; a backslash before a line
                // break is left alone so that the break is still copied.
                if (c == '\\' && next != '\n') {
                    ++i;
                    out += ' ';
                } else if ((state == State::String && c == '"') || (state == State::Char && c == '\'')) {
                    state = State::Code;
                }
                out += ' ';
                break;
        }
    }
    return out;
}

struct Finding {
    int Line = 0;
    std::string Code;
};

// Lines (1-based) that use a prompt directly.
std::vector<Finding> DirectPrompts(const std::string& source) {
    // Matches the prompt class names as whole words, or exec( after "." or "->", or QDialog::exec.
    // "QApplication::exec()" goes through because it uses "::", "Exec(" differs in case,
    // "executeAll" has no "(" after exec, and "MyQMessageBoxLike" fails the word boundary.
    static const std::regex direct(
        R"(\b(QMessageBox|QFileDialog|QColorDialog|QFontDialog|QPrintDialog|QPageSetupDialog|QInputDialog|QDesktopServices)\b)"
        R"(|(\.|->)\s*exec\s*\(|\bQDialog\s*::\s*exec\b)");
    std::vector<Finding> found;
    std::istringstream code(CodeOnly(source));
    std::istringstream original(source);
    std::string line;
    std::string originalLine;
    // Both streams are read in step; because CodeOnly keeps every line break, line n of the
    // blanked text is line n of the source, and the finding carries the untouched source line.
    for (int number = 1; std::getline(code, line); ++number) {
        std::getline(original, originalLine);
        if (std::regex_search(line, direct)) found.push_back({number, originalLine});
    }
    return found;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folders of the source tree that hold no program code: tests, benchmarks, tooling and build trees.
bool SkippedFolder(const fs::path& folder) {
    // A path ending in a separator has an empty filename, which is skipped as well. A folder
    // holding CMakeCache.txt is a build tree whatever its name.
    const std::string name = folder.filename().string();
    return name.empty() || name[0] == '.' || name == "tests" || name == "bench" || name == "scripts" ||
           name == "cmake" || name.rfind("build", 0) == 0 || fs::exists(folder / "CMakeCache.txt");
}

bool IsQtInteraction(const fs::path& relative) {
    // Compared relative to the source root, so QtInteraction.cpp and QtInteraction.h are matched
    // only in platform/forms.
    return relative.parent_path() == fs::path("platform/forms") && relative.stem() == "QtInteraction";
}

fs::path SourceDir() {
    // An unset variable gives an empty path, which the scanning test asserts on before it reads
    // anything.
    const char* dir = std::getenv("QUELLIX_SOURCE_DIR");
    return dir == nullptr ? fs::path() : fs::path(dir);
}

TEST(FormSourcesTest, ScannerTellsDirectPromptsFromComments) {
    struct Case {
        const char* Code;
        bool Direct;
    };
    const Case cases[] = {
        {"QMessageBox::warning(this, \"Error\", text);", true},
        {"#include <QFileDialog>", true},
        {"auto c = QColorDialog::getColor(Qt::red);", true},
        {"QPrintDialog dialog(&printer, this);", true},
        {"QString s = QInputDialog::getText(this, a, b);", true},
        {"QDesktopServices::openUrl(url);", true},
        {"if (dialog.exec() == QDialog::Accepted) {}", true},
        {"form->exec ();", true},
        {"menu.exec(QCursor::pos());", true},
        {"int r = QDialog::exec();", true},
        {"// QMessageBox::warning(this, a, b);", false},
        {"/* dialog.exec() */ int x = 0;", false},
        {"Text(\"use QMessageBox here\");", false},
        {"char c = '\"'; QString t = \"QFileDialog\";", false},
        {"if (UiInteraction().Exec(dialog) == QDialog::Accepted) {}", false},
        {"return QApplication::exec();", false},
        {"MyQMessageBoxLike box;", false},
        {"Executor.executeAll();", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!DirectPrompts(c.Code).empty(), c.Direct) << c.Code;
    }

    const std::vector<Finding> found =
        DirectPrompts("int a;\n/* QMessageBox\n still a comment */\nbox.exec();\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Line, 4);
    EXPECT_EQ(found[0].Code, "box.exec();");
}

TEST(FormSourcesTest, ProgramSourcesUseOnlyTheInteractionService) {
    const fs::path root = SourceDir();
    ASSERT_FALSE(root.empty()) << "QUELLIX_SOURCE_DIR is not set";
    ASSERT_TRUE(fs::exists(root / "app" / "main.cpp")) << root;

    int scanned = 0;
    bool sawQtInteraction = false;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            // Prevents the iterator from descending into the skipped folder; the folder's own
            // entry is then passed over by the continue.
            if (SkippedFolder(it->path())) it.disable_recursion_pending();
            continue;
        }
        const fs::path file = it->path();
        if (file.extension() != ".cpp" && file.extension() != ".h") continue;
        const fs::path relative = fs::relative(file, root);
        const std::vector<Finding> found = DirectPrompts(ReadFile(file));
        // The allowed files are neither counted nor reported, but at least one of them must
        // produce a finding. That proves the regex still matches real prompt code, and it fails if
        // the file has moved.
        if (IsQtInteraction(relative)) {
            // The scanner must see what the one allowed place does.
            sawQtInteraction = sawQtInteraction || !found.empty();
            continue;
        }
        ++scanned;
        for (const Finding& f : found) {
            ADD_FAILURE() << relative.string() << ":" << f.Line
                          << ": shows a prompt directly; use UiInteraction() instead: " << f.Code;
        }
    }
    // Guards against a root from which nothing was scanned, which would otherwise pass with no
    // findings.
    EXPECT_GT(scanned, 0);
    EXPECT_TRUE(sawQtInteraction) << "platform/forms/QtInteraction.cpp was not found or not recognised";
}

}  // namespace
