// The model window's quick-model commands: the liner editors and the conversion into a regular model.
#include "modelwindow/forms/DataForm.h"

#include "liner/forms/NewLandfillEditors.h"
#include "platform/forms/Interaction.h"

namespace quellix {

namespace {

// These are the LandfillType values stored with a quick model. They are set from which editor ran,
// not from the model type.
constexpr int kSingleLinerType = 4;
constexpr int kDoubleLinerType = 3;

}  // namespace

void TDataForm::ModalParametersMenuItemClick() {
    // Quick model types 1, 2 and 4 share the single-liner editor and type 3 uses the double-liner
    // one. Type 0, a regular model, and any other value do nothing.
    switch (Model.GeneralData.ModelType) {
        case 1:
        case 2:
        case 4:
            PrimaryLinerMenuClick();
            break;
        case 3:
            PrimarySecondaryLinerMenuClick();
            break;
        default:
            break;
    }
}

void TDataForm::PrimaryLinerMenuClick() {
    // The single-liner editor also receives the model type, because it serves three of them.
    EditLandfill(NewPrimaryLinerLandfillForm(this, {Owner.ModelPreferences(), Owner.SymbolLibraries(), Owner.HelpFile()},
                                             Model.GeneralData.ModelType),
                 kSingleLinerType);
}

void TDataForm::PrimarySecondaryLinerMenuClick() {
    EditLandfill(NewPrimarySecondaryLinerForm(this, {Owner.ModelPreferences(), Owner.SymbolLibraries(), Owner.HelpFile()}),
                 kDoubleLinerType);
}

void TDataForm::EditLandfill(std::unique_ptr<TLandfillEditor> editor, int landfillType) {
    if (!editor) return;
    editor->LandfillData = Model.LandfillData;
    editor->GeneralData = Model.GeneralData;
    editor->BoundaryData = Model.BoundaryData;
    editor->LayerList = Model.LayerList;
    editor->SinkList = Model.SinkList;
    editor->ModelUnits = {Model.uDepth, Model.uTime, Model.uConc, Model.Units};
    // Cancel leaves the model exactly as it was, with none of the editor's copies taken.
    if (UiInteraction().Exec(*editor) != QDialog::Accepted) return;

    Model.LandfillType = landfillType;
    Model.LandfillData = editor->LandfillData;
    Model.GeneralData = editor->GeneralData;
    Model.LayerList = editor->LayerList;
    Model.BoundaryData = editor->BoundaryData;
    // The landfill title replaces the model title, so SetCaption below shows it.
    Model.GeneralData.Title = Model.LandfillData.Title;
    // The model was built in the editor's units.
    Model.uDepth = editor->ModelUnits.uDepth;
    Model.uTime = editor->ModelUnits.uTime;
    Model.uConc = editor->ModelUnits.uConc;
    Model.Units = editor->ModelUnits.Working;

    // Sinks coming from the editor switch the passive sink and phase change on. For example, a
    // double-liner build with sinks gets InFlow false, and a single-liner build of model type 1
    // gets true.
    if (!editor->SinkList.empty()) {
        Model.PassiveSink = true;
        Model.PhaseChange = true;
        // Horizontal migration feeds the attenuation layer from the side.
        Model.InFlow = landfillType == kSingleLinerType && Model.GeneralData.ModelType == 1;
        Model.SinkList = editor->SinkList;
        SetFeatureCheck(SpecialFeature::PassiveSink, true);
    } else if (Model.PassiveSink &&
               UiInteraction().Message("Passive Sink",
                                       "The landfill description no longer needs the passive sink of this "
                                       "model. Remove it?",
                                       MessageIcon::Warning, MessageButtons::YesNo) == MessageAnswer::Yes) {
        Model.SinkList.clear();
        Model.PassiveSink = false;
        Model.PhaseChange = false;
        Model.InFlow = false;
        SetFeatureCheck(SpecialFeature::PassiveSink, false);
    }
    SetCaption();
    MarkEdited();
    RepaintModel();
}

void TDataForm::ConverttoRegularModel1Click() {
    if (UiInteraction().Message(
            "Convert to Regular Model",
            "Are you sure you want to convert the quick model to a regular model? You will "
            "not be able to convert it back to a quick model afterwards.",
            MessageIcon::Error, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    Model.LandfillType = 0;
    Model.GeneralData.ModelType = 0;
    // The switch to the regular menus also moves the main menus in the host's menu bar when this
    // window's menus are the ones shown there.
    UseQuickModelMenus(false);
    // The type is stored with the model: without saving, the conversion would be lost unasked.
    Model.DataSaved = false;
}

}  // namespace quellix
