/*
 * Drives the main window through start-up, command states, exit, model runs, printing, help and
 * menu layout. Each dialog, message, file prompt, print or URL is answered in turn by the
 * fixture's Script, queued before the call that shows it. The start-up tests differ in where the
 * master database is and whether it opens; most later tests start from StartWithMasterDatabase and
 * add model windows with OpenModelWindow. Menu and toolbar checks find actions by object name
 * through IsEnabled and SetEnabled, and list them with Entries, Captions and Buttons. Several
 * tests build a second TMainForm to show that what the first stored in the settings file is read
 * back.
 */
#include "app/forms/MainForm.h"

#include "app/SupportLinks.h"
#include "app/forms/AboutForm.h"
#include "app/forms/PreferencesForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "platform/forms/Mnemonics.h"
#include "tests/app/CommandTable.h"
#include "tests/engine/EngineModels.h"
#include "results/charts/forms/ChartPanel.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLineEdit>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Caption and text of the error shown when the configured master database folder is missing; both
// start-up tests that meet that case expect them word for word.
const QString kMissingCaption = "Error - Master Directory Does Not Exist";
const QString kMissingText =
    "Master Database directory does not exist. Select another directory in Program Preferences.";

// Enabled or not: an action, or the entry of a submenu.
bool IsEnabled(const TMainForm& form, std::string_view name) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (auto* menu = form.findChild<QMenu*>(objectName)) return menu->menuAction()->isEnabled();
    auto* action = form.findChild<QAction*>(objectName);
    if (action == nullptr) {
        ADD_FAILURE() << "no command " << name;
        return false;
    }
    return action->isEnabled();
}

// Uses the same lookup as IsEnabled, but a name that matches nothing is passed over without a
// failure.
void SetEnabled(TMainForm& form, std::string_view name, bool enabled) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (auto* menu = form.findChild<QMenu*>(objectName))
        menu->menuAction()->setEnabled(enabled);
    else if (auto* action = form.findChild<QAction*>(objectName))
        action->setEnabled(enabled);
}

// A menu's entries: the caption of each item or submenu, "-" for a separator.
QStringList Entries(const QMenu* menu) {
    // Captions keep their "&" marks, so a test can check the mnemonic and the text together, as
    // the Window menu test does with "&1 Cell A".
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    return entries;
}

// The entries as they read, without the mnemonic marks.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QString& entry : Entries(menu)) captions << WithoutMnemonic(entry);
    return captions;
}

// A toolbar's buttons as "name: hint", "-" for a separator.
QStringList Buttons(const QToolBar* bar) {
    // The object name tells which action each button is, and the tool tip is the hint shown for
    // it.
    QStringList buttons;
    for (const QAction* action : bar->actions())
        buttons << (action->isSeparator() ? QString("-") : action->objectName() + ": " + action->toolTip());
    return buttons;
}

// A shown model window with a title, saved or not, made the active child.
TDataForm* OpenModelWindow(TMainForm& form, const std::string& title, bool saved) {
    // After show() this window's sub-window is the newest, so it is last in subWindowList's
    // default creation order; it is then made the active child.
    auto* window = new TDataForm(form);
    window->Model.GeneralData.Title = title;
    window->Model.DataSaved = saved;
    window->setWindowTitle(QString::fromStdString(title));
    window->show();
    QMdiSubWindow* child = form.MdiArea()->subWindowList().back();
    form.MdiArea()->setActiveSubWindow(child);
    return window;
}

TEST_F(MainFormTest, FirstStartWithoutMasterDatabaseSaysSoAndLeavesProjectCommandsOff) {
    Script.ExpectMessage(kMissingCaption, kMissingText, MessageAnswer::Ok);
    // The start opens Preferences to choose another folder; cancelled here.
    Script.ExpectDialog("PreferencesForm", ScriptedInteraction::Rejecting());
    // Both prompts come from the constructor, so they are queued before the form is built.
    TMainForm form;
    ASSERT_FALSE(Script.Shown().empty());
    EXPECT_EQ(Script.Shown().front().Icon, MessageIcon::Error);
    // Rejected Preferences leave the database folder at its default.
    EXPECT_EQ(form.Preferences.DatabaseDir, DefaultDatabaseFolder().string());
    EXPECT_FALSE(form.ProjectsDataBase.IsOpen());
    for (const char* name : {"ProjectsMenu", "SymbolLibrariesMenu", "NewProjectBtn", "OpenProjectBtn",
                             "CloseProjectBtn", "NewModelBtn", "OpenModelBtn", "Version6MenuItem",
                             "ModelsMenu", "SaveProjectMenuItem", "ListProjectBtn", "SaveModelBtn"})
        EXPECT_FALSE(IsEnabled(form, name)) << name;
    // A working, empty main window remains.
    form.show();
    EXPECT_TRUE(form.isVisible());
    // Commands that need no database stay usable.
    for (const char* name : {"PreferencesMenuItem", "ExitBtn", "HelpBtn", "AboutMenuItem"})
        EXPECT_TRUE(IsEnabled(form, name)) << name;
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(form.ProjectPanel->isVisible());
}

TEST_F(MainFormTest, AFolderChosenInPreferencesAtStartConnectsTheMasterDatabaseAndIsStored) {
    const fs::path file = InstallMasterDatabase(Root / "Master");
    // The configured folder holds nothing, so the start reports it missing even though a database
    // sits in Master.
    SetDatabaseDir(Root / "Elsewhere");
    Script.ExpectMessage(kMissingCaption, kMissingText, MessageAnswer::Ok);
    Script.ExpectDialog("PreferencesForm", [this](QDialog& dialog) {
        auto& form = dynamic_cast<TPreferencesForm&>(dialog);
        // The typed folder, once accepted, is opened within the same start.
        form.DatabaseDir->setText(QString::fromStdString((Root / "Master").string()));
        ClickButton(form, "OkBtn");
    });
    TMainForm form;
    Script.Verify();
    EXPECT_TRUE(form.ProjectsDataBase.IsOpen());
    EXPECT_EQ(form.ProjectsDataBase.Path(), file);
    EXPECT_TRUE(IsEnabled(form, "NewProjectBtn"));
    EXPECT_EQ(form.Preferences.DatabaseDir, (Root / "Master").string());
    // The next start finds it without asking.
    TMainForm again;
    EXPECT_TRUE(again.ProjectsDataBase.IsOpen());
}

// File > Preferences closed with OK and nothing changed changes no font: the record keeps the built-in
// sizes, the settings file stores them as they were, and the next start reads them back the same.
TEST_F(MainFormTest, UnchangedPreferencesOkKeepsTheFontSizes) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    const SPref defaults;
    Script.ExpectDialog("PreferencesForm", [](QDialog& dialog) { ClickButton(dialog, "OkBtn"); });
    form->PreferencesMenuItemClick();
    Script.Verify();
    // Each font field is paired with the name it is stored under; the key is that name followed by
    // " Size".
    const std::pair<SPrefFont SPref::*, const char*> fonts[] = {{&SPref::ModelTitleFont, "Model Title Font"},
                                                                {&SPref::ModelTextFont, "Model Text Font"},
                                                                {&SPref::TitleFont, "Title Font"},
                                                                {&SPref::AxisFont, "Axis Font"}};
    // A second main window reads the settings file the first one wrote on OK, so a changed size on
    // either side would show.
    TMainForm again;
    const IniFile ini(PreferencesFile());
    for (const auto& [font, name] : fonts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(form->Preferences.*font, defaults.*font);
        EXPECT_EQ(again.Preferences.*font, defaults.*font);
        // The title and axis fonts belong to the Output section, and the two model fonts to
        // General.
        const std::string section =
            font == &SPref::TitleFont || font == &SPref::AxisFont ? "Output" : "General";
        // The stored value is the record's lfHeight. Reading with a default of 0 makes a missing
        // key fail unless that height is 0.
        EXPECT_EQ(ini.ReadInt(section, std::string(name) + " Size", 0), (defaults.*font).lfHeight);
    }
}

TEST_F(MainFormTest, StartWithMasterDatabaseOpensItAndEnablesProjectCommands) {
    const fs::path file = InstallMasterDatabase(Root / "Master");
    SetDatabaseDir(Root / "Master");
    TMainForm form;
    EXPECT_TRUE(form.ProjectsDataBase.IsOpen());
    EXPECT_EQ(form.ProjectsDataBase.Path(), file);
    // With only the master database open, the project-level commands are on and everything that
    // needs an open project or model is off.
    for (const char* name : {"ProjectsMenu", "SymbolLibrariesMenu", "NewProjectBtn", "OpenProjectBtn"})
        EXPECT_TRUE(IsEnabled(form, name)) << name;
    for (const char* name :
         {"CloseProjectBtn", "NewModelBtn", "OpenModelBtn", "ModelsMenu", "Version6MenuItem"})
        EXPECT_FALSE(IsEnabled(form, name)) << name;
}

TEST_F(MainFormTest, MasterDatabaseInTheDefaultFolderIsFoundWithoutConfiguration) {
    // Nothing calls SetDatabaseDir here, so the start finds the database in DefaultDatabaseFolder.
    InstallMasterDatabase(DefaultDatabaseFolder());
    TMainForm form;
    EXPECT_TRUE(form.ProjectsDataBase.IsOpen());
    EXPECT_TRUE(IsEnabled(form, "NewProjectBtn"));
}

TEST_F(MainFormTest, UnreadableMasterDatabaseIsReportedLikeAMissingOne) {
    fs::create_directories(Root / "Master");
    // A file with the right name but text inside exists, so the start reports it as one that
    // cannot be opened, under its own caption.
    std::ofstream(Root / "Master" / "XVProjects.mdb") << "not a database";
    SetDatabaseDir(Root / "Master");
    Script.ExpectMessage("Error - Master Database Cannot Be Opened", "cannot be opened", MessageAnswer::Ok,
                         TextMatch::Contains);
    Script.ExpectDialog("PreferencesForm", ScriptedInteraction::Rejecting());
    TMainForm form;
    // As with a missing folder, the database stays closed and the project commands stay off.
    EXPECT_FALSE(form.ProjectsDataBase.IsOpen());
    EXPECT_FALSE(IsEnabled(form, "ProjectsMenu"));
    EXPECT_FALSE(IsEnabled(form, "NewProjectBtn"));
}

// Every event from two starting states, all on and all off, so that a command an event must leave
// alone is caught whichever state it had; commands outside the table never change.
TEST_F(MainFormTest, CommandTableHoldsForEveryEvent) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    std::map<QAction*, bool> untouched;
    // Records every action's state before the table is applied, then drops those the table names;
    // what remains must end the test as it began.
    for (QAction* action : form->findChildren<QAction*>()) untouched[action] = action->isEnabled();
    for (const CommandTableRow& row : CommandTable())
        for (std::string_view name : row.Objects) {
            // A submenu's state is held by its menuAction, so that entry is dropped as well as any
            // action with the name.
            if (auto* menu = form->findChild<QMenu*>(QString::fromUtf8(name.data(), name.size())))
                untouched.erase(menu->menuAction());
            // A name that belongs to a menu finds no QAction, and erasing the null key removes
            // nothing.
            untouched.erase(form->findChild<QAction*>(QString::fromUtf8(name.data(), name.size())));
        }

    for (std::size_t column = 0; column < kCommandEventCount; ++column) {
        for (const bool before : {true, false}) {
            for (const CommandTableRow& row : CommandTable())
                for (std::string_view name : row.Objects) SetEnabled(*form, name, before);
            form->SetCommandStates(kTableEvents[column]);
            for (const CommandTableRow& row : CommandTable()) {
                const std::string_view cell = row.Cells[column];
                // An empty cell means the event leaves the command as it found it, "on" means
                // enabled, and any other text means disabled.
                const bool expected = cell.empty() ? before : cell == "on";
                for (std::string_view name : row.Objects)
                    EXPECT_EQ(IsEnabled(*form, name), expected)
                        << name << ", event column " << char('a' + column) << ", starting "
                        << (before ? "on" : "off");
            }
        }
    }
    for (const auto& [action, enabled] : untouched)
        EXPECT_EQ(action->isEnabled(), enabled) << action->objectName().toStdString();
}

TEST_F(MainFormTest, ActivatingAModelWindowEnablesTheModelCommands) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->show();
    ASSERT_FALSE(IsEnabled(*form, "SaveModelBtn"));
    OpenModelWindow(*form, "Cell 1", true);
    for (const char* name : {"SaveModelMenuItem", "SaveAs", "CloseModelMenuItem", "SaveModelBtn", "SaveAsBtn",
                             "CloseModelBtn", "RunBtn", "PrintMenuItem", "PrintModelBtn"})
        EXPECT_TRUE(IsEnabled(*form, name)) << name;
    // Save Library is off because the active child is a model window, not a library window.
    EXPECT_FALSE(IsEnabled(*form, "SaveLibraryMenuItem"));
}

TEST_F(MainFormTest, ExitAsksAboutEachUnsavedModelInActivationOrderAndSavesOnlyTheYes) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    std::vector<std::string> saved;
    // SaveModel is replaced so the test records which windows are saved; setting DataSaved marks
    // the window as no longer changed.
    form->SaveModel = [&saved](TDataForm& window) {
        saved.push_back(window.Model.GeneralData.Title);
        window.Model.DataSaved = true;
    };
    form->show();
    OpenModelWindow(*form, "Cell A", false);
    // Cell C is saved already, so exit asks nothing about it.
    OpenModelWindow(*form, "Cell C", true);
    OpenModelWindow(*form, "Cell B", false);  // active last, so asked first

    // Questions run from the most recently active window backwards: Cell B, then Cell A.
    Script.ExpectMessage("Data Not Saved", "Cell B has not been saved. Save Data now?", MessageAnswer::No);
    Script.ExpectMessage("Data Not Saved", "Cell A has not been saved. Save Data now?", MessageAnswer::Yes);
    form->Menus.ExitMenuIten->trigger();

    EXPECT_EQ(saved, std::vector<std::string>{"Cell A"});
    // Every exit question shows the error icon and the Yes, No and Cancel buttons.
    for (const ShownPrompt& prompt : Script.Shown()) {
        EXPECT_EQ(prompt.Icon, MessageIcon::Error);
        EXPECT_EQ(prompt.Buttons, MessageButtons::YesNoCancel);
    }
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(form->isVisible());
    // A completed exit also closes the master database.
    EXPECT_FALSE(form->ProjectsDataBase.IsOpen());
}

TEST_F(MainFormTest, CloseBoxRunsTheExitSequenceWithItsQuestion) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    int saves = 0;
    form->SaveModel = [&saves](TDataForm&) { ++saves; };
    form->show();
    OpenModelWindow(*form, "Landfill", false);

    Script.ExpectMessage("Data Not Saved", "Landfill has not been saved. Save Data now?", MessageAnswer::Yes);
    // close() runs the same questions as Exit and returns true once they are all answered and
    // carried out.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(IniFile(PreferencesFile()).HasValue("Toolbar", "Layout")) << "the toolbar layout is stored";
}

TEST_F(MainFormTest, FailedSaveStopsExitWithNothingLost) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    // Every save throws, as a full disk would.
    form->SaveModel = [](TDataForm&) { throw std::runtime_error("The disk is full."); };
    form->show();
    QPointer<TDataForm> first = OpenModelWindow(*form, "First", false);
    QPointer<TDataForm> second = OpenModelWindow(*form, "Second", false);

    // Both questions come before any save; the throw from Second's save then stops the exit.
    Script.ExpectMessage("Data Not Saved", "Second has not been saved. Save Data now?", MessageAnswer::Yes);
    Script.ExpectMessage("Data Not Saved", "First has not been saved. Save Data now?", MessageAnswer::No);
    // The failure is expected to reach the user with the exception's text.
    Script.ExpectException("The disk is full.");
    // A false from close() means the main window refuses to close, so it stays visible and the
    // database stays open.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // First, answered No, is not closed either, because the exit stopped before any window closed.
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(second.isNull()) << "the window whose save failed stays open";
    EXPECT_TRUE(form->ProjectsDataBase.IsOpen());
}

// Every question is answered before anything is saved or closed, so Cancel at any of them keeps every
// window with its changes; a later Exit asks again.
TEST_F(MainFormTest, CancelAtAnExitQuestionKeepsEveryWindowAndChange) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    std::vector<std::string> saved;
    form->SaveModel = [&saved](TDataForm& window) {
        saved.push_back(window.Model.GeneralData.Title);
        window.Model.DataSaved = true;
    };
    form->show();
    QPointer<TDataForm> first = OpenModelWindow(*form, "First", false);
    QPointer<TDataForm> second = OpenModelWindow(*form, "Second", false);

    Script.ExpectMessage("Data Not Saved", "Second has not been saved. Save Data now?", MessageAnswer::Yes);
    // Cancel comes after Second's Yes, yet Second is not saved, because saving waits until every
    // question is answered.
    Script.ExpectMessage("Data Not Saved", "First has not been saved. Save Data now?", MessageAnswer::Cancel);
    form->Menus.ExitMenuIten->trigger();
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(saved.empty());
    EXPECT_FALSE(first->Model.DataSaved);
    EXPECT_FALSE(second->Model.DataSaved);
    EXPECT_TRUE(form->ProjectsDataBase.IsOpen());

    // The second Exit asks again from the start, with both windows still unsaved.
    Script.ExpectMessage("Data Not Saved", "Second has not been saved. Save Data now?", MessageAnswer::Yes);
    Script.ExpectMessage("Data Not Saved", "First has not been saved. Save Data now?", MessageAnswer::Yes);
    form->Menus.ExitMenuIten->trigger();
    // Saves run in question order, Second then First.
    EXPECT_EQ(saved, (std::vector<std::string>{"Second", "First"}));
    EXPECT_FALSE(form->isVisible());
}

// A run that stops at an input check changes nothing the window shows: the results line keeps its
// state, the last results and their chart stay, and no second message follows. The next good run is
// drawn with depth downwards.
TEST_F(MainFormTest, AStoppedRunLeavesTheLastResultsAndTheNextRunDrawsDepthDownwards) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->Preferences.InitialChart = 0;
    form->show();
    TDataForm* window = OpenModelWindow(*form, "Column", true);
    // ColumnModel, TopConstant and SetTimes build a runnable model from the engine test helpers.
    // The title is set again because assigning the model replaced it.
    window->Model = test::ColumnModel({{1.0, 4}, {2.0, 4}}, 0.01);
    window->Model.GeneralData.Title = "Column";
    test::TopConstant(window->Model, 1000.0);
    test::SetTimes(window->Model, {5.0, 20.0});
    form->resize(1400, 1000);
    window->parentWidget()->resize(1300, 900);
    form->RunBtnClick();
    Script.Verify();
    ASSERT_EQ(window->OutputTitleLabel->text(), "Model Results");
    // The good run's output and curve count are kept to compare against after each stopped run.
    const SOutput good = window->Model.OutputData;
    const std::size_t curves = window->Graph->Shown().Series.size();
    ASSERT_EQ(curves, 2u);

    const auto stoppedRun = [&](const char* because) {
        SCOPED_TRACE(because);
        // The results line is set to the recalculate state first, so the check after the run shows
        // that a stopped run does not change it.
        window->SetResultsState(false);
        // Only the named input error appears; a second message would be unscripted and fail.
        Script.ExpectMessage("Error in Input Data", because, MessageAnswer::Ok, TextMatch::Contains);
        form->RunBtnClick();
        Script.Verify();
        EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
        EXPECT_EQ(window->Model.OutputData, good);
        EXPECT_EQ(window->Graph->Shown().Series.size(), curves);
    };
    const double thickness = window->Model.LayerList[0].Thickness;
    // A negative thickness in layer 1 is the first bad input. It is put back before the next one,
    // so each stopped run fails on one check only.
    window->Model.LayerList[0].Thickness = -1.0;
    stoppedRun("Layer 1: the thickness must be greater than zero.");
    window->Model.LayerList[0].Thickness = thickness;
    // Zero layers is the second bad input, set back to 2 afterwards.
    window->Model.GeneralData.nLayers = 0;
    stoppedRun("The number of layers in General Data is 0: give at least 1");
    window->Model.GeneralData.nLayers = 2;

    // A different velocity makes this output differ from the first good run's, which shows the run
    // really took place.
    window->Model.GeneralData.Velocity = 0.02;
    form->RunBtnClick();
    Script.Verify();
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results");
    EXPECT_NE(window->Model.OutputData, good);
    // The left axis is inverted, so depth grows downwards.
    EXPECT_TRUE(window->Graph->Shown().Left.Inverted);
    // Processing events lets the chart lay out before positions are mapped to the screen.
    QCoreApplication::processEvents();
    // The surface is drawn above the bottom of the column.
    auto* curve = qobject_cast<QLineSeries*>(window->Graph->Chart().series().value(0));
    ASSERT_NE(curve, nullptr);
    ASSERT_GE(curve->count(), 2);
    const QPointF surface = window->Graph->Chart().mapToPosition(curve->at(0), curve);
    const QPointF bottom = window->Graph->Chart().mapToPosition(curve->at(curve->count() - 1), curve);
    // The first point has the smaller depth value but also the smaller screen y, so it is higher
    // on screen: depth increases downwards.
    EXPECT_LT(curve->at(0).y(), curve->at(curve->count() - 1).y());
    EXPECT_LT(surface.y(), bottom.y());
    // The axis and the mapping can say so while the line itself is drawn the other way up: the pixels
    // at both ends of the curve hold its colour.
    auto* view = window->Graph->findChild<QChartView*>("Graph");
    ASSERT_NE(view, nullptr);
    const QImage image = view->grab().toImage();
    // Looks in the 7 x 7 pixels around a point for the curve's colour, allowing a summed red,
    // green and blue difference below 90. For a curve of (0, 0, 255), a pixel of (20, 30, 220)
    // differs by 20 + 30 + 35 = 85 and counts.
    const auto drawnAt = [&](const QPointF& position) {
        // The chart point is mapped to the scene and then to the view, whose grabbed image the
        // pixels are read from.
        const QPoint at = view->mapFromScene(window->Graph->Chart().mapToScene(position));
        const QColor want = curve->color();
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) {
                const QColor got = image.pixelColor(at + QPoint(dx, dy));
                if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                        std::abs(got.blue() - want.blue()) < 90)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(drawnAt(surface)) << "the curve starts at the surface, at the top";
    EXPECT_TRUE(drawnAt(bottom)) << "and ends at the bottom of the column";
    // The chart image is written under the build folder; nothing here reads it back.
    const std::filesystem::path kept = test::BinaryDir() / "tests" / "app" / "depth-after-stopped-runs.png";
    window->Graph->Image().save(QString::fromStdString(kept.string()));
}

TEST_F(MainFormTest, ToolbarLayoutAndCustomColorsSurviveExit) {
    {
        std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
        form->show();
        // Moving the model toolbar to the left dock and changing one custom colour, then closing,
        // stores both for the next start.
        form->addToolBar(Qt::LeftToolBarArea, form->Menus.ModelToolbar);
        form->Preferences.CustomColors[4] = "ColorE=FF00FF";
        // With no child window open there is nothing to ask, so close() must succeed.
        ASSERT_TRUE(form->close());
    }
    // The new window is created after the first one is destroyed at the end of the block.
    TMainForm again;
    EXPECT_EQ(again.toolBarArea(again.Menus.ModelToolbar), Qt::LeftToolBarArea);
    EXPECT_EQ(again.toolBarArea(again.Menus.ProjectBar), Qt::TopToolBarArea);
    EXPECT_EQ(again.Preferences.CustomColors[4], "ColorE=FF00FF");
    // The sixth colour was not touched, so it keeps its default text.
    EXPECT_EQ(again.Preferences.CustomColors[5], "ColorF=FFFFFFFF");
}

TEST_F(MainFormTest, HelpCommandsOpenTheHelpFileBesideTheProgram) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    const QString helpFile =
        QString::fromStdU16String((ProgramFolder() / "help" / "index.html").u16string());
    // Contents and the toolbar help button both open the contents, and Search for Help opens the
    // index, so three prompts are queued in that order.
    Script.ExpectHelpContents();
    Script.ExpectHelpContents();
    Script.ExpectHelpIndex();
    form->Menus.ContentsMenuItem->trigger();
    form->Menus.HelpBtn->trigger();
    form->Menus.SearchForHelpMenuItem->trigger();
    ASSERT_EQ(Script.Shown().size(), 3u);
    // Each prompt's text is the help file it was asked to open.
    for (const ShownPrompt& prompt : Script.Shown()) EXPECT_EQ(prompt.Text, helpFile);
}

TEST_F(MainFormTest, MailAndWebLinksReportAFailureToOpen) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    // ExpectUrl(false) makes the open fail, which must bring the matching error; ExpectUrl(true)
    // makes it succeed with no message.
    Script.ExpectUrl(false, QUrl(kTechnicalSupportMailUrl));
    Script.ExpectMessage("Error", "Cannot open default mail client.", MessageAnswer::Ok);
    form->Menus.EmailTechnicalSupportMenuItem->trigger();
    Script.ExpectUrl(false, QUrl(kWebSiteUrl));
    Script.ExpectMessage("Error", "Cannot open default browser.", MessageAnswer::Ok);
    form->Menus.VesksWebSiteMenuItem->trigger();
    Script.ExpectUrl(true, QUrl(kWebSiteUrl));
    form->Menus.VesksWebSiteMenuItem->trigger();
    Script.ExpectUrl(true, QUrl(kTechnicalSupportMailUrl));
    form->Menus.EmailTechnicalSupportMenuItem->trigger();
    for (const ShownPrompt& prompt : Script.Shown()) {
        if (prompt.Kind == PromptKind::Message) {
            EXPECT_EQ(prompt.Icon, MessageIcon::Error);
        }
    }
}

TEST_F(MainFormTest, AboutBoxShowsNameAndVersionAndContinueCloses) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    Script.ExpectDialog("AboutForm", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About");
        auto* version = dialog.findChild<QLabel*>("VersionLabel");
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->text(), "Version 7.063");
        EXPECT_NE(dialog.findChild<QWidget*>("ProductName"), nullptr);
        ClickButton(dialog, "ContinueBtn");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    form->Menus.AboutMenuItem->trigger();
}

TEST_F(MainFormTest, PrintGoesToTheActiveModelWindowOnlyWhenConfirmed) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    std::vector<std::string> printed;
    // PrintModel is replaced so the test records which window is printed; the printer itself is
    // not used.
    form->PrintModel = [&printed](TDataForm& window, QPrinter&) {
        printed.push_back(window.Model.GeneralData.Title);
    };
    form->show();
    OpenModelWindow(*form, "Other", true);
    OpenModelWindow(*form, "Shown", true);
    // ExpectPrint(false) cancels the print dialog, so nothing is printed.
    Script.ExpectPrint(false);
    form->Menus.PrintMenuItem->trigger();
    EXPECT_TRUE(printed.empty());
    // The print job is named after the model, and a print to a file is offered its title.
    QString offered;
    QString job;
    // With the dialog confirmed, the callback reads the file name and job name the printer was
    // given.
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        offered = printer.outputFileName();
        job = printer.docName();
    });
    form->Menus.PrintModelBtn->trigger();
    EXPECT_EQ(printed, std::vector<std::string>{"Shown"});
    EXPECT_EQ(job, "Shown");
    // The file name is checked only when no printer is installed, the case in which the test
    // expects a PDF file named after the model to be offered.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(offered.endsWith("/Shown.pdf")) << offered.toStdString();
    }
    // Print Setup is confirmed, with no check on what it changes.
    Script.ExpectPrintSetup(true);
    form->Menus.PrintSetupMenuItem->trigger();
}

TEST_F(MainFormTest, WindowMenuListsTheChildWindowsAndActivatesTheChosenOne) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->show();
    OpenModelWindow(*form, "Cell A", true);
    OpenModelWindow(*form, "Cell B", true);
    QMenu* menu = form->Menus.WindowMenu;
    // Emitting aboutToShow fills the menu as opening it would.
    Q_EMIT menu->aboutToShow();
    Q_EMIT menu->aboutToShow();  // built afresh each time, not appended
    // The three fixed commands and a separator come first, then one numbered entry per child in
    // creation order.
    EXPECT_EQ(Entries(menu),
              (QStringList{"&Tile", "&Cascade", "&Arrange All", "-", "&1 Cell A", "&2 Cell B"}));
    QAction* first = menu->actions().at(4);
    EXPECT_FALSE(first->isChecked());
    // Cell B, opened last, is the active child and so is checked.
    EXPECT_TRUE(menu->actions().at(5)->isChecked());
    first->trigger();
    // Choosing the first entry activates the first sub-window, Cell A.
    EXPECT_EQ(form->MdiArea()->currentSubWindow(), form->MdiArea()->subWindowList().front());
}

TEST_F(MainFormTest, MenusCarryTheirCaptionsInOrder) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    const MainMenus& m = form->Menus;
    QStringList top;
    // The menu bar has only its three menus while no model window is open.
    for (const QAction* action : form->menuBar()->actions()) top << WithoutMnemonic(action->text());
    EXPECT_EQ(top, (QStringList{"File", "Window", "Help"}));
    EXPECT_EQ(Captions(m.FileMenu),
              (QStringList{"Projects", "-", "Models", "Symbol Libraries", "-", "Import Version 6 Model",
                           "-", "Print", "Print Setup...", "-", "Preferences", "-", "Exit"}));
    EXPECT_EQ(Captions(m.ProjectsMenu),
              (QStringList{"New Project", "Open Project", "Save Project", "-", "Close Project",
                           "Delete Project", "Import Project", "Export Project", "-", "Backup Database",
                           "Restore Backup"}));
    EXPECT_EQ(Captions(m.RestoreBackupMenu), (QStringList{"Project Database", "Main Database"}));
    EXPECT_EQ(Captions(m.ModelsMenu), (QStringList{"New Model", "Open Model", "-", "Save Model",
                                                  "Save As...", "-", "Close Model", "Delete Model"}));
    EXPECT_EQ(Captions(m.SymbolLibrariesMenu), (QStringList{"New Library", "Open Library", "Save Library",
                                                           "-", "Close Library", "Delete Library"}));
    EXPECT_EQ(Captions(m.WindowMenu), (QStringList{"Tile", "Cascade", "Arrange All", "-"}));
    EXPECT_EQ(Captions(m.HelpMenu),
              (QStringList{"Contents", "Search for Help On...", "-", "Email Technical Support",
                           "Check for Update", "Vesk's Web Site", "-", "About"}));
    // PopupMenu1 and ModelListPopupMenu are the main window's context menus; each caption here is
    // read without its mnemonic.
    EXPECT_EQ(Captions(m.PopupMenu1),
              (QStringList{" New Project", "Open Project", "Save Project", "Close Project", "-", "New Model",
                           "Open Model", "-", "Exit"}));
    EXPECT_EQ(Captions(m.ModelListPopupMenu), (QStringList{"New Model", "Open Model", "Delete Model"}));
}

// Every menu of the menu bar (with a regular and with a quick model window active) and every context
// menu: each item carries a mnemonic, and no two items of one menu share a letter.
TEST_F(MainFormTest, EveryMenuItemHasAMnemonicUniqueWithinItsMenu) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->show();
    TDataForm* regular = OpenModelWindow(*form, "Regular", true);
    TDataForm* quick = OpenModelWindow(*form, "Quick", true);
    // The second window switches to the quick menus, so a separate set of captions is checked in
    // that state.
    quick->UseQuickModelMenus(true);
    // Opening a model names its result views by its analysis, after the menus were built.
    regular->SetResultViewCaptions();
    TDataForm* distributions = OpenModelWindow(*form, "Monte Carlo", true);
    // A Monte Carlo model gets its own result view captions, which makes a third state for the
    // menus.
    distributions->Model.MonteCarlo = true;
    distributions->SetResultViewCaptions();

    QStringList faults;
    // One menu's items: path names the menu as the user reaches it.
    std::function<void(const QString&, const QList<QAction*>&)> check = [&](const QString& path,
                                                                             const QList<QAction*>& items) {
        // Maps each mnemonic letter to the first caption that used it within one menu; a second
        // caption with the same letter is reported together with the first.
        std::map<QChar, QString> owners;
        for (const QAction* action : items) {
            if (action->isSeparator()) continue;
            const QString caption = action->text();
            const std::optional<QChar> letter = MnemonicOf(caption);
            if (!letter)
                faults << path + " > " + caption + ": no mnemonic";
            else if (auto [owner, fresh] = owners.emplace(*letter, caption); !fresh)
                faults << path + " > " + caption + ": '" + *letter + "' also marks " + owner->second;
            // Submenus are checked as menus of their own, so a letter may repeat between a menu
            // and its submenu.
            if (QMenu* sub = QMenu::menuInAction(action))
                check(path + " > " + WithoutMnemonic(caption), sub->actions());
        }
    };
    const std::vector<std::pair<QString, TDataForm*>> states = {
        {"regular model", regular}, {"quick model", quick}, {"distributions", distributions}};
    for (const auto& [state, window] : states) {
        form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        // The Window menu is filled before the check, so its child entries are included.
        Q_EMIT form->Menus.WindowMenu->aboutToShow();
        ASSERT_GT(form->menuBar()->actions().size(), 3) << "the model window's menus are merged";
        check("menu bar (" + state + ")", form->menuBar()->actions());
        // In each state, the active model window's own context menus are checked too.
        for (QMenu* popup : {window->PopupMenu1, window->PopupModelMenu, window->OutputPopupMenu})
            check(popup->objectName(), popup->actions());
    }
    for (QMenu* popup : {form->Menus.PopupMenu1, form->Menus.ModelListPopupMenu})
        check(popup->objectName(), popup->actions());
    // Faults are gathered rather than asserted one by one, so a single failure lists all of them.
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST_F(MainFormTest, ToolbarsPanelAndStatusBarAreLaidOutInOrder) {
    std::unique_ptr<TMainForm> form = StartWithMasterDatabase();
    form->show();
    EXPECT_EQ(
        Buttons(form->findChild<QToolBar*>("ProjectBar")),
        (QStringList{"NewProjectBtn: New Project", "OpenProjectBtn: Open Project",
                     "CloseProjectBtn: Close Project", "-", "ListProjectBtn: Show List of Models in project",
                     "-", "HelpBtn: General help information", "ExitBtn: Exit"}));
    EXPECT_EQ(Buttons(form->findChild<QToolBar*>("ModelToolbar")),
              (QStringList{"NewModelBtn: New Model", "OpenModelBtn: Open Model", "CloseModelBtn: Close Model",
                           "SaveModelBtn: Save Model", "SaveAsBtn: Save As..", "RunBtn: Run Model",
                           "PrintModelBtn: Print"}));
    // Both toolbars in the top dock, the project toolbar first and without a caption.
    const QToolBar* projectBar = form->Menus.ProjectBar;
    const QToolBar* modelBar = form->Menus.ModelToolbar;
    EXPECT_EQ(form->toolBarArea(projectBar), Qt::TopToolBarArea);
    EXPECT_EQ(form->toolBarArea(modelBar), Qt::TopToolBarArea);
    EXPECT_LT(projectBar->x(), modelBar->x());
    EXPECT_TRUE(projectBar->windowTitle().isEmpty());
    EXPECT_EQ(form->Menus.RunBtn->statusTip(), "Run Model") << "hints show in the status bar";
    ASSERT_NE(form->findChild<QToolButton*>("RunBtn"), nullptr);

    EXPECT_EQ(form->windowTitle(), "QUELLIX");
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->MdiArea()->background().color(), QColor(0, 128, 128));
    EXPECT_EQ(form->statusBar()->objectName(), "StatusBar");
    EXPECT_TRUE(form->statusBar()->isVisible());

    EXPECT_FALSE(form->ProjectPanel->isVisible()) << "hidden until a project is open";
    EXPECT_EQ(form->ProjectPanel->width(), 472);
    auto* caption = form->ProjectPanel->findChild<QLabel*>("ModelsInProjectLabel");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Models in Project: ");
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(form->ProjectNameLabel->parentWidget(), form->ProjectPanel);
    QTableWidget* grid = form->ModelListGrid;
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Model #");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Title");
    // The number column is as wide as its header needs ("Model #" is not cut), at least 45.
    EXPECT_GE(grid->columnWidth(0), 45);
    EXPECT_GE(grid->columnWidth(0), grid->horizontalHeader()->sectionSizeHint(0));
    EXPECT_EQ(grid->columnWidth(1), 400);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
}

}  // namespace
}  // namespace quellix
