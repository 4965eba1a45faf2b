// One window per model, one model per number: the model commands of the main window where two
// windows, two copies of the program or a deleted model would otherwise write over a model.
#include "app/forms/MainForm.h"
#include "model/forms/NewModelForm.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "platform/Database.h"
#include "tests/support/MainFormFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace quellix {
namespace {

namespace fs = std::filesystem;

class ModelOwnershipTest : public MainFormTest {
  protected:
    std::unique_ptr<TMainForm> StartWithProject() {
        std::unique_ptr<TMainForm> main = StartWithBlankProject(4);
        main->show();
        return main;
    }

    // A second copy of the program with the same project open.
    std::unique_ptr<TMainForm> SecondCopy(const TMainForm& main) {
        auto copy = std::make_unique<TMainForm>();
        copy->DataDB.Open(main.DataDB.Path());
        copy->ProjectNumber = main.ProjectNumber;
        copy->show();
        copy->RefreshModelListGrid();
        return copy;
    }

    // A new blank model under that title, saved.
    QPointer<TDataForm> NewSavedModel(TMainForm& main, const std::string& title) {
        QPointer<TDataForm> window = NewBlankModel(main);
        if (!window) return window;
        window->Model.GeneralData.Title = title;
        window->Model.DataSaved = false;
        main.SaveModelBtnClick();
        Script.Verify();
        return window;
    }

    // Models 1 "Alpha" and 2 "Gamma" stored, the window of model 2 open (and that of 1 closed).
    QPointer<TDataForm> AlphaStoredGammaOpen(TMainForm& main) {
        if (!NewSavedModel(main, "Alpha")) return nullptr;
        main.CloseMenuItemClick();
        return NewSavedModel(main, "Gamma");
    }

    // The Open Model dialog with its last row chosen.
    static ScriptedInteraction::DialogDriver ChooseLastModel() {
        return [](QDialog& dialog) {
            auto& form = dynamic_cast<TOpenModelForm&>(dialog);
            form.EndBtn->click();
            form.OKBtn->click();
        };
    }

    static void Activate(TMainForm& main, TDataForm& window) {
        main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
    }

    static TDataForm* Active(TMainForm& main) {
        QMdiSubWindow* child = main.MdiArea()->activeSubWindow();
        return child ? qobject_cast<TDataForm*>(child->widget()) : nullptr;
    }

    // Makes the model list's row of that number (as the list shows it) the current one.
    static void PickListed(TMainForm& main, const QString& number) {
        main.RefreshModelListGrid();
        for (int row = 0; row < main.ModelListGrid->rowCount(); ++row)
            if (main.ModelListGrid->item(row, 0)->text() == number) {
                main.ModelListGrid->setCurrentCell(row, 0);
                return;
            }
        ADD_FAILURE() << "model " << number.toStdString() << " is not listed";
    }

    // The titles stored in the project file, by model number, read through a connection of its own.
    static std::map<std::string, std::string> StoredTitles(const fs::path& file) {
        Database db;
        db.Open(file);
        std::map<std::string, std::string> titles;
        for (const SModelList& row : ReadModelList(db)) titles[row.ModelID] = row.Title;
        return titles;
    }

    static ModelDocument Stored(const fs::path& file, int modelId) {
        Database db;
        db.Open(file);
        ModelDocument doc;
        ReadModel(db, modelId, doc);
        return doc;
    }

    static QString ChangedElsewhere(int modelId, const QString& storedTitle) {
        return QString(
                   "Model #%1 was saved or replaced elsewhere (in another copy of the program) after this "
                   "window read it; the project now holds \"%2\" under that number.\n\nYes writes this "
                   "window's model over it, No saves this window's model as a new model, Cancel saves "
                   "nothing.")
            .arg(modelId)
            .arg(storedTitle);
    }

    // The Save As dialog, checked for the number it proposes and accepted with the title.
    static ScriptedInteraction::DialogDriver SaveAsNumber(int expected, const QString& title) {
        return [expected, title](QDialog& dialog) {
            auto& form = dynamic_cast<TSaveAsForm&>(dialog);
            EXPECT_EQ(form.ModelNumE->text(), QString::number(expected));
            form.TitleE->setText(title);
            form.OKBtn->click();
        };
    }
};

TEST_F(ModelOwnershipTest, OpenModelOfAnOpenModelBringsItsWindowForwardWithItsEdits) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> first = NewSavedModel(*main, "Alpha");
    QPointer<TDataForm> second = NewSavedModel(*main, "Beta");
    ASSERT_TRUE(first && second);
    first->Model.GeneralData.Title = "Alpha edited";
    first->Model.DataSaved = false;
    ASSERT_EQ(Active(*main), second.data());

    PickListed(*main, "1");
    main->OpenModel1Click();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2) << "no second window of model 1";
    EXPECT_EQ(Active(*main), first.data());
    EXPECT_EQ(DataForm.data(), first.data());
    EXPECT_EQ(first->Model.GeneralData.Title, "Alpha edited") << "the edit is not read over";
    EXPECT_FALSE(first->Model.DataSaved);

    // The Open Model dialog and a double click in the list do the same.
    Script.ExpectDialog("OpenModelForm", ChooseLastModel());
    main->OpenModelPopup();
    Script.Verify();
    EXPECT_EQ(Active(*main), second.data());
    PickListed(*main, "1");
    main->ModelListGridDblClick();
    EXPECT_EQ(Active(*main), first.data());
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(StoredTitles(main->DataDB.Path()),
              (std::map<std::string, std::string>{{"1", "Alpha"}, {"2", "Beta"}}));
}

// Two copies of the program have model 1 open; the second saves a porosity first. The first copy's
// save of a new title asks, and each answer keeps what the other copy saved unless the user chose to
// write over it.
class TwoCopiesTest : public ModelOwnershipTest, public ::testing::WithParamInterface<MessageAnswer> {};

TEST_P(TwoCopiesTest, ASaveOverTheOtherCopysNewerSaveAsksFirst) {
    const MessageAnswer answer = GetParam();
    std::unique_ptr<TMainForm> main = StartWithProject();
    QPointer<TDataForm> mine = NewSavedModel(*main, "Liner");
    ASSERT_TRUE(mine);
    const fs::path file = main->DataDB.Path();
    const double defaultPorosity = mine->Model.LayerList.at(0).Porosity;

    std::unique_ptr<TMainForm> copy = SecondCopy(*main);
    PickListed(*copy, "1");
    copy->OpenModel1Click();
    QPointer<TDataForm> theirs = Active(*copy);
    ASSERT_TRUE(theirs);
    theirs->Model.LayerList.at(0).Porosity = 0.45;
    theirs->Model.DataSaved = false;
    copy->SaveModelBtnClick();
    Script.Verify();
    ASSERT_TRUE(theirs->Model.DataSaved);

    Activate(*main, *mine);
    mine->Model.GeneralData.Title = "Liner A";
    mine->Model.DataSaved = false;
    Script.ExpectMessage("Model Changed Elsewhere", ChangedElsewhere(1, "Liner"), answer);
    if (answer == MessageAnswer::No) Script.ExpectDialog("SaveAsForm", SaveAsNumber(2, "Liner A"));
    main->SaveModelBtnClick();
    Script.Verify();

    const std::map<std::string, std::string> titles = StoredTitles(file);
    const ModelDocument one = Stored(file, 1);
    switch (answer) {
        case MessageAnswer::Cancel:
            EXPECT_EQ(titles, (std::map<std::string, std::string>{{"1", "Liner"}}));
            EXPECT_DOUBLE_EQ(one.LayerList.at(0).Porosity, 0.45) << "the other copy's save stays";
            EXPECT_FALSE(mine->Model.DataSaved);
            EXPECT_EQ(mine->Model.GeneralData.Title, "Liner A");
            // Exit asks the same and stops there: the window and its edit stay.
            Script.ExpectMessage("Data Not Saved", "Liner A has not been saved. Save Data now?",
                                 MessageAnswer::Yes);
            Script.ExpectMessage("Model Changed Elsewhere", ChangedElsewhere(1, "Liner"),
                                 MessageAnswer::Cancel);
            EXPECT_FALSE(main->close());
            Script.Verify();
            ASSERT_FALSE(mine.isNull());
            EXPECT_FALSE(mine->Model.DataSaved);
            EXPECT_TRUE(main->DataDB.IsOpen());
            EXPECT_EQ(StoredTitles(file).at("1"), "Liner");
            break;
        case MessageAnswer::Yes:
            EXPECT_EQ(titles, (std::map<std::string, std::string>{{"1", "Liner A"}}));
            EXPECT_DOUBLE_EQ(one.LayerList.at(0).Porosity, defaultPorosity) << "written over, as asked";
            EXPECT_TRUE(mine->Model.DataSaved);
            break;
        default:
            EXPECT_EQ(titles, (std::map<std::string, std::string>{{"1", "Liner"}, {"2", "Liner A"}}));
            EXPECT_DOUBLE_EQ(one.LayerList.at(0).Porosity, 0.45);
            EXPECT_DOUBLE_EQ(Stored(file, 2).LayerList.at(0).Porosity, defaultPorosity);
            EXPECT_EQ(mine->Model.ModelID, 2);
            EXPECT_EQ(mine->parentWidget()->windowTitle(), "Model #2  :  Liner A");
            EXPECT_TRUE(mine->Model.DataSaved);
            break;
    }

    // Whatever was stored, the second copy's window now meets a newer save only where one was made.
    theirs->Model.NSim = 3;
    theirs->Model.DataSaved = false;
    if (answer == MessageAnswer::Yes)
        Script.ExpectMessage("Model Changed Elsewhere", ChangedElsewhere(1, "Liner A"),
                             MessageAnswer::Cancel);
    copy->SaveModelBtnClick();
    Script.Verify();
    EXPECT_EQ(theirs->Model.DataSaved, answer != MessageAnswer::Yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, TwoCopiesTest,
                         ::testing::Values(MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No),
                         [](const ::testing::TestParamInfo<MessageAnswer>& param) {
                             return param.param == MessageAnswer::Cancel ? std::string("Cancel")
                                    : param.param == MessageAnswer::Yes  ? std::string("Yes")
                                                                         : std::string("No");
                         });

// Models 1 and 2, model 2 open; Delete Model of 2 from the model list. The window keeps the number:
// New Model takes 3, and the old window's save writes model 2 again without a question.
TEST_F(ModelOwnershipTest, ADeletedModelsWindowKeepsItsNumberFromNewModels) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    const fs::path file = main->DataDB.Path();
    QPointer<TDataForm> gamma = AlphaStoredGammaOpen(*main);
    ASSERT_TRUE(gamma);

    PickListed(*main, "2");
    main->DeleteModel1Click();
    EXPECT_EQ(StoredTitles(file), (std::map<std::string, std::string>{{"1", "Alpha"}}));
    ASSERT_FALSE(gamma.isNull()) << "the window stays";

    QPointer<TDataForm> newcomer = NewSavedModel(*main, "Gamma new");
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->Model.ModelID, 3);

    Activate(*main, *gamma);
    gamma->Model.DataSaved = false;
    main->SaveModelBtnClick();
    Script.Verify();
    EXPECT_TRUE(gamma->Model.DataSaved);
    EXPECT_EQ(StoredTitles(file),
              (std::map<std::string, std::string>{{"1", "Alpha"}, {"2", "Gamma"}, {"3", "Gamma new"}}));
}

// The same where another copy of the program deletes model 2 and its New Model takes the number: the
// old window's save asks, and its close saves the model aside under a new number.
TEST_F(ModelOwnershipTest, ADeletedModelsWindowAsksBeforeWritingOverTheModelThatTookItsNumber) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    const fs::path file = main->DataDB.Path();
    QPointer<TDataForm> gamma = AlphaStoredGammaOpen(*main);
    ASSERT_TRUE(gamma);

    std::unique_ptr<TMainForm> copy = SecondCopy(*main);
    PickListed(*copy, "2");
    copy->DeleteModel1Click();
    QPointer<TDataForm> newcomer = NewSavedModel(*copy, "Gamma new");
    ASSERT_TRUE(newcomer);
    ASSERT_EQ(newcomer->Model.ModelID, 2) << "the other copy holds no window of 2";

    Activate(*main, *gamma);
    gamma->Model.DataSaved = false;
    Script.ExpectMessage("Model Changed Elsewhere", ChangedElsewhere(2, "Gamma new"), MessageAnswer::Cancel);
    main->SaveModelBtnClick();
    Script.Verify();
    EXPECT_EQ(StoredTitles(file), (std::map<std::string, std::string>{{"1", "Alpha"}, {"2", "Gamma new"}}));
    EXPECT_FALSE(gamma->Model.DataSaved);

    Script.ExpectMessage("Data Not Saved", "Gamma has not been saved. Save data now?", MessageAnswer::Yes);
    Script.ExpectMessage("Model Changed Elsewhere", ChangedElsewhere(2, "Gamma new"), MessageAnswer::No);
    Script.ExpectDialog("SaveAsForm", SaveAsNumber(3, "Gamma"));
    main->CloseMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(StoredTitles(file),
              (std::map<std::string, std::string>{{"1", "Alpha"}, {"2", "Gamma new"}, {"3", "Gamma"}}));
}

// A project whose numbers reach the top of the range (Import Project takes any file): New Model takes
// the last number, then the lowest one free, and says so when none is left; a model listed under a
// number outside the range is named when the user tries to open it.
TEST_F(ModelOwnershipTest, NewModelAtTheTopOfTheNumberRange) {
    std::unique_ptr<TMainForm> main = StartWithProject();
    const fs::path file = main->DataDB.Path();
    main->DataDB.Execute(
        "INSERT INTO \"General\" (\"ModelID\", \"Title\") VALUES (21473, 'Next to last'), "
        "(2147483647, 'Imported top'), (3000000000, 'Far')");

    QPointer<TDataForm> last = NewSavedModel(*main, "Last");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Model.ModelID, 21474);
    EXPECT_EQ(last->parentWidget()->windowTitle(), "Model #21474  :  Untitled");
    QPointer<TDataForm> low = NewSavedModel(*main, "Low");
    ASSERT_TRUE(low);
    EXPECT_EQ(low->Model.ModelID, 1) << "the lowest number free once the last is taken";
    EXPECT_EQ(StoredTitles(file).at("21474"), "Last");

    const QString outside = "Model number 3000000000 is not allowed. Model numbers must be from 1 to 21474.";
    PickListed(*main, "3000000000");
    Script.ExpectMessage("Open Model", outside, MessageAnswer::Ok);
    main->OpenModel1Click();
    Script.Verify();
    Script.ExpectDialog("OpenModelForm", ChooseLastModel());
    Script.ExpectMessage("Open Model", outside, MessageAnswer::Ok);
    main->OpenModelPopup();
    Script.Verify();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
    // Nor is another number deleted in its place.
    PickListed(*main, "3000000000");
    Script.ExpectMessage("Delete Model", outside, MessageAnswer::Ok);
    main->DeleteModel1Click();
    Script.Verify();
    EXPECT_EQ(StoredTitles(file).at("3000000000"), "Far");

    // Every number taken: 2 to 21472 by the rows of a file, 1 and 21474 by the open windows.
    main->DataDB.Execute(
        "INSERT INTO \"General\" (\"ModelID\", \"Title\") WITH RECURSIVE n(x) AS (SELECT 2 UNION ALL SELECT "
        "x + 1 FROM n WHERE x < 21472) SELECT x, 'Filler' FROM n");
    const QString none = QString::fromStdString(NoFreeModelNumberMessage());
    EXPECT_EQ(none,
              "Every model number from 1 to 21474 is taken in this project. Delete a model to free its "
              "number, or make the model in another project.");
    Script.ExpectDialog("NewModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TNewModelForm&>(dialog);
        form.List->item(2)->setSelected(true);
        form.OkBtn->click();
    });
    Script.ExpectMessage("Error", none, MessageAnswer::Ok);
    main->NewModelBtnClick();
    Script.Verify();
    EXPECT_EQ(StoredTitles(file).size(), 21474u + 2u) << "nothing written";
    Script.ExpectMessage("Error", none, MessageAnswer::Ok);
    main->SaveAsClick();
    Script.Verify();
    EXPECT_EQ(main->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(low->Model.ModelID, 1);
}

}  // namespace
}  // namespace quellix
