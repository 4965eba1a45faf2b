// Every dialog at the size it opens with: each page of each tab widget can be reached by mouse (the
// row fits, or it scrolls) and by keyboard (Ctrl+Tab), and no window caption, label, button, group
// title, tab or column header is cut.
#include "app/forms/MainForm.h"
#include "model/records/ModelDefaults.h"
#include "model/units/Units.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/forms/CaptionWidth.h"
#include "tests/support/MainFormFixture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quellix {
namespace {

QString Plain(QString text) {
    // "&&" is a literal ampersand, a single "&" marks the mnemonic.
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace("\x01", "&");
    return text;
}

// The widest line of the text in the widget's font.
int TextWidth(const QWidget& widget, const QString& text) {
    int widest = 0;
    for (const QString& line : Plain(text).split('\n'))
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    return widest;
}

QString Name(const QWidget& widget) {
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className()) : widget.objectName();
}

// The texts of the dialog's shown widgets that do not fit, as "widget 'text' needs N px, has M".
void CollectCutTexts(QWidget& dialog, std::set<QString>& faults) {
    const auto fault = [&](const QWidget& w, const QString& text, int needs, int has) {
        faults.insert(QString("%1 '%2' needs %3 px, has %4").arg(Name(w), Plain(text)).arg(needs).arg(has));
    };
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            continue;
        const int has = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        const int needs = TextWidth(*label, label->text());
        if (needs > has) fault(*label, label->text(), needs, has);
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button) &&
            !qobject_cast<QPushButton*>(button))
            continue;
        // A check box or radio button needs its indicator and text; a push button its text in the bevel.
        const bool push = qobject_cast<QPushButton*>(button) != nullptr;
        const int needs = push ? TextWidth(*button, button->text()) + 6 : button->sizeHint().width();
        if (needs > button->width()) fault(*button, button->text(), needs, button->width());
    }
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (!box->isVisible() || box->title().isEmpty()) continue;
        const int needs = TextWidth(*box, box->title()) + (box->isCheckable() ? 24 : 8);
        if (needs > box->width()) fault(*box, box->title(), needs, box->width());
    }
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model()) continue;
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i)) continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            const int needs = TextWidth(*header, text) + margin;
            if (needs > header->sectionSize(i)) fault(*header, text, needs, header->sectionSize(i));
        }
    }
}

// Every shown page of every tab widget: reachable with the mouse, whole captions, Ctrl+Tab through
// all of them, and the texts of each page whole.
void CheckDialog(QDialog& dialog, QStringList& report) {
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    std::set<QString> faults;
    // The program's interaction service widens a dialog to its caption unless a fixed width forbids it.
    if (CaptionWidth(dialog.windowTitle()) > dialog.maximumWidth())
        faults.insert("caption '" + dialog.windowTitle() + "' is wider than the dialog may be");
    CollectCutTexts(dialog, faults);
    for (QTabWidget* pages : dialog.findChildren<QTabWidget*>()) {
        if (!pages->isVisible()) continue;
        QTabBar* bar = pages->tabBar();
        std::vector<int> shown;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i)) shown.push_back(i);
        // Without scroll arrows the row must fit the bar, and the dialog around it must fit the screen (a
        // window manager keeps a wider dialog to the screen's width and cuts the row).
        if (!bar->usesScrollButtons()) {
            int row = 0;
            for (int i : shown) row += bar->tabRect(i).width();
            const int screen = dialog.screen()->availableGeometry().width();
            if (row > bar->width() || dialog.frameGeometry().width() > screen)
                faults.insert(QString("the tab row of %1 is %2 px wide in a %3 px bar on a %4 px screen and does not scroll")
                                  .arg(Name(*pages))
                                  .arg(row)
                                  .arg(bar->width())
                                  .arg(screen));
        }
        for (int i : shown) {
            const QString caption = Plain(pages->tabText(i));
            const QRect tab = bar->tabRect(i);
            if (!bar->usesScrollButtons() && (tab.right() > bar->width() || tab.width() <= 0))
                faults.insert("tab '" + caption + "' lies beyond the tab row and the row does not scroll");
            if (pages->elideMode() != Qt::ElideNone && bar->fontMetrics().horizontalAdvance(caption) > tab.width())
                faults.insert("tab '" + caption + "' is shortened");
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            CollectCutTexts(dialog, faults);
        }
        if (shown.size() < 2) continue;
        // The keyboard: from the first page, Ctrl+Tab visits every shown page once and comes back.
        pages->setCurrentIndex(shown.front());
        pages->currentWidget()->setFocus();
        QCoreApplication::processEvents();
        std::vector<int> visited;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : pages->currentWidget();
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            visited.push_back(pages->currentIndex());
        }
        std::vector<int> expected(shown.begin() + 1, shown.end());
        expected.push_back(shown.front());
        if (visited != expected) faults.insert("Ctrl+Tab does not go through the pages of " + Name(*pages));
    }
    for (const QString& f : faults) report << dialog.objectName() + ": " + f;
}

class DialogLayoutTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        Main = StartWithMasterDatabase();
        Main->show();
    }
    void TearDown() override {
        Main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainFormTest::TearDown();
    }

    TDataForm* NewWindow(int type) {
        auto* window = new TDataForm(*Main);
        SetModelDefaults(window->Model, Main->Preferences, type);
        window->Model.Units = SetWorkingUnits(window->Model.uDepth, window->Model.uTime, window->Model.uConc);
        window->Model.GeneralData.ModelType = type;
        window->UseQuickModelMenus(type >= 1 && type <= 4);
        window->SetCaption();
        window->show();
        DataForm = window;
        return window;
    }

    // Opens the dialog through its command, checks it as it opened and cancels it.
    void Check(const QString& dialog, const std::function<void()>& command) {
        Script.ExpectDialog(dialog, [this](QDialog& shown) {
            CheckDialog(shown, Report);
            shown.reject();
        });
        command();
        Script.Verify();
    }

    std::unique_ptr<TMainForm> Main;
    QStringList Report;
};

TEST_F(DialogLayoutTest, EveryPageOfEveryDialogIsReachableAndNoTextIsCut) {
    TDataForm* regular = NewWindow(7);
    const std::pair<const char*, void (TDataForm::*)()> inputs[] = {
        {"GeneralDataForm", &TDataForm::GeneralDataMenuItemClick},
        {"LayerDataForm", &TDataForm::LayerDataMenuItemClick},
        {"BoundaryConditionForm", &TDataForm::BoundaryDataMenuItemClick},
        {"PrintMassForm", &TDataForm::Printmassinthebase2Click},
        {"MaxLayerThicknessForm", &TDataForm::MaximumSublayerThickness2Click},
        {"RunForm", &TDataForm::RunParametersMenuItemClick},
        {"DecayForm", &TDataForm::RadioactiveBiologicalDecay2Click},
        {"ConcProfileForm", &TDataForm::InitialConcentrationProfile2Click},
        {"NonLinearForm", &TDataForm::NonLinearSorption2Click},
        {"PassiveSinkForm", &TDataForm::PassiveSink2Click},
        {"TimeVaryingPropertiesForm", &TDataForm::TimeVaryingProperties2Click},
        {"MonteCarloSimulationForm", &TDataForm::MonteCarloSimulation2Click},
    };
    for (const auto& [dialog, command] : inputs) Check(dialog, [=] { (regular->*command)(); });

    for (int type = 1; type <= 4; ++type) {
        TDataForm* quick = NewWindow(type);
        Check("PrimaryLinerLandfillForm", [=] { quick->PrimaryLinerMenuClick(); });
        if (type == 4) Check("PrimarySecondaryLinerForm", [=] { quick->PrimarySecondaryLinerMenuClick(); });
    }

    Check("PreferencesForm", [this] { Main->PreferencesMenuItemClick(); });
    Check("AboutForm", [this] { Main->AboutMenuItemClick(); });
    EXPECT_TRUE(Report.isEmpty()) << Report.join("\n").toStdString();
}

}  // namespace
}  // namespace quellix
