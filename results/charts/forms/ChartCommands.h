#pragma once

// The result-view commands: each draws one view of a model's results on the model window's chart panel
// and shows the panel. Each writes its view code into model.OutputView first, even when it then refuses:
// results too thin for the chart give the stop message (through the interaction service) and false, and
// the caller shows the report instead. ShowColorGrid may first warn that its interpolation level was
// lowered; it then draws and returns true.
namespace quellix {

class ChartPanel;
struct ModelDocument;
struct SPref;

bool ShowDepthGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowTimeGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowFluxGraph(ModelDocument& model, const SPref& prefs, ChartPanel& graph);
bool ShowColorGrid(ModelDocument& model, const SPref& prefs, ChartPanel& graph);

// The command of view 0 to 3 (kDepthView ... kFluxView); any other view draws nothing and returns false.
bool ShowResultView(int view, ModelDocument& model, const SPref& prefs, ChartPanel& graph);

}  // namespace quellix
