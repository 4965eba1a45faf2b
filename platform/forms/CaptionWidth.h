#pragma once

#include <QString>

class QWidget;

namespace quellix {

// The width a top-level window needs for its whole caption to show in the title bar: the caption in
// a bold title font, with room for the window's icon and its buttons.
int CaptionWidth(const QString& caption);

// Widens the window's minimum to its caption's width (within its maximum), so that the title bar
// shows the whole caption. Call it before the window is shown.
void FitToCaption(QWidget& window);

}  // namespace quellix
