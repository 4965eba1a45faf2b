// File > Models, the model toolbar, the model list, Import Version 6 Model, the model opener and Run.
#include "app/forms/MainForm.h"
#include "engine/RunRefusals.h"
#include "engine/forms/FortranConvForm.h"
#include "model/records/ModelDefaults.h"
#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelRevisions.h"
#include "model/storage/ModelStorage.h"
#include "model/units/Units.h"
#include "model/version6/Version6Import.h"
#include "modelwindow/forms/DataForm.h"
#include "modelwindow/newmodel/forms/ModelChooserForms.h"
#include "model/forms/NewModelForm.h"
#include "modelwindow/newmodel/forms/WizardForm.h"
#include "platform/forms/Interaction.h"
#include "results/exchange/OutputTimeCopy.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace quellix {

namespace {

const int kNewModel = 0;
const int kOpenModel = 1;
const int kImportModel = -1;
const int kWizardModel = 5;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void Say(const QString& caption, const QString& text, MessageIcon icon) {
    UiInteraction().Message(caption, text, icon, MessageButtons::Ok);
}

bool IsQuickModel(int modelType) {
    return modelType >= 1 && modelType <= 4;
}

QString StopText(const Version6Stop& stop) {
    const QString file = stop.File == Version6File::Input ? "input file" : "landfill file";
    return QString("Reading of the %1 stopped at line %2; the rest of the model keeps its default values.")
        .arg(file)
        .arg(stop.Line);
}

}  // namespace

bool TMainForm::HasOpenProject() const {
    return DataDB.IsOpen() && !ProjectNumber.empty() && ProjectNumber != "0";
}

void TMainForm::RefreshModelListGrid() {
    if (!HasOpenProject()) {
        ModelListGrid->setRowCount(0);
        return;
    }
    const std::vector<SModelList> models = ReadModelList(DataDB);
    ModelListGrid->setRowCount(static_cast<int>(models.size()));
    for (int row = 0; row < static_cast<int>(models.size()); ++row) {
        const SModelList& model = models[static_cast<std::size_t>(row)];
        ModelListGrid->setItem(row, 0, new QTableWidgetItem(Q(model.ModelID)));
        ModelListGrid->setItem(row, 1, new QTableWidgetItem(Q(model.Title)));
    }
}

bool TMainForm::SaveModelWindow(TDataForm& window) {
    if (!HasOpenProject()) throw std::logic_error("No project is open to save the model in.");
    EnsureProjectFileInPlace();
    const SaveOutcome outcome =
        SaveModelIfUnchanged(DataDB, window.Model.ModelID, window.Model, window.StoredRevision);
    if (!outcome.Saved) return ResolveSaveConflict(window, outcome.StoredTitle, outcome.Revision);
    ModelWindowSaved(window, outcome.Revision);
    return true;
}

void TMainForm::ModelWindowSaved(TDataForm& window, std::int64_t revision) {
    window.StoredRevision = revision;
    RefreshModelListGrid();
    // The sets beyond those a model keeps are named, so that none is lost without a word.
    if (const std::string leftOut = SetsLeftOutMessage(window.Model.ImportedOutputList); !leftOut.empty())
        UiInteraction().Message(kComparisonSetsCaption, QString::fromStdString(leftOut), MessageIcon::Warning,
                                MessageButtons::Ok);
}

bool TMainForm::ResolveSaveConflict(TDataForm& window, const std::string& storedTitle,
                                    std::int64_t storedRevision) {
    const MessageAnswer answer = UiInteraction().Message(
        "Model Changed Elsewhere",
        QString("Model #%1 was saved or replaced elsewhere (in another copy of the program) after this "
                "window read it; the project now holds \"%2\" under that number.\n\nYes writes this "
                "window's model over it, No saves this window's model as a new model, Cancel saves "
                "nothing.")
            .arg(window.Model.ModelID)
            .arg(Q(storedTitle)),
        MessageIcon::Warning, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::No) return SaveModelWindowAs(window);
    if (answer != MessageAnswer::Yes) return false;
    // Over the model the user was told of; one saved again in the meantime is asked about again.
    window.StoredRevision = storedRevision;
    return SaveModelWindow(window);
}

void TMainForm::StoreNewModelWindow(TDataForm& window) {
    for (;;) {
        const SaveOutcome outcome =
            SaveModelIfUnchanged(DataDB, window.Model.ModelID, window.Model, kRevisionNotRead);
        if (outcome.Saved) {
            ModelWindowSaved(window, outcome.Revision);
            return;
        }
        // Another copy of the program has made a model under the number since it was chosen; the
        // window has not shown it yet, so the model takes the next free one instead.
        const std::optional<int> number = NewModelNumber();
        if (!number) {
            window.Model.DataSaved = false;
            return;
        }
        window.Model.ModelID = *number;
    }
}

std::optional<int> TMainForm::NewModelNumber() {
    std::vector<int> held;
    for (QMdiSubWindow* child : ClientArea->subWindowList())
        if (auto* window = qobject_cast<TDataForm*>(child->widget()); window && window->Tag() == 1)
            held.push_back(window->Model.ModelID);
    const std::optional<int> number = NextModelNumber(DataDB, held);
    if (!number) Say("Error", Q(NoFreeModelNumberMessage()), MessageIcon::Error);
    return number;
}

TDataForm* TMainForm::ModelWindowOf(int modelId) const {
    for (QMdiSubWindow* child : ClientArea->subWindowList())
        if (auto* window = qobject_cast<TDataForm*>(child->widget());
            window && window->Tag() == 1 && window->Model.ModelID == modelId)
            return window;
    return nullptr;
}

TDataForm* TMainForm::OpenModel(int mode, int id, const std::filesystem::path& inputFile) {
    if (!HasOpenProject()) return nullptr;
    // Exit saves the unsaved model windows through this hook.
    if (!SaveModel)
        SaveModel = [this](TDataForm& window) {
            if (!SaveModelWindow(window)) throw ModelSaveDeclined{};
        };

    // One window per model: a model already open is brought forward, so that no two windows hold
    // the same rows and the later save of one writes over the other.
    if (mode == kOpenModel) {
        if (TDataForm* open = ModelWindowOf(id)) {
            if (auto* child = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
                ProjectPanel->hide();
                Menus.ListProjectBtn->setToolTip("Show List of Models in project");
                if (child->isMinimized()) child->showNormal();
                ClientArea->setActiveSubWindow(child);
            }
            DataForm = open;
            return open;
        }
    }

    // A new or imported model takes a number that no stored model and no open window holds; when
    // none is left, nothing opens.
    int modelId = id;
    Version6Result imported;
    if (mode != kOpenModel) {
        const std::optional<int> number = NewModelNumber();
        if (!number) return nullptr;
        modelId = *number;
    }
    if (mode == kImportModel) {
        imported = ImportVersion6(inputFile, Preferences, modelId);
        if (imported.Status == Version6Status::CannotOpen) {
            Say("Error", "Cannot open input file.", MessageIcon::Error);
            return nullptr;
        }
        if (imported.Status == Version6Status::ReadError) {
            Say("Error", Q(imported.ReadError) + "\nNothing was imported.", MessageIcon::Error);
            return nullptr;
        }
        if (imported.Status == Version6Status::NotAnInputFile) {
            Say("Error", "The file is not a version 6 input file.", MessageIcon::Error);
            return nullptr;
        }
    }

    ProjectPanel->hide();
    Menus.ListProjectBtn->setToolTip("Show List of Models in project");

    auto* window = new TDataForm(*this);
    DataForm = window;
    bool resultsDropped = false;
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    window->HideResults();

    SetModelDefaults(window->Model, Preferences, modelId);
    if (mode == kNewModel) {
        // The model is stored with the type it is opened with, so that reopening it gives the same
        // menus; a wizard model becomes a regular model (type 0).
        window->Model.GeneralData.ModelType = id == kWizardModel ? 0 : id;
        StoreNewModelWindow(*window);
    } else if (mode == kOpenModel) {
        const ModelReadNotes notes = ReadModel(DataDB, modelId, window->Model);
        resultsDropped = notes.ResultsDropped;
        window->StoredRevision = notes.Revision;
        window->Model.DataSaved = true;
    } else {
        window->Model = imported.Model;
        window->Model.InputFileName = QString::fromStdU16String(inputFile.u16string()).toStdString();
        window->Model.ModelID = modelId;
        StoreNewModelWindow(*window);
    }
    window->Model.Units = SetWorkingUnits(window->Model.uDepth, window->Model.uTime, window->Model.uConc);

    const int modelType = window->Model.GeneralData.ModelType;
    window->UseQuickModelMenus(IsQuickModel(modelType));
    window->SetFeatureChecks();
    window->SetCaption();
    window->SetResultsState(!window->Model.ResultsStale);
    window->SetResultViewCaptions();
    if (child) {
        // The size the window takes when the user restores it from maximised: three quarters of the
        // area (at least 640 × 480 where the area has room), not the few pixels of its first layout.
        const QSize area = ClientArea->viewport()->size();
        child->resize(std::min(area.width(), std::max(area.width() * 3 / 4, 640)),
                      std::min(area.height(), std::max(area.height() * 3 / 4, 480)));
        child->showMaximized();
    }
    ClientArea->setActiveSubWindow(child);
    window->RepaintModel();
    SetCommandStates(CommandEvent::ModelWindowActivated);

    if (mode == kNewModel) {
        if (modelType == 3) {
            window->PrimarySecondaryLinerMenuClick();
            window->RunParametersMenuItemClick();
        } else if (IsQuickModel(modelType)) {
            window->PrimaryLinerMenuClick();
            window->RunParametersMenuItemClick();
        }
        if (id == kWizardModel) {
            // Shown once; it runs the model window's input commands step by step, and whichever
            // button closes it the model stays a regular one.
            TWizardForm wizard(this, *window, HelpFilePath);
            UiInteraction().Exec(wizard);
            window->Model.GeneralData.ModelType = 0;
        }
    }
    if (mode == kOpenModel && window->Model.OutputData.nTimes > 0) window->ShowView(Preferences.InitialChart);
    if (resultsDropped)
        Say("Damaged Model", "The model's stored results are incomplete; they have been dropped.",
            MessageIcon::Warning);
    if (mode == kImportModel && imported.Status == Version6Status::ImportedPartly) {
        QString text = "The model was imported only in part.";
        if (imported.Stop) text += "\n" + StopText(*imported.Stop);
        if (imported.CompanionStop) text += "\n" + StopText(*imported.CompanionStop);
        Say("Warning", text, MessageIcon::Warning);
    }
    return window;
}

void TMainForm::NewModelBtnClick() {
    if (!HasOpenProject()) return;
    TNewModelForm dialog(this, HelpFilePath);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted || dialog.ModelType < 0) return;
    OpenModel(kNewModel, dialog.ModelType);
}

void TMainForm::OpenModelPopup() {
    if (!HasOpenProject()) return;
    TOpenModelForm dialog(DataDB, HelpFilePath, this);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted || !dialog.SelectedModelID) return;
    OpenListedModel(*dialog.SelectedModelID);
}

void TMainForm::OpenListedModel(std::int64_t modelId) {
    if (!IsValidModelNumber(modelId)) {
        Say("Open Model", Q(ModelNumberError(modelId)), MessageIcon::Error);
        return;
    }
    OpenModel(kOpenModel, static_cast<int>(modelId));
}

std::optional<std::int64_t> TMainForm::CurrentListModel() const {
    const int row = std::max(ModelListGrid->currentRow(), 0);
    if (row >= ModelListGrid->rowCount() || !ModelListGrid->item(row, 0)) return std::nullopt;
    bool isNumber = false;
    const qlonglong number = ModelListGrid->item(row, 0)->text().toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    return std::int64_t{number};
}

void TMainForm::OpenModel1Click() {
    if (const std::optional<std::int64_t> id = CurrentListModel()) OpenListedModel(*id);
}

void TMainForm::ModelListGridDblClick() {
    OpenModel1Click();
}

void TMainForm::SaveModelBtnClick() {
    if (TDataForm* window = ActiveModelWindow()) SaveModelWindow(*window);
}

void TMainForm::SaveAsClick() {
    TDataForm* window = ActiveModelWindow();
    if (window && HasOpenProject()) SaveModelWindowAs(*window);
}

bool TMainForm::SaveModelWindowAs(TDataForm& window) {
    if (!HasOpenProject()) throw std::logic_error("No project is open to save the model in.");
    const std::optional<int> proposed = NewModelNumber();
    if (!proposed) return false;
    TSaveAsForm dialog(*proposed, this);
    if (UiInteraction().Exec(dialog) != QDialog::Accepted) return false;
    // Stored from a copy: the window takes the new number and title only once they are saved.
    ModelDocument copy = window.Model;
    copy.ModelID = dialog.ModelNumber;
    copy.GeneralData.Title = dialog.ModelTitle;
    const SaveOutcome outcome = SaveModelIfUnchanged(DataDB, copy.ModelID, copy, kRevisionNotRead);
    if (!outcome.Saved) {
        // Another copy of the program made a model under the number after it was proposed.
        Say("Save Model As",
            QString("Model #%1 has just been made elsewhere (in another copy of the program); nothing was "
                    "saved. Use Save As again to save under the next free number.")
                .arg(copy.ModelID),
            MessageIcon::Error);
        return false;
    }
    window.Model = std::move(copy);
    ModelWindowSaved(window, outcome.Revision);
    window.SetCaption();
    window.RepaintModel();
    return true;
}

void TMainForm::CloseModelWindow(TDataForm& window) {
    if (auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        MdiArea()->setActiveSubWindow(child);
    CloseMenuItemClick();
}

bool TMainForm::AskToSaveModelWindow(TDataForm& window) {
    if (window.Model.DataSaved) return true;
    const MessageAnswer answer = UiInteraction().Message(
        "Data Not Saved", Q(window.Model.GeneralData.Title) + " has not been saved. Save data now?",
        MessageIcon::Error, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes) return SaveModelWindow(window);
    return true;
}

bool TMainForm::ConfirmCloseModelWindow(TDataForm& window) {
    if (!AskToSaveModelWindow(window)) return false;
    // The sub-window is taken out of the area once its close has gone through, after this returns.
    QMetaObject::invokeMethod(this, &TMainForm::ChildWindowClosed, Qt::QueuedConnection);
    return true;
}

void TMainForm::CloseMenuItemClick() {
    QMdiSubWindow* child = ActiveChild();
    if (!child) return;
    auto* window = qobject_cast<TDataForm*>(child->widget());
    if (window && window->Tag() == 1 && !AskToSaveModelWindow(*window)) return;
    delete child;
    ChildWindowClosed();
}

void TMainForm::ChildWindowClosed() {
    if (!ClientArea->subWindowList().isEmpty()) return;
    SetCommandStates(CommandEvent::LastChildClosed);
    RefreshModelListGrid();
    ProjectPanel->show();
    Menus.ListProjectBtn->setToolTip("Hide List of Models in project");
}

void TMainForm::DeleteModelMenuItemClick() {
    if (!ClientArea->subWindowList().isEmpty()) {
        Say("Delete Model", "Please close Opened Models/Libraries before using Delete.", MessageIcon::None);
        return;
    }
    if (!HasOpenProject()) return;
    TDeleteModelForm dialog(DataDB, HelpFilePath, this);
    UiInteraction().Exec(dialog);
    RefreshModelListGrid();
}

void TMainForm::DeleteModel1Click() {
    if (!HasOpenProject()) return;
    if (const std::optional<std::int64_t> id = CurrentListModel()) {
        if (!IsValidModelNumber(*id)) {
            Say("Delete Model", Q(ModelNumberError(*id)), MessageIcon::Error);
            return;
        }
        // A window of the model stays open and keeps its number: no new model takes it while it is
        // open, and its save writes the model again.
        DeleteModelRows(DataDB, static_cast<int>(*id));
    }
    RefreshModelListGrid();
}

void TMainForm::ListProjectBtnClick() {
    if (ProjectPanel->isHidden()) {
        RefreshModelListGrid();
        ProjectPanel->show();
        Menus.ListProjectBtn->setToolTip("Hide List of Models in project");
    } else {
        ProjectPanel->hide();
        Menus.ListProjectBtn->setToolTip("Show List of Models in project");
    }
}

void TMainForm::Version6MenuItemClick() {
    if (!HasOpenProject()) {
        Say("Error",
            "Version 6 Model needs to be imported into a project.\nCreate or open a project and try again.",
            MessageIcon::None);
        return;
    }
    const std::optional<std::filesystem::path> file = UiInteraction().OpenFile(
        "Open Input Dataset", std::filesystem::path(Preferences.DefaultDir), "Input Files (*.in)");
    if (!file) return;
    std::ifstream probe(*file, std::ios::binary);
    if (!probe) {
        Say("Error", "Cannot open input file.", MessageIcon::Error);
        return;
    }
    probe.close();
    OpenModel(kImportModel, -1, *file);
}

void TMainForm::RunBtnClick() {
    // The main window's Run acts on the active model window.
    if (TDataForm* window = ActiveModelWindow()) RunModelWindow(*window);
}

void TMainForm::RunModelWindow(TDataForm& window) {
    ModelDocument& model = window.Model;
    // Times the run cannot take send the user to the dialog that edits them; the engine refuses the
    // rest of the model itself.
    if (const std::optional<RunRefusal> refusal = RefusedRunTimes(model)) {
        Say(Q(refusal->Caption), Q(refusal->Text), MessageIcon::Error);
        if (refusal->Reopen == RunRefusalDialog::TimeVaryingProperties) {
            window.TimeVaryingProperties2Click();
        } else {
            window.RunParametersMenuItemClick();
        }
        return;
    }

    if (!FortranConvForm) FortranConvForm = new TFortranConvForm(this);
    QPointer<TDataForm> running = &window;
    // What the window showed before, put back whole when the run stops at an error part of the way
    // through (a failed Monte Carlo simulation, results that are not finite numbers).
    const ModelDocument before = model;
    FortranConvForm->show();
    bool completed = false;
    try {
        completed = FortranConvForm->RunClick(model);
    } catch (...) {
        FortranConvForm->hide();
        throw;
    }
    // A run stopped by an error has told the user why and left the last results as they were: the
    // window keeps showing them, with the results line as it was.
    if (running && !completed) model = before;
    if (running && completed) {
        // Results kept although the run found them suspicious are not current: the engine marks them.
        window.SetResultsState(!model.ResultsStale);
        model.DataSaved = false;
        window.ShowView(Preferences.InitialChart);
    }
    FortranConvForm->hide();
}

}  // namespace quellix
