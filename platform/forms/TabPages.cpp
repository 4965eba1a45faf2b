#include "platform/forms/TabPages.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

namespace quellix {

namespace {

// The next page in the direction (+1 or -1) that is shown and enabled, going round; the current one
// when there is no other.
int NextPage(const QTabWidget& pages, int step) {
    const int count = pages.count();
    for (int k = 1; k < count; ++k) {
        const int i = ((pages.currentIndex() + step * k) % count + count) % count;
        if (pages.isTabVisible(i) && pages.isTabEnabled(i)) return i;
    }
    return pages.currentIndex();
}

void AddShortcut(QTabWidget& pages, const QKeySequence& keys, int step) {
    auto* shortcut = new QShortcut(keys, &pages);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &pages, [&pages, step] {
        pages.setCurrentIndex(NextPage(pages, step));
        // The keyboard stays on the tab row, where the arrow keys move on.
        pages.tabBar()->setFocus(Qt::TabFocusReason);
    });
}

}  // namespace

void MakeTabsReachable(QTabWidget& pages) {
    pages.setUsesScrollButtons(true);
    pages.setElideMode(Qt::ElideNone);
    AddShortcut(pages, QKeySequence(Qt::CTRL | Qt::Key_Tab), +1);
    AddShortcut(pages, QKeySequence(Qt::CTRL | Qt::Key_PageDown), +1);
    AddShortcut(pages, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    AddShortcut(pages, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    AddShortcut(pages, QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

}  // namespace quellix
