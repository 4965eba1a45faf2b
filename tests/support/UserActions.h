#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// What a walk through the program does as the user: find a control by its object name, type into an
// edit, pick a radio item, choose a menu item.
namespace quellix::test {

// Turns the event loop until done() holds, as the window's user waits for work that goes on on a
// thread of its own (a report written whole, say): a bounded number of turns, not a time, tells work
// that never ends from work that does on a slow or busy machine. Something must wake the loop when the
// work ends (the thread's queued call). Whether done() holds at the end.
template <class Done>
bool TurnEventLoopUntil(Done done, int turns = 200000) {
    for (int turn = 0; !done() && turn < turns; ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

template <class T>
T& Control(QWidget& root, const char* name) {
    T* control = root.findChild<T*>(name);
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *control;
}

// Types into an edit as the user does: select what is there, type over it.
inline void Type(QWidget& root, const char* name, const QString& text) {
    auto& edit = Control<QLineEdit>(root, name);
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// The radio items sit in a group box named as the control.
inline void Choose(QWidget& root, const char* group, int item) {
    const QList<QAbstractButton*> items = Control<QWidget>(root, group).findChildren<QAbstractButton*>();
    ASSERT_LT(item, items.size()) << group;
    items[item]->click();
}

inline void TriggerMenuItem(QWidget& window, const char* name) {
    auto* item = window.findChild<QAction*>(name);
    ASSERT_NE(item, nullptr) << name;
    item->trigger();
}

}  // namespace quellix::test
