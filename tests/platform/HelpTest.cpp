// The user's guide: every topic number a Help button names has its page, the pages link only to pages
// that exist, and the help window opens a topic's page (or the contents for a topic it has no page for).
#include "platform/HelpTopics.h"
#include "platform/forms/HelpWindow.h"
#include "platform/forms/QtInteraction.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QTextDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() {
    return test::SourceDir();
}

fs::path HelpSourceFolder() {
    return SourceRoot() / "data" / "help";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The topic numbers the program's sources give their Help buttons: every constant or member named
// ...HelpTopic... that is set to a number.
std::set<int> TopicNumbersInSources() {
    // Captures the digits after "HelpTopic", any further word characters and "=". For example,
    // "HelpTopicLayer = 204" gives 204, and "HelpTopic = 0" gives 0, which is skipped below.
    const std::regex topic(R"(HelpTopic\w*\s*=\s*([0-9]+))");
    std::set<int> numbers;
    // Only these top-level folders are read; if one of them is missing, the
    // recursive_directory_iterator constructor throws and the test fails.
    for (const char* folder : {"platform", "model", "engine", "liner", "controls", "results", "modelwindow", "app"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadText(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), topic); it != std::sregex_iterator(); ++it) {
                const int number = std::stoi((*it)[1]);
                if (number != 0) numbers.insert(number);  // 0: a dialog without help
            }
        }
    }
    return numbers;
}

TEST(HelpPagesTest, EveryTopicTheProgramNamesHasItsPage) {
    const std::set<int> used = TopicNumbersInSources();
    // A floor on the count catches a scan that reads the wrong folders or a regex that no longer
    // matches the sources.
    ASSERT_GE(used.size(), 25u) << "the scan found too few help topics to be reading the sources";
    for (int number : used) {
        // HelpPage answers the contents page for a number it has no page for (4711 below does so),
        // so getting that page back means the topic lacks its own.
        const std::string_view page = HelpPage(number);
        EXPECT_NE(page, kHelpContentsPage) << "help topic " << number << " has no page in the guide";
    }
    // Every entry of the topic table must have its file in the help folder and an <h1> heading
    // equal to its title.
    for (const HelpTopic& topic : HelpTopics()) {
        SCOPED_TRACE(std::string(topic.Page));
        const fs::path file = HelpSourceFolder() / std::string(topic.Page);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const std::string text = ReadText(file);
        EXPECT_NE(text.find("<h1>" + std::string(topic.Title) + "</h1>"), std::string::npos)
            << "page does not start with its topic's heading";
    }
    EXPECT_TRUE(fs::is_regular_file(HelpSourceFolder() / std::string(kHelpContentsPage)));
}

TEST(HelpPagesTest, PagesLinkOnlyToPagesOfTheGuide) {
    // Splits each href into a target before any "#" and an optional fragment. For example,
    // href="layer-data.html#depth" gives "layer-data.html", and href="#top" gives an empty target.
    const std::regex link(R"re(href="([^"#]*)(#[^"]*)?")re");
    int links = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(HelpSourceFolder())) {
        if (entry.path().extension() != ".html") continue;
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            if (target.empty()) continue;  // a link within the page
            ++links;
            // A colon marks a scheme such as http: or mailto:, which would leave the guide.
            EXPECT_EQ(target.find(':'), std::string::npos)
                << entry.path().filename() << " links outside the guide: " << target;
            EXPECT_TRUE(fs::is_regular_file(HelpSourceFolder() / target))
                << entry.path().filename() << " links to a missing page: " << target;
        }
    }
    // A floor on the number of links, so that a regex matching nothing cannot pass.
    EXPECT_GT(links, 30);
}

class HelpWindowTest : public ::testing::Test {
  protected:
    // The help window is reached through THelpWindow::Current, which outlives a single test;
    // closing it here starts each test without one.
    void TearDown() override {
        if (THelpWindow* window = THelpWindow::Current()) {
            window->close();
            QApplication::processEvents();
        }
    }
    // The service with message boxes recorded instead of shown.
    class RecordingInteraction : public QtInteraction {
      public:
        // Records the text and answers Ok at once, so a failure shows up as a recorded message
        // instead of a box waiting for the user.
        MessageAnswer Message(const QString&, const QString& text, MessageIcon, MessageButtons) override {
            Messages.push_back(text);
            return MessageAnswer::Ok;
        }
        std::vector<QString> Messages;
    };
};

TEST_F(HelpWindowTest, HelpOpensTheTopicsPageAndFallsBackToContents) {
    const fs::path contents = HelpSourceFolder() / std::string(kHelpContentsPage);
    struct Case {
        int Topic;
        std::string Page;
        QString Title;
    };
    const Case cases[] = {
        {203, "general-data.html", "General Data"},
        {260, "monte-carlo.html", "Monte Carlo Simulation"},
        {1005, "pen-style.html", "Line Style"},
        {4711, "index.html", "Contents"},  // no page for this number
    };
    // One service is used for all topics in turn, and the window is looked up again after each
    // call.
    RecordingInteraction ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Topic);
        ui.Help(contents, c.Topic);
        THelpWindow* window = THelpWindow::Current();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Browser()->source().fileName().toStdString(), c.Page);
        EXPECT_EQ(window->Browser()->documentTitle(), c.Title);
        EXPECT_TRUE(window->windowTitle().endsWith(c.Title)) << window->windowTitle().toStdString();
    }
    // None of the topics, not even the one that falls back to the contents, may produce a message.
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(HelpWindowTest, BackForwardAndContentsWalkTheVisitedPages) {
    const fs::path contents = HelpSourceFolder() / std::string(kHelpContentsPage);
    RecordingInteraction ui;
    ui.HelpContents(contents);
    THelpWindow* window = THelpWindow::Current();
    ASSERT_NE(window, nullptr);
    auto* back = window->findChild<QAction*>("BackAction");
    auto* forward = window->findChild<QAction*>("ForwardAction");
    auto* contentsAction = window->findChild<QAction*>("ContentsAction");
    ASSERT_TRUE(back && forward && contentsAction);
    // Right after opening, the window has no earlier page to go back to.
    EXPECT_FALSE(back->isEnabled());

    // A relative URL is resolved against the page shown, so this opens a page beside index.html.
    window->Browser()->setSource(QUrl("layer-data.html"));
    EXPECT_EQ(window->Browser()->source().fileName(), "layer-data.html");
    EXPECT_TRUE(back->isEnabled());
    back->trigger();
    EXPECT_EQ(window->Browser()->source().fileName(), "index.html");
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(window->Browser()->source().fileName(), "layer-data.html");
    contentsAction->trigger();
    EXPECT_EQ(window->Browser()->source().fileName(), "index.html");

    // HelpIndex opens the contents page at the index anchor, so the fragment is what tells it
    // apart from HelpContents.
    ui.HelpIndex(contents);
    EXPECT_EQ(window->Browser()->source().fragment(), QString::fromUtf8(kHelpIndexAnchor.data()));
}

TEST_F(HelpWindowTest, MissingPageOpensContentsAndMissingGuideSaysSo) {
    const fs::path folder = fs::temp_directory_path() / "quellix-help-test";
    // The folder name is fixed, so anything left there by an earlier run is removed first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(HelpSourceFolder() / "index.html", folder / "index.html");
    RecordingInteraction ui;
    // With only index.html present, a topic whose page is missing falls back to the contents
    // without a message.
    ui.Help(folder / "index.html", 203);  // general-data.html is not in this folder
    ASSERT_NE(THelpWindow::Current(), nullptr);
    EXPECT_EQ(THelpWindow::Current()->Browser()->source().fileName(), "index.html");
    EXPECT_TRUE(ui.Messages.empty());

    fs::remove_all(folder);
    // Once the folder is gone, not even the contents page can be opened, and exactly one message
    // says so.
    ui.Help(folder / "index.html", 203);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_TRUE(ui.Messages[0].contains("was not found")) << ui.Messages[0].toStdString();
}

TEST_F(HelpWindowTest, TheWindowReadsOnlyRegularFilesOfBoundedSizeInsideItsFolder) {
    const test::TempDir root;
    const fs::path folder = root / "help";
    fs::create_directories(folder);
    std::ofstream(folder / "index.html") << "<html><head><title>Contents</title></head><body>"
                                            "<img src=\"zero.png\"><a href=\"page.html\">Page</a></body></html>";
    std::ofstream(folder / "page.html") << "<html><body>A page</body></html>";
    std::ofstream(root / "outside.html") << "<html><body>Not of the guide</body></html>";
    // 9 MiB of text, above what the window reads for a page.
    std::ofstream(folder / "large.html") << std::string(9 * 1024 * 1024, 'x');
    // A device from which a read never ends, given a picture's name inside the folder.
    fs::create_symlink("/dev/zero", folder / "zero.png");
    // The link lies inside the folder but its target does not, so the check must look at where the
    // file really is, not only at its name.
    fs::create_symlink(root / "outside.html", folder / "link.html");
    RecordingInteraction ui;
    ui.HelpContents(folder / "index.html");
    THelpWindow* window = THelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Browser()->documentTitle(), "Contents");
    QTextBrowser* browser = window->Browser();
    const auto loads = [&](const QString& name) {
        // A refused resource is answered with an empty byte array, so a non-empty answer counts as
        // loaded.
        return !browser->loadResource(QTextDocument::HtmlResource, QUrl(name)).toByteArray().isEmpty();
    };
    EXPECT_TRUE(loads("page.html"));
    // An absolute file URL is accepted when it points into the folder; the same form pointing
    // outside is refused below.
    EXPECT_TRUE(loads(QUrl::fromLocalFile(QString::fromStdString((folder / "page.html").string())).toString()));
    EXPECT_FALSE(loads("zero.png")) << "a device";
    EXPECT_FALSE(loads("link.html")) << "a link to a file outside the folder";
    EXPECT_FALSE(loads("../outside.html"));
    EXPECT_FALSE(loads(QUrl::fromLocalFile(QString::fromStdString((root / "outside.html").string())).toString()));
    EXPECT_FALSE(loads("large.html")) << "larger than a page of the guide may be";
    EXPECT_FALSE(loads("missing.html"));
    EXPECT_TRUE(ui.Messages.empty());
}

// Pictures of a page go through the same guard: a pipe named as a picture, a picture outside the
// folder and a file that is no picture are each answered with an empty picture, so that the page
// opens at once and the document never loads them by their names itself. A watchdog opens the pipe's
// other end should the window wait on it, so that a failure ends the test instead of hanging it.
TEST_F(HelpWindowTest, APageWithAPipeOrAPictureOutsideTheFolderOpensAtOnce) {
    const test::TempDir root;
    const fs::path folder = root / "help";
    fs::create_directories(folder);
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((folder / "red.png").string()), "PNG"));
    ASSERT_TRUE(red.save(QString::fromStdString((root / "outside.png").string()), "PNG"));
    std::ofstream(folder / "text.png") << "not a picture";
    const fs::path pipe = folder / "pipe.png";
    // Opening a named pipe for reading blocks until a writer opens it, so a window that tried to
    // read it would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(folder / "index.html") << "<html><head><title>Contents</title></head><body>"
                                            "<img src=\"pipe.png\"><img src=\"../outside.png\"><img src=\"text.png\">"
                                            "<img src=\"red.png\"></body></html>";
    std::mutex mutex;
    std::condition_variable opened;
    bool done = false;
    bool waited = false;
    // The watchdog waits up to 60 seconds for the window to finish opening. If it has to act, it
    // records that it did and opens the pipe to free the reader.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate makes a wake-up count only once done is set, so a spurious wake-up does
        // not end the wait early.
        if (opened.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) return;
        waited = true;
        const int fd = open(pipe.c_str(), O_RDWR);  // gives the waiting reader a writer, then its end
        if (fd >= 0) close(fd);
    });
    RecordingInteraction ui;
    ui.HelpContents(folder / "index.html");
    {
        const std::lock_guard lock(mutex);
        // done is set under the mutex so the watchdog's predicate cannot miss it between its check
        // and its wait.
        done = true;
    }
    opened.notify_all();
    watchdog.join();
    EXPECT_FALSE(waited) << "the help window waited on the pipe";
    THelpWindow* window = THelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Browser()->documentTitle(), "Contents");
    QTextBrowser* browser = window->Browser();
    const auto picture = [&](const QString& name) {
        return browser->loadResource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    // Each refused or missing picture, including a name with no file behind it, is answered with a
    // 1 x 1 image rather than a null one.
    for (const QString name : {"pipe.png", "../outside.png", "text.png", "missing.png"}) {
        const QImage empty = picture(name);
        EXPECT_FALSE(empty.isNull()) << name.toStdString() << ": a null answer makes the document load it by name";
        EXPECT_EQ(empty.size(), QSize(1, 1)) << name.toStdString();
    }
    // A real picture inside the folder still loads at its own size and colour.
    EXPECT_EQ(picture("red.png").size(), QSize(8, 8));
    EXPECT_EQ(picture("red.png").pixel(4, 4), QColor(Qt::red).rgba());
    EXPECT_TRUE(ui.Messages.empty());
}

}  // namespace
}  // namespace quellix
