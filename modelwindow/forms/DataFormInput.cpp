// The input commands of the model window: each hands a dialog copies of the records it edits, shows it
// and, on OK only, takes the copies back, marks the model unsaved and says that the results need to be
// recalculated.
#include "modelwindow/forms/DataForm.h"

#include "app/forms/MainForm.h"
#include "modelwindow/InputCommands.h"
#include "modelwindow/forms/BoundaryConditionForm.h"
#include "modelwindow/forms/GeneralDataForm.h"
#include "modelwindow/forms/LayerDataForm.h"
#include "modelwindow/forms/MaxLayerThicknessForm.h"
#include "modelwindow/forms/PrintMassForm.h"
#include "modelwindow/forms/RunForm.h"
#include "platform/forms/Interaction.h"

namespace quellix {

namespace {

// Shows an input dialog modally while its global pointer names it; true on OK. The dialog belongs to
// the command, which deletes it after reading it (the pointer then becomes null).
template <class Dialog>
bool ShowInputDialog(QPointer<Dialog>& global, Dialog& dialog) {
    global = &dialog;
    return UiInteraction().Exec(dialog) == QDialog::Accepted;
}

}  // namespace

void TDataForm::MarkEdited() {
    Model.DataSaved = false;
    SetResultsState(false);
}

void TDataForm::GeneralDataMenuItemClick() {
    TGeneralDataForm dialog(this, HelpFilePath);
    dialog.GeneralData = Model.GeneralData;
    dialog.PassiveSink = Model.PassiveSink;
    dialog.VariableProperties = Model.VariableProperties;
    const int oldCount = Model.GeneralData.nLayers;
    if (!ShowInputDialog(GeneralDataForm, dialog)) return;
    MarkEdited();
    Model.GeneralData = dialog.GeneralData;
    // The layer list cannot have a negative length; the dialog's count edit gives none, a model could.
    Model.GeneralData.nLayers = std::max(Model.GeneralData.nLayers, 0);
    if (Model.GeneralData.nLayers != oldCount) ResizeLayerList(Model.LayerList, Model.GeneralData.nLayers);
    SetCaption();
    RepaintModel();
}

void TDataForm::LayerDataMenuItemClick() {
    EditLayerData(0);
}

void TDataForm::EditLayerData(int layer) {
    TLayerDataForm dialog(this, Model, Owner.Libraries, Owner.Preferences.BitmapDir,
                          &Owner.Preferences.CustomColors, HelpFilePath);
    dialog.LayerIndex = layer;
    dialog.LayerCount = Model.GeneralData.nLayers;
    dialog.Layers = Model.LayerList;
    if (!ShowInputDialog(LayerDataForm, dialog)) return;
    MarkEdited();
    Model.LayerList = dialog.Layers;
    ApplyLayerData(Model);
    RepaintModel();
}

void TDataForm::BoundaryDataMenuItemClick() {
    TBoundaryConditionForm dialog(this, Owner.Libraries, Owner.Preferences.BitmapDir,
                                  &Owner.Preferences.CustomColors, HelpFilePath);
    dialog.BoundaryData = Model.BoundaryData;
    dialog.VariableProperties = Model.VariableProperties;
    if (!ShowInputDialog(BoundaryConditionForm, dialog)) return;
    MarkEdited();
    Model.BoundaryData = dialog.BoundaryData;
    ApplyBoundaryData(Model);
    RepaintModel();
}

void TDataForm::Printmassinthebase2Click() {
    TPrintMassForm dialog(this, HelpFilePath);
    dialog.PrintMassInBase = Model.PrintMassInBase;
    if (!ShowInputDialog(PrintMassForm, dialog)) return;
    MarkEdited();
    Model.PrintMassInBase = dialog.PrintMassInBase;
    SetFeatureCheck(SpecialFeature::PrintMassInBase, Model.PrintMassInBase);
    RepaintModel();
}

void TDataForm::MaximumSublayerThickness2Click() {
    TMaxLayerThicknessForm dialog(this, HelpFilePath);
    dialog.MaxThickness = Model.MaxThickness;
    if (!ShowInputDialog(MaxLayerThicknessForm, dialog)) return;
    MarkEdited();
    Model.MaxThickness = dialog.MaxThickness;
    Model.MaxThicknessSpecified = MaxThicknessIsSpecified(Model.MaxThickness);
    SetFeatureCheck(SpecialFeature::MaxSublayerThickness, Model.MaxThicknessSpecified);
    RepaintModel();
}

// The option dialogs below open here once they are present.
void TDataForm::RadioactiveBiologicalDecay2Click() {}
void TDataForm::InitialConcentrationProfile2Click() {}
void TDataForm::NonLinearSorption2Click() {}
void TDataForm::PassiveSink2Click() {}
void TDataForm::TimeVaryingProperties2Click() {}

void TDataForm::MonteCarloSimulation2Click() {
    if (Model.SensitivityAnalysis) {
        UiInteraction().Message(
            "Warning",
            "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must "
            "un-select Sensitivity Analysis before proceeding.",
            MessageIcon::Error, MessageButtons::Ok);
    }
    // The Monte Carlo dialog opens here once it is present.
}

void TDataForm::SensitivityAnalysis2Click() {
    if (Model.MonteCarlo) {
        UiInteraction().Message(
            "Warning",
            "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must "
            "un-select Monte Carlo simulation before proceeding.",
            MessageIcon::Error, MessageButtons::Ok);
    }
    // The sensitivity dialog opens here once it is present.
}

void TDataForm::RunParametersMenuItemClick() {
    TRunForm dialog(this, HelpFilePath);
    dialog.uTime = Model.uTime;
    dialog.uDepth = Model.uDepth;
    dialog.uConc = Model.uConc;
    dialog.ExecuteData = Model.ExecuteData;
    dialog.ExecuteTimesList = Model.ExecuteTimesList;
    dialog.ExecuteDepthsList = Model.ExecuteDepthsList;
    dialog.VariableProperties = Model.VariableProperties;
    if (!ShowInputDialog(RunForm, dialog)) return;
    Model.uTime = dialog.uTime;
    Model.uDepth = dialog.uDepth;
    Model.uConc = dialog.uConc;
    Model.ExecuteData = dialog.ExecuteData;
    Model.ExecuteTimesList = dialog.ExecuteTimesList;
    Model.ExecuteDepthsList = dialog.ExecuteDepthsList;
    // Only the run reads these: the diagram stays as it is.
    MarkEdited();
}

}  // namespace quellix
