/*
 * Tests how the application starts and what its windows do. The model data window lives as a child
 * window of the main form, and the run dialog has fixed controls, painting during a run and
 * buttons. Exceptions thrown in queued handlers or during startup are shown while the program goes
 * on. The MainFormTest and ScriptedTest fixtures supply the master database and a script. The
 * Script.Expect calls name the exception or message that must appear next and, for a message, the
 * answer given.
 */
#include "app/forms/MainForm.h"
#include "app/forms/QuellixApplication.h"
#include "engine/forms/FortranConvForm.h"
#include "modelwindow/forms/DataForm.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Constructing a TDataForm on the main form makes it the single subwindow, and this first model
// window carries tag 1.
TEST_F(MainFormTest, DataFormIsModelWindowChildThatClosesAway) {
    std::unique_ptr<TMainForm> owner = StartWithMasterDatabase();
    TMainForm& form = *owner;
    form.show();
    QPointer<TDataForm> dataForm = new TDataForm(form);
    ASSERT_EQ(form.MdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* child = form.MdiArea()->subWindowList().front();
    EXPECT_EQ(child->widget(), dataForm.data());
    EXPECT_EQ(dataForm->Tag(), 1);
    child->show();
    EXPECT_TRUE(dataForm->isVisible());

    // With DataSaved true, closing has nothing to ask, so no scripted message is needed.
    dataForm->Model.DataSaved = true;  // nothing to ask about
    EXPECT_TRUE(child->close());
    // The deletion is deferred, so the QPointer becomes null only once DeferredDelete events are
    // delivered here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dataForm.isNull()) << "closing the child window deletes the model window";
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

// Checks the dialog's fixed layout, captions and progress range without showing it.
TEST(FortranConvFormTest, HiddenRunWindowWithItsControls) {
    TFortranConvForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Run Model");
    EXPECT_EQ(form.size(), QSize(330, 97));

    const auto* wait = form.findChild<QLabel*>("WaitLabel");
    const auto* percent = form.findChild<QLabel*>("PercentLabel");
    const auto* progressLabel = form.findChild<QLabel*>("ProgressLabel");
    const auto* bar = form.findChild<QProgressBar*>("ProgressBar");
    ASSERT_TRUE(wait && percent && progressLabel && bar);
    EXPECT_EQ(wait->text(), "Please Wait......");
    EXPECT_EQ(percent->text(), "%");
    // The label starts as ten spaces.
    EXPECT_EQ(progressLabel->text(), QString(10, ' '));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 9000000);

    // A child of a hidden window always reports not visible, so the form is shown first. This way
    // the Run check means the button itself is hidden.
    form.show();
    const auto* run = form.findChild<QPushButton*>("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isVisible());
    EXPECT_EQ(run->text(), "Run");
}

// A run holds the window's thread, so its progress calls keep the window drawn. A fake run sets the bar
// of a window just shown, with work between the calls longer than the window's paint interval: the bar
// is painted at the positions the run reached, the last one included.
TEST(FortranConvFormTest, ProgressCallsKeepTheWindowPaintedDuringARun) {
    // An event filter that records the bar's value at each paint. It returns false, so the paint
    // still goes ahead.
    class PaintLog : public QObject {
      public:
        explicit PaintLog(QProgressBar& bar) : Bar(bar) { bar.installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) Painted.push_back(Bar.value());
            return false;
        }
        QProgressBar& Bar;
        std::vector<int> Painted;
    };
    TFortranConvForm form;
    form.show();  // from here on no event loop runs but the one the progress calls let run
    PaintLog log(*form.ProgressBar);
    constexpr int kSteps = 6;
    std::vector<int> set;
    for (int step = 1; step <= kSteps; ++step) {
        // The sleep blocks the thread the way the run's computation would, so only the progress
        // call can let paint events through.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the run computing
        // Integer division gives positions in steps of one sixth. The last position is 6 times
        // (RunProgressMax / 6).
        set.push_back(step * (RunProgressMax / kSteps));
        form.SetProgressPosition(set.back());
        // At step 3 the window is grabbed and saved as an image for inspection, and the save must
        // succeed.
        if (step == kSteps / 2) {
            const fs::path artefacts = test::BinaryDir() / "tests/app/run-window-artefacts";
            fs::create_directories(artefacts);
            EXPECT_TRUE(form.grab().save(QString::fromStdString((artefacts / "run-half.png").string())));
        }
    }
    ASSERT_FALSE(log.Painted.empty()) << "the bar was never painted during the run";
    for (const int position : set)
        EXPECT_NE(std::find(log.Painted.begin(), log.Painted.end(), position), log.Painted.end())
            << "position " << position << " was never painted";
    // After the last position the label reads "100".
    EXPECT_EQ(form.ProgressLabel->text(), "100");
}

// OK and Cancel only set the dialog's result. The window stays open after each, and after reject
// as well.
TEST(FortranConvFormTest, ButtonsSetResultButLeaveWindowOpen) {
    TFortranConvForm form;
    form.show();
    ClickButton(form, "OkBtn");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isVisible());
    ClickButton(form, "CancelBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isVisible());
    // Escape and the close request go through reject().
    form.setResult(QDialog::Accepted);
    form.reject();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.isVisible());
}

using ApplicationTest = ScriptedTest;

// The first queued handler throws. The script expects that exception's text to be shown, and
// sendPostedEvents then still runs the second queued handler.
TEST_F(ApplicationTest, ExceptionFromHandlerIsShownAndLoopGoesOn) {
    Script.ExpectException("Table General has no column Title");
    QObject receiver;
    bool laterHandlerRan = false;
    QMetaObject::invokeMethod(
        &receiver, [] { throw std::runtime_error("Table General has no column Title"); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &receiver, [&laterHandlerRan] { laterHandlerRan = true; }, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(laterHandlerRan);
}

// The master database is installed so that TMainForm can be constructed before the throw.
// RunGuarded returns 0 when its function throws and passes the return value through otherwise, as
// the 7 shows.
TEST_F(MainFormTest, ExceptionFromStartupIsShownAndEntryReturnsZero) {
    InstallMasterDatabase(Root / "Master");
    SetDatabaseDir(Root / "Master");
    Script.ExpectException("Cannot open XVProjects.mdb");
    const int result = RunGuarded([] {
        TMainForm form;
        throw std::runtime_error("Cannot open XVProjects.mdb");
        return 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RunGuarded([] { return 7; }), 7);
}

TEST_F(MainFormTest, ClosingMainWindowEndsEventLoop) {
    std::unique_ptr<TMainForm> owner = StartWithMasterDatabase();
    TMainForm& mainForm = *owner;
    MainForm = &mainForm;
    TFortranConvForm fortranConvForm;
    FortranConvForm = &fortranConvForm;
    auto* model = new TDataForm(mainForm);
    model->Model.GeneralData.Title = "Untitled";
    model->show();
    mainForm.show();
    // The unsaved "Untitled" model window makes closing the main window ask this question.
    // Answering No lets the close go on without saving.
    Script.ExpectMessage("Data Not Saved", "Untitled has not been saved. Save Data now?", MessageAnswer::No);

    // The posted close runs only once exec has started its loop.
    QTimer::singleShot(0, &mainForm, &QWidget::close);
    // Only a guard against a loop that never ends; it fails the test instead of waiting for CTest.
    QTimer guard;
    guard.setSingleShot(true);
    // If the loop never ends, exec returns 1 after 60 seconds and the check below fails.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    EXPECT_EQ(QuellixApplication::exec(), 0);
    EXPECT_FALSE(mainForm.isVisible());
    EXPECT_FALSE(fortranConvForm.isVisible());
}

}  // namespace
}  // namespace quellix
