// The pieces every input dialog is built from, driven as a user drives them: the list navigator, the
// count edit, the unit combo box and the dialog base with its activation gate.
#include "controls/forms/CountEdit.h"
#include "controls/forms/InputDialog.h"
#include "controls/forms/ListNavigator.h"
#include "controls/forms/RadioGroup.h"
#include "controls/forms/UnitCombo.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include <vector>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

class InputToolkitTest : public ScriptedTest {};

// A navigator over a list of values shown in one edit, logging what it is asked to do.
struct NavigatedList {
    std::vector<std::string> Entries = {"a", "b", "c"};
    std::vector<std::string> Log;
    QLineEdit Shown;
    TListNavigator Navigator{
        {"Num", {"F", "P", "N", "L"}, {"Go to first", "Go to previous", "Go to next", "Go to last"}}};

    NavigatedList() {
        Navigator.Count = [this] { return static_cast<int>(Entries.size()); };
        Navigator.ReadShown = [this] {
            Log.push_back("read " + std::to_string(Navigator.Index()));
            Entries[static_cast<std::size_t>(Navigator.Index())] = Shown.text().toStdString();
        };
        Navigator.ShowEntry = [this](int index) {
            Log.push_back("show " + std::to_string(index));
            Shown.setText(QString::fromStdString(Entries[static_cast<std::size_t>(index)]));
        };
        Shown.setText("a");
    }
};

TEST_F(InputToolkitTest, NavigatorReadsTheShownEntryBackBeforeEveryMove) {
    NavigatedList list;
    list.Shown.setText("A");
    ClickButton(list.Navigator, "L");
    list.Shown.setText("C");
    ClickButton(list.Navigator, "P");
    ClickButton(list.Navigator, "F");
    EXPECT_EQ(list.Log,
              (std::vector<std::string>{"read 0", "show 2", "read 2", "show 1", "read 1", "show 0"}));
    EXPECT_EQ(list.Entries, (std::vector<std::string>{"A", "b", "C"}));
    EXPECT_EQ(list.Navigator.NumberText->text(), "1");
    EXPECT_EQ(list.Navigator.NextBtn->toolTip(), "Go to next");

    // At the ends a click does nothing at all: no read-back either.
    list.Log.clear();
    ClickButton(list.Navigator, "F");
    ClickButton(list.Navigator, "P");
    list.Navigator.SetIndex(2);
    ClickButton(list.Navigator, "N");
    ClickButton(list.Navigator, "L");
    EXPECT_TRUE(list.Log.empty());
    EXPECT_EQ(list.Navigator.NumberText->text(), "3");
}

TEST_F(InputToolkitTest, CountEditAppliesTypedCountsAndRefusesTooLargeOnes) {
    TCountEdit edit("times", 50);
    QSignalSpy changed(&edit, &TCountEdit::CountChanged);
    edit.SetCount(3);
    EXPECT_EQ(changed.count(), 0) << "a count from the model is not announced";
    EXPECT_EQ(edit.Count(), 3);

    edit.selectAll();
    QTest::keyClicks(&edit, "12");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 12);

    Script.ExpectMessage("Warning", "The number of times cannot be more than 50.", MessageAnswer::Ok);
    QTest::keyClicks(&edit, "0");
    EXPECT_EQ(edit.Count(), 12);
    EXPECT_EQ(edit.text(), "12") << "the edit goes back to the count applied";
    EXPECT_EQ(changed.count(), 2);

    edit.selectAll();
    QTest::keyClicks(&edit, "-4");
    EXPECT_EQ(edit.Count(), 0) << "a negative count counts as 0";
}

TEST_F(InputToolkitTest, UnitComboTakesTypedItemsAndKeepsAGivenTextAsItIs) {
    TUnitCombo combo(kLengthUnits);
    EXPECT_EQ(combo.count(), static_cast<int>(kLengthUnits.size()));
    combo.SetText("ft");
    EXPECT_EQ(combo.currentIndex(), combo.findText("ft"));
    combo.SetText("furlong");
    EXPECT_EQ(combo.Text(), "furlong") << "a stored unit outside the list is kept while nobody changes it";
    EXPECT_TRUE(combo.Known());
    EXPECT_EQ(combo.count(), static_cast<int>(kLengthUnits.size())) << "no item was added";

    struct Case {
        QString Typed;
        std::string Stored;  // empty: refused
    };
    const std::vector<Case> cases = {{"M", "m"}, {" cm ", "cm"}, {"UM", "µm"}, {"µM", "µm"}, {"chain", ""},
                                     {"m/yr", ""}, {"", ""}};
    for (const Case& c : cases) {
        combo.lineEdit()->clear();
        QTest::keyClicks(combo.lineEdit(), c.Typed);
        EXPECT_EQ(combo.Known(), !c.Stored.empty()) << c.Typed.toStdString();
        if (!c.Stored.empty()) EXPECT_EQ(combo.Text(), c.Stored) << c.Typed.toStdString();
    }
}

TEST_F(InputToolkitTest, RadioGroupNumbersItsItemsAndCanSelectNone) {
    TRadioGroup group("Fractures", {"None", "1 Dimensional", "2 Dimensional"});
    QSignalSpy clicked(group.Items(), &QButtonGroup::idClicked);
    EXPECT_EQ(group.ItemIndex(), -1) << "nothing is selected at first";
    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_EQ(clicked.count(), 0) << "a selection from code is no click";
    group.Item(1)->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    group.SetItemIndex(7);
    EXPECT_EQ(group.ItemIndex(), -1) << "an index that names no item selects none";
    EXPECT_EQ(group.Item(3), nullptr);
}

class GateDialog : public TInputDialog {
  public:
    GateDialog() : TInputDialog(nullptr, "GateDialog", "Gate", "help.chm", 42) {
        Buttons buttons = NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] {
            if (AcceptOk) accept();
        });
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(ButtonRow(buttons));
    }
    void FormActivate() override {
        ActivatedDuringFill = Activated();
        ++Fills;
    }
    int Fills = 0;
    bool ActivatedDuringFill = true;
    bool AcceptOk = false;
};

TEST_F(InputToolkitTest, DialogFillsOnceAndOpensItsHelpTopicWithoutClosing) {
    GateDialog dialog;
    EXPECT_FALSE(dialog.Activated());
    dialog.show();
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.Fills, 1);
    EXPECT_FALSE(dialog.ActivatedDuringFill) << "the gate opens at the end of the fill";
    EXPECT_TRUE(dialog.Activated());
    EXPECT_EQ(dialog.windowTitle(), "Gate");

    Script.ExpectHelp(42);
    ClickButton(dialog, "HelpBtn");
    EXPECT_TRUE(dialog.isVisible());
    ClickButton(dialog, "OkBtn");
    EXPECT_TRUE(dialog.isVisible()) << "OK closes only when its handler accepts";
    dialog.AcceptOk = true;
    ClickButton(dialog, "OkBtn");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.show();
    ClickButton(dialog, "CancelBtn");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace quellix
