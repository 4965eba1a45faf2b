// The model window as the model commands of the main window open, save, close, delete and run it.
#include "app/forms/MainForm.h"
#include "controls/forms/CountEdit.h"
#include "engine/forms/FortranConvForm.h"
#include "model/records/ModelDefaults.h"
#include "model/storage/ModelStorage.h"
#include "model/units/Units.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/dialogs/forms/GeneralDataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "modelwindow/dialogs/forms/MonteCarloSimulationForm.h"
#include "model/forms/NewModelForm.h"
#include "modelwindow/dialogs/forms/RunForm.h"
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"
#include "platform/forms/Mnemonics.h"
#include "results/report/ReportBuilder.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/report/forms/ReportView.h"
#include "tests/engine/EngineModels.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextCursor>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// The version 6 input files read by the import test are taken from the source tree, so they need
// no copying into the build.
std::filesystem::path FixtureDir() {
    return test::SourceDir() / "tests/model/version6/fixtures";
}

// Shared set-up and small helpers for the model command tests. DataForm and Script, used
// throughout, come from MainFormTest.
class ModelCommandsTest : public MainFormTest {
  protected:
    // A main window with an empty project database open as project 1.
    std::unique_ptr<TMainForm> StartWithProject() {
        // The window is shown so that visibility checks, active-window handling and key events
        // behave as they do for a user. A hidden top-level window would leave its children
        // invisible.
        std::unique_ptr<TMainForm> main = StartWithBlankProject(4);
        main->show();
        return main;
    }

    // Windows closed in the tests are deleted later by Qt. Flushing the deferred deletes destroys
    // them at once, so QPointers to them read null before the checks that follow.
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // New Model with the picture at index chosen.
    static ScriptedInteraction::DialogDriver ChoosePicture(int index) {
        // The driver first asserts that OK is disabled, then asserts that selecting the picture
        // enables it. The picture must be chosen before OK can be pressed.
        return [index](QDialog& dialog) {
            auto& form = dynamic_cast<TNewModelForm&>(dialog);
            EXPECT_FALSE(form.OkBtn->isEnabled()) << "OK needs a picture";
            form.List->item(index)->setSelected(true);
            ASSERT_TRUE(form.OkBtn->isEnabled());
            form.OkBtn->click();
        };
    }

    // The caption is read from the parent MDI sub-window, which carries the title, not from the
    // form.
    static QString Caption(TDataForm& window) { return window.parentWidget()->windowTitle(); }

    // A new blank model window made runnable at the given output times (null if none opened).
    QPointer<TDataForm> NewRunnableModel(TMainForm& main, std::initializer_list<double> times);

    // An image of the main window to be looked at, in the build folder.
    static void SaveImage(TMainForm& main, const char* name) {
        // The image goes to a fixed folder under the build directory, created if missing. A fixed
        // size of 1200 by 800 makes images taken at different times match in layout.
        const fs::path images = test::BinaryDir() / "tests" / "modelwindow" / "artefacts";
        fs::create_directories(images);
        main.resize(1200, 800);
        EXPECT_TRUE(main.grab().save(QString::fromStdString((images / name).string()), "PNG")) << name;
    }
};

// Each case maps a picture index in the chooser to the model type stored in the database, and says
// whether the model opens with the quick-model menus.
TEST_F(ModelCommandsTest, NewModelOfEachTypeIsStoredWithItsMenusAndCaption) {
    struct Case {
        int Picture;
        int StoredType;
        bool Quick;
    };
    // Picture order: Wizard, Primary & Secondary Landfill, Blank, Vertical, Primary Landfill, Horizontal.
    const std::vector<Case> cases = {{0, 0, false}, {1, 3, true}, {2, 6, false},
                                     {3, 2, true},  {4, 4, true}, {5, 1, true}};
    std::unique_ptr<TMainForm> main = StartWithProject();
    // The project starts empty, so each new model takes the next number from 1. The counter
    // predicts both its ModelID and how many models are stored.
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        Script.ExpectDialog("NewModelForm", ChoosePicture(c.Picture));
        // A new quick model opens its editor, then asks for its run parameters.
        if (c.Quick)
            Script.ExpectDialog(c.StoredType == 3 ? "PrimarySecondaryLinerForm" : "PrimaryLinerLandfillForm",
                                ScriptedInteraction::Rejecting());
        // A quick model asks for two dialogs in turn, its editor and then Run Parameters. Both are
        // rejected here, and the model must still be created and stored.
        if (c.Quick) Script.ExpectDialog("RunForm", ScriptedInteraction::Rejecting());
        // A wizard model is walked through the wizard, here cancelled at once.
        if (c.Picture == 0) Script.ExpectDialog("WizardForm", ScriptedInteraction::Rejecting());
        main->NewModelBtnClick();
        Script.Verify();
        ASSERT_FALSE(DataForm.isNull()) << "picture " << c.Picture;
        TDataForm& window = *DataForm;
        EXPECT_EQ(window.Model.ModelID, number);
        EXPECT_EQ(Caption(window), QString("Model #%1  :  Untitled").arg(number));
        EXPECT_EQ(window.QuickModelMenus(), c.Quick) << "picture " << c.Picture;
        EXPECT_EQ(window.Model.GeneralData.ModelType, c.StoredType);
        // A new model is written to the database as it is created, so it counts as saved and can
        // be read back straight away.
        EXPECT_TRUE(window.Model.DataSaved);
        // The project's model list panel is hidden while a model window is open.
        EXPECT_TRUE(main->ProjectPanel->isHidden());

        ModelDocument stored;
        ReadModel(main->DataDB, number, stored);
        EXPECT_EQ(stored.GeneralData.ModelType, c.StoredType) << "picture " << c.Picture;
        EXPECT_EQ(ReadModelList(main->DataDB).size(), static_cast<std::size_t>(number));
        // The main menu bar carries this window's menus while it is active.
        const QList<QAction*> bar = main->menuBar()->actions();
        // A quick model's data entry menu carries a different object name from a regular model's,
        // so the name to look for depends on the case.
        const QString dataEntry = c.Quick ? "MenuItem1" : "DataEntryMenu";
        EXPECT_TRUE(
            std::any_of(bar.begin(), bar.end(), [&](QAction* a) { return a->objectName() == dataEntry; }));
        // The feature flags are checked in each of the four menus that can show them; a new model
        // has decay checked in none.
        for (int menu = 0; menu < 4; ++menu)
            EXPECT_FALSE(window.FeatureChecked(SpecialFeature::Decay, menu)) << "a new model has no decay";
    }
    // Only the active window's menus are in the bar: one Data Entry menu.
    const QList<QAction*> bar = main->menuBar()->actions();
    // After six windows have been opened, the menu bar must still hold a single data entry menu of
    // either name.
    EXPECT_EQ(std::count_if(bar.begin(), bar.end(),
                            [](QAction* a) {
                                return a->objectName() == "DataEntryMenu" || a->objectName() == "MenuItem1";
                            }),
              1);

    // Cancel opens nothing.
    Script.ExpectDialog("NewModelForm", ScriptedInteraction::Rejecting());
    main->NewModelBtnClick();
    // A cancelled chooser stores nothing, so the count stays at the six models of the cases.
    EXPECT_EQ(ReadModelList(main->DataDB).size(), cases.size());
}

TEST_F(ModelCommandsTest, StoredMonteCarloModelReopensWithDistributionViewsAndChecks) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    // The model is written straight to the database, without dialogs. One result time with one
    // depth gives it results to show when it opens.
    ModelDocument doc;
    SetModelDefaults(doc, main->Preferences, 3);
    doc.GeneralData.Title = "Monte";
    doc.MonteCarlo = true;
    doc.NSim = 5;
    doc.DecayPresent = true;
    doc.OutputData.nTimes = 1;
    doc.OutputData.nDepths = 1;
    doc.OutputData.Times.resize(1);
    doc.OutputData.Times[0].Time = 10;
    doc.OutputData.Times[0].Depths.resize(1);
    SaveModel(main->DataDB, 3, doc);

    // The first argument is project 1, the project opened by StartWithProject; the second is the
    // model number given to SaveModel.
    TDataForm* window = main->OpenModel(1, 3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Caption(*window), "Model #3  :  Monte");
    // Menu texts are compared without their mnemonic markers, so only the wording counts.
    EXPECT_EQ(WithoutMnemonic(window->ConcentrationvsDepthItems[0]->text()),
              "Distribution of peak concentration");
    EXPECT_EQ(WithoutMnemonic(window->ConcentrationvsTimeItems[1]->text()),
              "Distribution of time of peak concentration");
    EXPECT_EQ(WithoutMnemonic(window->DepthvsTimeItems[0]->text()), "Distribution of variable");
    // Distributions have no flux view, so the flux item of the Output menu is hidden.
    EXPECT_FALSE(window->FluxvsTimeItems[0]->isVisible());
    EXPECT_EQ(window->ViewButtons[0]->toolTip(), "Display distribution of peak concentration");
    // Both chart toolbars offer what the Output menu offers: the three distributions and no flux.
    for (const auto* buttons : {&window->ViewButtons, &window->ReportButtons}) {
        EXPECT_EQ((*buttons)[0]->text(), "Peak Concentration");
        EXPECT_EQ((*buttons)[1]->text(), "Peak Time");
        EXPECT_EQ((*buttons)[2]->text(), "Variable");
        EXPECT_FALSE((*buttons)[3]->isVisible());
        EXPECT_TRUE((*buttons)[4]->isVisible());
    }
    // The stored Monte Carlo and decay flags set the feature checks in all four menus; passive
    // sink, never set, stays unchecked in all of them.
    for (int menu = 0; menu < 4; ++menu) {
        EXPECT_TRUE(window->FeatureChecked(SpecialFeature::MonteCarlo, menu));
        EXPECT_TRUE(window->FeatureChecked(SpecialFeature::Decay, menu));
        EXPECT_FALSE(window->FeatureChecked(SpecialFeature::PassiveSink, menu));
    }
    EXPECT_TRUE(window->Model.DataSaved);
    // isVisibleTo is used rather than isVisible so the check holds whether or not the window is on
    // screen. View 4 is the report.
    EXPECT_TRUE(window->WPRichText->isVisibleTo(window)) << "Initial Chart 4 shows the report for results";
    EXPECT_EQ(window->Model.OutputView, 4);
}

// An opened model window, restored from maximised, takes most of the area; Ctrl+F4 closes it as Ctrl+W does.
TEST_F(ModelCommandsTest, ARestoredModelWindowHasAUsableSizeAndCtrlF4ClosesIt) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    // A main window of 1200 by 900 gives an MDI area larger than 640 by 480, so the size floor
    // checked below is the full 640 by 480.
    main->resize(1200, 900);
    // Key sequences reach the window's shortcuts only while the main window is the active window.
    QApplication::setActiveWindow(main.get());
    ModelDocument doc;
    SetModelDefaults(doc, main->Preferences, 3);
    SaveModel(main->DataDB, 3, doc);
    // The same model is opened and closed once per key sequence. Each pass must start from a
    // window that the previous pass destroyed.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        TDataForm* window = main->OpenModel(1, 3);
        ASSERT_NE(window, nullptr);
        auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(child, nullptr);
        child->showNormal();
        const QSize area = main->MdiArea()->viewport()->size();
        // The restored child must be at least 640 by 480, or the whole area when the area is
        // smaller. With an 1180 by 820 viewport that means at least 640 by 480.
        EXPECT_GE(child->width(), std::min(area.width(), 640));
        EXPECT_GE(child->height(), std::min(area.height(), 480));
        window->setFocus();
        QTest::keySequence(main->windowHandle(), keys);
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
        // Deleting the closed window before the next pass lets OpenModel build a new window rather
        // than find the old one.
        DeleteLater();
    }
}

TEST_F(ModelCommandsTest, TheActiveModelWindowShowsNoCopyButtonOnItsChartToolbar) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    ModelDocument doc;
    SetModelDefaults(doc, main->Preferences, 3);
    SaveModel(main->DataDB, 3, doc);
    TDataForm* window = main->OpenModel(1, 3);
    ASSERT_NE(window, nullptr);
    // FormActivate is called directly so the toolbar is set up as on activation, without depending
    // on the window manager.
    window->FormActivate();
    // The Copy action is looked up by object name inside the chart widget, since it is not
    // reachable as a member.
    auto* copy = window->Graph->findChild<QAction*>(QStringLiteral("CopyBtnAction"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());
}

TEST_F(ModelCommandsTest, AModelWhoseStoredResultsDoNotBackTheirCountsOpensWithoutThem) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    ModelDocument stored;
    SetModelDefaults(stored, main->Preferences, 4);
    stored.GeneralData.Title = "Damaged";
    stored.MonteCarlo = true;
    stored.All = true;
    stored.NSim = 2;
    // Two rows of stored results are written for the two simulations.
    stored.MonteResultData.Conc = {{{1.0, 2.0}}, {{3.0, 4.0}}};
    SaveModel(main->DataDB, 4, stored);
    // The raw update raises only the simulation count, leaving the result rows as they were. The
    // stored counts then exceed the stored results.
    main->DataDB.Execute("UPDATE \"Monte\" SET \"NSim\" = 20000000");

    Script.ExpectMessage("Damaged Model",
                         "The model's stored results are incomplete; they have been dropped.",
                         MessageAnswer::Ok);
    // Opening shows the message, drops the results and keeps the input. The model still counts as
    // saved, because the stored input is unchanged.
    TDataForm* window = main->OpenModel(1, 4);
    Script.Verify();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Model.GeneralData.Title, "Damaged");
    EXPECT_EQ(window->Model.NSim, 20000000) << "the input as stored";
    EXPECT_TRUE(window->Model.MonteResultData.Conc.empty());
    EXPECT_TRUE(window->Model.DataSaved);
}

TEST_F(ModelCommandsTest, ImportingEachVersion6FixtureStoresAModel) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    const std::vector<std::string> files = {"v6-older.in", "v6-older-periods.in", "v6-sectioned.in",
                                            "v6-sectioned-periods.in"};
    int number = 0;
    for (const std::string& name : files) {
        ++number;
        // Each import answers the file dialog titled "Open Input Dataset" with the next fixture.
        // Models are numbered from 1 in the order imported.
        Script.ExpectOpenFile(FixtureDir() / name, QString("Open Input Dataset"));
        main->Version6MenuItemClick();
        // A file read only in part says where it stopped; the fixtures read whole.
        Script.Verify();
        ASSERT_FALSE(DataForm.isNull()) << name;
        EXPECT_EQ(DataForm->Model.ModelID, number) << name;
        EXPECT_TRUE(DataForm->Model.DataSaved) << name;
        ModelDocument stored;
        ReadModel(main->DataDB, number, stored);
        EXPECT_EQ(stored.GeneralData.Title, DataForm->Model.GeneralData.Title) << name;
        EXPECT_EQ(stored.LayerList.size(), DataForm->Model.LayerList.size()) << name;
        EXPECT_FALSE(stored.LayerList.empty()) << name;
        // Only this fixture comes with a companion file. It alone opens with the quick-model menus
        // and is stored as landfill type 3 or 4.
        const bool landfill = name == "v6-older-periods.in";  // the one with a .fil companion
        EXPECT_EQ(DataForm->QuickModelMenus(), landfill) << name;
        if (landfill) {
            EXPECT_TRUE(stored.GeneralData.ModelType == 3 || stored.GeneralData.ModelType == 4);
        }
    }
}

TEST_F(ModelCommandsTest, ImportVersion6ErrorsWithoutProjectAndWithMissingFile) {
    // With only the master database open there is no project to import into, so the command must
    // refuse with its message.
    std::unique_ptr<TMainForm> main = StartWithMasterDatabase();
    Script.ExpectMessage(
        "Error",
        "Version 6 Model needs to be imported into a project.\nCreate or open a project and try again.",
        MessageAnswer::Ok);
    main->Version6MenuItemClick();
    Script.Verify();

    // Reassigning main destroys the first main window and starts a new one that has a project.
    main = StartWithProject();
    Script.ExpectOpenFile(Root / "missing.in");
    Script.ExpectMessage("Error", "Cannot open input file.", MessageAnswer::Ok);
    main->Version6MenuItemClick();
    Script.Verify();
    // A file that cannot be opened leaves no window and stores no model.
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(ReadModelList(main->DataDB).empty());
}

TEST_F(ModelCommandsTest, SaveAsCopiesUnderNextNumberAndKeepsTheOldRows) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    TDataForm* window = DataForm;
    ASSERT_NE(window, nullptr);
    // The dialog offers the current title and the next free number, 2, and the number cannot be
    // edited. Only the title is changed before OK.
    Script.ExpectDialog("SaveAsForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TSaveAsForm&>(dialog);
        EXPECT_EQ(form.TitleE->text(), "Untitled");
        EXPECT_EQ(form.ModelNumE->text(), "2");
        EXPECT_FALSE(form.ModelNumE->isEnabled());
        form.TitleE->setText("Copy");
        form.OKBtn->click();
    });
    main->SaveAsClick();
    Script.Verify();
    // The open window now shows the copy, model 2, under its new title.
    EXPECT_EQ(Caption(*window), "Model #2  :  Copy");
    const std::vector<SModelList> list = ReadModelList(main->DataDB);
    // Model 1 keeps its row and its old title; the copy is added as a second row. The list holds
    // model numbers as strings.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Title, "Untitled");
    EXPECT_EQ(list[1].ModelID, "2");
    EXPECT_EQ(list[1].Title, "Copy");
}

TEST_F(ModelCommandsTest, CloseAsksAboutAnUnsavedModelAndSavesOnYes) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    ASSERT_FALSE(DataForm.isNull());
    // The title is changed and the model marked unsaved directly on the model. The close then has
    // something to ask about without a dialog.
    DataForm->Model.GeneralData.Title = "Edited";
    DataForm->Model.DataSaved = false;
    Script.ExpectMessage("Data Not Saved", "Edited has not been saved. Save data now?", MessageAnswer::Yes);
    main->CloseMenuItemClick();
    Script.Verify();
    DeleteLater();
    EXPECT_TRUE(DataForm.isNull());
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(main->ProjectPanel->isHidden()) << "the last window closed shows the model list";
    EXPECT_EQ(ReadModelList(main->DataDB).at(0).Title, "Edited");
    // Closing with Yes also refreshes the project's model grid, whose second column shows the
    // saved title.
    EXPECT_EQ(main->ModelListGrid->rowCount(), 1);
    EXPECT_EQ(main->ModelListGrid->item(0, 1)->text(), "Edited");
}

TEST_F(ModelCommandsTest, CancelAtTheCloseQuestionKeepsTheWindowAndItsChange) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    ASSERT_FALSE(DataForm.isNull());
    DataForm->Model.GeneralData.Title = "Edited";
    DataForm->Model.DataSaved = false;
    Script.ExpectMessage("Data Not Saved", "Edited has not been saved. Save data now?",
                         MessageAnswer::Cancel);
    main->CloseMenuItemClick();
    Script.Verify();
    DeleteLater();
    ASSERT_FALSE(DataForm.isNull());
    // Cancel leaves the model exactly as edited and still unsaved. The database keeps the title it
    // had before.
    EXPECT_FALSE(DataForm->Model.DataSaved);
    EXPECT_EQ(DataForm->Model.GeneralData.Title, "Edited");
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
    EXPECT_NE(ReadModelList(main->DataDB).at(0).Title, "Edited") << "nothing was saved";
}

// The ways a user closes a model window, and the question each asks about a changed model.
enum class CloseWay {
    CloseModel,
    PopupClose,
    CloseBox,
    CtrlF4,
    WindowMenu,
    MenuBarCloseButton,
    CloseProject,
    Exit
};

struct CloseWayCase {
    const char* Name;
    CloseWay Way;
    const char* Question;
};

// The question is matched as written. Closing the project or exiting asks "Save Data now?" with a
// capital D, while closing a single window asks "Save data now?".
const CloseWayCase kCloseWays[] = {
    {"CloseModel", CloseWay::CloseModel, "Edited has not been saved. Save data now?"},
    {"PopupClose", CloseWay::PopupClose, "Edited has not been saved. Save data now?"},
    {"CloseBox", CloseWay::CloseBox, "Edited has not been saved. Save data now?"},
    {"CtrlF4", CloseWay::CtrlF4, "Edited has not been saved. Save data now?"},
    {"WindowMenu", CloseWay::WindowMenu, "Edited has not been saved. Save data now?"},
    {"MenuBarCloseButton", CloseWay::MenuBarCloseButton, "Edited has not been saved. Save data now?"},
    {"CloseProject", CloseWay::CloseProject, "Edited has not been saved. Save Data now?"},
    {"Exit", CloseWay::Exit, "Edited has not been saved. Save Data now?"},
};

// GoogleTest uses this to print a parameter in failure messages, by its name rather than as raw
// bytes.
void PrintTo(const CloseWayCase& closeCase, std::ostream* out) {
    *out << closeCase.Name;
}

// Each test gets one way of closing and one answer, drawn from the combined parameter lists below.
class CloseWayTest : public ModelCommandsTest,
                     public ::testing::WithParamInterface<std::tuple<CloseWayCase, MessageAnswer>> {
  protected:
    // Performs one way of closing on the given window. The window's MDI sub-window is found first,
    // since several ways act on it rather than on the form.
    static void Close(TMainForm& main, TDataForm& window, CloseWay way) {
        auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget());
        ASSERT_TRUE(child);
        switch (way) {
            case CloseWay::CloseModel:
                main.CloseMenuItemClick();
                break;
            case CloseWay::PopupClose:
                window.ClosePopupMenuItemClick();
                break;
            case CloseWay::CloseBox:
                child->close();
                break;
            case CloseWay::CtrlF4:
                // The key click reaches the window's shortcut only while the main window is
                // active.
                QApplication::setActiveWindow(&main);
                QTest::keyClick(child, Qt::Key_F4, Qt::ControlModifier);
                break;
            case CloseWay::WindowMenu: {
                QAction* close = nullptr;
                // The system menu's Close item is found by its standard Close key sequence, not by
                // its text. The last match is kept.
                for (QAction* action : child->systemMenu()->actions())
                    if (action->shortcut() == QKeySequence(QKeySequence::Close)) close = action;
                ASSERT_TRUE(close) << "the window menu has its Close item";
                close->trigger();
                break;
            }
            case CloseWay::MenuBarCloseButton: {
                // A maximised child's buttons stand at the right end of the menu bar, Close the last.
                ASSERT_TRUE(child->isMaximized());
                QWidget* buttons = main.menuBar()->cornerWidget(Qt::TopRightCorner);
                ASSERT_TRUE(buttons);
                ASSERT_TRUE(buttons->isVisible());
                // The click lands 4 pixels from the right edge, halfway down the corner widget.
                // That is where Close, the last of a maximised child's buttons, stands.
                const QPoint at(buttons->width() - 4, buttons->height() / 2);
                QTest::mouseClick(buttons, Qt::LeftButton, {}, at);
                break;
            }
            case CloseWay::CloseProject:
                main.CloseProjectBtnClick();
                break;
            case CloseWay::Exit:
                main.ExitMenuItenClick();
                break;
        }
    }
};

TEST_P(CloseWayTest, EachWayOfClosingAChangedModelWindowAsksAndFollowsTheAnswer) {
    const auto& [closeCase, answer] = GetParam();
    std::unique_ptr<TMainForm> main = StartWithProject();
    // The path is kept so that a second connection can read afterwards what reached the file,
    // apart from main's own connection.
    const fs::path projectFile = main->DataDB.Path();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    ASSERT_FALSE(DataForm.isNull());
    QPointer<TDataForm> window = DataForm.data();
    window->Model.GeneralData.Title = "Edited";
    // A second changed field, beyond the title, lets the Yes case confirm that the whole model was
    // written.
    window->Model.ExecuteData.NTimes = 7;
    window->Model.DataSaved = false;

    Script.ExpectMessage("Data Not Saved", closeCase.Question, answer);
    Close(*main, *window, closeCase.Way);
    // Queued events are handled first, so a close that was posted completes. Then the deferred
    // deletes run, so a closed window is truly gone before the checks.
    QCoreApplication::processEvents();
    DeleteLater();
    Script.Verify();

    Database stored;
    stored.Open(projectFile);
    // The project holds the one new model, so its title is in row 0.
    const std::string storedTitle = ReadModelList(stored).at(0).Title;
    if (answer == MessageAnswer::Cancel) {
        ASSERT_FALSE(window.isNull()) << "Cancel keeps the window";
        EXPECT_FALSE(window->Model.DataSaved);
        EXPECT_EQ(window->Model.GeneralData.Title, "Edited");
        EXPECT_EQ(window->Model.ExecuteData.NTimes, 7) << "and its change";
        EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
        EXPECT_NE(storedTitle, "Edited") << "nothing was saved";
        // Exit must stop at Cancel and leave the main window up.
        EXPECT_TRUE(main->isVisible()) << "Exit stops at Cancel";
    } else {
        EXPECT_TRUE(window.isNull()) << "the window has gone";
        EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
        if (answer == MessageAnswer::Yes) {
            EXPECT_EQ(storedTitle, "Edited") << "Yes saves the change";
            ModelDocument reread = ModelDocument();
            ReadModel(stored, 1, reread);
            EXPECT_EQ(reread.ExecuteData.NTimes, 7);
        } else {
            EXPECT_NE(storedTitle, "Edited") << "No lets the change go";
        }
    }
    // Closing the project or exiting closes more than the window, so the model list and the
    // disabled Close Model item are checked only for the single-window ways.
    if (closeCase.Way != CloseWay::Exit && closeCase.Way != CloseWay::CloseProject &&
        answer != MessageAnswer::Cancel) {
        EXPECT_FALSE(main->ProjectPanel->isHidden()) << "the last window closed shows the model list";
        EXPECT_FALSE(main->Menus.CloseModelMenuItem->isEnabled());
    }
}

// A save that fails at the close box's question keeps the window and its change.
TEST_F(ModelCommandsTest, CloseBoxKeepsTheWindowWhenTheSaveFails) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    QPointer<TDataForm> window = DataForm.data();
    ASSERT_TRUE(window);
    window->Model.GeneralData.Title = "Edited";
    window->Model.DataSaved = false;
    // Dropping the table makes the save that follows Yes throw. The expected exception names the
    // table.
    main->DataDB.Execute("DROP TABLE \"General\"");
    Script.ExpectMessage("Data Not Saved", "Edited has not been saved. Save data now?", MessageAnswer::Yes);
    Script.ExpectException("General", TextMatch::Contains);
    // close returns false because the window refused to close after the failed save.
    EXPECT_FALSE(window->parentWidget()->close());
    QCoreApplication::processEvents();
    DeleteLater();
    Script.Verify();
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->Model.DataSaved);
    EXPECT_EQ(window->Model.GeneralData.Title, "Edited");
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 1);
}

// Eight ways times three answers give twenty-four tests. Each is named by its way followed by its
// answer, such as "CtrlF4No".
INSTANTIATE_TEST_SUITE_P(Ways, CloseWayTest,
                         ::testing::Combine(::testing::ValuesIn(kCloseWays),
                                            ::testing::Values(MessageAnswer::Cancel, MessageAnswer::No,
                                                              MessageAnswer::Yes)),
                         [](const ::testing::TestParamInfo<CloseWayTest::ParamType>& param) {
                             const MessageAnswer answer = std::get<1>(param.param);
                             const char* reply = answer == MessageAnswer::Cancel ? "Cancel"
                                                 : answer == MessageAnswer::No   ? "No"
                                                                                 : "Yes";
                             return std::string(std::get<0>(param.param).Name) + reply;
                         });

TEST_F(ModelCommandsTest, DeleteModelRefusesWithOpenWindowsAndDeletesAfterItsQuestion) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    // Delete refuses while any model window is open. The window is then closed and deleted so the
    // later deletes can go ahead.
    Script.ExpectMessage("Delete Model", "Please close Opened Models/Libraries before using Delete.",
                         MessageAnswer::Ok);
    main->DeleteModelMenuItemClick();
    Script.Verify();
    main->CloseMenuItemClick();
    DeleteLater();

    auto answering = [](bool yes) {
        return [yes](QDialog& dialog) {
            auto& form = dynamic_cast<TDeleteModelForm&>(dialog);
            // The chooser lists the models in four columns, with model 1 in the first row. OK is
            // always pressed; the Yes or No to the message that follows decides the delete.
            ASSERT_EQ(form.ModelList->columnCount(), 4);
            EXPECT_EQ(form.ModelList->item(0, 0)->text(), "1");
            form.OKBtn->click();
            (void)yes;
        };
    };
    Script.ExpectDialog("DeleteModelForm", answering(false));
    Script.ExpectMessage("Delete Model?", "Model Title: Untitled", MessageAnswer::No);
    main->DeleteModelMenuItemClick();
    Script.Verify();
    EXPECT_EQ(ReadModelList(main->DataDB).size(), 1u) << "No deletes nothing";

    Script.ExpectDialog("DeleteModelForm", answering(true));
    Script.ExpectMessage("Delete Model?", "Model Title: Untitled", MessageAnswer::Yes);
    main->DeleteModelMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(ReadModelList(main->DataDB).empty());
    // The delete also empties the project's model grid.
    EXPECT_EQ(main->ModelListGrid->rowCount(), 0);
}

TEST_F(ModelCommandsTest, OpenModelChooserOpensTheChosenModel) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    for (int i = 0; i < 2; ++i) {
        Script.ExpectDialog("NewModelForm", ChoosePicture(2));
        main->NewModelBtnClick();
    }
    // Model 2's window is closed, so that the chooser opens it (an open one is only brought forward).
    main->CloseMenuItemClick();
    DeleteLater();
    Script.ExpectDialog("OpenModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TOpenModelForm&>(dialog);
        // End moves the selection to the last model, number 2, before OK opens it.
        form.EndBtn->click();
        form.OKBtn->click();
    });
    main->OpenModelPopup();
    Script.Verify();
    ASSERT_FALSE(DataForm.isNull());
    EXPECT_EQ(DataForm->Model.ModelID, 2);
    // Model 1's window is still open, so there are two sub-windows with the reopened model 2.
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
}

// A model the engine can run: the new-model defaults with one output time.
void MakeRunnable(ModelDocument& model, double time) {
    // MaxConc is set to 0, unlike the search-limit cases further down that set it to 1 with a low
    // and a high time.
    model.ExecuteData.MaxConc = 0;
    model.ExecuteData.NTimes = 1;
    model.ExecuteTimesList.resize(1);
    model.ExecuteTimesList[0].Time = time;
}

// Creates a Blank model and gives it every time in the list; for example, {10, 20} gives NTimes 2
// with times 10 and 20. The list must not be empty, because its first element is read.
QPointer<TDataForm> ModelCommandsTest::NewRunnableModel(TMainForm& main, std::initializer_list<double> times) {
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main.NewModelBtnClick();
    QPointer<TDataForm> window = DataForm.data();
    // If no window opened, the null pointer is returned for the caller to assert on.
    if (!window) return window;
    MakeRunnable(window->Model, *times.begin());
    window->Model.ExecuteData.NTimes = static_cast<int>(times.size());
    window->Model.ExecuteTimesList.resize(times.size());
    int i = 0;
    for (double time : times) window->Model.ExecuteTimesList[i++].Time = time;
    return window;
}

TEST_F(ModelCommandsTest, RunFromTheFirstWindowChangesOnlyTheFirstModel) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> first = NewRunnableModel(*main, {10});
    QPointer<TDataForm> second = NewRunnableModel(*main, {10});
    ASSERT_TRUE(first && second && first != second);
    // The second model's results are copied before the run, so they can be compared afterwards.
    const SOutput secondBefore = second->Model.OutputData;

    // The second window was opened last and is active; Run from the first window's own menu.
    first->Run1Click();
    Script.Verify();
    EXPECT_GT(first->Model.OutputData.nTimes, 0) << "the first model has results";
    // Fresh results are not yet stored, so the first model counts as unsaved. The untouched second
    // model stays saved.
    EXPECT_FALSE(first->Model.DataSaved);
    EXPECT_TRUE(first->WPRichText->isVisibleTo(first)) << "Initial Chart 4: the report";
    EXPECT_EQ(second->Model.OutputData, secondBefore) << "the second model is untouched";
    EXPECT_TRUE(second->Model.DataSaved);
    ASSERT_FALSE(FortranConvForm.isNull());
    EXPECT_TRUE(FortranConvForm->isHidden()) << "the Run Model window is hidden after the run";
}

// The text of the first page of a PDF, through pdftotext.
std::string PdfText(const fs::path& pdf) {
    // The text file is written beside the PDF, with the same name and a .txt extension.
    const fs::path text = fs::path(pdf).replace_extension(".txt");
    // Only the first page is converted, keeping its layout. The paths are quoted so that spaces in
    // them survive the shell.
    const std::string command = "pdftotext -l 1 -layout '" + pdf.string() + "' '" + text.string() + "'";
    // On failure the returned text names the file. It then fails the prefix check and shows in the
    // failure message.
    if (std::system(command.c_str()) != 0) return "(pdftotext failed on " + pdf.string() + ")";
    std::ifstream in(text);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with its runs of white space (line breaks of the page among them) made single blanks.
std::string Simplified(const std::string& text) {
    // simplified turns every run of white space into one blank and trims the ends, so a line
    // broken on the page compares equal to the one-line text.
    return QString::fromStdString(text).simplified().toStdString();
}

TEST_F(ModelCommandsTest, ResultsOfChangedInputsAreMarkedInTheReportAndAfterReopening) {
    const std::string stale(ReportBuilder::kStaleResultsText);
    // ListOutput writes the report again from the model before its text is read, so the text
    // reflects the current state.
    const auto reportText = [](TDataForm& window) {
        window.ListOutput();
        return window.WPRichText->Document().toPlainText().toStdString();
    };
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> window = NewRunnableModel(*main, {10});
    ASSERT_TRUE(window);
    const int id = window->Model.ModelID;
    window->Run1Click();
    Script.Verify();
    ASSERT_GT(window->Model.OutputData.nTimes, 0);
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results");
    EXPECT_EQ(reportText(*window).find(stale), std::string::npos) << "results of the inputs shown";

    // Run Parameters takes a time of 0; the run refuses it and the results stay those of time 10.
    Script.ExpectDialog("RunForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TRunForm&>(dialog);
        // The time is set to 0 on the dialog's own list and the dialog is accepted, taking a value
        // the run then refuses.
        form.ExecuteTimesList.at(0).Time = 0;
        form.accept();
    });
    window->RunParametersMenuItemClick();
    // The refused run shows its message, then reopens Run Parameters, which is rejected. The
    // results of time 10 stay but are marked stale.
    Script.ExpectMessage("Incorrect Times", "All times must be greater than zero.", MessageAnswer::Ok);
    Script.ExpectDialog("RunForm", ScriptedInteraction::Rejecting());
    window->Run1Click();
    Script.Verify();
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
    // rfind with position 0 finds the line only at the start, so a result of 0 means the report
    // begins with it.
    EXPECT_EQ(reportText(*window).rfind(stale, 0), 0u) << "the report begins with the line";
    SaveImage(*main, "stale-results-report.png");

    // Its PDF and its print begin with it too.
    Script.ExpectSaveFile(Root / "report.pdf");
    window->WPRichText->SaveReport(ReportFileFormat::Pdf);
    const fs::path printed = Root / "printed.pdf";
    // The print driver sends the output to a PDF file, so the printed report can be read back like
    // the saved one.
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
    });
    window->WPRichText->PrintReport();
    Script.Verify();
    for (const fs::path& pdf : {Root / "report.pdf", printed})
        EXPECT_EQ(Simplified(PdfText(pdf)).rfind(stale, 0), 0u) << pdf << ":\n" << PdfText(pdf);

    // Saved and opened again, the model still says that its results are not those of its inputs.
    main->SaveModelBtnClick();
    main->CloseMenuItemClick();
    DeleteLater();
    ASSERT_TRUE(window.isNull());
    TDataForm* reopened = main->OpenModel(1, id);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->Model.ResultsStale);
    EXPECT_EQ(reopened->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
    EXPECT_EQ(reportText(*reopened).rfind(stale, 0), 0u);

    // A run clears it, and so does the next opening.
    reopened->Model.ExecuteTimesList.at(0).Time = 10;
    reopened->Run1Click();
    main->SaveModelBtnClick();
    main->CloseMenuItemClick();
    DeleteLater();
    reopened = main->OpenModel(1, id);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->OutputTitleLabel->text(), "Model Results");
    EXPECT_EQ(reportText(*reopened).find(stale), std::string::npos);
}

// A report on show while an input changes is written again at once: what it shows, saves as PDF and
// prints lists the new input under the line that its results need to be recalculated.
TEST_F(ModelCommandsTest, AReportOnShowIsWrittenAgainWhenAnInputChanges) {
    const std::string stale(ReportBuilder::kStaleResultsText);
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> window = NewRunnableModel(*main, {10});
    ASSERT_TRUE(window);
    window->Run1Click();
    Script.Verify();
    ASSERT_TRUE(window->WPRichText->isVisibleTo(window)) << "Initial Chart 4: the report";
    // Reads the report as plain text at the moment it is called, so each check sees the document
    // as it then is.
    const auto shown = [&] { return window->WPRichText->Document().toPlainText().toStdString(); };
    EXPECT_EQ(shown().find(stale), std::string::npos);

    Script.ExpectDialog("GeneralDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TGeneralDataForm&>(dialog);
        form.Title->setText("Cell 7 after the change");
        form.OkBtn->click();
    });
    window->GeneralDataMenuItemClick();
    Script.Verify();
    // Changing the title marks the results stale. The report on show is written again with the
    // line first and the new title in it.
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
    EXPECT_EQ(shown().rfind(stale, 0), 0u) << "the report on screen begins with the line";
    EXPECT_NE(shown().find("Cell 7 after the change"), std::string::npos) << "and lists the new input";
    SaveImage(*main, "report-after-an-input-change.png");

    Script.ExpectSaveFile(Root / "changed.pdf");
    window->WPRichText->SaveReport(ReportFileFormat::Pdf);
    const fs::path printed = Root / "changed-printed.pdf";
    Script.ExpectPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
    });
    window->WPRichText->PrintReport();
    Script.Verify();
    for (const fs::path& pdf : {Root / "changed.pdf", printed}) {
        const std::string text = Simplified(PdfText(pdf));
        EXPECT_EQ(text.rfind(stale, 0), 0u) << pdf << ":\n" << text;
        EXPECT_NE(text.find("Cell 7 after the change"), std::string::npos) << pdf;
    }

    // A chart on show stays: the report is written when it is asked for.
    window->ShowView(0);
    ASSERT_TRUE(window->WPRichText->isHidden());
    Script.ExpectDialog("GeneralDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TGeneralDataForm&>(dialog);
        form.Title->setText("Cell 8");
        form.OkBtn->click();
    });
    window->GeneralDataMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(window->WPRichText->isHidden());
    // The stored view stays 0, the chart.
    EXPECT_EQ(window->Model.OutputView, 0);
}

// The views a window offers follow its analysis as soon as Monte Carlo simulation is switched on or off:
// the Output menu, the results popup and both chart toolbars, and the chart on show, are those the model
// has when it is opened again. Distributions have no flux chart: neither offered nor drawn.
TEST_F(ModelCommandsTest, MonteCarloSwitchedOnAndOffInAnOpenWindowChangesItsViewsAtOnce) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    // Two times, so that there is a flux chart.
    QPointer<TDataForm> window = NewRunnableModel(*main, {10, 20});
    ASSERT_TRUE(window);
    window->Run1Click();
    Script.Verify();
    // Checks the Output menu and the results popup (menus 0 and 1), the popup's flux action, and
    // both toolbars, for one kind of results.
    const auto expectViews = [](TDataForm& form, bool distributions) {
        SCOPED_TRACE(distributions ? "distributions" : "regular");
        for (int menu = 0; menu < 2; ++menu) {
            EXPECT_EQ(WithoutMnemonic(form.ConcentrationvsDepthItems[menu]->text()),
                      distributions ? "Distribution of peak concentration" : "Concentration vs depth");
            EXPECT_EQ(WithoutMnemonic(form.ConcentrationvsTimeItems[menu]->text()),
                      distributions ? "Distribution of time of peak concentration" : "Concentration vs time");
            EXPECT_EQ(form.FluxvsTimeItems[menu]->isVisible(), !distributions);
        }
        auto* popupFlux = form.findChild<QAction*>(QStringLiteral("FluxvsTime1"));
        ASSERT_NE(popupFlux, nullptr);
        EXPECT_EQ(popupFlux->isVisible(), !distributions);
        for (const auto* buttons : {&form.ViewButtons, &form.ReportButtons}) {
            EXPECT_EQ((*buttons)[0]->text(), distributions ? "Peak Concentration" : "Depth");
            EXPECT_EQ((*buttons)[1]->text(), distributions ? "Peak Time" : "Time");
            EXPECT_EQ((*buttons)[2]->text(), distributions ? "Variable" : "Depth-Time");
            EXPECT_EQ((*buttons)[3]->isVisible(), !distributions);
        }
    };
    // NSim above 0 switches Monte Carlo on and 0 switches it off, as the assertions that follow
    // show. One variable is set in each case.
    const auto setSimulations = [&](int simulations) {
        Script.ExpectDialog("MonteCarloSimulationForm", [simulations](QDialog& dialog) {
            auto& form = dynamic_cast<TMonteCarloSimulationForm&>(dialog);
            form.NSim = simulations;
            form.NVar = 1;
            form.NRange = 5;
            form.MonteVarList = {test::MonteVariable(0, 1, 800.0, 1200.0)};
            form.accept();
        });
        window->MonteCarloSimulation2Click();
        Script.Verify();
    };
    expectViews(*window, false);
    // The flux chart is shown first so that switching Monte Carlo on must replace a view the new
    // kind of results does not offer.
    window->FluxGraphBtnClick();
    ASSERT_TRUE(window->Graph->isVisibleTo(window)) << "the flux chart of the regular run";

    // On: the flux chart on show is not of the new kind (and distributions have none): the report.
    setSimulations(20);
    ASSERT_TRUE(window->Model.MonteCarlo);
    expectViews(*window, true);
    EXPECT_TRUE(window->WPRichText->isVisibleTo(window));
    EXPECT_EQ(window->Model.OutputView, 4);

    window->Run1Click();
    Script.Verify();
    ASSERT_FALSE(window->Model.MonteDepthResultList.empty());
    expectViews(*window, true);
    window->DepthGraphBtnClick();
    ASSERT_TRUE(window->Graph->isVisibleTo(window));
    // The distribution chart's title carries the expected maximum concentration.
    EXPECT_TRUE(window->Graph->Chart().title().contains("Expected Max. Conc. = "))
        << window->Graph->Chart().title().toStdString();
    // Asking for flux on Monte Carlo results shows the report instead of a chart.
    window->FluxGraphBtnClick();
    EXPECT_TRUE(window->WPRichText->isVisibleTo(window)) << "no flux chart of a Monte Carlo run";
    window->DepthGraphBtnClick();
    SaveImage(*main, "monte-carlo-switched-on.png");

    // Saved, closed and opened again: the same views.
    const int id = window->Model.ModelID;
    main->SaveModelBtnClick();
    main->CloseMenuItemClick();
    DeleteLater();
    ASSERT_TRUE(window.isNull());
    window = main->OpenModel(1, id);
    ASSERT_TRUE(window);
    expectViews(*window, true);

    // Off again: the regular views at once, and the distribution on show gives way to the report.
    window->DepthGraphBtnClick();
    ASSERT_TRUE(window->Graph->isVisibleTo(window));
    setSimulations(0);
    ASSERT_FALSE(window->Model.MonteCarlo);
    expectViews(*window, false);
    EXPECT_TRUE(window->Graph->isHidden());
    EXPECT_TRUE(window->WPRichText->isVisibleTo(window));
    EXPECT_EQ(window->Model.OutputView, 4);
    // A report the user has edited takes the chart's place as it is, under the recalculation line,
    // without a question. The user types once the report is written whole (until then it is read-only).
    ASSERT_TRUE(test::TurnEventLoopUntil([&] { return window->WPRichText->ReportComplete(); }));
    window->WPRichText->TextView().moveCursor(QTextCursor::End);
    QTest::keyClicks(&window->WPRichText->TextView(), QStringLiteral("Seen"));
    ASSERT_TRUE(window->WPRichText->Edited());
    // The results are the Monte Carlo run's: no regular chart draws them, and the edited report stays.
    Script.ExpectMessage("Warning - Model Results Need to be Recalculated",
                         "Run the model again to display the Concentration versus Time graph.", MessageAnswer::Ok,
                         TextMatch::Contains);
    // The Monte Carlo results cannot draw the regular time chart. The run warning comes first;
    // then No to the edited-report question keeps the edits, and no chart is shown.
    Script.ExpectMessage("Report Edited", "The report has been edited.", MessageAnswer::No, TextMatch::Contains);
    window->TimeGraphBtnClick();
    Script.Verify();
    EXPECT_TRUE(window->Graph->isHidden());
    // Switching Monte Carlo back on shows the edited report as typed, with the recalculation line
    // still first and the typed word last.
    setSimulations(20);
    expectViews(*window, true);
    EXPECT_TRUE(window->WPRichText->isVisibleTo(window));
    EXPECT_TRUE(window->WPRichText->Document().toPlainText().endsWith(QStringLiteral("Seen")));
    EXPECT_TRUE(window->WPRichText->Document().toPlainText().startsWith(
        QString::fromUtf8(ReportBuilder::kStaleResultsText.data(),
                          static_cast<qsizetype>(ReportBuilder::kStaleResultsText.size()))));

    main->SaveModelBtnClick();
    main->CloseMenuItemClick();
    DeleteLater();
    window = main->OpenModel(1, id);
    ASSERT_TRUE(window);
    expectViews(*window, true);
}

// The chart's Save PNG offers the model title made safe as a file name, as the report's saves and Print
// do: in the documents folder, then in the folder of the PNG saved last; "Model " and the number for a
// model without a title.
TEST_F(ModelCommandsTest, SavePngOffersTheModelTitleAsTheFileName) {
    const char* documentsDir = std::getenv("XDG_DOCUMENTS_DIR");
    // The documents folder comes from the environment set by the test runner, so the first offer
    // has a known folder.
    ASSERT_NE(documentsDir, nullptr) << "run through CTest";
    const fs::path documents = documentsDir;
    fs::create_directories(documents);
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> window = NewRunnableModel(*main, {10, 20});
    ASSERT_TRUE(window);
    // The title has surrounding blanks and characters a file name cannot take, which puts the
    // name-making rules to the test.
    window->Model.GeneralData.Title = "  Cell 4/5: \"east\"?  ";
    window->Run1Click();
    Script.Verify();
    window->TimeGraphBtnClick();
    ASSERT_TRUE(window->Graph->isVisibleTo(window));
    const auto offered = [&](std::optional<fs::path> chosen) {
        Script.ExpectSaveFile(chosen, QStringLiteral("Save Chart as PNG"));
        // Clicking the button opens the save dialog through the script, which records what it
        // showed.
        ClickButton(*window->Graph, "SavePngBtn");
        Script.Verify();
        // The text of the last shown dialog is the path offered. An empty string results when
        // nothing was shown.
        return Script.Shown().empty() ? QString() : Script.Shown().back().Text;
    };
    // The title is trimmed and each of / : " ? becomes an underscore. "Cell 4/5: \"east\"?"
    // becomes "Cell 4_5_ _east__", with its inner blank kept.
    const QString safe = QStringLiteral("Cell 4_5_ _east__.png");
    const fs::path saved = Root / "charts";
    fs::create_directories(saved);
    // The first offer is in the documents folder. Choosing a file in the charts folder writes it
    // there and makes that folder the one offered next.
    EXPECT_EQ(offered(saved / "first.png"),
              QString::fromStdString((documents / safe.toStdString()).string()));
    ASSERT_TRUE(fs::exists(saved / "first.png"));
    // With no file chosen, the next offer is in the folder of the PNG saved last.
    EXPECT_EQ(offered(std::nullopt), QString::fromStdString((saved / safe.toStdString()).string()));

    window->Model.GeneralData.Title.clear();
    // The chart is shown again after the title is cleared.
    window->TimeGraphBtnClick();
    // For a model with no title, "Model " and the model number make the name, so model 1 gives
    // "Model 1.png".
    const std::string untitled = "Model " + std::to_string(window->Model.ModelID) + ".png";
    EXPECT_EQ(offered(std::nullopt), QString::fromStdString((saved / untitled).string()));
}

// A report the user has typed into keeps the text through an input change: it gets the line that its
// results need to be recalculated at once, above the user's text, and is written again only when the
// user says so; once written again, the next change writes it again without a question.
TEST_F(ModelCommandsTest, AnEditedReportKeepsTheEditsThroughAnInputChange) {
    const QString stale = QString::fromUtf8(ReportBuilder::kStaleResultsText.data(),
                                            static_cast<qsizetype>(ReportBuilder::kStaleResultsText.size()));
    const QString note = QStringLiteral("Checked by R. K., liner to be thickened");
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> window = NewRunnableModel(*main, {10});
    ASSERT_TRUE(window);
    window->Run1Click();
    Script.Verify();
    ReportView& report = *window->WPRichText;
    ASSERT_TRUE(report.isVisibleTo(window)) << "Initial Chart 4: the report";
    const auto shown = [&] { return report.Document().toPlainText(); };
    EXPECT_FALSE(report.Edited());

    // The user types a note at the end of the title line, once the report is written whole (until then
    // it is read-only).
    ASSERT_TRUE(test::TurnEventLoopUntil([&] { return report.ReportComplete(); }));
    QTextEdit& text = report.TextView();
    text.setFocus();
    // The cursor is placed at the end of the block that holds "Version 7.00", the title line, and
    // a new line is typed there before the note.
    QTextCursor cursor(text.document()->findBlock(shown().indexOf(QStringLiteral("Version 7.00"))));
    cursor.movePosition(QTextCursor::EndOfBlock);
    text.setTextCursor(cursor);
    QTest::keyClick(&text, Qt::Key_Return);
    QTest::keyClicks(&text, note);
    ASSERT_TRUE(report.Edited());
    // The whole edited text is kept, to check below that a change leaves it untouched under the
    // new line.
    const QString edited = shown();
    ASSERT_TRUE(edited.contains(note));

    // Boundary Conditions: the source from 1000 to 800. No question, the note stays, the line comes first.
    const auto changeSource = [&](const QString& value) {
        Script.ExpectDialog("BoundaryConditionForm", [value](QDialog& dialog) {
            test::Type(dialog, "TopConc", value);
            ClickButton(dialog, "OKButton");
        });
        window->BoundaryDataMenuItemClick();
        Script.Verify();
    };
    changeSource("800");
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results Need to be Recalculated");
    EXPECT_TRUE(shown().startsWith(stale + QChar(u'\n'))) << shown().left(300).toStdString();
    // Everything after the line and its line break must equal the edited text as it was.
    EXPECT_EQ(shown().mid(stale.size() + 1), edited) << "the user's text below it, as it was";
    EXPECT_EQ(shown().count(stale), 1);
    SaveImage(*main, "edited-report-kept.png");
    // A second change adds no second line.
    changeSource("700");
    EXPECT_EQ(shown().count(stale), 1);
    EXPECT_TRUE(shown().contains(note));

    // List Output asks; No keeps the report as it is, Yes writes it from the model.
    const QString question =
        "The report has been edited. Write it again from the model's data and lose the changes?";
    Script.ExpectMessage("Report Edited", question, MessageAnswer::No);
    test::TriggerMenuItem(*window, "ListOutputMenuItem");
    Script.Verify();
    EXPECT_TRUE(shown().contains(note));
    Script.ExpectMessage("Report Edited", question, MessageAnswer::Yes);
    test::TriggerMenuItem(*window, "ListOutputMenuItem");
    Script.Verify();
    EXPECT_FALSE(shown().contains(note));
    EXPECT_TRUE(shown().startsWith(stale));
    EXPECT_FALSE(report.Edited());

    // Unedited now: the next change writes it again at once (a new document).
    const QTextDocument* before = &report.Document();
    changeSource("650");
    // With no edits, the change writes a new document at once, without a question.
    EXPECT_NE(&report.Document(), before);
    EXPECT_TRUE(shown().startsWith(stale));
    EXPECT_FALSE(report.Edited());

    // Undoing the edits back to the written report leaves nothing to ask about.
    QTest::keyClicks(&text, QStringLiteral("x"));
    ASSERT_TRUE(report.Edited());
    // Undoing back to the written text clears the edited state, so List Output runs with no
    // question expected.
    text.undo();
    EXPECT_FALSE(report.Edited());
    test::TriggerMenuItem(*window, "ListOutputMenuItem");
    Script.Verify();
}

// The results of a run that keeps results it found suspicious (a question answered No, or Yes to all
// six until none is asked) are marked as results to be recalculated, on the results line and in the
// report; a run that keeps nothing suspicious clears the mark.
TEST_F(ModelCommandsTest, ResultsKeptAfterTheSuspiciousResultsQuestionAreMarked) {
    const std::string stale(ReportBuilder::kStaleResultsText);
    struct Case {
        const char* Name;
        // Each answer goes to the next suspicious-results question in turn, and the number of
        // answers is how many questions the run asks.
        std::vector<bool> Answers;  // to the questions, in turn
        bool Marked;
    };
    const std::vector<Case> cases = {
        {"No", {false}, true},
        {"Yes, then No to twice the RNU", {true, false}, true},
        {"Yes to all six", std::vector<bool>(6, true), true},
    };
    std::unique_ptr<TMainForm> main = StartWithProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Script.ExpectDialog("NewModelForm", ChoosePicture(2));
        main->NewModelBtnClick();
        QPointer<TDataForm> window = DataForm.data();
        ASSERT_TRUE(window);
        // A layer over a zero-flux base under downward flow gathers contaminant above the source
        // concentration, which no inversion parameter changes: every run asks.
        ModelDocument column = test::ColumnModel({{1.0, 10, 0.3, 0.02, 1900, 0.0}}, 0.01);
        test::TopConstant(column, 1000.0);
        column.BoundaryData.Bottom = 1;
        test::SetTimes(column, {200.0});
        // The window's model number is kept, so the model stays tied to its row.
        column.ModelID = window->Model.ModelID;
        // The working units are set again from the model's own units after it is replaced.
        column.Units = SetWorkingUnits(column.uDepth, column.uTime, column.uConc);
        window->Model = column;
        for (bool yes : c.Answers)
            Script.ExpectMessage("Warning", "The results just calculated look suspicious.",
                                 yes ? MessageAnswer::Yes : MessageAnswer::No, TextMatch::Contains);
        window->Run1Click();
        Script.Verify();
        ASSERT_EQ(window->Model.OutputData.nTimes, 1) << "the results stand";
        EXPECT_EQ(window->Model.ResultsStale, c.Marked);
        EXPECT_EQ(window->OutputTitleLabel->text(),
                  c.Marked ? "Model Results Need to be Recalculated" : "Model Results");
        ASSERT_TRUE(window->WPRichText->isVisibleTo(window));
        // The report begins with the recalculation line exactly when the results are marked.
        EXPECT_EQ(window->WPRichText->Document().toPlainText().toStdString().rfind(stale, 0) == 0, c.Marked);
    }

    // The last window run again on the inputs of a new model, which raise no question: current again.
    QPointer<TDataForm> window = DataForm.data();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    // A fresh Blank model's defaults, made runnable at time 10, raise no question. Running them in
    // the marked window clears the mark.
    ModelDocument clean = DataForm->Model;
    MakeRunnable(clean, 10);
    clean.ModelID = window->Model.ModelID;
    window->Model = clean;
    window->Run1Click();
    Script.Verify();
    EXPECT_FALSE(window->Model.ResultsStale);
    EXPECT_EQ(window->OutputTitleLabel->text(), "Model Results");
    EXPECT_EQ(window->WPRichText->Document().toPlainText().toStdString().find(stale), std::string::npos);
}

TEST_F(ModelCommandsTest, RunButtonOfTheMainWindowRunsTheActiveModelWindow) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> first = NewRunnableModel(*main, {10});
    QPointer<TDataForm> second = NewRunnableModel(*main, {10});
    // The first window is made active, although the second was opened last.
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    main->RunBtnClick();
    EXPECT_GT(first->Model.OutputData.nTimes, 0) << "the active window ran";
    EXPECT_EQ(second->Model.OutputData.nTimes, 0) << "the window opened last did not";

    // With the window opened last closed, the run acts on the window still open.
    delete second->parentWidget();
    DeleteLater();
    ASSERT_TRUE(DataForm.isNull());
    // The first model's results are cleared, so the run that follows can be seen to act on it.
    first->Model.OutputData = SOutput();
    main->RunBtnClick();
    EXPECT_GT(first->Model.OutputData.nTimes, 0);
}

// A run that stops at an input check closes the Run Model window before its message; a run that goes
// through shows the bar's percent beside "Please Wait......".
TEST_F(ModelCommandsTest, RunStoppedAtAnInputCheckClosesTheProgressWindowFirst) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    TDataForm& window = *DataForm;
    MakeRunnable(window.Model, 10);
    main->RunBtnClick();
    ASSERT_FALSE(FortranConvForm.isNull());
    bool isNumber = false;
    // The progress label holds a whole number, the bar's percent, which must be above 0 after a
    // run.
    const int percent = FortranConvForm->ProgressLabel->text().trimmed().toInt(&isNumber);
    EXPECT_TRUE(isNumber) << FortranConvForm->ProgressLabel->text().toStdString();
    EXPECT_GT(percent, 0);

    // With no layers and an empty layer list, the run stops at its input check.
    window.Model.GeneralData.nLayers = 0;
    window.Model.LayerList.clear();
    bool shownOverProgress = true;
    Script.ExpectMessage("Error in Input Data", "The model has no sublayers", MessageAnswer::Ok,
                         TextMatch::Contains, [&] { shownOverProgress = FortranConvForm->isVisible(); });
    main->RunBtnClick();
    Script.Verify();
    EXPECT_FALSE(shownOverProgress) << "the progress window closes before the message";
    EXPECT_TRUE(FortranConvForm->isHidden());
}

TEST_F(ModelCommandsTest, RunChecksNameTheProblemAndDoNotRun) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    Script.ExpectDialog("NewModelForm", ChoosePicture(2));
    main->NewModelBtnClick();
    TDataForm& window = *DataForm;
    struct Case {
        const char* What;
        std::function<void(ModelDocument&)> Set;
        QString Caption;
        QString Text;
        // Bad times or search limits reopen Run Parameters, bad period ends Time Varying Properties.
        bool Periods = false;
    };
    // Periods of the fresh model's first period, ending at `ends` years.
    const auto periodsEnding = [](std::vector<double> ends) {
        // Switches on time-varying properties with one period for each end time given, each copied
        // from the fresh model's first period. The end times are set in years.
        return [ends](ModelDocument& m) {
            m.VariableProperties = true;
            m.VariableData.NGroups = static_cast<int>(ends.size());
            m.VariableData.Groups.resize(ends.size(), m.VariableData.Groups.at(0));
            for (std::size_t i = 0; i < ends.size(); ++i) {
                m.VariableData.Groups[i].EndTime = ends[i];
                m.VariableData.Groups[i].uEndTime = "yr";
            }
        };
    };
    const std::vector<Case> cases = {
        {"no times", [](ModelDocument& m) { m.ExecuteData.NTimes = 0; }, "No Times Specified",
         "No times have been specified to calculate the concentrations."},
        {"a zero time",
         [](ModelDocument& m) {
             m.ExecuteData.NTimes = 3;
             m.ExecuteTimesList.resize(3);
             m.ExecuteTimesList[0].Time = 10;
             m.ExecuteTimesList[1].Time = 0;
             m.ExecuteTimesList[2].Time = 20;
         },
         "Incorrect Times", "All times must be greater than zero."},
        {"a zero period end",
         [](ModelDocument& m) {
             m.VariableProperties = true;
             m.VariableData.NGroups = 2;
             m.VariableData.Groups.resize(3);
             m.VariableData.Groups[0].EndTime = 5;
             m.VariableData.Groups[1].EndTime = 0;
         },
         "Incorrect Times", "All Variable Properties End Times must be greater than zero.", true},
        {"a period ending before the one above", periodsEnding({5, 2}), "Incorrect Times",
         "Time-varying properties, period 2: the end time 2 yr is not later than the end of period 1 (5 yr). "
         "Each period must end later than the one before.",
         true},
        {"two periods ending together", periodsEnding({5, 8, 8}), "Incorrect Times",
         "Time-varying properties, period 3: the end time 8 yr is not later than the end of period 2 (8 yr). "
         "Each period must end later than the one before.",
         true},
        {"a peak search in periods out of order",
         [&](ModelDocument& m) {
             // The same bad order is reported even with a peak search set up.
             periodsEnding({5, 2})(m);
             m.ExecuteData.MaxConc = 1;
             m.ExecuteData.LowTime = 1;
             m.ExecuteData.HighTime = 5;
         },
         "Incorrect Times",
         "Time-varying properties, period 2: the end time 2 yr is not later than the end of period 1 (5 yr). "
         "Each period must end later than the one before.",
         true},
        {"equal search limits",
         [](ModelDocument& m) {
             m.ExecuteData.MaxConc = 1;
             m.ExecuteData.LowTime = 5;
             m.ExecuteData.HighTime = 5;
         },
         "Same Upper and Lower Time Limits", "Upper and lower time limits for search are the same."},
    };
    // The fresh model is restored before each case, so each case's change stands alone.
    const ModelDocument fresh = window.Model;
    for (const Case& c : cases) {
        window.Model = fresh;
        c.Set(window.Model);
        Script.ExpectMessage(c.Caption, c.Text, MessageAnswer::Ok);
        Script.ExpectDialog(c.Periods ? "TimeVaryingPropertiesForm" : "RunForm",
                            ScriptedInteraction::Rejecting());
        window.Run1Click();
        Script.Verify();
        // A refused run gives no results and leaves the model saved, since nothing in it changed.
        EXPECT_EQ(window.Model.OutputData.nTimes, 0) << c.What;
        EXPECT_TRUE(window.Model.DataSaved) << c.What;
    }
    // Only the first NGroups periods are tested: a bad third period runs.
    window.Model = fresh;
    MakeRunnable(window.Model, 10);
    window.Model.VariableProperties = true;
    // With no periods counted, no period end is checked, and the run goes through with no message
    // expected.
    window.Model.VariableData.NGroups = 0;
    window.Run1Click();
    Script.Verify();
}

// Each input dialog takes what a run cannot compute as typed; the run then refuses it with its
// message, the times reopening the dialog that edits them, and leaves the model as the dialog made it.
TEST_F(ModelCommandsTest, DialogsTakeWhatARunRefusesAndTheRunSaysWhy) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> window = NewRunnableModel(*main, {10});
    ASSERT_TRUE(window);
    // Types `text` into the edit `field` of the dialog and presses `ok`.
    const auto typing = [](const char* field, const char* text, const char* ok) {
        // Finds the named edit in the dialog, types the text and presses the named button.
        return [=](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(field);
            ASSERT_NE(edit, nullptr) << field;
            edit->setText(text);
            ClickButton(dialog, ok);
        };
    };
    struct Case {
        const char* What;
        std::function<void(TDataForm&)> Command;
        const char* Dialog;
        ScriptedInteraction::DialogDriver Edit;
        std::function<bool(const ModelDocument&)> Taken;
        QString Caption;
        QString Text;               // a piece of the message
        // An empty name means no dialog is reopened; only the time cases reopen one.
        const char* Reopened = "";  // the dialog the Run command opens again
    };
    const std::vector<Case> cases = {
        {"a negative distribution coefficient", &TDataForm::LayerDataMenuItemClick, "LayerDataForm",
         typing("DistCoef0", "-0.001", "OKBtn"),
         [](const ModelDocument& m) { return m.LayerList[0].DistCoef == -0.001; }, "Error in Input Data",
         "Layer 1: the porosity plus the dry density times the distribution coefficient is -1.6; it must "
         "be greater than zero. Give a distribution coefficient that is not negative."},
        {"a negative thickness", &TDataForm::LayerDataMenuItemClick, "LayerDataForm",
         typing("thicknessEdit", "-1", "OKBtn"),
         [](const ModelDocument& m) { return m.LayerList[0].Thickness == -1.0; }, "Error in Input Data",
         "Layer 1: the thickness must be greater than zero."},
        // The one layer of sublayers below zero adds nothing to the column, which is left empty.
        {"a negative number of sublayers", &TDataForm::LayerDataMenuItemClick, "LayerDataForm",
         typing("NSubLayers", "-2", "OKBtn"),
         [](const ModelDocument& m) { return m.LayerList[0].NSubLayer == -2; }, "Error in Input Data",
         "The model has no sublayers: give at least one layer a thickness and sublayers."},
        {"a maximum sublayer thickness of 0", &TDataForm::MaximumSublayerThickness2Click,
         "MaxLayerThicknessForm", typing("MaxThicknessE", "0", "OKBtn"),
         [](const ModelDocument& m) { return m.MaxThickness == 0.0; }, "Error in Input Data",
         "The maximum sublayer thickness must be greater than zero."},
        {"an output time of 0", &TDataForm::RunParametersMenuItemClick, "RunForm",
         typing("Time", "0", "OkBtn"),
         [](const ModelDocument& m) { return m.ExecuteTimesList[0].Time == 0.0; }, "Incorrect Times",
         "All times must be greater than zero.", "RunForm"},
        {"a new period, which ends at 0", &TDataForm::TimeVaryingProperties2Click,
         "TimeVaryingPropertiesForm",
         [](QDialog& dialog) {
             // Writing 1 to the number of periods adds a period that ends at 0.
             dynamic_cast<TTimeVaryingPropertiesForm&>(dialog).nTimePeriodE->WriteValue(1);
             ClickButton(dialog, "OKBtn");
         },
         [](const ModelDocument& m) {
             return m.VariableProperties && m.VariableData.Groups.at(0).EndTime == 0.0;
         },
         "Incorrect Times", "All Variable Properties End Times must be greater than zero.",
         "TimeVaryingPropertiesForm"},
    };
    const ModelDocument fresh = window->Model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        window->Model = fresh;
        Script.ExpectDialog(c.Dialog, c.Edit);
        c.Command(*window);
        Script.Verify();
        EXPECT_TRUE(c.Taken(window->Model)) << "taken as typed";
        // The model as the dialog left it is kept, to check that the refused run changes nothing.
        const ModelDocument typed = window->Model;

        // Only a piece of the message is matched, since some messages carry computed values.
        Script.ExpectMessage(c.Caption, c.Text, MessageAnswer::Ok, TextMatch::Contains);
        if (*c.Reopened) Script.ExpectDialog(c.Reopened, ScriptedInteraction::Rejecting());
        main->RunBtnClick();
        Script.Verify();
        EXPECT_EQ(window->Model, typed) << "the model as the dialog left it, without results";
        EXPECT_EQ(window->Model.OutputData.nTimes, 0);
    }

    // A porosity above 1 the run computes as typed.
    window->Model = fresh;
    Script.ExpectDialog("LayerDataForm", typing("PorosityEdit", "1.5", "OKBtn"));
    window->LayerDataMenuItemClick();
    Script.Verify();
    EXPECT_EQ(window->Model.LayerList[0].Porosity, 1.5);
    main->RunBtnClick();
    Script.Verify();
    EXPECT_EQ(window->Model.OutputData.nTimes, 1);

    // A negative default dry density reaches the layers of every new model; without sorption it is not
    // in the equations, and their runs compute it.
    Script.ExpectDialog("PreferencesForm", typing("DryDensity", "-1.9", "OkBtn"));
    main->PreferencesMenuItemClick();
    Script.Verify();
    EXPECT_EQ(main->Preferences.DefaultDryDensity, -1.9);
    QPointer<TDataForm> later = NewRunnableModel(*main, {10});
    ASSERT_TRUE(later);
    ASSERT_EQ(later->Model.LayerList[0].DryDensity, -1.9);
    main->RunBtnClick();
    Script.Verify();
    EXPECT_EQ(later->Model.OutputData.nTimes, 1);
}

}  // namespace
}  // namespace quellix
