#pragma once

// The result-view commands of the model window: each draws one view of a model's results on the model
// window's chart panel. The model window calls them from its view buttons and Output menu items, the run
// command after a run, the model opener for a model with results, and the output data set commands to
// redraw the current view by OutputView (ShowResultView):
//
//     if (!ShowDepthGraph(Model, mainForm.Preferences, *Graph)) ListOutput();
//
// Each writes its view code into model.OutputView first (0 depth, 1 time, 2 depth versus time, 3 flux),
// builds the chart's content from the model and the preferences (results/charts/ChartBuilders.h,
// results/charts/ColorGrid.h), draws it and shows the panel. When the results are too thin for the chart it
// shows the stop message through UiInteraction() and returns false: the caller then shows the report
// (TDataForm::ListOutput), which sets OutputView to 4. ShowColorGrid may first warn that its
// interpolation level was lowered; it then draws and returns true. Hiding the report's controls while a
// chart is shown is the model window's part.
namespace quellix {

class ChartPanel;
struct ModelDocument;
struct SPref;

bool ShowDepthGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowTimeGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowFluxGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowColorGrid(ModelDocument& model, const SPref& prefs, ChartPanel& graph);

// The command of view 0 to 3 as above; any other view (4, the report) draws nothing and returns false,
// so that the caller shows the report.
bool ShowResultView(int view, ModelDocument& model, const SPref& prefs, ChartPanel& graph);

}  // namespace quellix
