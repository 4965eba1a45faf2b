#pragma once

#include "platform/forms/Interaction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

class QWidget;

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quellix {

enum class TextMatch { Exact, Contains };

enum class PromptKind {
    Message,
    Input,
    Dialog,
    OpenFile,
    SaveFile,
    Folder,
    Color,
    Font,
    Print,
    PrintSetup,
    Help,
    HelpContents,
    HelpIndex,
    Url,
    Exception,
    Progress
};

// One prompt as the code under test showed it.
struct ShownPrompt {
    PromptKind Kind = PromptKind::Message;
    QString Caption;  // message or picker caption, dialog window title
    QString Text;     // message or input text, dialog object name, URL, help file, exception text
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
    int Topic = 0;  // help topic number
};

// The interaction service of the tests. A test lists, in order, the prompts it expects and how each is
// answered; every prompt is checked against the next expectation. A prompt that does not match it, or
// comes when none is left, fails the running test at once (naming the prompt) and gets the safe answer:
// No, Rejected, cancelled, not opened. Nothing ever enters a modal loop: Exec shows the dialog, runs the
// expectation's driver on it synchronously and returns the result that accept()/reject() left.
// Verify() fails the test for every expectation still unmet.
class ScriptedInteraction final : public Interaction {
  public:
    using DialogDriver = std::function<void(QDialog&)>;
    using PrinterDriver = std::function<void(QPrinter&)>;

    // whileShown, when given, runs while the message is up (to look at the windows behind it).
    void ExpectMessage(const QString& caption, const QString& text, MessageAnswer answer,
                       TextMatch match = TextMatch::Exact, std::function<void()> whileShown = {});
    void ExpectInput(const QString& caption, const QString& prompt, std::optional<QString> answer);
    // The dialog is told by its object name. The driver acts as the user: it sets controls and clicks
    // buttons, and must leave the dialog closed (accepted or rejected).
    void ExpectDialog(const QString& objectName, DialogDriver driver);
    // A caption of nullopt accepts any caption.
    void ExpectOpenFile(std::optional<std::filesystem::path> result,
                        std::optional<QString> caption = std::nullopt);
    void ExpectSaveFile(std::optional<std::filesystem::path> result,
                        std::optional<QString> caption = std::nullopt);
    void ExpectFolder(std::optional<std::filesystem::path> result,
                      std::optional<QString> caption = std::nullopt);
    void ExpectColor(std::optional<QColor> result);
    void ExpectFont(std::optional<QFont> result);
    // The set-up, when given, prepares the printer as the user would (e.g. a PDF file as output).
    void ExpectPrint(bool confirmed, PrinterDriver setup = {});
    void ExpectPrintSetup(bool confirmed, PrinterDriver setup = {});
    void ExpectHelp(int topic);
    void ExpectHelpContents();
    void ExpectHelpIndex();
    // A url of nullopt accepts any link.
    void ExpectUrl(bool opened, std::optional<QUrl> url = std::nullopt);
    void ExpectException(const QString& text, TextMatch match = TextMatch::Exact);
    // A piece of work with a progress window (RunWithProgress) that the user cancels once the work has
    // reported cancelAfterReports times (Begin counts as a report). A progress window asks nothing, so
    // one that no expectation names is not a fault: its work runs to its end and it is only recorded
    // in Shown(). Either way the work runs on a thread of its own while the event loop turns.
    void ExpectProgress(const QString& caption, std::uint64_t cancelAfterReports);

    // Fails the running test once for every expectation not met yet, and forgets them.
    void Verify();
    std::size_t Pending() const { return Expected.size(); }
    // Every prompt shown so far, expected or not, in order.
    const std::vector<ShownPrompt>& Shown() const { return Prompts; }

    // Drivers for ExpectDialog.
    static DialogDriver Clicking(const QString& buttonName);
    static DialogDriver Accepting();
    static DialogDriver Rejecting();

    MessageAnswer Message(const QString& caption, const QString& text, MessageIcon icon,
                          MessageButtons buttons) override;
    std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                     const QString& defaultText) override;
    int Exec(QDialog& dialog) override;
    std::optional<std::filesystem::path> OpenFile(const QString& caption,
                                                  const std::filesystem::path& directory,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> SaveFile(const QString& caption,
                                                  const std::filesystem::path& directory,
                                                  const QString& filter) override;
    std::optional<std::filesystem::path> Folder(const QString& caption,
                                                const std::filesystem::path& directory) override;
    using Interaction::Color;
    std::optional<QColor> Color(const QColor& initial) override;
    std::optional<QFont> Font(const QFont& initial) override;
    bool Print(QPrinter& printer) override;
    bool PrintSetup(QPrinter& printer) override;
    void Help(const std::filesystem::path& helpFile, int topic) override;
    void HelpContents(const std::filesystem::path& helpFile) override;
    void HelpIndex(const std::filesystem::path& helpFile) override;
    bool OpenUrl(const QUrl& url) override;
    void ShowException(const QString& text) override;
    bool RunWithProgress(const QString& caption, const std::function<void(WorkProgress&)>& work) override;

  private:
    struct Expectation {
        PromptKind Kind = PromptKind::Message;
        std::optional<QString> Caption;  // nullopt: any
        std::optional<QString> Text;     // nullopt: any
        TextMatch Match = TextMatch::Exact;
        int Topic = 0;
        MessageAnswer Answer = MessageAnswer::Ok;
        std::optional<QString> Input;
        DialogDriver Dialog;
        std::optional<std::filesystem::path> Path;
        std::optional<QColor> ChosenColor;
        std::optional<QFont> ChosenFont;
        bool Confirmed = false;
        PrinterDriver Printer;
        std::function<void()> WhileShown;
        std::uint64_t CancelAfterReports = 0;
    };

    // Records the prompt and hands back the next expectation when it matches; otherwise fails the test.
    std::optional<Expectation> Take(const ShownPrompt& prompt);
    std::optional<std::filesystem::path> TakePath(PromptKind kind, const QString& caption,
                                                  const std::filesystem::path& directory);
    bool TakePrint(PromptKind kind, QPrinter& printer);
    void TakeHelp(PromptKind kind, const std::filesystem::path& helpFile, int topic);

    std::deque<Expectation> Expected;
    std::vector<ShownPrompt> Prompts;
};

// Clicks the enabled button with the given object name inside root, as a user would; fails the test
// when there is no such button or it is disabled.
void ClickButton(QWidget& root, const QString& objectName);

// A fixture with a fresh scripted service installed for each test and verified at its end.
class ScriptedTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedInteraction Script;

  private:
    Interaction* Previous = nullptr;
};

}  // namespace quellix
