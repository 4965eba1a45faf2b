/*
 * Exercises the export and import dialog by scripting a user. Each test first registers on Script
 * the dialogs, file pickers and messages it expects, together with the answers to give. Only then
 * does it call ExportTable or ChooseImportFile, which opens the dialog; the scripted callbacks
 * click the form's controls, and Script.Verify checks afterwards that the script was played
 * through. Results are read from the function's return value, the files written, the clipboard and
 * the form's state. Some dialogs are also grabbed as PNG images into the build directory.
 */
#include "results/exchange/forms/ExchangeFileForm.h"

#include "controls/forms/RadioGroup.h"
#include "platform/DecoderProcess.h"
#include "results/exchange/ImportRows.h"
#include "results/exchange/forms/SelectOutputDataForm.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// The export and import dialog: the formats offered, the file, the title line and the columns used,
// and the template saved and loaded through its buttons, driven as a user drives it.
namespace quellix {
namespace {

namespace fs = std::filesystem;

// The file is read in binary mode, so the CRLF line ends that the export writes are compared as
// they are.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Three columns and two rows; the expected CSV and clipboard texts below are this table, with or
// without its title line and its Depth column.
const ExchangeTable kDepthTable{{"Time", "Depth", "Concentration"}, {{10, 0, 1}, {10, 0.5, 0.25}}};

class ExchangeFileFormTest : public ScriptedTest {
  protected:
    // Saves a screenshot under the build directory. The folder is created first so that the first
    // save succeeds, and a failed save fails the test.
    void SaveArtefact(QWidget& widget, const std::string& name) {
        const fs::path artefacts = test::BinaryDir() / "tests/results/exchange-artefacts";
        fs::create_directories(artefacts);
        EXPECT_TRUE(widget.grab().save(QString::fromStdString((artefacts / name).string()))) << name;
    }

    // A fresh temporary folder for each test, passed to the dialog as its folder; typed file names
    // and template paths below are resolved in it.
    test::TempDir Dir;
};

TEST_F(ExchangeFileFormTest, TheExportOffersEveryFormatButAccessWithExcelFirstAndTheImportXls) {
    // An export form (first argument true) with the table's three columns; its default format is
    // Xlsx.
    TExchangeFileForm exporting(true, "Depth vs Concentration", kDepthTable.Columns, Dir.Path());
    EXPECT_EQ(exporting.Format(), ExchangeFormat::Xlsx);
    EXPECT_EQ(exporting.Offered().size(), 19u);
    // Walks every enumerator from 0 to Ldif and expects each one except Access to be offered.
    for (int f = 0; f <= static_cast<int>(ExchangeFormat::Ldif); ++f) {
        const auto format = static_cast<ExchangeFormat>(f);
        const bool offered = std::find(exporting.Offered().begin(), exporting.Offered().end(), format) !=
                             exporting.Offered().end();
        EXPECT_EQ(offered, format != ExchangeFormat::Access) << f;
    }
    EXPECT_EQ(exporting.ColumnsList->count(), 3);
    EXPECT_TRUE(exporting.TitleLineCB->isChecked());
    exporting.SetFormat(ExchangeFormat::Clipboard);
    EXPECT_FALSE(exporting.FileE->isEnabled()) << "the clipboard takes no file";
    exporting.resize(exporting.sizeHint());
    SaveArtefact(exporting, "export-dialog.png");

    // An import form (first argument false) given no columns: XLS is the default format, the
    // title-line box cannot be changed and the column list is hidden.
    TExchangeFileForm importing(false, "Time vs Concentration", {}, Dir.Path());
    EXPECT_EQ(importing.Format(), ExchangeFormat::Xls);
    EXPECT_FALSE(importing.TitleLineCB->isEnabled()) << "the import finds its columns by the first line";
    EXPECT_TRUE(importing.ColumnsList->isHidden());
    SaveArtefact(importing, "import-dialog.png");
}

// The user picks the format, the file (through Browse), leaves out the title line and a column, saves
// the template; a fresh dialog loads it and exports exactly that, without asking for the file.
TEST_F(ExchangeFileFormTest, ASavedTemplateLoadsIntoAFreshDialogAndExportsTheSame) {
    // The template path the save below should produce: the picker returns Dir/"mine" and the form
    // appends .SME.
    const fs::path choices = Dir / "mine.SME";
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        // The position of Csv in Offered() is used as the index of the radio button to click, so
        // the group's items must follow the order of Offered().
        form.FormatGroup
            ->Item(std::find(form.Offered().begin(), form.Offered().end(), ExchangeFormat::Csv) -
                   form.Offered().begin())
            ->click();
        // Registered before Browse is clicked: the picker answers Dir/"chosen", and the form
        // appends the CSV extension to it.
        Script.ExpectSaveFile(Dir / "chosen", QString("Export Output"));
        form.BrowseBtn->click();
        EXPECT_EQ(form.FileE->text().toStdString(), (Dir / "chosen.csv").string())
            << "the extension is added";
        form.TitleLineCB->setChecked(false);
        form.ColumnsList->item(1)->setCheckState(Qt::Unchecked);
        Script.ExpectSaveFile(Dir / "mine", QString("Save Template"));
        form.SaveTemplateBtn->click();
        // Cancel closes the dialog: ExportTable returns false and writes no data, but the template
        // saved before Cancel stays on disk.
        form.CancelBtn->click();
    });
    EXPECT_FALSE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    ASSERT_TRUE(fs::exists(choices)) << "the extension .SME is added";
    EXPECT_FALSE(fs::exists(Dir / "chosen.csv")) << "cancelled";

    // A second ExportTable call opens a fresh dialog. Loading the template restores the format,
    // the title line, the columns and the file name, so OK exports to chosen.csv without a picker.
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        Script.ExpectOpenFile(choices, QString("Load Template"));
        form.LoadTemplateBtn->click();
        EXPECT_EQ(form.Format(), ExchangeFormat::Csv);
        EXPECT_FALSE(form.TitleLineCB->isChecked());
        EXPECT_EQ(form.ColumnsList->item(1)->checkState(), Qt::Unchecked);
        form.resize(form.sizeHint());
        SaveArtefact(form, "export-loaded-template.png");
        form.OKBtn->click();
    });
    EXPECT_TRUE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    // With the title line off and the Depth column left out, only time and concentration are
    // written, each line ending in CRLF.
    EXPECT_EQ(FileText(Dir / "chosen.csv"), "10,1\r\n10,0.25\r\n");
}

TEST_F(ExchangeFileFormTest, NoColumnOrAForeignTemplateIsRefusedWithAMessageAndTheDialogStays) {
    // Both templates are written before the dialog opens: an import template, and an export
    // template naming a format that the export cannot write.
    std::ofstream(Dir / "import.SMI") << "[Import Template]\nFormat=Xls\n";
    std::ofstream(Dir / "access.SME") << "[Export Template]\nFormat=Access\n";
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        // With every column unchecked, OK shows a message and leaves the dialog open instead of
        // accepting it.
        for (int i = 0; i < form.ColumnsList->count(); ++i)
            form.ColumnsList->item(i)->setCheckState(Qt::Unchecked);
        Script.ExpectMessage("Export Output", "Choose at least one column to export.", MessageAnswer::Ok);
        form.OKBtn->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << "the dialog stays";

        // An import template is refused by its section heading, and the message names the file.
        Script.ExpectOpenFile(Dir / "import.SMI", QString("Load Template"));
        Script.ExpectMessage("Load Template",
                             QString::fromStdString("The file \"" + (Dir / "import.SMI").string() +
                                                    "\" is not an export template."),
                             MessageAnswer::Ok);
        form.LoadTemplateBtn->click();
        // An export template whose format is Access is refused, and the message names the format.
        Script.ExpectOpenFile(Dir / "access.SME", QString("Load Template"));
        Script.ExpectMessage("Export Output",
                             "The format Access database (*.mdb *.accdb) cannot be written here.",
                             MessageAnswer::Ok);
        form.LoadTemplateBtn->click();
        // Saving a template into a folder that does not exist still writes the file.
        Script.ExpectSaveFile(Dir / "no such folder" / "x.SME", QString("Save Template"));
        form.SaveTemplateBtn->click();
        EXPECT_TRUE(fs::exists(Dir / "no such folder" / "x.SME")) << "the INI layer makes the folder";
        form.CancelBtn->click();
    });
    EXPECT_FALSE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
}

// A template of the other layout names other columns: it is refused whole, the dialog as it was.
TEST_F(ExchangeFileFormTest, ATemplateOfTheOtherLayoutIsToldAndNothingOfItApplied) {
    // A template of the depth layout whose format, file, title line and single column would each
    // change the form if they were applied.
    std::ofstream(Dir / "depth.SME") << "[Export Template]\nFormat=Csv\nFile=depth.csv\nLayout=Depth vs Concentration\n"
                                        "Title line=0\nColumns=1\nColumn 1=Time\n";
    // The time layout's columns, which differ from the template's, for a form opened as "Time vs
    // Concentration".
    const ExchangeTable timeTable{{"ID", "Times", "Concentration_at_Depth_1"}, {{0, -1, 0}, {1, 10, 0.5}}};
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        Script.ExpectOpenFile(Dir / "depth.SME", QString("Load Template"));
        Script.ExpectMessage("Export Output",
                             "The template is of the layout Depth vs Concentration, not of Time vs Concentration: "
                             "nothing of it is applied. Load a template saved in the Time vs Concentration export.",
                             MessageAnswer::Ok);
        form.LoadTemplateBtn->click();
        // After the refusal every control keeps its default: Xlsx, an empty file name, the title
        // line checked and every column checked.
        EXPECT_EQ(form.Format(), ExchangeFormat::Xlsx);
        EXPECT_TRUE(form.FileE->text().isEmpty());
        EXPECT_TRUE(form.TitleLineCB->isChecked());
        for (int i = 0; i < form.ColumnsList->count(); ++i)
            EXPECT_EQ(form.ColumnsList->item(i)->checkState(), Qt::Checked) << i;
        form.CancelBtn->click();
    });
    EXPECT_FALSE(ExportTable(nullptr, timeTable, "Time vs Concentration", Dir.Path()));
    Script.Verify();
}

// A name typed into File (or loaded with a template) that names a file asks before it is replaced, as
// the picker does; No keeps the dialog and the file. A file the picker chose is not asked about twice.
// An export that fails tells the cause and what to do.
TEST_F(ExchangeFileFormTest, AnExistingFileTypedIsReplacedOnlyAfterAQuestionAndAFailureSaysWhy) {
    const fs::path old = Dir / "old.csv";
    std::ofstream(old) << "the earlier export";
    const QString question = QString::fromStdString("The file \"" + old.string() +
                                                    "\" already exists.\nDo you want to replace it?");
    // Clicks the Csv radio button, found by the position of Csv in Offered().
    const auto csv = [](TExchangeFileForm& form) {
        form.FormatGroup
            ->Item(std::find(form.Offered().begin(), form.Offered().end(), ExchangeFormat::Csv) - form.Offered().begin())
            ->click();
    };
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        csv(form);
        // A bare name typed into File resolves to old.csv in the dialog's folder; that file
        // exists, so OK asks before replacing it.
        form.FileE->setText("old");
        // No keeps both the dialog and the file. The next OK asks again, and Yes exports the whole
        // table with its title line.
        Script.ExpectMessage("Export Output", question, MessageAnswer::No);
        form.OKBtn->click();
        EXPECT_NE(form.result(), QDialog::Accepted) << "the dialog stays";
        EXPECT_EQ(FileText(old), "the earlier export");
        Script.ExpectMessage("Export Output", question, MessageAnswer::Yes);
        form.OKBtn->click();
    });
    EXPECT_TRUE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    EXPECT_EQ(FileText(old), "Time,Depth,Concentration\r\n10,0,1\r\n10,0.5,0.25\r\n");

    std::ofstream(old) << "the earlier export";
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        csv(form);
        // The picker answers with the existing file, and no replace question is registered for the
        // OK that follows.
        Script.ExpectSaveFile(old, QString("Export Output"));
        form.BrowseBtn->click();
        form.OKBtn->click();
    });
    EXPECT_TRUE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    EXPECT_NE(FileText(old), "the earlier export");

    const fs::path gone = Dir / "gone" / "new.csv";
    // A path into a missing folder: OK closes the dialog, and the failure is reported after it has
    // closed, so that message is registered outside the callback.
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        csv(form);
        form.FileE->setText(QString::fromStdString(gone.string()));
        form.OKBtn->click();
    });
    Script.ExpectMessage("Export Output",
                         QString::fromStdString("The file \"" + gone.string() + "\" could not be written: the folder \"" +
                                                (Dir / "gone").string() + "\" does not exist. Choose another folder."),
                         MessageAnswer::Ok);
    EXPECT_FALSE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    // The failed export does not create the missing folder.
    EXPECT_FALSE(fs::exists(Dir / "gone"));
}

TEST_F(ExchangeFileFormTest, TheClipboardGetsTabSeparatedTextAndAnHtmlTable) {
    Script.ExpectDialog("ExportOutputForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        // The clipboard needs no file, so OK exports at once.
        form.SetFormat(ExchangeFormat::Clipboard);
        form.OKBtn->click();
    });
    EXPECT_TRUE(ExportTable(nullptr, kDepthTable, "Depth vs Concentration", Dir.Path()));
    Script.Verify();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The plain text holds tab-separated values with the title line and CRLF line ends; the HTML
    // form holds each row as a table row.
    EXPECT_EQ(data->text().toStdString(), "Time\tDepth\tConcentration\r\n10\t0\t1\r\n10\t0.5\t0.25\r\n");
    EXPECT_NE(data->html().toStdString().find("<tr><td>10</td><td>0.5</td><td>0.25</td></tr>"),
              std::string::npos)
        << data->html().toStdString();
}

TEST_F(ExchangeFileFormTest, TheImportTakesTheFileOfItsTemplateWithoutAPicker) {
    const fs::path file = Dir / "measured.xls";
    // An import template (second argument false) that names CSV as the format for a file ending in
    // .xls.
    SaveExchangeTemplate(
        Dir / "SMImport.SMI", false,
        ExchangeTemplate{ExchangeFormat::Csv, file, "Depth vs Concentration", true, {}, {}});
    Script.ExpectDialog("ImportDataForm", [&](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        Script.ExpectOpenFile(Dir / "SMImport.SMI", QString("Load Template"));
        form.LoadTemplateBtn->click();
        form.OKBtn->click();
    });
    // The choice carries the template's file and its CSV format rather than a format taken from
    // the .xls extension; no open-file picker is scripted for the data file.
    const std::optional<ImportFileChoice> choice =
        ChooseImportFile(nullptr, "Depth vs Concentration", Dir.Path());
    Script.Verify();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->File, file);
    EXPECT_EQ(choice->Format, ExchangeFormat::Csv);
}

}  // namespace
}  // namespace quellix

namespace quellix {
namespace {

// An Access database of several tables asks which one to import, and the table picked reaches its
// reader in the decoder as the decoder's argument; one of a single table asks nothing. No Access
// file can be written on this platform, so a stand-in decoder plays the database.
class ImportTableChoiceTest : public ExchangeFileFormTest {
  protected:
    // Points the decoder at QUELLIX_FAKE_DECODER for every test of this fixture; TearDown restores
    // the default before the base fixture tears down.
    void SetUp() override {
        ExchangeFileFormTest::SetUp();
        SetDecoderProgram(QUELLIX_FAKE_DECODER);
    }
    void TearDown() override {
        SetDecoderProgram({});
        ExchangeFileFormTest::TearDown();
    }

    // The file is captured by value because the callback runs later, inside ChooseImportFile; the
    // callback chooses Access, types the path and presses OK.
    void ExpectImportDialog(const fs::path& file) {
        Script.ExpectDialog("ImportDataForm", [file](QDialog& dialog) {
            auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
            form.SetFormat(ExchangeFormat::Access);
            form.FileE->setText(QString::fromStdString(file.string()));
            form.OKBtn->click();
        });
    }
};

TEST_F(ImportTableChoiceTest, SeveralTablesAreOfferedInAListAndThePickedOneIsRead) {
    const fs::path several = Dir / "tables.mdb", single = Dir / "rows.mdb";
    // Each file holds one byte so that it exists when the dialog is accepted.
    std::ofstream(several) << "x";
    std::ofstream(single) << "x";

    ExpectImportDialog(several);
    // The table list shows the two table names in order; selecting the second one and pressing OK
    // returns its name in the choice.
    Script.ExpectDialog("SelectTableForm", [this](QDialog& dialog) {
        auto& list = dynamic_cast<TSelectOutputDataForm&>(dialog);
        EXPECT_EQ(list.windowTitle(), "Select Table");
        ASSERT_EQ(list.DataList->count(), 2);
        EXPECT_EQ(list.DataList->item(0)->text(), "Measured");
        EXPECT_EQ(list.DataList->item(1)->text(), "Field 2");
        list.DataList->item(1)->setSelected(true);
        SaveArtefact(list, "import-select-table.png");
        list.OkBtn->click();
    });
    const std::optional<ImportFileChoice> picked =
        ChooseImportFile(nullptr, "Depth vs Concentration", Dir.Path());
    Script.Verify();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->Table, "Field 2");
    // The concentration the stand-in gives tells the table it was asked for.
    EXPECT_EQ(ReadDepthImport(picked->File, picked->Format, nullptr, picked->Table).Values,
              (std::vector<double>{10, 0.5, 2}));
    EXPECT_EQ(ReadDepthImport(picked->File, picked->Format).Values, (std::vector<double>{10, 0.5, 1}));

    // The list cancelled: no import.
    ExpectImportDialog(several);
    // Rejecting the table list makes ChooseImportFile return no choice.
    Script.ExpectDialog("SelectTableForm", ScriptedInteraction::Rejecting());
    EXPECT_FALSE(ChooseImportFile(nullptr, "Depth vs Concentration", Dir.Path()));
    Script.Verify();

    // One table: no question.
    ExpectImportDialog(single);
    const std::optional<ImportFileChoice> only =
        ChooseImportFile(nullptr, "Depth vs Concentration", Dir.Path());
    Script.Verify();
    ASSERT_TRUE(only);
    // For a file with a single table, the choice carries an empty table name.
    EXPECT_EQ(only->Table, "");
}

}  // namespace
}  // namespace quellix
