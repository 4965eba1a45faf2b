// The output data set commands of the model window as a user walks them: export by depth and by time,
// import from files, the typed, edited, deleted and copied comparison sets, and the chart restyled when
// a model window becomes active.
#include "app/forms/MainForm.h"
#include "controls/forms/RadioGroup.h"
#include "model/storage/ModelStorage.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "platform/Database.h"
#include "results/exchange/ExchangeFormats.h"
#include "results/exchange/OutputExchange.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/exchange/forms/CreateOutputDataForm.h"
#include "results/exchange/forms/ExchangeFileForm.h"
#include "results/exchange/forms/MatchColumnsForm.h"
#include "results/exchange/ExchangeTemplate.h"
#include "results/exchange/forms/SelectOutputDataForm.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/support/ExchangeData.h"
#include "tests/support/Heartbeat.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace quellix {
namespace {

namespace fs = std::filesystem;

using test::MakeOutput;

// Reads the whole file in binary mode, so "\r\n" line ends are compared exactly as written. A file
// that cannot be opened reads as an empty string, so a missing export fails the comparison instead
// of throwing.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any import reads it. Binary mode keeps each "\n" as typed on every platform.
    std::ofstream(file, std::ios::binary) << text;
}

// Collects the titles of the series the window's graph shows now. As the tests below expect, a
// comparison set's curve is titled by the set's name, a time and the model's time unit, for
// example "Field 2 yr".
std::vector<std::string> SeriesTitles(TDataForm& window) {
    std::vector<std::string> titles;
    for (const ChartSeries& series : window.Graph->Shown().Series) titles.push_back(series.Title);
    return titles;
}

// Exact match only, so "Typed 10 yr" is not found once the set is renamed to "Renamed".
bool Shows(TDataForm& window, const std::string& title) {
    const std::vector<std::string> titles = SeriesTitles(window);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Keeps a picture of a window under the build tree, to be looked at.
void SaveArtefact(QWidget& widget, const std::string& name) {
    // create_directories does nothing when the folder already exists, so each test may save into
    // it in any order.
    const fs::path artefacts = test::BinaryDir() / "tests/modelwindow/output-artefacts";
    fs::create_directories(artefacts);
    // EXPECT rather than ASSERT: a picture that cannot be saved is reported under its name but
    // does not stop the test.
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((artefacts / name).string()))) << name;
}

// Each test gets a fresh main form with a blank project. Script (the queue of expected dialogs,
// pickers, inputs, messages and progress reports) and Root (the test's folder) come from
// MainFormTest.
class OutputCommandsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithBlankProject(4);
        // Shown so that its model windows can be activated and grabbed as pictures.
        Main->show();
    }

    void TearDown() override {
        // The main form is destroyed first, while everything the base fixture set up still exists.
        Main.reset();
        MainFormTest::TearDown();
    }

    // A new blank model in its own window, in years, metres and mg/L.
    TDataForm& NewWindow() {
        // The units matter to later checks: chart titles end in "yr", and a copied set is
        // converted from cm and µg/L into m and mg/L.
        TDataForm& window = *NewBlankModel(*Main);
        window.Model.uTime = "yr";
        window.Model.uDepth = "m";
        window.Model.uConc = "mg/L";
        return window;
    }

    // A window with the results of a run of 3 times and 2 depths, showing the depth chart.
    TDataForm& RunWindow() {
        TDataForm& window = NewWindow();
        // Three times (10, 20, 40), two depths (0, 0.5) and one row of concentrations per time.
        // 1/3 and 2/3 show how many digits an export writes ("0.333333333333333"); the depth
        // layout has 3 × 2 = 6 rows.
        window.Model.OutputData = MakeOutput({10, 20, 40}, {0, 0.5}, {{1.0, 1.0 / 3.0}, {0.9, 2.0 / 3.0}, {0.7, 0.1}});
        window.ShowView(0);
        // Marked saved so each test can tell whether a command left the model changed.
        window.Model.DataSaved = true;
        return window;
    }

    static ScriptedInteraction::DialogDriver Format(ExchangeFormat format) {
        // The cast of a reference throws std::bad_cast if the dialog shown is not the file form,
        // which fails the test.
        return [format](QDialog& dialog) {
            auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
            form.SetFormat(format);
            form.OKBtn->click();
        };
    }

    // The import dialog accepted in the format, then the file.
    void ExpectImportFile(const fs::path& file, ExchangeFormat format = ExchangeFormat::Csv) {
        // Queued in the order the command asks: the format dialog first, then the open-file
        // picker.
        Script.ExpectDialog("ImportDataForm", Format(format));
        Script.ExpectOpenFile(file, QString("Import Data"));
    }

    static void Trigger(TDataForm& window, const char* item) {
        // Menu items are found by object name. An ASSERT in a helper returns only from the helper,
        // so a missing item is reported but the test goes on.
        QAction* action = window.findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }

    // The import of the menu item, its set named `name` as the script answers the name's question.
    void ImportNamed(TDataForm& window, const char* item, const QString& name) {
        // The answer must be queued before the command runs, since the question is asked inside
        // it; Verify afterwards checks the queued prompts against what was shown.
        Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", name);
        Trigger(window, item);
        Script.Verify();
    }

    // The time layout goes through its own table in the project database; every path of an export
    // or import in that layout must leave it dropped.
    bool TimeTableExists() { return Main->DataDB.TableExists(kTimeExchangeTable); }

    std::unique_ptr<TMainForm> Main;
};

TEST_F(OutputCommandsTest, ExportByDepthAndByTimeWriteEachFormatAndLeaveNoTimeTable) {
    // The run gives 3 times and 2 depths, so the depth layout has 6 rows and the time layout has 4
    // data rows.
    TDataForm& window = RunWindow();

    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Csv));
    Script.ExpectSaveFile(Root / "depth", QString("Export Output"));
    Trigger(window, "DepthvsConcentrationMenuItem1");
    Script.Verify();
    // One row per (time, depth) pair, times in order and depths in order within each time, with
    // CRLF line ends.
    EXPECT_EQ(FileText(Root / "depth.csv"),
              "Time,Depth,Concentration\r\n10,0,1\r\n10,0.5,0.333333333333333\r\n20,0,0.9\r\n"
              "20,0.5,0.666666666666667\r\n40,0,0.7\r\n40,0.5,0.1\r\n");
    // The depth layout's table is not dropped after the export: its 6 rows are still read back.
    EXPECT_EQ(ReadExchange(Main->DataDB, kDepthExchangeTable).Rows.size(), 6u) << "the rows stay in ExportOutput";

    // The results popup's Export is the depth layout; XLSX is the first choice.
    Script.ExpectDialog("ExportOutputForm", [](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TExchangeFileForm&>(dialog).Format(), ExchangeFormat::Xlsx);
        SaveArtefact(dialog, "export-output.png");
        dynamic_cast<TExchangeFileForm&>(dialog).OKBtn->click();
    });
    // No caption is given here, so the picker's title is not checked for this item.
    Script.ExpectSaveFile(Root / "depth.xlsx");
    Trigger(window, "Export4");
    Script.Verify();
    EXPECT_GT(fs::file_size(Root / "depth.xlsx"), 0u);

    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Tsv));
    Script.ExpectSaveFile(Root / "time.txt");
    Trigger(window, "TimevsConcentrationMenuItem2");  // the quick-model menu's item runs the same command
    Script.Verify();
    // The time layout has one column per depth. Row 0, with time -1, carries the depths themselves
    // (0 and 0.5), and rows 1 to 3 carry each time's concentrations, for example 20 → 0.9 and
    // 0.666666666666667.
    EXPECT_EQ(FileText(Root / "time.txt"),
              "ID\tTimes\tConcentration_at_Depth_1\tConcentration_at_Depth_2\r\n0\t-1\t0\t0.5\r\n"
              "1\t10\t1\t0.333333333333333\r\n2\t20\t0.9\t0.666666666666667\r\n3\t40\t0.7\t0.1\r\n");
    EXPECT_FALSE(TimeTableExists());

    // Cancelled in the dialog, cancelled in the picker, failed in the file writer: no table is left.
    Script.ExpectDialog("ExportOutputForm", ScriptedInteraction::Rejecting());
    window.TimevsConcentrationMenuItem1Click();
    EXPECT_FALSE(TimeTableExists());
    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Csv));
    // No file chosen: the picker is cancelled after the format was accepted.
    Script.ExpectSaveFile(std::nullopt);
    window.TimevsConcentrationMenuItem1Click();
    EXPECT_FALSE(TimeTableExists());
    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Xlsx));
    // The folder does not exist, so the writer fails and the message is matched only on the words
    // it contains.
    Script.ExpectSaveFile(Root / "missing folder" / "time.xlsx");
    Script.ExpectMessage("Export Output", "could not be written", MessageAnswer::Ok, TextMatch::Contains);
    window.TimevsConcentrationMenuItem1Click();
    Script.Verify();
    EXPECT_FALSE(TimeTableExists());

    // A table left over by an earlier failure does not block the next export.
    Main->DataDB.Execute("CREATE TABLE ExportOutputTime (Stale DOUBLE)");
    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Csv));
    Script.ExpectSaveFile(Root / "again.csv");
    window.TimevsConcentrationMenuItem1Click();
    Script.Verify();
    EXPECT_TRUE(fs::exists(Root / "again.csv"));
    EXPECT_FALSE(TimeTableExists());
    EXPECT_TRUE(window.Model.DataSaved) << "an export changes nothing of the model";
}

// Every format of the dialog chosen from the menus of a run model, in both layouts: each file is
// written whole under its name; then the choices saved as a template serve the next export.
TEST_F(OutputCommandsTest, EveryOfferedFormatIsWrittenFromTheMenusInBothLayoutsAndATemplateServesAgain) {
    TDataForm& window = RunWindow();
    const fs::path folder = Root / "walk";
    fs::create_directories(folder);
    std::vector<ExchangeFormat> offered;
    // The first pass only reads the list of offered formats, then cancels, so nothing is written.
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        offered = dynamic_cast<TExchangeFileForm&>(dialog).Offered();
        dialog.reject();
    });
    Trigger(window, "DepthvsConcentrationMenuItem1");
    Script.Verify();
    // The loop below depends on this count; a change in the offered formats must update it.
    ASSERT_EQ(offered.size(), 19u);
    for (ExchangeFormat format : offered) {
        // The clipboard writes no file, so there is nothing to check on disk.
        if (format == ExchangeFormat::Clipboard) continue;
        for (const char* layout : {"depth", "time"}) {
            // For example "depth" and ".csv" give walk/depth.csv: the picker is handed the name
            // without extension, and the written file must carry the format's extension.
            const fs::path file = folder / (layout + ExchangeExtension(format));
            Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
                auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
                // The radio button is found by the format's index in the offered list, which
                // assumes the group shows its items in that same order.
                form.FormatGroup->Item(static_cast<int>(
                                           std::find(offered.begin(), offered.end(), format) - offered.begin()))
                    ->click();
                // Queued inside the driver, before Browse is clicked, because the picker opens
                // from the Browse button while the dialog is still up.
                Script.ExpectSaveFile(folder / layout, QString("Export Output"));
                form.BrowseBtn->click();
                if (std::string(layout) == "time") SaveArtefact(form, "export-" + ExchangeExtension(format).substr(1) + ".png");
                form.OKBtn->click();
            });
            Trigger(window, std::string(layout) == "depth" ? "DepthvsConcentrationMenuItem1" : "TimevsConcentrationMenuItem1");
            Script.Verify();
            // Checking existence first avoids file_size throwing on a missing file; a missing file
            // counts as size 0 and fails.
            EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0u, 0u) << file;
        }
    }
    // A half-written file would keep a ".partial" extension; every export must have renamed or
    // removed it.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".partial") << entry.path();
    EXPECT_FALSE(TimeTableExists());

    // The choices of one export saved; the next export loads them and writes without a question.
    const fs::path choices = folder / "SMExport.SME";
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        form.SetFormat(ExchangeFormat::Sylk);
        form.FileE->setText(QString::fromStdString((folder / "again.slk").string()));
        // Unchecking the first column drops the ID column from the time layout.
        form.ColumnsList->item(0)->setCheckState(Qt::Unchecked);
        Script.ExpectSaveFile(choices, QString("Save Template"));
        // The template is saved from the dialog and keeps the format, file name and columns even
        // though this export is then cancelled.
        form.SaveTemplateBtn->click();
        dialog.reject();
    });
    Trigger(window, "TimevsConcentrationMenuItem1");
    Script.Verify();
    // This export asks for no file: Load Template fills in the format and the file name, and OK
    // writes at once.
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        Script.ExpectOpenFile(choices, QString("Load Template"));
        form.LoadTemplateBtn->click();
        SaveArtefact(form, "export-template-loaded.png");
        form.OKBtn->click();
    });
    Trigger(window, "TimevsConcentrationMenuItem1");
    Script.Verify();
    const std::string sylk = FileText(folder / "again.slk");
    // rfind at position 0 tests that the file starts with this text. In SYLK the bounds record
    // "B;Y5;X3" gives 5 rows (names plus 4 data rows) and 3 columns, since the ID column was left
    // out.
    EXPECT_EQ(sylk.rfind("ID;PQuellix\r\nB;Y5;X3\r\nC;Y1;X1;K\"Times\"\r\nC;Y1;X2;K\"Concentration_at_Depth_1\"", 0), 0u)
        << "no ID column:\n" << sylk;
}

TEST_F(OutputCommandsTest, ExportRefusesAModelWithoutResultsAndTooManyDepthsForTheTimeLayout) {
    // A new model has no results, so both layouts refuse before any dialog opens.
    TDataForm& window = NewWindow();
    for (const char* item : {"DepthvsConcentrationMenuItem1", "TimevsConcentrationMenuItem1"}) {
        Script.ExpectMessage("No Output Results", "There are no output results to export.", MessageAnswer::Ok);
        Trigger(window, item);
        Script.Verify();
    }
    // One depth more than the time layout's column limit; all depths are 1.0 and the single time's
    // concentrations equal them.
    std::vector<double> depths(kMaxExchangeDepths + 1, 1.0);
    window.Model.OutputData = MakeOutput({1}, depths, {depths});
    Script.ExpectMessage("Export Output", "There are too many output depths to export in this layout.",
                         MessageAnswer::Ok);
    window.TimevsConcentrationMenuItem1Click();
    Script.Verify();
    EXPECT_FALSE(TimeTableExists());
}

TEST_F(OutputCommandsTest, ImportByDepthAddsTheSetAndTheChartShowsItAtOnce) {
    TDataForm& window = RunWindow();
    // Two times (1 and 2), each with depths 0 and 2, give nTimes 2 and nDepths 2 below.
    WriteFile(Root / "field.csv", "Time,Depth,Concentration\n1,0,5\n1,2,3\n2,0,4\n2,2,1\n");
    ExpectImportFile(Root / "field.csv");
    ImportNamed(window, "DepthvsConcentration1", "Field");
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    const SOutput& set = window.Model.ImportedOutputList[0];
    // The name typed for the set is kept in uTime, which is also the name the chart titles use.
    EXPECT_EQ(set.uTime, "Field");
    EXPECT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.nDepths, 2);
    EXPECT_FALSE(window.Model.DataSaved);
    EXPECT_TRUE(Shows(window, "Field 2 yr")) << "the depth chart is drawn again with the set";

    // A file that holds no data set adds nothing and says why; the name is not asked.
    struct Bad {
        std::string Text;
        QString Message;
    };
    for (const Bad& bad : std::vector<Bad>{{"Time,Depth,Concentration\n", "The file holds no data."},
                                           {"Time,Depth,Concentration\n1,0,5\n1,0,x\n",
                                            "Line 3 of the file is not a row of numbers: column 3 (Concentration) holds \"x\"."}}) {
        WriteFile(Root / "bad.csv", bad.Text);
        ExpectImportFile(Root / "bad.csv");
        Script.ExpectMessage("Import Data",
                             "The file \"" + QString::fromStdString((Root / "bad.csv").string()) +
                                 "\" cannot be imported.\n" + bad.Message,
                             MessageAnswer::Ok);
        // A second menu item reaches the same import; no name is asked, since no input is queued.
        Trigger(window, "DepthvsConcentration2");
        Script.Verify();
    }
    // Cancelling the dialog or the name adds nothing.
    Script.ExpectDialog("ImportDataForm", ScriptedInteraction::Rejecting());
    window.Import1Click();
    ExpectImportFile(Root / "field.csv");
    // Cancelling the name question after the file was read still adds no set.
    Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", std::nullopt);
    window.Import1Click();
    Script.Verify();
    EXPECT_EQ(window.Model.ImportedOutputList.size(), 1u);
}

// A file whose columns are named otherwise (X, Y, Z) is matched by the user: each target column takes
// the file's column picked, by its name or by its position, and the matching saved in a template serves
// the next file, whose columns stand in another order.
TEST_F(OutputCommandsTest, ColumnsNamedOtherwiseAreMatchedByTheUserAndByASavedTemplate) {
    TDataForm& window = RunWindow();
    // The string is split after the escapes because a \x escape takes every hex digit that
    // follows, and '4' is one. The escaped bytes must be read as a minus sign, since the set holds
    // -4.
    WriteFile(Root / "xyz.csv", "X,Y,Z\n5,1,0\n3,1,2\n\xE2\x88\x92" "4,2,0\n");
    // Item 0 of the source list is "(not chosen)", so file column c is at index c + 1; with three
    // columns the list has 4 items and "Y (column 2)" is item 2.
    const auto pick = [](TMatchColumnsForm& form, int target, int column, bool byPosition) {
        form.TargetList->setCurrentRow(target);
        (byPosition ? form.ByPositionRB : form.ByNameRB)->click();
        form.SourceCB->setCurrentIndex(column + 1);
    };
    ExpectImportFile(Root / "xyz.csv");
    Script.ExpectDialog("MatchColumnsForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TMatchColumnsForm&>(dialog);
        ASSERT_EQ(form.TargetList->count(), 3);
        EXPECT_EQ(form.TargetList->item(0)->text(), "Time  \u2190  (not chosen)");
        EXPECT_EQ(form.SourceCB->count(), 4);
        EXPECT_EQ(form.SourceCB->itemText(2), "Y (column 2)");
        // Rows (X, Y, Z) = (5, 1, 0), (3, 1, 2), (-4, 2, 0) map to (time Y, depth Z, concentration
        // X): time 1 holds depths 0 → 5 and 2 → 3, and time 2 holds 0 → -4.
        pick(form, 0, 1, false);  // Time: Y, by name
        pick(form, 1, 2, true);   // Depth: the third column, by position
        // Concentration not chosen yet: OK says so and the dialog stays.
        form.OKBtn->click();
        // After the refusal the target that lacks a column becomes the current row.
        EXPECT_EQ(form.TargetList->currentRow(), 2);
        pick(form, 2, 0, false);  // Concentration: X, by name
        EXPECT_EQ(form.TargetList->item(1)->text(), "Depth  \u2190  Z (column 3), by position");
        form.SaveTemplateBtn->click();
        SaveArtefact(form, "import-match-columns.png");
        form.OKBtn->click();
    });
    // Queued in the order the prompts come: the refusal during the first OK, then the picker from
    // Save Template.
    Script.ExpectMessage("Match Columns", "Choose the column of the file that holds \"Concentration\".",
                         MessageAnswer::Ok);
    // The picker gets the name without extension; the template is written as xyz.SMI, which is
    // read back below.
    Script.ExpectSaveFile(Root / "xyz", QString("Save Template"));
    ImportNamed(window, "DepthvsConcentration1", "XYZ");
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    const SOutput& set = window.Model.ImportedOutputList[0];
    ASSERT_EQ(set.nTimes, 2);
    EXPECT_EQ(set.Times[0].Time, 1);
    EXPECT_EQ(set.Times[0].Depths, (std::vector<SOutputDepth>{{0, 5}, {2, 3}}));
    EXPECT_EQ(set.Times[1].Depths, (std::vector<SOutputDepth>{{0, -4}}));

    // The template: Y and X are found by their names wherever they stand, Depth in the third column.
    const ExchangeTemplate saved = LoadExchangeTemplate(Root / "xyz.SMI", false);
    // A column matched by position keeps its 1-based number (3) and no name; one matched by name
    // keeps the name and position 0.
    EXPECT_EQ(saved.Sources, (ColumnMatch{{"Time", false, "Y", 0}, {"Depth", true, "", 3}, {"Concentration", false, "X", 0}}));
    // The names differ in case and stand in another order: y and x are still found by name, while
    // depth is taken as the third column, so the row (7, 8, 0.5) gives time 7, depth 0.5 and
    // concentration 8.
    WriteFile(Root / "yxz.csv", "y,x,depth\n7,8,0.5\n");
    Script.ExpectDialog("ImportDataForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        form.LoadTemplateBtn->click();
        // Loading an import template turns on column matching, so the matching dialog opens with
        // the template's choices.
        EXPECT_TRUE(form.MatchColumnsCB->isChecked());
        form.OKBtn->click();
    });
    // The Load Template picker comes before the file picker, since the template is loaded inside
    // the dialog.
    Script.ExpectOpenFile(Root / "xyz.SMI", QString("Load Template"));
    Script.ExpectOpenFile(Root / "yxz.csv", QString("Import Data"));
    Script.ExpectDialog("MatchColumnsForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TMatchColumnsForm&>(dialog);
        EXPECT_EQ(form.TargetList->item(0)->text(), "Time  \u2190  y (column 1), by name");
        EXPECT_EQ(form.TargetList->item(1)->text(), "Depth  \u2190  depth (column 3), by position");
        EXPECT_EQ(form.TargetList->item(2)->text(), "Concentration  \u2190  x (column 2), by name");
        form.OKBtn->click();
    });
    ImportNamed(window, "DepthvsConcentration1", "YXZ");
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 2u);
    const SOutput& again = window.Model.ImportedOutputList[1];
    ASSERT_EQ(again.nTimes, 1);
    EXPECT_EQ(again.Times[0].Time, 7);
    EXPECT_EQ(again.Times[0].Depths, (std::vector<SOutputDepth>{{0.5, 8}}));

    // Cancelled, the matching adds nothing.
    ExpectImportFile(Root / "xyz.csv");
    Script.ExpectDialog("MatchColumnsForm", ScriptedInteraction::Rejecting());
    Trigger(window, "DepthvsConcentration1");
    Script.Verify();
    EXPECT_EQ(window.Model.ImportedOutputList.size(), 2u);
}

TEST_F(OutputCommandsTest, ATimeExportImportsBackAndEveryGuardOfTheTimeImportLeavesNoTable) {
    TDataForm& window = RunWindow();
    Script.ExpectDialog("ExportOutputForm", Format(ExchangeFormat::Csv));
    Script.ExpectSaveFile(Root / "run.csv");
    window.TimevsConcentrationMenuItem1Click();

    // In the time layout the number of depths is asked before the format dialog.
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("2"));
    ExpectImportFile(Root / "run.csv");
    ImportNamed(window, "TimevsConcentration1", "Run again");
    EXPECT_FALSE(TimeTableExists());
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    const SOutput& set = window.Model.ImportedOutputList[0];
    const SOutput& run = window.Model.OutputData;
    ASSERT_EQ(set.nTimes, 3);
    ASSERT_EQ(set.nDepths, 2);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(set.Times[i].Time, run.Times[i].Time);
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(set.Times[i].Depths[j].depth, run.Times[i].Depths[j].depth);
            const double want = run.Times[i].Depths[j].conc;
            // The export keeps 15 significant digits, so each value comes back within a relative
            // 1e-14. For example 1/3 returns as 0.333333333333333, an error near 3e-16.
            EXPECT_NEAR(set.Times[i].Depths[j].conc, want, 1e-14 * want) << i << ", " << j;
        }
    }
    // The copied set's curve carries its last time, 40, in the depth chart.
    EXPECT_TRUE(Shows(window, "Run again 40 yr"));

    // The number of depths: not a whole number from 1 to the column limit, or cancelled.
    for (const QString typed : {"abc", "0", "1.5", "1999"}) {
        Script.ExpectInput("Number of Depths", "Enter the number of depths:", typed);
        Script.ExpectMessage("Number of Depths", "The number of depths must be a whole number greater than zero.",
                             MessageAnswer::Ok);
        window.TimevsConcentration1Click();
        Script.Verify();
    }
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", std::nullopt);
    // Cancelling the question ends the command with nothing further asked, so no other prompt is
    // queued.
    window.TimevsConcentration1Click();

    // A time twice, the dialog cancelled, the name cancelled: no set, no table.
    WriteFile(Root / "twice.txt", "Times\tConcentration_at_Depth_1\n-1\t0\n2\t1\n2\t3\n");
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("1"));
    ExpectImportFile(Root / "twice.txt", ExchangeFormat::Tsv);
    Script.ExpectMessage("Import Data",
                         "The file \"" + QString::fromStdString((Root / "twice.txt").string()) +
                             "\" cannot be imported.\nThe time 2 appears twice in the file: on line 3 and on line 4.",
                         MessageAnswer::Ok);
    window.TimevsConcentration1Click();
    EXPECT_FALSE(TimeTableExists());
    // Fewer depths than the file holds: refused, rather than the first ones kept without a word.
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("1"));
    // run.csv holds 2 depth columns, so asking for 1 is refused.
    ExpectImportFile(Root / "run.csv");
    Script.ExpectMessage("Import Data",
                         "The file \"" + QString::fromStdString((Root / "run.csv").string()) +
                             "\" cannot be imported.\nThe file holds 2 depths, but 1 was asked for: give the "
                             "number of depths of the file.",
                         MessageAnswer::Ok);
    window.TimevsConcentration1Click();
    Script.Verify();
    EXPECT_FALSE(TimeTableExists());
    EXPECT_EQ(window.Model.ImportedOutputList.size(), 1u);
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("2"));
    // The format dialog is cancelled after a valid number of depths.
    Script.ExpectDialog("ImportDataForm", ScriptedInteraction::Rejecting());
    window.TimevsConcentration1Click();
    EXPECT_FALSE(TimeTableExists());
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("2"));
    ExpectImportFile(Root / "run.csv");
    Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", std::nullopt);
    window.TimevsConcentration1Click();
    Script.Verify();
    EXPECT_FALSE(TimeTableExists());
    EXPECT_EQ(window.Model.ImportedOutputList.size(), 1u);
}

// The heartbeat of a progress window's work: a turn counts while the last prompt shown is that window.
// How long the event loop may stand still meanwhile is BM_ImportOffTheWindowsThread's to measure.
test::Heartbeat ProgressBeat(const ScriptedInteraction& script) {
    return test::Heartbeat([&script] {
        const std::vector<ShownPrompt>& shown = script.Shown();
        return !shown.empty() && shown.back().Kind == PromptKind::Progress;
    });
}

TEST_F(OutputCommandsTest, ALargeImportKeepsTheEventLoopTurningAndItsCancelLeavesTheModelAsItWas) {
    TDataForm& window = RunWindow();
    window.ShowView(4);  // the list: the chart of 600 times is not what is measured here
    // 600000 rows, which the checks below count as 600 times with 1000 depths each.
    const long rows = 600000;
    test::WriteDepthFile(Root / "large.csv", rows);
    {
        const test::Heartbeat beat = ProgressBeat(Script);
        ExpectImportFile(Root / "large.csv");
        Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", QString("Large"));
        window.Import1Click();
        Script.Verify();
        EXPECT_GT(beat.Beats(), 20) << "the event loop turned while the import ran off the window's thread";
    }
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    EXPECT_EQ(window.Model.ImportedOutputList[0].nTimes, 600);
    EXPECT_EQ(window.Model.ImportedOutputList[0].nDepths, 1000);
    EXPECT_TRUE(std::any_of(Script.Shown().begin(), Script.Shown().end(), [](const ShownPrompt& shown) {
        return shown.Kind == PromptKind::Progress && shown.Caption == "Import Data";
    }));

    // Cancelled while the file is read (the 20th report), and while its rows are copied into the
    // project (the 200th, past the file's 147): no set, the model still saved, ExportOutput as before.
    const ExchangeTable before = ReadExchange(Main->DataDB, kDepthExchangeTable);
    ASSERT_EQ(before.Rows.size(), static_cast<std::size_t>(rows));
    // Set again after the full import, so each cancellation can be shown to leave the model marked
    // saved.
    window.Model.DataSaved = true;
    for (const std::uint64_t cancelAt : {20u, 200u}) {
        SCOPED_TRACE(cancelAt);
        ExpectImportFile(Root / "large.csv");
        Script.ExpectProgress("Import Data", 0);  // the line of names read, to match the columns
        Script.ExpectProgress("Import Data", cancelAt);
        window.Import1Click();
        Script.Verify();
        EXPECT_EQ(window.Model.ImportedOutputList.size(), 1u);
        EXPECT_TRUE(window.Model.DataSaved);
        // No transaction is left open by a cancel.
        EXPECT_EQ(Main->DataDB.TransactionDepth(), 0);
    }
    EXPECT_TRUE(ReadExchange(Main->DataDB, kDepthExchangeTable) == before) << "ExportOutput changed";

    // The time import cancelled while its rows are copied: no set and no table.
    {
        // The block closes the stream, flushing the file before it is imported.
        std::ofstream out(Root / "times.csv", std::ios::binary);
        out << "Times,Concentration_at_Depth_1,Concentration_at_Depth_2\r\n-1,0,1\r\n";
        // 20000 times of two depths each, after the row of depths.
        for (int t = 1; t <= 20000; ++t) out << t << ",0.5,0.25\r\n";
    }
    Script.ExpectInput("Number of Depths", "Enter the number of depths:", QString("2"));
    ExpectImportFile(Root / "times.csv");
    Script.ExpectProgress("Import Data", 0);
    Script.ExpectProgress("Import Data", 10);
    window.TimevsConcentration1Click();
    Script.Verify();
    EXPECT_EQ(window.Model.ImportedOutputList.size(), 1u);
    EXPECT_FALSE(TimeTableExists());
    EXPECT_TRUE(window.Model.DataSaved);
}

TEST_F(OutputCommandsTest, ALargeExportCancelledLeavesTheTableAndTheFileAsTheyWere) {
    TDataForm& window = RunWindow();
    // 300 times by 1000 depths, all 0.5: 300000 values, enough for the export to report progress
    // many times before it ends.
    std::vector<double> times(300), depths(1000);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<double>(i + 1);
    for (std::size_t j = 0; j < depths.size(); ++j) depths[j] = 0.01 * static_cast<double>(j);
    window.Model.OutputData =
        MakeOutput(times, depths, std::vector<std::vector<double>>(300, std::vector<double>(1000, 0.5)));
    const ExchangeTable before = ReadExchange(Main->DataDB, kDepthExchangeTable);
    // A file under the target name, whose text must survive a cancelled export.
    WriteFile(Root / "kept.csv", "an earlier export\r\n");

    // Cancelled while the results are copied into ExportOutput: no dialog, the table as it was.
    Script.ExpectProgress("Export Output", 30);
    window.ExportMenuItemClick();
    Script.Verify();
    EXPECT_TRUE(ReadExchange(Main->DataDB, kDepthExchangeTable) == before);

    // Cancelled while the file is written, in the text format and the workbook: the earlier file stays
    // under its name and nothing is left beside it.
    for (const ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Xlsx}) {
        const fs::path target = Root / ("kept" + ExchangeExtension(format));
        // kept.csv was written above; only the workbook's target needs writing here.
        if (!fs::exists(target)) WriteFile(target, "an earlier export\r\n");
        Script.ExpectDialog("ExportOutputForm", Format(format));
        Script.ExpectSaveFile(target, QString("Export Output"));
        Script.ExpectProgress("Export Output", 20);
        window.ExportMenuItemClick();
        Script.Verify();
        EXPECT_EQ(FileText(target), "an earlier export\r\n");
        EXPECT_FALSE(fs::exists(target.string() + ".partial"));
    }
    // The time layout: its table is dropped after the Cancel as after any end.
    Script.ExpectProgress("Export Output", 2);
    window.TimevsConcentrationMenuItem1Click();
    Script.Verify();
    EXPECT_FALSE(TimeTableExists());
    EXPECT_TRUE(window.Model.DataSaved);
}

// The grid dialog filled with rows as a user types them (rows beyond the four of the start added with
// Add Row), then OK.
ScriptedInteraction::DialogDriver TypeRows(const QString& name, const std::vector<std::array<const char*, 3>>& rows) {
    return [name, rows](QDialog& dialog) {
        auto& form = dynamic_cast<TCreateOutputDataForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Create Output Data");
        // The grid starts with four rows; rows beyond them are added one Add Row click at a time,
        // and fewer typed rows leave the rest empty.
        EXPECT_EQ(form.DataGrid->rowCount(), 4);
        while (form.DataGrid->rowCount() < static_cast<int>(rows.size())) form.AddRowBtn->click();
        form.Name->setText(name);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < 3; ++c)
                form.DataGrid->setItem(r, c, new QTableWidgetItem(rows[static_cast<std::size_t>(r)][c]));
        form.BitBtn1->click();
    };
}

// A model keeps its first 20 comparison sets across a save: a 21st set, typed or imported, is shown
// with a word that it is not saved, and a save that leaves sets out names them.
TEST_F(OutputCommandsTest, SetsBeyondTheTwentiethAreToldWhenAddedAndNamedWhenASaveLeavesThemOut) {
    TDataForm& window = RunWindow();
    // Twenty sets fill the part of the list that a save keeps, so the next added set is the 21st.
    for (int s = 1; s <= 20; ++s) {
        SOutput set = MakeOutput({1}, {0}, {{static_cast<double>(s)}});
        set.uTime = "Set " + std::to_string(s);
        window.Model.ImportedOutputList.push_back(set);
    }
    Script.ExpectDialog("CreateOutputDataForm", TypeRows("Typed", {{"10", "0", "5"}}));
    Script.ExpectMessage("Comparison Data Sets",
                         "The model now holds 21 comparison data sets. Only the first 20 are saved with the model: "
                         "the set \"Typed\" is shown, but it is not saved.",
                         MessageAnswer::Ok);
    Trigger(window, "Create1");
    Script.Verify();
    WriteFile(Root / "field.csv", "Time,Depth,Concentration\n1,0,5\n");
    ExpectImportFile(Root / "field.csv");
    Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", QString("Field"));
    Script.ExpectMessage("Comparison Data Sets",
                         "The model now holds 22 comparison data sets. Only the first 20 are saved with the model: "
                         "the set \"Field\" is shown, but it is not saved.",
                         MessageAnswer::Ok);
    Trigger(window, "DepthvsConcentration1");
    Script.Verify();
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 22u);
    EXPECT_TRUE(Shows(window, "Field 1 yr")) << "the set is shown although it is not saved";

    Script.ExpectMessage("Comparison Data Sets",
                         "Only the first 20 comparison data sets are saved with the model. These 2 sets were not "
                         "saved: \"Typed\", \"Field\".",
                         MessageAnswer::Ok);
    // The message lists, in the order they were added, the sets past the first 20.
    Main->SaveModelBtnClick();
    Script.Verify();
    ModelDocument stored;
    ReadModel(Main->DataDB, window.Model.ModelID, stored);
    ASSERT_EQ(stored.ImportedOutputList.size(), 20u);
    // The stored list is the first 20 in order, so the last one kept is "Set 20".
    EXPECT_EQ(stored.ImportedOutputList.back().uTime, "Set 20");

    // With a set deleted down to 20, a save keeps them all and says nothing.
    window.Model.ImportedOutputList.resize(20);
    Main->SaveModelBtnClick();
    Script.Verify();
}


// The list dialog with the entry at index chosen (or none), then OK.
ScriptedInteraction::DialogDriver Choose(const QString& caption, const QStringList& entries, int index) {
    // An index below 0 selects no entry before OK.
    return [caption, entries, index](QDialog& dialog) {
        auto& form = dynamic_cast<TSelectOutputDataForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), caption);
        QStringList shown;
        for (int i = 0; i < form.DataList->count(); ++i) shown << form.DataList->item(i)->text();
        EXPECT_EQ(shown, entries);
        if (index >= 0) form.DataList->item(index)->setSelected(true);
        if (caption == "Select Output Data Set") SaveArtefact(form, "select-output-data-set.png");
        form.OkBtn->click();
    };
}

TEST_F(OutputCommandsTest, TypedEditedAndDeletedSetsChangeTheChartAtOnce) {
    TDataForm& window = RunWindow();
    // A row with no time takes the time of the row above, so the 1 and 2 depths belong to time 10.
    // The empty concentration of the last row is kept as 0, as the check of Times[1] shows.
    Script.ExpectDialog("CreateOutputDataForm",
                        TypeRows("Typed", {{"10", "0", "5"}, {"", "1", "4"}, {"", "2", "3"}, {"20", "0", "6"}, {"20", "1", ""}}));
    Trigger(window, "Create1");
    Script.Verify();
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    const SOutput typed = window.Model.ImportedOutputList[0];
    EXPECT_EQ(typed.nTimes, 2);
    EXPECT_EQ(typed.nDepths, 2);
    EXPECT_EQ(typed.Times[1].Depths, (std::vector<SOutputDepth>{{0, 6}, {1, 0}}));
    EXPECT_FALSE(window.Model.DataSaved);
    EXPECT_TRUE(Shows(window, "Typed 20 yr"));

    // Edit without changes: the grid shows the five pairs and three empty rows; the set stays the same.
    Script.ExpectDialog("SelectOutputDataForm", Choose("Select Imported Output Data", {"Typed"}, 0));
    Script.ExpectDialog("CreateOutputDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TCreateOutputDataForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Edit Imported Output Data");
        EXPECT_EQ(form.Name->text(), "Typed");
        EXPECT_EQ(form.DataGrid->rowCount(), 8);
        // Every row shows its time, and the empty concentration is shown as 0.
        EXPECT_EQ(form.Rows()[4], (GridRow{"20", "1", "0"}));
        EXPECT_EQ(form.Rows()[5], GridRow{});
        SaveArtefact(form, "edit-imported-output-data.png");
        form.BitBtn1->click();
    });
    window.Edit1Click();
    Script.Verify();
    // The set must compare equal, field by field, to the one kept before the edit.
    EXPECT_EQ(window.Model.ImportedOutputList[0], typed);

    // Renamed in the grid: the chart's curves take the new name.
    Script.ExpectDialog("SelectOutputDataForm", Choose("Select Imported Output Data", {"Typed"}, 0));
    Script.ExpectDialog("CreateOutputDataForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TCreateOutputDataForm&>(dialog);
        form.Name->setText("Renamed");
        form.BitBtn1->click();
    });
    Trigger(window, "Edit2");
    Script.Verify();
    EXPECT_TRUE(Shows(window, "Renamed 10 yr"));
    EXPECT_FALSE(Shows(window, "Typed 10 yr"));

    // Deleting the first of three puts the third in its place.
    for (const char* name : {"Second", "Third"}) {
        // Create1Click is called directly, with the same dialog as the menu item.
        Script.ExpectDialog("CreateOutputDataForm", TypeRows(name, {{"30", "0", "1"}}));
        window.Create1Click();
    }
    Script.ExpectDialog("SelectOutputDataForm", Choose("Delete Imported Output Data", {"Renamed", "Second", "Third"}, 0));
    Trigger(window, "Delete1");
    Script.Verify();
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 2u);
    // The last set takes the place of the deleted one: Third moves to index 0 and Second stays at
    // index 1.
    EXPECT_EQ(window.Model.ImportedOutputList[0].uTime, "Third");
    EXPECT_EQ(window.Model.ImportedOutputList[1].uTime, "Second");
    EXPECT_FALSE(Shows(window, "Renamed 10 yr"));

    window.Model.ImportedOutputList.clear();
    // Both commands, called through member pointers, give the same message on an empty list.
    for (void (TDataForm::*command)() : {&TDataForm::Edit1Click, &TDataForm::Delete1Click}) {
        Script.ExpectMessage("No Imported Output Data", "There is no imported output data to delete.",
                             MessageAnswer::Ok);
        (window.*command)();
        Script.Verify();
    }
}

// OK refuses a grid it could not keep as typed, naming the row, the column and the text; the dialog
// stays open on the cell with every typed row, and OK takes the grid once it is mended.
TEST_F(OutputCommandsTest, TheGridRefusesCellsItCouldNotKeepAndLosesNothing) {
    TDataForm& window = RunWindow();
    struct Case {
        std::vector<std::array<const char*, 3>> Rows;
        const char* Message;
        int Row, Column;
        // Row and Column are 0-based and name the cell that must have the focus after the refusal.
        const char* Mended;  // the text that mends the cell; nullptr: Cancel instead
    };
    const std::vector<Case> cases = {
        {{{"10", "0", "5"}, {"", "abc", "4"}}, "Row 2: the depth \"abc\" is not a number.", 1, 1, "1"},
        {{{"", "0.5", "5"}, {"10", "0", "4"}},
         "Row 1: the row has no time, and no row above gives one.",
         0,
         0,
         "5"},
        {{{"10", "0", "5"}, {"20", "0", "1e"}},
         "Row 2: the concentration \"1e\" is not a number.",
         1,
         2,
         nullptr},
    };
    // Counts only sets that OK accepted; the cancelled case adds none.
    std::size_t sets = window.Model.ImportedOutputList.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // The case is captured by reference; the driver runs inside Create1Click during this same
        // iteration, while c is alive.
        Script.ExpectDialog("CreateOutputDataForm", [&](QDialog& dialog) {
            auto& form = dynamic_cast<TCreateOutputDataForm&>(dialog);
            form.Name->setText("Typed");
            for (int r = 0; r < static_cast<int>(c.Rows.size()); ++r)
                for (int col = 0; col < 3; ++col)
                    form.DataGrid->setItem(r, col,
                                           new QTableWidgetItem(c.Rows[static_cast<std::size_t>(r)][col]));
            const std::vector<GridRow> typed = form.Rows();
            // Queued inside the driver, since the message comes from this OK click while the
            // dialog is open.
            Script.ExpectMessage("Create Output Data", c.Message, MessageAnswer::Ok);
            form.BitBtn1->click();
            Script.Verify();
            EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
            EXPECT_EQ(form.Rows(), typed) << "nothing typed is lost";
            EXPECT_EQ(form.DataGrid->currentRow(), c.Row);
            EXPECT_EQ(form.DataGrid->currentColumn(), c.Column);
            if (c.Row == 1 && c.Column == 1) SaveArtefact(form, "grid-refused.png");
            if (!c.Mended) {
                // Cancel closes the dialog without a set.
                form.BitBtn2->click();
                return;
            }
            form.DataGrid->item(c.Row, c.Column)->setText(c.Mended);
            form.BitBtn1->click();
        });
        window.Create1Click();
        Script.Verify();
        if (c.Mended) ++sets;
        ASSERT_EQ(window.Model.ImportedOutputList.size(), sets);
    }
    // The first case, mended to depth 1, gives a single time 10 with depths 0 → 5 and 1 → 4. The
    // second case, mended with time 5, gives times 5 and 10.
    const SOutput& mended = window.Model.ImportedOutputList[sets - 2];
    ASSERT_EQ(mended.nTimes, 1);
    EXPECT_EQ(mended.Times[0].Depths, (std::vector<SOutputDepth>{{0, 5}, {1, 4}}));
    const SOutput& timed = window.Model.ImportedOutputList[sets - 1];
    ASSERT_EQ(timed.nTimes, 2);
    EXPECT_EQ(timed.Times[0].Time, 5);
    EXPECT_EQ(timed.Times[0].Depths, (std::vector<SOutputDepth>{{0.5, 5}}));
}

TEST_F(OutputCommandsTest, OnlyTheFirstTwentySetsAreSavedWithTheModel) {
    TDataForm& window = RunWindow();
    // Twenty-one sets, each named in uTime; the 21st is the only one past the limit.
    for (int k = 1; k <= 21; ++k) {
        const std::string name = "Set " + std::to_string(k);
        window.Model.ImportedOutputList.push_back(MakeOutput({double(k)}, {0}, {{1}}));
        window.Model.ImportedOutputList.back().uTime = name;
    }
    // With one set left out the message is singular: "This set was not saved".
    Script.ExpectMessage("Comparison Data Sets",
                         "Only the first 20 comparison data sets are saved with the model. This set was not saved: "
                         "\"Set 21\".",
                         MessageAnswer::Ok);
    // SaveModelWindow saves one window directly, and gives the same warning as the save button.
    Main->SaveModelWindow(window);
    Script.Verify();
    ModelDocument reopened;
    ReadModel(Main->DataDB, window.Model.ModelID, reopened);
    ASSERT_EQ(reopened.ImportedOutputList.size(), 20u);
    EXPECT_EQ(reopened.ImportedOutputList.back().uTime, "Set 20");
}

TEST_F(OutputCommandsTest, ATimeCopiedFromAModelInOtherUnitsLandsInThisModelsUnits) {
    TDataForm& window = RunWindow();  // model 1: yr, m, mg/L, stored without results
    // Model 1 is stored as a copy of this window's model with empty results, so copying from it
    // finds nothing.
    ModelDocument stored = window.Model;
    stored.OutputData = {};
    SaveModel(Main->DataDB, window.Model.ModelID, stored);
    ModelDocument other;
    other.GeneralData.Title = "Centimetres";
    other.uTime = "yr";
    other.uDepth = "cm";
    other.uConc = "µg/L";
    // Model 2: times 10 and 20, depths 0 and 150 cm, concentrations in µg/L.
    other.OutputData = MakeOutput({10, 20}, {0, 150}, {{100, 50}, {3000, 2000}});
    SaveModel(Main->DataDB, 2, other);

    // Model 1 was stored without results.
    Script.ExpectDialog("OpenModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TOpenModelForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), "Select Model");
        // Start picks the first model in the dialog, which is model 1 here.
        form.StartBtn->click();
        form.OKBtn->click();
    });
    Script.ExpectMessage("No Output Results", "The selected model has no results.", MessageAnswer::Ok);
    Trigger(window, "ImportfromModel1");
    Script.Verify();

    Script.ExpectDialog("OpenModelForm", [](QDialog& dialog) {
        auto& form = dynamic_cast<TOpenModelForm&>(dialog);
        // End picks the last model, model 2.
        form.EndBtn->click();
        form.OKBtn->click();
    });
    // The entries are model 2's times in its time unit; index 1 copies the 20 yr results.
    Script.ExpectDialog("SelectOutputDataForm", Choose("Select Output Data Set", {"10 yr", "20 yr"}, 1));
    ImportNamed(window, "ImportfromModel2", "Copied");
    ASSERT_EQ(window.Model.ImportedOutputList.size(), 1u);
    const SOutput& set = window.Model.ImportedOutputList[0];
    EXPECT_EQ(set.uTime, "Copied");
    ASSERT_EQ(set.nTimes, 1);
    ASSERT_EQ(set.nDepths, 2);
    EXPECT_EQ(set.Times[0].Time, 20);
    // 150 cm is 1.5 m, and 3000 µg/L is 3 mg/L, as 2000 µg/L is 2 mg/L.
    EXPECT_NEAR(set.Times[0].Depths[1].depth, 1.5, 1e-12) << "150 cm in m";
    EXPECT_NEAR(set.Times[0].Depths[0].conc, 3.0, 1e-12) << "3000 µg/L in mg/L";
    EXPECT_NEAR(set.Times[0].Depths[1].conc, 2.0, 1e-12);
    EXPECT_FALSE(window.Model.DataSaved);
    EXPECT_TRUE(Shows(window, "Copied 20 yr")) << "the depth chart draws the copied set";
}

TEST_F(OutputCommandsTest, ActivatingAnotherWindowRestylesItsChartWithTheChangedPreferences) {
    TDataForm& first = RunWindow();
    // Taken right after RunWindow, while the first window is the active one.
    QMdiSubWindow* firstChild = Main->MdiArea()->activeSubWindow();
    first.Model.ImportedOutputList.push_back(MakeOutput({15}, {0, 0.5}, {{0.8, 0.4}}));
    first.Model.ImportedOutputList.back().uTime = "Field";
    // Drawn again so the depth chart shows the added set before the preferences change.
    first.ShowView(0);
    TDataForm& second = NewWindow();
    ASSERT_NE(&first, &second);

    // The preferences change while the second window exists, so only activating the first window
    // can carry them to its chart.
    SPref& prefs = Main->Preferences;
    prefs.AxisFont = SPrefFont{-24, 700, 1, 0, "Liberation Serif", MakeColor(200, 0, 0)};
    prefs.TitleFont = SPrefFont{-28, 700, 0, 0, "Liberation Sans", MakeColor(0, 120, 0)};
    prefs.StartColor = MakeColor(255, 255, 200);
    prefs.Gradient = false;
    Main->MdiArea()->setActiveSubWindow(firstChild);
    // Lets the activation be handled before the chart is read.
    QApplication::processEvents();

    const ChartData& shown = first.Graph->Shown();
    EXPECT_EQ(shown.AxisFont, prefs.AxisFont);
    EXPECT_EQ(shown.TitleFont, prefs.TitleFont);
    EXPECT_EQ(shown.StartColor, prefs.StartColor);
    EXPECT_TRUE(Shows(first, "Field 15 yr")) << "the content stays";
    // The vertical axis's title must carry the axis font's family, italic and colour.
    const auto axes = first.Graph->Chart().axes(Qt::Vertical);
    ASSERT_FALSE(axes.isEmpty());
    EXPECT_EQ(axes.front()->titleFont().family(), "Liberation Serif");
    EXPECT_TRUE(axes.front()->titleFont().italic());
    EXPECT_EQ(axes.front()->titleBrush().color(), QColor(200, 0, 0));

    // Sized only for the saved picture.
    firstChild->resize(900, 560);
    SaveArtefact(*firstChild, "restyled-on-activation.png");
}

}  // namespace
}  // namespace quellix
