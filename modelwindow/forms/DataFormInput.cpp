// The model window's input commands: each edits copies of its records in a dialog and takes them back on OK.
#include "modelwindow/forms/DataForm.h"

#include "model/records/ModelDefaults.h"
#include "model/units/Units.h"
#include "modelwindow/InputCommands.h"
#include "modelwindow/dialogs/forms/BoundaryConditionForm.h"
#include "modelwindow/dialogs/forms/ConcProfileForm.h"
#include "modelwindow/dialogs/forms/DecayForm.h"
#include "modelwindow/dialogs/forms/GeneralDataForm.h"
#include "modelwindow/dialogs/forms/LayerDataForm.h"
#include "modelwindow/dialogs/forms/MaxLayerThicknessForm.h"
#include "modelwindow/dialogs/forms/MonteCarloSimulationForm.h"
#include "modelwindow/dialogs/forms/NonLinearForm.h"
#include "modelwindow/dialogs/forms/PassiveSinkForm.h"
#include "modelwindow/dialogs/forms/PrintMassForm.h"
#include "modelwindow/dialogs/forms/RunForm.h"
#include "modelwindow/dialogs/forms/TimeVaryingPropertiesForm.h"
#include "platform/forms/Interaction.h"
#include "results/charts/forms/ChartPanel.h"
#include "results/report/forms/ReportView.h"

#include <cmath>

namespace quellix {

namespace {

// Shows an input dialog modally while its global pointer names it; true on OK. The dialog belongs to
// the command, which deletes it after reading it (the pointer then becomes null).
template <class Dialog>
bool ShowInputDialog(QPointer<Dialog>& global, Dialog& dialog) {
    // Setting the global before Exec means the dialog is named by it for as long as it runs. The
    // dialog is a local of the command, so the QPointer drops to null by itself once the command
    // returns and the dialog is destroyed.
    global = &dialog;
    // Any result other than Accepted counts as Cancel, whether the user pressed Cancel or closed
    // the dialog. The command then returns before copying anything back, so Model stays as it was.
    return UiInteraction().Exec(dialog) == QDialog::Accepted;
}

}  // namespace

void TDataForm::MarkEdited() {
    Model.DataSaved = false;
    // This comes before the report is written again, so a report rewritten below already finds the
    // results marked out of date.
    SetResultsState(false);
    // A report on show is written again, so that what it shows, prints and saves lists the inputs just
    // taken, under the line that says its results are not theirs; one the user has edited keeps the
    // edits and gets that line only.
    if (!WPRichText->isHidden() && !WPRichText->Edited()) ListOutput();
}

// The dialog also gets the passive-sink and time-varying switches, but only as context. Only
// GeneralData is taken back.
void TDataForm::GeneralDataMenuItemClick() {
    TGeneralDataForm dialog(this, Owner.HelpFile());
    dialog.GeneralData = Model.GeneralData;
    dialog.PassiveSink = Model.PassiveSink;
    dialog.VariableProperties = Model.VariableProperties;
    // The old layer count is kept so that the layer list changes only when the count does. For
    // example, going from 3 layers to 5 hands ResizeLayerList the new count 5 and a filler layer
    // set to the preference defaults. If the count is unchanged, LayerList is left untouched.
    const int oldCount = Model.GeneralData.nLayers;
    if (!ShowInputDialog(GeneralDataForm, dialog)) return;
    Model.GeneralData = dialog.GeneralData;
    // A negative count is kept as typed, with the layers the model has; a run refuses it.
    if (Model.GeneralData.nLayers != oldCount) {
        SLayer newLayer;
        SetLayerDefaults(newLayer, Owner.ModelPreferences());
        ResizeLayerList(Model.LayerList, Model.GeneralData.nLayers, newLayer);
    }
    // The general data carries the model title, so the caption is built again from it.
    SetCaption();
    MarkEdited();
    // The diagram draws the layers, so a changed layer count must show at once.
    RepaintModel();
}

void TDataForm::LayerDataMenuItemClick() {
    EditLayerData(0);
}

void TDataForm::EditLayerData(int layer) {
    // The dialog reads the whole model for context but edits only its own copy of the layer list.
    // LayerCount comes from the general data, not from the list's size.
    TLayerDataForm dialog(this, Model, Owner.SymbolLibraries(), Owner.ModelPreferences().BitmapDir,
                          &Owner.ModelPreferences().CustomColors, Owner.HelpFile());
    dialog.LayerIndex = layer;
    dialog.LayerCount = Model.GeneralData.nLayers;
    dialog.Layers = Model.LayerList;
    if (!ShowInputDialog(LayerDataForm, dialog)) return;
    Model.LayerList = dialog.Layers;
    // This runs after the edited list is in Model, so ApplyLayerData works on the layers just
    // taken.
    ApplyLayerData(Model);
    MarkEdited();
    RepaintModel();
}

void TDataForm::BoundaryDataMenuItemClick() {
    TBoundaryConditionForm dialog(this, Owner.SymbolLibraries(), Owner.ModelPreferences().BitmapDir,
                                  &Owner.ModelPreferences().CustomColors, Owner.HelpFile());
    dialog.BoundaryData = Model.BoundaryData;
    dialog.VariableProperties = Model.VariableProperties;
    if (!ShowInputDialog(BoundaryConditionForm, dialog)) return;
    Model.BoundaryData = dialog.BoundaryData;
    // As with the layers, ApplyBoundaryData runs only after the edited boundary record is back in
    // Model.
    ApplyBoundaryData(Model);
    MarkEdited();
    RepaintModel();
}

void TDataForm::Printmassinthebase2Click() {
    TPrintMassForm dialog(this, Owner.HelpFile());
    dialog.PrintMassInBase = Model.PrintMassInBase;
    if (!ShowInputDialog(PrintMassForm, dialog)) return;
    Model.PrintMassInBase = dialog.PrintMassInBase;
    // The check mark on all four menus follows the switch as the dialog handed it back, not the
    // click on the item.
    SetFeatureCheck(SpecialFeature::PrintMassInBase, Model.PrintMassInBase);
    MarkEdited();
    RepaintModel();
}

void TDataForm::MaximumSublayerThickness2Click() {
    TMaxLayerThicknessForm dialog(this, Owner.HelpFile());
    dialog.MaxThickness = Model.MaxThickness;
    if (!ShowInputDialog(MaxLayerThicknessForm, dialog)) return;
    Model.MaxThickness = dialog.MaxThickness;
    // The switch is derived from the value that was typed, not read from the dialog. A thickness
    // that MaxThicknessIsSpecified rejects therefore clears both the switch and its check marks.
    Model.MaxThicknessSpecified = MaxThicknessIsSpecified(Model.MaxThickness);
    SetFeatureCheck(SpecialFeature::MaxSublayerThickness, Model.MaxThicknessSpecified);
    MarkEdited();
    RepaintModel();
}

void TDataForm::InitialConcentrationProfile2Click() {
    TConcProfileForm dialog(this, Owner.HelpFile());
    dialog.ProfileData = Model.ProfileData;
    // General data, layers, units and the print-mass switch are passed in for display and checks
    // only. Just the profile and its groups come back.
    dialog.ProfileGroupList = Model.ProfileGroupList;
    dialog.GeneralData = Model.GeneralData;
    dialog.LayerList = Model.LayerList;
    dialog.uDepth = Model.uDepth;
    dialog.uConc = Model.uConc;
    dialog.PrintMassInBase = Model.PrintMassInBase;
    if (!ShowInputDialog(ConcProfileForm, dialog)) return;
    Model.ProfileData = dialog.ProfileData;
    Model.ProfileGroupList = dialog.ProfileGroupList;
    // ConcProfile is worked out from the profile itself. Emptying the profile in the dialog turns
    // the option off and clears its check marks.
    Model.ConcProfile = ProfileIsPresent(Model.ProfileData);
    SetFeatureCheck(SpecialFeature::InitialProfile, Model.ConcProfile);
    MarkEdited();
    RepaintModel();
}
void TDataForm::NonLinearSorption2Click() {
    TNonLinearForm dialog(this, Owner.HelpFile());
    dialog.FreundlichData = Model.FreundlichData;
    dialog.LangmuirData = Model.LangmuirData;
    dialog.NumLayers = Model.GeneralData.nLayers;
    dialog.uConc = Model.uConc;
    dialog.SorptionType = Model.SorptionType;
    if (!ShowInputDialog(NonLinearForm, dialog)) return;
    Model.SorptionType = dialog.SorptionType;
    Model.FreundlichData = dialog.FreundlichData;
    Model.LangmuirData = dialog.LangmuirData;
    // SorptionType 0 is the only value that leaves the option unchecked. Any other value checks
    // it.
    SetFeatureCheck(SpecialFeature::NonLinearSorption, Model.SorptionType != 0);
    MarkEdited();
    RepaintModel();
}
void TDataForm::PassiveSink2Click() {
    // While time-varying properties are on, the sink fields are edited in that dialog instead, and
    // this one is never shown.
    if (Model.VariableProperties) {
        TimeVaryingProperties2Click();
        return;
    }
    TPassiveSinkForm dialog(this, Owner.HelpFile(), Owner.ModelPreferences());
    dialog.SinkList = Model.SinkList;
    dialog.VariableProperties = Model.VariableProperties;
    dialog.PhaseChange = Model.PhaseChange;
    dialog.InFlow = Model.InFlow;
    dialog.NumPeriods = Model.VariableData.NGroups;
    dialog.MaxDepth = Model.GeneralData.MaxDepth;
    dialog.uMaxDepth = Model.GeneralData.uMaxDepth;
    // Under a fixed-outflow bottom the boundary dialog edits the landfill size.
    SBoundaryBottom3& landfill = Model.BoundaryData.Bottom3;
    // The width and length are taken back only when this dialog showed them. Under bottom 3 the
    // sheet stays hidden, and the landfill size set in the boundary dialog is kept.
    const bool landfillSize = Model.BoundaryData.Bottom != 3;
    if (landfillSize) {
        dialog.Width = landfill.Width;
        dialog.uWidth = landfill.uWidth;
        dialog.Length = landfill.Length;
        dialog.uLength = landfill.uLength;
        dialog.SetLandfillSheetVisible(true);
    }
    if (!ShowInputDialog(PassiveSinkForm, dialog)) return;
    Model.SinkList = dialog.SinkList;
    Model.PhaseChange = dialog.PhaseChange;
    Model.InFlow = dialog.InFlow;
    if (landfillSize) {
        landfill.Width = dialog.Width;
        landfill.uWidth = dialog.uWidth;
        landfill.Length = dialog.Length;
        landfill.uLength = dialog.uLength;
    }
    // The switch comes from whether the edited list holds a sink, so a list emptied in the dialog
    // turns the option off.
    Model.PassiveSink = PassiveSinkIsPresent(Model.SinkList);
    SetFeatureCheck(SpecialFeature::PassiveSink, Model.PassiveSink);
    MarkEdited();
    RepaintModel();
}
void TDataForm::TimeVaryingProperties2Click() {
    TTimeVaryingPropertiesForm dialog(this, Owner.HelpFile(), Owner.ModelPreferences());
    dialog.VariableData = Model.VariableData;
    dialog.SinkList = Model.SinkList;
    dialog.PassiveSink = Model.PassiveSink;
    dialog.InFlow = Model.InFlow;
    dialog.PhaseChange = Model.PhaseChange;
    // The title tells the user when the sinks are edited here too.
    dialog.setWindowTitle(Model.PassiveSink ? "Time-varying Properties and Passive Sink"
                                            : "Time-varying Properties");
    if (!ShowInputDialog(TimeVaryingPropertiesForm, dialog)) return;
    Model.VariableData = dialog.VariableData;
    Model.SinkList = dialog.SinkList;
    // The switches handed back are taken only when the edited data still has time-varying periods.
    // This mirrors the redirect in PassiveSink2Click.
    if (TimeVaryingIsPresent(Model.VariableData)) {
        Model.PassiveSink = dialog.PassiveSink;
        Model.PhaseChange = dialog.PhaseChange;
        Model.InFlow = dialog.InFlow;
        Model.VariableProperties = true;
    } else {
        // Without periods the sink switches keep their values.
        Model.VariableProperties = false;
    }
    // The dialog may have switched the passive sinks too.
    SetFeatureChecks();
    MarkEdited();
    RepaintModel();
}

void TDataForm::RadioactiveBiologicalDecay2Click() {
    TDecayForm dialog(this, Owner.HelpFile());
    dialog.DecayData = Model.DecayData;
    dialog.DecayGrpList = Model.DecayGrpList;
    dialog.uDepth = Model.uDepth;
    if (!ShowInputDialog(DecayForm, dialog)) return;
    Model.DecayData = dialog.DecayData;
    Model.DecayGrpList = dialog.DecayGrpList;
    // DecayPresent is derived from the edited decay data, not from the click.
    Model.DecayPresent = DecayIsPresent(Model.DecayData);
    SetFeatureCheck(SpecialFeature::Decay, Model.DecayPresent);
    MarkEdited();
    RepaintModel();
}

void TDataForm::MonteCarloSimulation2Click() {
    // The two analyses exclude each other. The refusal comes before any dialog, so nothing
    // changes.
    if (Model.SensitivityAnalysis) {
        UiInteraction().Message(
            "Warning",
            "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must "
            "un-select Sensitivity Analysis before proceeding.",
            MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // SensitivityAnalysis is false at this point, so `before` is just the old Monte Carlo switch.
    // AnalysisSwitched compares against it after the edit.
    const bool before = Model.MonteCarlo || Model.SensitivityAnalysis;
    if (EditMonteCarloVariables(true)) {
        // The switch follows the simulation count. For example, OK with NSim 0 turns Monte Carlo
        // off and clears its checks, and AnalysisSwitched(true) then sees that the kind of results
        // has changed.
        Model.MonteCarlo = Model.NSim >= 1;
        SetFeatureCheck(SpecialFeature::MonteCarlo, Model.MonteCarlo);
        MarkEdited();
        RepaintModel();
        AnalysisSwitched(before);
    }
}

void TDataForm::SensitivityAnalysis2Click() {
    if (Model.MonteCarlo) {
        UiInteraction().Message(
            "Warning",
            "Cannot perform a Sensitivity Analysis and a Monte Carlo Simulation. You must "
            "un-select Monte Carlo simulation before proceeding.",
            MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    const bool before = Model.MonteCarlo || Model.SensitivityAnalysis;
    if (EditMonteCarloVariables(false)) {
        // The same rule applies here: a count of at least 1 turns sensitivity analysis on, and 0
        // turns it off.
        Model.SensitivityAnalysis = Model.NSim >= 1;
        SetFeatureCheck(SpecialFeature::Sensitivity, Model.SensitivityAnalysis);
        MarkEdited();
        RepaintModel();
        AnalysisSwitched(before);
    }
}

void TDataForm::AnalysisSwitched(bool distributionsBefore) {
    // Nothing changes when the model had distribution results before and still has them, or had
    // none and still has none. Only the on/off kind of results matters here.
    if ((Model.MonteCarlo || Model.SensitivityAnalysis) == distributionsBefore) return;
    // As the model opener names them for the analysis saved with the model.
    SetResultViewCaptions();
    // A chart on show is of the other kind of results: the report takes its place, and the chart buttons
    // draw the charts of the new kind. A report the user has edited is shown as it is, under its
    // recalculation line; the user asked for no new one.
    if (Graph->isHidden()) return;
    // Unedited reports are simply written again by ListOutput.
    if (!WPRichText->Edited()) {
        ListOutput();
        return;
    }
    // View 4 is the report. This is recorded before the report is shown, so the view in force
    // matches what the results area displays.
    Model.OutputView = 4;
    ShowReportView();
}

bool TDataForm::EditMonteCarloVariables(bool monteCarlo) {
    TMonteCarloSimulationForm dialog(this, Owner.HelpFile());
    dialog.MonteCarloMode = monteCarlo;
    dialog.NSim = Model.NSim;
    dialog.NVar = Model.NVar;
    dialog.NRange = Model.NRange;
    // The dialog keeps All as an int while the model keeps a bool; any nonzero value handed back
    // counts as true.
    dialog.All = Model.All ? 1 : 0;
    dialog.VariableProperties = Model.VariableProperties;
    dialog.MonteVarList = Model.MonteVarList;
    dialog.NumLayers = Model.GeneralData.nLayers;
    if (!ShowInputDialog(MonteCarloSimulationForm, dialog)) return false;
    // The variables are taken back in either mode. The caller sets the analysis switch from NSim
    // afterwards.
    Model.NSim = dialog.NSim;
    Model.NVar = dialog.NVar;
    Model.NRange = dialog.NRange;
    Model.All = dialog.All != 0;
    Model.MonteVarList = dialog.MonteVarList;
    return true;
}

void TDataForm::RunParametersMenuItemClick() {
    TRunForm dialog(this, Owner.HelpFile());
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
