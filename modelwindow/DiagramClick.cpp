/*
 * Turns a click on the model diagram into what it opens. Model types 1, 2, 3 and 4 go straight to
 * a liner editor. Any other type tests the point against the title and the two boundary bands,
 * then against every layer band and name box, using the rectangles held in DiagramState.
 */
#include "modelwindow/DiagramClick.h"

namespace quellix {

DiagramClick DiagramClickAt(const DiagramState& state, int modelType, TPoint point, int imageHeight) {
    if (modelType == 4 || modelType == 2 || modelType == 1) return {DiagramTarget::SingleLinerEditor, {}};
    if (modelType == 3) return {DiagramTarget::DoubleLinerEditor, {}};

    const TRect& title = state.TitleRect;
    if (title.Contains(point)) return {DiagramTarget::GeneralData, {}};
    if (TRect{title.Left, title.Bottom, title.Right, state.ColumnRect.Top}.Contains(point)) {
        return {DiagramTarget::BoundaryConditions, {}};
    }
    const int below = state.LayerRects.empty() ? state.ColumnRect.Bottom : state.LayerRects.back().Bottom;
    // The image bottom in device units: an image 500 pixels high at scale 2 and offset 30 gives
    // 1030, truncated to int.
    const int imageBottom = static_cast<int>(imageHeight * state.DiagramScaleY + state.DiagramOffsetY);
    if (TRect{title.Left, below, title.Right, imageBottom}.Contains(point)) {
        return {DiagramTarget::BoundaryConditions, {}};
    }
    DiagramClick click;
    for (std::size_t i = 0; i < state.LayerRects.size(); ++i) {
        const bool inLabel = i < state.LabelRects.size() && state.LabelRects[i].Contains(point);
        if (state.LayerRects[i].Contains(point) || inLabel) click.Layers.push_back(static_cast<int>(i));
    }
    if (!click.Layers.empty()) click.Target = DiagramTarget::Layers;
    return click;
}

}  // namespace quellix
