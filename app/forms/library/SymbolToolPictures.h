#pragma once

#include <QCursor>
#include <QIcon>

// The pictures of the symbol bitmap editor's tools, drawn here rather than loaded: the four mouse
// cursors shown over the symbol and the icons of the tool buttons.
namespace quellix {

enum class ToolCursor { Fill, Plus, Draw, Erase };
QCursor SymbolToolCursor(ToolCursor cursor);

enum class ToolIcon {
    Undo,
    Rectangle,
    Erase,
    Line,
    Ellipse,
    Curve,
    FilledRectangle,
    Clear,
    FilledEllipse,
    Fill,
    Import
};
QIcon SymbolToolIcon(ToolIcon icon);

}  // namespace quellix
