/*
 * Checks that a model window sends its commands, menu placement and close questions to the
 * ModelWindowHost it is built with, and that each window keeps its own model document.
 * RecordingHost records every call and answers the close question from a flag, so the first test
 * can check what the window asked for. The second test uses the fixture's main form as host. It
 * checks that a copy of a window's model is independent, and that the global DataForm pointer
 * clears once its window is closed and deleted.
 */
#include "modelwindow/forms/DataForm.h"

#include "app/forms/MainForm.h"
#include "modelwindow/ModelWindowHost.h"
#include "platform/Database.h"
#include "tests/support/MainFormFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

namespace quellix {
namespace {

using DataFormTest = MainFormTest;

// A host with an MDI area and a menu bar ending in a Window menu, that records the commands it gets.
class RecordingHost : public ModelWindowHost {
  public:
    // The Window menu is added here so that ModelMenusBefore has an action to return; the model
    // window's menus are expected to go in ahead of it.
    RecordingHost() {
        Frame.setCentralWidget(Area);
        WindowMenu = Frame.menuBar()->addMenu("&Window");
    }
    QMdiArea* MdiArea() const override { return Area; }
    QMenuBar* ModelMenuBar() override { return Frame.menuBar(); }
    QAction* ModelMenusBefore() const override { return WindowMenu->menuAction(); }
    Database& ProjectDatabase() override { return Project; }
    SPref& ModelPreferences() override { return Preferences; }
    const std::vector<TLibrary>& SymbolLibraries() const override { return Libraries; }
    const std::filesystem::path& HelpFile() const override { return Help; }
    // Run and close are only recorded, never carried out, so the test can check that the window
    // passed itself.
    void RunModelWindow(TDataForm& window) override { Runs.push_back(&window); }
    void CloseModelWindow(TDataForm& window) override { Closes.push_back(&window); }
    // RefuseClose decides the answer: when it is true the host refuses, as a Cancel at the
    // question would.
    bool ConfirmCloseModelWindow(TDataForm& window) override {
        Confirmations.push_back(&window);
        return !RefuseClose;
    }
    // The window gets only a weak view of Alive, so resetting Alive makes that view expire.
    std::weak_ptr<bool> HostAlive() const override { return Alive; }

    QMainWindow Frame;
    // setCentralWidget in the constructor reparents this area to Frame, which then deletes it.
    QMdiArea* Area = new QMdiArea;
    QMenu* WindowMenu = nullptr;
    Database Project;
    SPref Preferences;
    std::vector<TLibrary> Libraries;
    std::filesystem::path Help = "help.chm";
    std::vector<TDataForm*> Runs;
    std::vector<TDataForm*> Closes;
    std::vector<TDataForm*> Confirmations;
    bool RefuseClose = false;  // the user's Cancel at the question
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

// The top-level menu titles in menu-bar order, used both for the comparison and for the failure
// message.
QStringList MenuTitles(QMenuBar& bar) {
    QStringList titles;
    for (QAction* action : bar.actions()) titles << action->text();
    return titles;
}

TEST_F(DataFormTest, ModelWindowAsksItsHostForTheCommandsAndMenuPlaceOfTheMainWindow) {
    RecordingHost host;
    host.Frame.show();
    auto* window = new TDataForm(host);
    window->show();
    // Activating the sub-window is the step after which the four model menus must appear in front
    // of Window.
    host.Area->setActiveSubWindow(host.Area->subWindowList().front());
    EXPECT_EQ(MenuTitles(*host.Frame.menuBar()),
              (QStringList{"&Data Entry", "&Special Features", "&Execute", "&Output", "&Window"}))
        << MenuTitles(*host.Frame.menuBar()).join("|").toStdString();

    window->Run1Click();
    window->ClosePopupMenuItemClick();
    EXPECT_EQ(host.Runs, std::vector<TDataForm*>{window});
    EXPECT_EQ(host.Closes, std::vector<TDataForm*>{window});

    // The close box of the sub-window asks the host first; its Cancel keeps the window.
    QPointer<TDataForm> kept = window;
    host.RefuseClose = true;
    // A refused close makes QMdiSubWindow::close return false. Flushing the deferred deletes
    // afterwards would turn kept null if the window had still scheduled its own deletion.
    EXPECT_FALSE(window->parentWidget()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.Confirmations, std::vector<TDataForm*>{window});
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isHidden());

    // A host whose members are gone is not touched by the window's activation.
    host.Alive.reset();
    // Once Alive is reset, deactivation must leave the menu bar alone, so it still has all five
    // actions.
    host.Area->setActiveSubWindow(nullptr);
    EXPECT_EQ(host.Frame.menuBar()->actions().size(), 5) << "the menus stay where they were";
}

TEST_F(DataFormTest, WindowHoldsItsOwnModelAndGlobalForgetsAClosedWindow) {
    std::unique_ptr<TMainForm> owner = StartWithMasterDatabase();
    TMainForm& main = *owner;
    main.show();
    auto* first = new TDataForm(main);
    auto* second = new TDataForm(main);
    EXPECT_EQ(first->Model.OutputView, 4) << "a new model window shows the report";

    first->Model.GeneralData.Title = "First";
    // Changing the copy must not reach first->Model, which is what lets a dialog edit a copy and
    // leave the window's model untouched until it is handed back.
    ModelDocument copy = first->Model;
    copy.GeneralData.Title = "Changed in a dialog";
    EXPECT_EQ(first->Model.GeneralData.Title, "First") << "a copy handed to a dialog is independent";
    EXPECT_TRUE(second->Model.GeneralData.Title.empty());

    // DataForm is tested with isNull, so it must become null by itself when the window it points
    // to is deleted.
    DataForm = first;
    ASSERT_FALSE(DataForm.isNull());
    EXPECT_EQ(DataForm->Model.GeneralData.Title, "First");

    QMdiSubWindow* firstChild = main.MdiArea()->subWindowList().front();
    ASSERT_EQ(firstChild->widget(), first);
    // With the model marked saved, closing has nothing to ask about, so close() succeeds.
    first->Model.DataSaved = true;  // nothing to ask about
    EXPECT_TRUE(firstChild->close());
    // The window is deleted only when its deferred delete is processed, and only then can DataForm
    // go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DataForm.isNull()) << "the model window opened last was closed";
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace quellix
