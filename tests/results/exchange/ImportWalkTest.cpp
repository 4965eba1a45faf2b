// The import as a user walks it in a model window: each format chosen in the "Import Data" dialog,
// a file of that format imported, the depth chart showing the comparison set beside the run. The
// files are the run's own depth export in each format. Pictures of the dialog and of the window are
// kept under the build tree in tests/results/import-artefacts, to be looked at.

#include "app/forms/MainForm.h"
#include "controls/forms/RadioGroup.h"
#include "modelwindow/forms/DataForm.h"
#include "results/exchange/ExchangeExport.h"
#include "results/exchange/OutputExchange.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/exchange/forms/ExchangeFileForm.h"
#include "tests/results/charts/ChartModels.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace quellix {
namespace {

namespace fs = std::filesystem;

void SaveArtefact(QWidget& widget, const std::string& name) {
    const fs::path artefacts = test::BinaryDir() / "tests/results/import-artefacts";
    fs::create_directories(artefacts);
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((artefacts / name).string()))) << name;
}

class ImportWalkTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithBlankProject(4);
        Main->resize(1200, 900);
        Main->show();
    }

    void TearDown() override {
        Main.reset();
        MainFormTest::TearDown();
    }

    // A new model with the results of a run of 3 times and 2 depths, showing the depth chart.
    TDataForm& RunWindow() {
        TDataForm& window = *NewBlankModel(*Main);
        window.Model.uTime = "yr";
        window.Model.uDepth = "m";
        window.Model.uConc = "mg/L";
        window.Model.OutputData =
            test::MakeOutput({10, 20, 40}, {0, 0.5}, {{1.0, 1.0 / 3.0}, {0.9, 2.0 / 3.0}, {0.7, 0.1}});
        window.ShowView(0);
        window.Model.DataSaved = true;
        return window;
    }

    std::unique_ptr<TMainForm> Main;
};

// The dialog as the user works it: the format's button clicked, then OK.
ScriptedInteraction::DialogDriver ClickFormat(ExchangeFormat format, const std::string& picture) {
    return [format, picture](QDialog& dialog) {
        auto& form = dynamic_cast<TExchangeFileForm&>(dialog);
        const auto found = std::find(form.Offered().begin(), form.Offered().end(), format);
        ASSERT_NE(found, form.Offered().end()) << "the import does not offer the format";
        form.FormatGroup->Item(static_cast<int>(found - form.Offered().begin()))->click();
        EXPECT_EQ(form.Format(), format);
        if (!picture.empty()) SaveArtefact(form, picture);
        form.OKBtn->click();
    };
}

TEST_F(ImportWalkTest, EachFormatChosenInTheDialogImportsTheSetAndTheChartShowsIt) {
    TDataForm& window = RunWindow();
    FillDepthExchange(Main->DataDB, window.Model.OutputData);
    const ExchangeTable table = ReadExchange(Main->DataDB, kDepthExchangeTable);
    struct Walk {
        ExchangeFormat Format;
        const char* Name;
    };
    const std::vector<Walk> walks = {
        {ExchangeFormat::Paradox, "Paradox"}, {ExchangeFormat::Dbase, "dBase"},   {ExchangeFormat::Csv, "CSV"},
        {ExchangeFormat::Tsv, "Tab"},         {ExchangeFormat::Html, "HTML"},     {ExchangeFormat::Xls, "XLS"},
        {ExchangeFormat::Xlsx, "XLSX"},       {ExchangeFormat::Wks, "Lotus"},     {ExchangeFormat::Quattro, "Quattro"},
        {ExchangeFormat::Xml, "XML"},
    };
    // Each file's concentrations are the run's times a factor of its own, so that the chart shows each
    // set apart from the run and from the others.
    double factor = 1.0;
    for (const Walk& walk : walks) {
        factor -= 0.07;
        ExchangeTable scaled = table;
        for (std::vector<double>& row : scaled.Rows) row[2] *= factor;
        const fs::path file = Root / ("field" + ExchangeExtension(walk.Format));
        WriteExchangeFile(file, scaled, walk.Format);
        const std::size_t before = window.Model.ImportedOutputList.size();
        Script.ExpectDialog("ImportDataForm", ClickFormat(walk.Format, std::string("dialog-") + walk.Name + ".png"));
        Script.ExpectOpenFile(file, QString("Import Data"));
        Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", QString(walk.Name));
        window.findChild<QAction*>("DepthvsConcentration1")->trigger();
        Script.Verify();
        ASSERT_EQ(window.Model.ImportedOutputList.size(), before + 1) << walk.Name;
        const SOutput& set = window.Model.ImportedOutputList.back();
        EXPECT_EQ(set.uTime, walk.Name);
        ASSERT_EQ(set.nTimes, 3) << walk.Name;
        ASSERT_EQ(set.nDepths, 2) << walk.Name;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 2; ++j)
                EXPECT_NEAR(set.Times[i].Depths[j].conc, window.Model.OutputData.Times[i].Depths[j].conc * factor, 1e-14)
                    << walk.Name;
        const std::vector<ChartSeries>& series = window.Graph->Shown().Series;
        EXPECT_TRUE(std::any_of(series.begin(), series.end(),
                                [&](const ChartSeries& s) { return s.Title == std::string(walk.Name) + " 10 yr"; }))
            << walk.Name << ": the depth chart is drawn again with the set";
        SaveArtefact(window, std::string("window-") + walk.Name + ".png");
    }
    SaveArtefact(*Main, "main-window.png");

    // Access: no library here writes a database, so a file that is none is chosen; the import says so
    // and adds nothing.
    const fs::path notAccess = Root / "field.mdb";
    std::ofstream(notAccess, std::ios::binary) << "Time,Depth,Concentration\r\n10,0,1\r\n";
    const std::size_t before = window.Model.ImportedOutputList.size();
    Script.ExpectDialog("ImportDataForm", ClickFormat(ExchangeFormat::Access, "dialog-Access.png"));
    Script.ExpectOpenFile(notAccess, QString("Import Data"));
    Script.ExpectMessage("Import Data",
                         QString::fromStdString("The file \"" + notAccess.string() +
                                                "\" is not an Access database that can be read: it is not an Access "
                                                "database, or it is damaged."),
                         MessageAnswer::Ok);
    window.findChild<QAction*>("DepthvsConcentration1")->trigger();
    Script.Verify();
    EXPECT_EQ(window.Model.ImportedOutputList.size(), before);
}

// A comma-separated file written with decimal commas: the import names the line, asks about the
// decimal mark and adds nothing, and the model stays saved.
TEST_F(ImportWalkTest, ACommaDecimalFileIsRefusedNamingTheLineAndTheModelIsUnchanged) {
    TDataForm& window = RunWindow();
    const fs::path file = Root / "comma-decimal.csv";
    std::ofstream(file, std::ios::binary) << "Time,Depth,Concentration\r\n10,0,1\r\n10,0,0,5\r\n";
    Script.ExpectDialog("ImportDataForm", ClickFormat(ExchangeFormat::Csv, ""));
    Script.ExpectOpenFile(file, QString("Import Data"));
    Script.ExpectMessage(
        "Import Data",
        QString::fromStdString(
            "The file \"" + file.string() +
            "\" cannot be imported.\nLine 3 of the file is not a row of numbers: it has 4 fields, but "
            "the line of names (line 1) has 3. Is the decimal mark of the file a comma? This import "
            "reads \".\" as the decimal mark and \",\" as the separator of fields."),
        MessageAnswer::Ok);
    window.findChild<QAction*>("DepthvsConcentration1")->trigger();
    Script.Verify();
    EXPECT_TRUE(window.Model.ImportedOutputList.empty());
    EXPECT_TRUE(window.Model.DataSaved);
}

}  // namespace
}  // namespace quellix
