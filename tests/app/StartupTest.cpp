#include "app/forms/MainForm.h"
#include "app/forms/QuellixApplication.h"
#include "engine/forms/FortranConvForm.h"
#include "modelwindow/forms/DataForm.h"
#include "tests/support/MainFormFixture.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellix {
namespace {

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

    dataForm->Model.DataSaved = true;  // nothing to ask about
    EXPECT_TRUE(child->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dataForm.isNull()) << "closing the child window deletes the model window";
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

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
    EXPECT_EQ(progressLabel->text(), QString(10, ' '));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 9000000);

    form.show();
    const auto* run = form.findChild<QPushButton*>("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isVisible());
    EXPECT_EQ(run->text(), "Run");
}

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
    Script.ExpectMessage("Data Not Saved", "Untitled has not been saved. Save Data now?", MessageAnswer::No);

    QTimer::singleShot(0, &mainForm, &QWidget::close);
    // Only a guard against a loop that never ends; it fails the test instead of waiting for CTest.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(60000);
    EXPECT_EQ(QuellixApplication::exec(), 0);
    EXPECT_FALSE(mainForm.isVisible());
    EXPECT_FALSE(fortranConvForm.isVisible());
}

}  // namespace
}  // namespace quellix
