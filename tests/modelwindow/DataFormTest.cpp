#include "modelwindow/forms/DataForm.h"

#include "app/forms/MainForm.h"
#include "tests/support/MainFormFixture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace quellix {
namespace {

using DataFormTest = MainFormTest;

TEST_F(DataFormTest, WindowHoldsItsOwnModelAndGlobalForgetsAClosedWindow) {
    std::unique_ptr<TMainForm> owner = StartWithMasterDatabase();
    TMainForm& main = *owner;
    main.show();
    auto* first = new TDataForm(main);
    auto* second = new TDataForm(main);
    EXPECT_EQ(first->Model.OutputView, 4) << "a new model window shows the report";

    first->Model.GeneralData.Title = "First";
    ModelDocument copy = first->Model;
    copy.GeneralData.Title = "Changed in a dialog";
    EXPECT_EQ(first->Model.GeneralData.Title, "First") << "a copy handed to a dialog is independent";
    EXPECT_TRUE(second->Model.GeneralData.Title.empty());

    DataForm = first;
    ASSERT_FALSE(DataForm.isNull());
    EXPECT_EQ(DataForm->Model.GeneralData.Title, "First");

    QMdiSubWindow* firstChild = main.MdiArea()->subWindowList().front();
    ASSERT_EQ(firstChild->widget(), first);
    EXPECT_TRUE(firstChild->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DataForm.isNull()) << "the model window opened last was closed";
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace quellix
