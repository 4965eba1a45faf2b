#include "platform/forms/QtInteraction.h"
#include "platform/WorkProgress.h"
#include "platform/forms/CaptionWidth.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quellix {
namespace {

// A dialog shaped like the program's: OK asks whether to keep the changes and closes only on Yes;
// Cancel rejects.
class AskingDialog : public QDialog {
  public:
    AskingDialog() {
        setObjectName("AskingForm");
        setWindowTitle("Asking");
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("OKBtn");
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("CancelBtn");
        connect(ok, &QPushButton::clicked, this, &AskingDialog::OKBtnClick);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    bool VisibleWhenAsked = false;

  private:
    void OKBtnClick() {
        VisibleWhenAsked = isVisible();
        if (UiInteraction().Message("Confirm", "Keep the changes?", MessageIcon::Warning,
                                    MessageButtons::YesNo) == MessageAnswer::Yes) {
            accept();
        }
    }
};

using ScriptedInteractionTest = ScriptedTest;

TEST_F(ScriptedInteractionTest, DialogWithNestedQuestionIsDrivenInOrder) {
    Script.ExpectDialog("AskingForm", ScriptedInteraction::Clicking("OKBtn"));
    Script.ExpectMessage("Confirm", "Keep the changes?", MessageAnswer::Yes);

    AskingDialog dialog;
    EXPECT_EQ(UiInteraction().Exec(dialog), QDialog::Accepted);
    EXPECT_TRUE(dialog.VisibleWhenAsked) << "the dialog is shown before its driver runs";
    EXPECT_FALSE(dialog.isVisible());

    const std::vector<ShownPrompt>& shown = Script.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Kind, PromptKind::Dialog);
    EXPECT_EQ(shown[0].Caption, "Asking");
    EXPECT_EQ(shown[1].Kind, PromptKind::Message);
    EXPECT_EQ(shown[1].Icon, MessageIcon::Warning);
    EXPECT_EQ(shown[1].Buttons, MessageButtons::YesNo);
}

TEST_F(ScriptedInteractionTest, AnswerNoKeepsDialogOpenUntilDriverCancels) {
    Script.ExpectDialog("AskingForm", [](QDialog& dialog) {
        ClickButton(dialog, "OKBtn");
        EXPECT_TRUE(dialog.isVisible());
        ClickButton(dialog, "CancelBtn");
    });
    Script.ExpectMessage("Confirm", "changes", MessageAnswer::No, TextMatch::Contains);

    AskingDialog dialog;
    EXPECT_EQ(UiInteraction().Exec(dialog), QDialog::Rejected);
}

TEST_F(ScriptedInteractionTest, UnexpectedPromptFailsAtOnceWithSafeAnswer) {
    MessageAnswer answer = MessageAnswer::Yes;
    EXPECT_NONFATAL_FAILURE(
        answer = UiInteraction().Message("Data Not Saved", "Model 1 has not been saved. Save data now?",
                                         MessageIcon::Error, MessageButtons::YesNo),
        "Model 1 has not been saved. Save data now?");
    EXPECT_EQ(answer, MessageAnswer::No);

    AskingDialog dialog;
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = UiInteraction().Exec(dialog),
                            "dialog caption \"Asking\" \"AskingForm\"");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible()) << "an unexpected dialog is not shown";

    std::optional<std::filesystem::path> file = "chosen.in";
    EXPECT_NONFATAL_FAILURE(file = UiInteraction().OpenFile("Open", {}, "Input Files (*.in)"),
                            "open-file picker");
    EXPECT_FALSE(file);

    bool opened = true;
    EXPECT_NONFATAL_FAILURE(opened = UiInteraction().OpenUrl(QUrl("mailto:support@example.com")),
                            "mailto:support@example.com");
    EXPECT_FALSE(opened);

    std::optional<QString> name = "typed";
    EXPECT_NONFATAL_FAILURE(
        name = UiInteraction().InputText("Dataset Name", "Enter the name of the dataset:", ""),
        "Dataset Name");
    EXPECT_FALSE(name);
}

TEST_F(ScriptedInteractionTest, MismatchNamesBothPromptsAndExpectationStaysUnmet) {
    Script.ExpectMessage("Warning", "There are no projects in the database.", MessageAnswer::Ok);
    EXPECT_NONFATAL_FAILURE(
        UiInteraction().Message("Error", "Cannot open input file.", MessageIcon::Error, MessageButtons::Ok),
        "Unexpected message box caption \"Error\" \"Cannot open input file.\"; expected message box caption "
        "\"Warning\" \"There are no projects in the database.\"");
    EXPECT_EQ(Script.Pending(), 1u);
    EXPECT_NONFATAL_FAILURE(Script.Verify(), "There are no projects in the database.\" was never shown");
    EXPECT_EQ(Script.Pending(), 0u);
}

TEST_F(ScriptedInteractionTest, ScriptErrorsFailInsteadOfBlocking) {
    // An answer the box does not offer.
    Script.ExpectMessage("Error", "Cannot open input file.", MessageAnswer::Yes);
    MessageAnswer answer = MessageAnswer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = UiInteraction().Message("Error", "Cannot open input file.",
                                                             MessageIcon::Error, MessageButtons::Ok),
                            "not one of the buttons");
    EXPECT_EQ(answer, MessageAnswer::Ok);

    // A driver that leaves the dialog open: a real run would wait for the user for ever.
    Script.ExpectDialog("AskingForm", [](QDialog&) {});
    AskingDialog dialog;
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = UiInteraction().Exec(dialog), "still open");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // A button the dialog does not have.
    Script.ExpectDialog("AskingForm", [](QDialog& shown) {
        ClickButton(shown, "NoSuchBtn");
        shown.reject();
    });
    EXPECT_NONFATAL_FAILURE(UiInteraction().Exec(dialog), "No button \"NoSuchBtn\"");
}

TEST_F(ScriptedInteractionTest, PickersHelpAndLinksAnswerFromScript) {
    const std::filesystem::path chosen = "/data/models/liner.in";
    const std::filesystem::path helpFile = "/opt/quellix/help/index.html";
    Script.ExpectOpenFile(chosen, "Import Version 6 Model");
    Script.ExpectOpenFile(std::nullopt);
    Script.ExpectFolder(std::filesystem::path("/data/projects"));
    Script.ExpectColor(QColor(255, 255, 0));
    Script.ExpectFont(std::nullopt);
    Script.ExpectInput("Dataset Name", "Enter the name of the dataset:", QString("Field A"));
    Script.ExpectHelp(1200);
    Script.ExpectHelpContents();
    Script.ExpectUrl(false, QUrl("https://example.com/"));
    Script.ExpectException("disk", TextMatch::Contains);

    Interaction& ui = UiInteraction();
    EXPECT_EQ(ui.OpenFile("Import Version 6 Model", "/data", "Input Files (*.in)"), chosen);
    EXPECT_EQ(ui.OpenFile("Import Version 6 Model", "/data", "Input Files (*.in)"), std::nullopt);
    EXPECT_EQ(ui.Folder("Select Directory", "/"), std::filesystem::path("/data/projects"));
    EXPECT_EQ(ui.Color(Qt::white), QColor(255, 255, 0));
    EXPECT_EQ(ui.Font(QFont()), std::nullopt);
    EXPECT_EQ(ui.InputText("Dataset Name", "Enter the name of the dataset:", ""), QString("Field A"));
    EXPECT_NONFATAL_FAILURE(ui.Help(helpFile, 1201), "expected help topic 1200");
    ui.Help(helpFile, 1200);
    ui.HelpContents(helpFile);
    EXPECT_FALSE(ui.OpenUrl(QUrl("https://example.com/")));
    ui.ShowException("The disk is full.");
    EXPECT_EQ(Script.Pending(), 0u);
    EXPECT_EQ(Script.Shown().back().Text, "The disk is full.");
}

TEST(InteractionTest, AccessWithoutServiceThrows) {
    Interaction* previous = SetInteraction(nullptr);
    EXPECT_THROW(UiInteraction(), std::logic_error);
    SetInteraction(previous);
}

// The Qt service with its message box replaced by a recorder, so nothing real is shown.
class RecordingQtInteraction : public QtInteraction {
  public:
    MessageAnswer Message(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons) override {
        Messages.push_back({PromptKind::Message, caption, text, icon, buttons});
        return MessageAnswer::Ok;
    }
    std::vector<ShownPrompt> Messages;
};

TEST(QtInteractionTest, MissingHelpFileIsReportedToUser) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "quellix-no-such-folder" / "index.html";
    RecordingQtInteraction ui;
    ui.Help(missing, 1200);
    ui.HelpContents(missing);
    ui.HelpIndex(missing);
    ASSERT_EQ(ui.Messages.size(), 3u);
    for (const ShownPrompt& shown : ui.Messages) {
        EXPECT_EQ(shown.Caption, "Error");
        EXPECT_EQ(shown.Icon, MessageIcon::Error);
        EXPECT_TRUE(shown.Text.contains(QString::fromStdString(missing.string())))
            << shown.Text.toStdString();
    }
}

TEST(QtInteractionTest, ExceptionBoxShowsExceptionText) {
    RecordingQtInteraction ui;
    ui.ShowException("Table General has no column Title");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Table General has no column Title");
    EXPECT_EQ(ui.Messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(ui.Messages[0].Buttons, MessageButtons::Ok);
}

// The progress window of the running program: none for a short piece of work; for a long one a
// window-modal window with the step and the bar, whose Cancel ends the work; the work runs on another
// thread and its failure comes back to the caller.
TEST(QtInteractionTest, LongWorkShowsAProgressWindowWhoseCancelEndsTheWork) {
    QtInteraction ui;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    owner.activateWindow();
    QApplication::setActiveWindow(&owner);
    const auto progressWindow = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "ProgressForm" && widget->isVisible()) return widget;
        return static_cast<QWidget*>(nullptr);
    };
    std::thread::id workThread;
    EXPECT_TRUE(ui.RunWithProgress("Short", [&](WorkProgress& progress) {
        workThread = std::this_thread::get_id();
        progress.Begin("Reading the file", 10);
        progress.Advance(10);
    }));
    EXPECT_NE(workThread, std::this_thread::get_id());

    bool seen = false;
    // The user looks every 50 ms from 0.9 s on, until the window is up with the work's progress.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* window = progressWindow();
        if (window == nullptr || window->findChild<QProgressBar*>("ProgressBar")->value() != 300) {
            user.setInterval(50);
            return;
        }
        user.stop();
        seen = true;
        EXPECT_EQ(window->windowTitle(), "Import Data");
        EXPECT_EQ(window->windowModality(), Qt::WindowModal);
        EXPECT_EQ(window->findChild<QProgressBar*>("ProgressBar")->value(), 300);
        const std::filesystem::path shot = test::BinaryDir() / "tests/platform/progress-window.png";
        window->grab().save(QString::fromStdString(shot.string()));
        window->findChild<QPushButton*>("CancelBtn")->click();
    });
    user.start(900);
    bool cancelSeen = false;
    EXPECT_FALSE(ui.RunWithProgress("Import Data", [&](WorkProgress& progress) {
        progress.Begin("Reading the file", 1000);
        progress.Advance(300);
        // At most a minute: the bar stays at 300 until the user has looked and cancelled.
        for (int wait = 0; wait < 12000 && !progress.Cancelled(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancelSeen = progress.Cancelled();
        progress.Advance(1000);
    }));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(cancelSeen);
    EXPECT_EQ(progressWindow(), nullptr);

    EXPECT_THROW(ui.RunWithProgress("Failing", [](WorkProgress&) { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
}

// While no window is active (the export dialog has just closed and the window system has not yet given
// the focus back), the progress window still belongs to the main window: its child, shown in front of
// it and keeping the user out of it, so that a click on the main window cannot put it behind.
TEST(QtInteractionTest, TheProgressWindowBelongsToTheMainWindowAlsoWhenNoWindowIsActive) {
    QtInteraction ui;
    QMainWindow main;
    main.resize(400, 300);
    main.show();
    QWidget other;  // another window of the program, not the main one
    other.show();
    // The window system's own activations done before the test's.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    for (QWidget* active : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&main)}) {
        SCOPED_TRACE(active ? "the main window active" : "no window active");
        QApplication::setActiveWindow(active);
        bool seen = false;
        // The user looks every 50 ms until the window is up (on a loaded machine this timer and the
        // one that shows the window may fire in one turn of the event loop, in either order).
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* window = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == "ProgressForm" && widget->isVisible()) window = widget;
            if (window == nullptr) return;
            user.stop();
            seen = true;
            EXPECT_EQ(window->parentWidget(), &main);
            ASSERT_NE(window->windowHandle(), nullptr);
            EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle());
            EXPECT_EQ(window->windowModality(), Qt::WindowModal);
            window->findChild<QPushButton*>("CancelBtn")->click();
        });
        user.start(50);
        EXPECT_FALSE(ui.RunWithProgress("Export Output", [&](WorkProgress& progress) {
            progress.Begin("Writing the file", 10);
            // At most a minute: the work goes on until the user has seen the window and cancelled.
            for (int wait = 0; wait < 12000 && !progress.Cancelled(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            progress.Advance(10);
        }));
        EXPECT_TRUE(seen);
    }
}

// Windows are at least as wide as their captions, so no title bar shows a caption cut in the middle.
TEST(CaptionWidthTest, DialogsAndMessageBoxesAreAsWideAsTheirCaptions) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const QString& caption : {QString("Select Imported Output Data"), QString("Delete Imported Output Data"),
                                  QString("Error in Input Data"), QString("Monte Carlo Simulation"),
                                  QString("Number of Depths")}) {
        SCOPED_TRACE(caption.toStdString());
        const int text = QFontMetrics(bold).horizontalAdvance(caption);
        QDialog dialog;
        dialog.setWindowTitle(caption);
        dialog.resize(60, 40);
        FitToCaption(dialog);
        EXPECT_GT(dialog.minimumWidth(), text);
        dialog.show();
        EXPECT_GT(dialog.width(), text);
        dialog.hide();

        QMessageBox box(QMessageBox::Critical, caption, "No.", QMessageBox::Ok);
        FitMessageBoxToCaption(box);
        box.show();
        EXPECT_GT(box.width(), text);
        box.hide();

        // The text input box, whose own layout sets its minimum again when it is shown.
        QInputDialog input;
        PrepareInputDialog(input, caption, "Enter:", {});
        input.show();
        EXPECT_GE(input.width(), CaptionWidth(caption)) << caption.toStdString();
        input.hide();
    }
    QDialog fixed;
    fixed.setWindowTitle("A caption far longer than the small fixed dialog that carries it");
    fixed.setFixedWidth(100);
    FitToCaption(fixed);
    EXPECT_EQ(fixed.minimumWidth(), 100) << "a fixed width is kept";
}

}  // namespace
}  // namespace quellix
