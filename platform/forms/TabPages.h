#pragma once

class QTabWidget;

namespace quellix {

// Lets the user reach every page of a tab widget at any size of its dialog: scroll arrows appear when
// the row of tabs is wider than the widget, captions are never shortened, and Ctrl+Tab / Ctrl+Shift+Tab
// (and Ctrl+PgDown / Ctrl+PgUp) move to the next / previous shown page from anywhere in the widget.
// The keys are shortcuts of the widget rather than key presses, since the model windows' area takes
// Ctrl+Tab for itself before a dialog opened from a model window sees it.
void MakeTabsReachable(QTabWidget& pages);

}  // namespace quellix
