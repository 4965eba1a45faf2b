// The result-view commands: each view's content built, its notices shown and its chart drawn.
#include "results/charts/forms/ChartCommands.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDocument.h"
#include "platform/forms/Interaction.h"
#include "results/charts/ChartBuilders.h"
#include "results/charts/ColorGrid.h"
#include "results/charts/forms/ChartPanel.h"

#include <utility>

namespace quellix {

namespace {

// Refusals and warnings alike are shown with the error icon and a single OK button.
void ShowNotice(const ChartNotice& notice) {
    UiInteraction().Message(QString::fromStdString(notice.Caption), QString::fromStdString(notice.Text),
                            MessageIcon::Error, MessageButtons::Ok);
}

// Takes the content by value so that its chart can be moved into the panel rather than copied.
bool Show(ChartContent content, ModelDocument& model, ChartPanel& graph) {
    model.OutputView = content.View;
    // A refusal stops here: the panel is neither drawn nor shown, and the false return tells the
    // caller to fall back.
    if (content.Refusal) {
        ShowNotice(*content.Refusal);
        return false;
    }
    // A warning does not stop the view: it is shown first, and the chart is still drawn.
    if (content.Warning) ShowNotice(*content.Warning);
    graph.SetDocumentName(QString::fromStdString(model.GeneralData.Title), model.ModelID);
    // The chart is moved out, so content.Chart is empty after this line and must not be read
    // again.
    graph.Draw(std::move(content.Chart));
    graph.show();
    return true;
}

}  // namespace

bool ShowDepthGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph) {
    return Show(DepthGraphContent(model, prefs), model, graph);
}

bool ShowTimeGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph) {
    return Show(TimeGraphContent(model, prefs), model, graph);
}

bool ShowFluxGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph) {
    return Show(FluxGraphContent(model, prefs), model, graph);
}

bool ShowColorGrid(ModelDocument& model, const SPref& prefs, ChartPanel& graph) {
    return Show(ColorGridContent(model, prefs), model, graph);
}

bool ShowResultView(int view, ModelDocument& model, const SPref& prefs, ChartPanel& graph) {
    switch (view) {
        case kDepthView:
            return ShowDepthGraph(model, prefs, graph);
        case kTimeView:
            return ShowTimeGraph(model, prefs, graph);
        case kColorGridView:
            return ShowColorGrid(model, prefs, graph);
        case kFluxView:
            return ShowFluxGraph(model, prefs, graph);
        default:
            // An unknown view returns before any command runs, so model.OutputView keeps its
            // earlier value, unlike a refused view, which still records its code.
            return false;
    }
}

}  // namespace quellix
