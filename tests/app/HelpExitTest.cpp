// Exit ends the program while the help window is open: the help window does not keep it running.
#include "app/forms/MainForm.h"
#include "platform/HelpTopics.h"
#include "platform/forms/HelpWindow.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace quellix {
namespace {

TEST_F(MainFormTest, ExitWithTheHelpWindowOpenEndsTheEventLoop) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->show();
    QApplication::setActiveWindow(form.get());
    const std::filesystem::path contents = test::SourceDir() / "data" / "help" / std::string(kHelpContentsPage);
    THelpWindow* help = THelpWindow::ShowPage(contents, QUrl::fromLocalFile(QString::fromStdString(contents.string())));
    ASSERT_TRUE(help->isVisible());

    auto* exit = form->findChild<QAction*>("ExitMenuIten");
    ASSERT_NE(exit, nullptr);
    bool timedOut = false;
    QTimer::singleShot(0, exit, &QAction::trigger);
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
    EXPECT_FALSE(timedOut) << "the program was still running a minute after Exit";
    EXPECT_FALSE(form->isVisible());
    if (THelpWindow* open = THelpWindow::Current()) open->close();
    QApplication::processEvents();
}

}  // namespace
}  // namespace quellix
