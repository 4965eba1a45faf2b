#pragma once

// What the liner editor tests share: a temporary bitmap folder with four symbols of library "SG", the
// landfill data of a new model with those symbols, and helpers that act as the user does.
#include "liner/forms/LandfillEditorBase.h"
#include "model/records/ModelDefaults.h"
#include "model/records/ModelDocument.h"
#include "model/units/Units.h"
#include "tests/controls/symbols/SymbolBitmaps.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <stdexcept>
#include <string>

namespace quellix::test {

class LinerFormTest : public ScriptedTest {
  protected:
    LinerFormTest() {
        WriteDiagramSymbols(Symbols.Path(), "SG");
        Context.Preferences.BitmapDir = Symbols.Path().string();
        Context.Libraries = {{"SG", "Test Symbols", {"Gravel", "Clay", "Till", "Hatch"}}};
        ModelDocument doc;
        SetModelDefaults(doc, Context.Preferences, 1);
        doc.Units = SetWorkingUnits(doc.uDepth, doc.uTime, doc.uConc);
        Model = doc;
        Landfill = doc.LandfillData;
        int code = 1;
        for (SGM& gm : Landfill.Geomembrane) SetSymbol(gm, code++);
        SetSymbol(Landfill.Liner[0], 2);
        SetSymbol(Landfill.Liner[1], 2);
        SetSymbol(Landfill.Collection, 1);
        SetSymbol(Landfill.Aquitard, 3);
        SetSymbol(Landfill.Aquifer, 4);
    }

    template <class Record>
    static void SetSymbol(Record& record, int code) {
        record.SymbolLibrary = "SG";
        record.SymbolCode = code;
        record.FGColor = MakeColor(0, 0, 160);
        record.BGColor = MakeColor(255, 230, 150);
    }

    // Hands the editor its copies as the model window does and shows it (which fills the controls).
    void Open(TLandfillEditor& editor) {
        editor.LandfillData = Landfill;
        editor.GeneralData = Model.GeneralData;
        editor.LayerList = Model.LayerList;
        editor.BoundaryData = Model.BoundaryData;
        editor.SinkList = Model.SinkList;
        editor.ModelUnits = {Model.uDepth, Model.uTime, Model.uConc, Model.Units};
        editor.show();
    }

    template <class T>
    static T& Control(QWidget& root, const QString& name) {
        T* control = root.findChild<T*>(name);
        if (control == nullptr) throw std::runtime_error("no control " + name.toStdString());
        return *control;
    }

    // Types over an edit as the user does and leaves it.
    static void Type(QWidget& root, const QString& name, const QString& text) {
        auto& edit = Control<QLineEdit>(root, name);
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key_Tab);
    }

    // Clicks item `item` (from 0) of the radio group with the object name.
    static void Choose(QWidget& root, const QString& group, int item) {
        const QList<QAbstractButton*> items = Control<QWidget>(root, group).findChildren<QAbstractButton*>();
        if (item >= items.size()) throw std::runtime_error("no item in " + group.toStdString());
        items[item]->click();
    }

    // Whether a page of the editor's page control is shown; whether a widget shows within its page.
    static bool Tab(QTabWidget& pages, const QString& name) {
        QWidget* page = pages.findChild<QWidget*>(name);
        const int index = page ? pages.indexOf(page) : -1;
        if (index < 0) throw std::runtime_error("no page " + name.toStdString());
        return pages.isTabVisible(index);
    }
    static bool Shows(QWidget& root, const QString& name, QWidget& page) {
        return Control<QWidget>(root, name).isVisibleTo(&page);
    }

    TempDir Symbols;
    LinerEditorContext Context;
    ModelDocument Model;
    SLandfill Landfill;
};

}  // namespace quellix::test
