// The help window beside an open dialog: a dialog blocks the window it was opened from, never the help
// window, which opens in front, fits the screen, and does not keep the program running on its own.
#include "platform/HelpTopics.h"
#include "platform/forms/HelpWindow.h"
#include "platform/forms/QtInteraction.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <filesystem>

namespace quellix {
namespace {

namespace fs = std::filesystem;

fs::path Contents() {
    return test::SourceDir() / "data" / "help" / std::string(kHelpContentsPage);
}

// Clicks a widget as the user would: through the window system, at its window, where a blocked
// window drops the click (a click sent to the widget itself would pass any modal dialog).
void UserClick(QWidget& widget) {
    QWidget* window = widget.window();
    ASSERT_NE(window->windowHandle(), nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget.mapTo(window, widget.rect().center()));
    QApplication::processEvents();
}

class HelpBesideDialogTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (THelpWindow* window = THelpWindow::Current()) {
            window->close();
            QApplication::processEvents();
        }
    }
    QtInteraction Ui;
};

// A dialog with a Help button over a main window: the help opens in front, its buttons answer while
// the dialog is up, and the main window stays blocked by the dialog.
TEST_F(HelpBesideDialogTest, ADialogsHelpIsInFrontAndAnswersWhileTheDialogIsOpen) {
    QWidget main;
    main.setWindowTitle("Main");
    auto* mainButton = new QPushButton("Main", &main);
    int mainClicks = 0;
    QObject::connect(mainButton, &QPushButton::clicked, [&] { ++mainClicks; });
    main.resize(400, 300);
    main.show();
    QApplication::setActiveWindow(&main);

    for (const bool withParent : {true, false}) {
        SCOPED_TRACE(withParent ? "dialog with a parent" : "dialog without a parent");
        QApplication::setActiveWindow(&main);
        QDialog dialog(withParent ? &main : nullptr);
        auto* help = new QPushButton("Help", &dialog);
        QObject::connect(help, &QPushButton::clicked, [&] { Ui.Help(Contents(), 203); });
        BlockOnlyTheOwner(dialog);
        dialog.show();  // modal, as exec() would show it
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

        UserClick(*help);
        THelpWindow* window = THelpWindow::Current();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Browser()->source().fileName(), "general-data.html");
        EXPECT_EQ(QApplication::activeWindow(), window) << "the help window is in front";

        auto* bar = window->findChild<QToolBar*>("HelpToolBar");
        ASSERT_NE(bar, nullptr);
        auto* contents = qobject_cast<QToolButton*>(bar->widgetForAction(window->findChild<QAction*>("ContentsAction")));
        ASSERT_NE(contents, nullptr);
        UserClick(*contents);
        EXPECT_EQ(window->Browser()->source().fileName(), "index.html") << "a click in the help window is taken";

        UserClick(*mainButton);
        EXPECT_EQ(mainClicks, 0) << "the dialog still blocks the window it belongs to";
        dialog.reject();
        window->close();
        QApplication::processEvents();
    }
    UserClick(*mainButton);
    EXPECT_EQ(mainClicks, 1);
}

// The window keeps within the available area of the screen, whatever is active when it opens.
TEST_F(HelpBesideDialogTest, TheHelpWindowFitsTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(area.left() + area.width() / 3, area.top() + area.height() / 2, area.width() / 2,
                     area.height() / 3);
    main.show();
    QApplication::setActiveWindow(&main);
    Ui.HelpContents(Contents());
    THelpWindow* window = THelpWindow::Current();
    ASSERT_NE(window, nullptr);
    const QRect placed = window->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << "help at " << placed.x() << "," << placed.y() << " " << placed.width()
                                       << " x " << placed.height() << " on " << area.width() << " x "
                                       << area.height();
    EXPECT_GE(window->height(), std::min(400, area.height() - 40));
}

// The main window's close ends the event loop with the help window open: the help alone does not keep
// the program alive.
TEST_F(HelpBesideDialogTest, ClosingTheMainWindowEndsTheEventLoopWithTheHelpOpen) {
    auto* main = new QWidget;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    QApplication::setActiveWindow(main);
    Ui.HelpContents(Contents());
    ASSERT_NE(THelpWindow::Current(), nullptr);
    ASSERT_TRUE(THelpWindow::Current()->isVisible());

    bool timedOut = false;
    QTimer::singleShot(0, main, &QWidget::close);
    // Only a guard against a loop that never ends, however loaded the machine: it fails the test
    // instead of waiting for CTest.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::quit();
    });
    guard.start(60000);
    QApplication::exec();
    EXPECT_FALSE(timedOut) << "the event loop was still running a minute after the main window closed";
}

}  // namespace
}  // namespace quellix
