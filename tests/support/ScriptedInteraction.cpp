/*
 * Stands in for every prompt the program can show, answering from a queue that a test fills with
 * the Expect calls. Each prompt method packs what it was shown into a ShownPrompt and hands it to
 * Take. Take records it in Prompts and compares it with the front expectation only; on a match it
 * pops that expectation, and the method returns the scripted answer or drives the dialog. Anything
 * else fails the test and gets the answer that changes least. Verify reports expectations left
 * unmet, and ScriptedTest installs the service for one test and checks it at the end.
 */
#include "tests/support/ScriptedInteraction.h"

#include "platform/WorkProgress.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <string>

namespace quellix {

namespace {

// Names used in failure messages; the fallback covers values outside the listed kinds.
const char* KindName(PromptKind kind) {
    switch (kind) {
        case PromptKind::Message:
            return "message box";
        case PromptKind::Input:
            return "text prompt";
        case PromptKind::Dialog:
            return "dialog";
        case PromptKind::OpenFile:
            return "open-file picker";
        case PromptKind::SaveFile:
            return "save-file picker";
        case PromptKind::Folder:
            return "folder picker";
        case PromptKind::Color:
            return "colour picker";
        case PromptKind::Font:
            return "font picker";
        case PromptKind::Print:
            return "print dialog";
        case PromptKind::PrintSetup:
            return "print set-up dialog";
        case PromptKind::Help:
            return "help topic";
        case PromptKind::HelpContents:
            return "help contents";
        case PromptKind::HelpIndex:
            return "help index";
        case PromptKind::Url:
            return "link";
        case PromptKind::Exception:
            return "exception box";
        case PromptKind::Progress:
            return "progress window";
    }
    return "prompt";
}

// Caption and text appear only when present and the topic only for help, e.g. message box caption
// "Warning" "Create?".
std::string Describe(PromptKind kind, const std::optional<QString>& caption,
                     const std::optional<QString>& text, int topic) {
    std::string out = KindName(kind);
    if (caption) out += " caption \"" + caption->toStdString() + "\"";
    if (text) out += " \"" + text->toStdString() + "\"";
    if (kind == PromptKind::Help) out += " " + std::to_string(topic);
    return out;
}

std::string Describe(const ShownPrompt& prompt) {
    return Describe(prompt.Kind, prompt.Caption, prompt.Text, prompt.Topic);
}

// Converted through UTF-16 so that paths with non-ASCII names keep their characters in the
// prompt's text.
QString PathText(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

// An Ok box accepts only Ok; YesNoCancel accepts Cancel besides Yes and No; any other button set
// accepts only Yes or No, so YesNo with Cancel is refused.
bool Offers(MessageButtons buttons, MessageAnswer answer) {
    if (buttons == MessageButtons::Ok) return answer == MessageAnswer::Ok;
    if (buttons == MessageButtons::YesNoCancel && answer == MessageAnswer::Cancel) return true;
    return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
}

}  // namespace

void ScriptedInteraction::ExpectMessage(const QString& caption, const QString& text, MessageAnswer answer,
                                        TextMatch match, std::function<void()> whileShown) {
    Expectation e;
    e.Kind = PromptKind::Message;
    // A message's caption is always set, so it must match exactly; the text is compared according
    // to match.
    e.Caption = caption;
    e.Text = text;
    e.Match = match;
    e.Answer = answer;
    e.WhileShown = std::move(whileShown);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectInput(const QString& caption, const QString& prompt,
                                      std::optional<QString> answer) {
    Expectation e;
    e.Kind = PromptKind::Input;
    e.Caption = caption;
    e.Text = prompt;
    // An empty answer makes InputText return no text, the same as for an unexpected prompt.
    e.Input = std::move(answer);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectDialog(const QString& objectName, DialogDriver driver) {
    Expectation e;
    e.Kind = PromptKind::Dialog;
    // The object name goes in Text and no caption is set, so the dialog's window title is never
    // compared.
    e.Text = objectName;
    e.Dialog = std::move(driver);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectOpenFile(std::optional<std::filesystem::path> result,
                                         std::optional<QString> caption) {
    Expectation e;
    e.Kind = PromptKind::OpenFile;
    // Without a caption any caption matches; Text stays unset, so the starting folder is never
    // compared. A result left empty makes the picker return no path.
    e.Caption = std::move(caption);
    e.Path = std::move(result);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectSaveFile(std::optional<std::filesystem::path> result,
                                         std::optional<QString> caption) {
    Expectation e;
    e.Kind = PromptKind::SaveFile;
    e.Caption = std::move(caption);
    e.Path = std::move(result);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectFolder(std::optional<std::filesystem::path> result,
                                       std::optional<QString> caption) {
    Expectation e;
    e.Kind = PromptKind::Folder;
    e.Caption = std::move(caption);
    e.Path = std::move(result);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectColor(std::optional<QColor> result) {
    Expectation e;
    e.Kind = PromptKind::Color;
    // No text is set, so the initial colour passed to Color is not compared.
    e.ChosenColor = std::move(result);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectFont(std::optional<QFont> result) {
    Expectation e;
    e.Kind = PromptKind::Font;
    e.ChosenFont = std::move(result);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectPrint(bool confirmed, PrinterDriver setup) {
    Expectation e;
    e.Kind = PromptKind::Print;
    // Confirmed is what Print returns; setup may change the printer first.
    e.Confirmed = confirmed;
    e.Printer = std::move(setup);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectPrintSetup(bool confirmed, PrinterDriver setup) {
    Expectation e;
    e.Kind = PromptKind::PrintSetup;
    e.Confirmed = confirmed;
    e.Printer = std::move(setup);
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectHelp(int topic) {
    Expectation e;
    e.Kind = PromptKind::Help;
    // Compared with the shown topic only for this kind.
    e.Topic = topic;
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectHelpContents() {
    Expectation e;
    e.Kind = PromptKind::HelpContents;
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectHelpIndex() {
    Expectation e;
    e.Kind = PromptKind::HelpIndex;
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectUrl(bool opened, std::optional<QUrl> url) {
    Expectation e;
    e.Kind = PromptKind::Url;
    // Without url any link matches; Confirmed is what OpenUrl returns.
    if (url) e.Text = url->toString();
    e.Confirmed = opened;
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectException(const QString& text, TextMatch match) {
    Expectation e;
    e.Kind = PromptKind::Exception;
    e.Text = text;
    e.Match = match;
    Expected.push_back(std::move(e));
}

void ScriptedInteraction::ExpectProgress(const QString& caption, std::uint64_t cancelAfterReports) {
    Expectation e;
    e.Kind = PromptKind::Progress;
    e.Caption = caption;
    // 0 never cancels; see CancellingProgress.
    e.CancelAfterReports = cancelAfterReports;
    Expected.push_back(std::move(e));
}

// One failure per unmet expectation. The queue is cleared so that a later Verify, such as the one
// in ScriptedTest::TearDown, does not report them again.
void ScriptedInteraction::Verify() {
    for (const Expectation& e : Expected) {
        ADD_FAILURE() << "Expected " << Describe(e.Kind, e.Caption, e.Text, e.Topic) << " was never shown.";
    }
    Expected.clear();
}

std::optional<ScriptedInteraction::Expectation> ScriptedInteraction::Take(const ShownPrompt& prompt) {
    // Every prompt is recorded, matched or not.
    Prompts.push_back(prompt);
    if (Expected.empty()) {
        ADD_FAILURE() << "Unexpected " << Describe(prompt) << " (no prompt was expected).";
        return std::nullopt;
    }
    // Only the front is compared: a prompt that would match a later expectation still fails, and a
    // mismatched front stays queued for Verify or for a later prompt.
    const Expectation& next = Expected.front();
    bool matches = next.Kind == prompt.Kind && (!next.Caption || *next.Caption == prompt.Caption);
    if (matches && next.Text) {
        // Contains lets a fragment stand for a long text, e.g. "does not exist" matches "The
        // project directory /p does not exist. Create the directory?".
        matches =
            next.Match == TextMatch::Exact ? *next.Text == prompt.Text : prompt.Text.contains(*next.Text);
    }
    if (matches && next.Kind == PromptKind::Help) matches = next.Topic == prompt.Topic;
    if (!matches) {
        ADD_FAILURE() << "Unexpected " << Describe(prompt) << "; expected "
                      << Describe(next.Kind, next.Caption, next.Text, next.Topic) << ".";
        return std::nullopt;
    }
    // Taken off the queue before the caller acts on it, so that prompts nested in a dialog's driver
    // meet the expectations after it.
    Expectation taken = std::move(Expected.front());
    Expected.pop_front();
    return taken;
}

MessageAnswer ScriptedInteraction::Message(const QString& caption, const QString& text, MessageIcon icon,
                                           MessageButtons buttons) {
    // What an unexpected prompt is answered with: the answer that changes least.
    const MessageAnswer safe = buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel
                               : buttons == MessageButtons::YesNo     ? MessageAnswer::No
                                                                      : MessageAnswer::Ok;
    std::optional<Expectation> e = Take({PromptKind::Message, caption, text, icon, buttons, 0});
    if (!e) return safe;
    // Runs after the expectation has left the queue, so prompts it raises meet the expectations
    // queued after this one; the answer is checked against the buttons only afterwards.
    if (e->WhileShown) e->WhileShown();
    if (!Offers(buttons, e->Answer)) {
        ADD_FAILURE() << "The scripted answer is not one of the buttons of message box \""
                      << caption.toStdString() << "\": \"" << text.toStdString() << "\".";
        return safe;
    }
    return e->Answer;
}

std::optional<QString> ScriptedInteraction::InputText(const QString& caption, const QString& prompt,
                                                      const QString& /*defaultText*/) {
    // defaultText plays no part; only the caption and the prompt are compared.
    std::optional<Expectation> e = Take({PromptKind::Input, caption, prompt});
    if (!e) return std::nullopt;
    return e->Input;
}

int ScriptedInteraction::Exec(QDialog& dialog) {
    // Rejected unless the driver accepts; an unexpected dialog is never shown and returns
    // Rejected.
    dialog.setResult(QDialog::Rejected);
    std::optional<Expectation> e = Take({PromptKind::Dialog, dialog.windowTitle(), dialog.objectName()});
    if (!e) return QDialog::Rejected;
    // The name is copied now because the driver may delete the dialog; QPointer turns null if it
    // does.
    const std::string name = dialog.objectName().toStdString();
    QPointer<QDialog> alive(&dialog);
    // Shown as a modal run would show it, so that the dialog's show handlers fill its controls first.
    dialog.show();
    if (e->Dialog) e->Dialog(dialog);
    if (alive.isNull()) {
        ADD_FAILURE() << "Dialog \"" << name << "\" was deleted while it was shown.";
        return QDialog::Rejected;
    }
    // A driver that leaves the dialog open fails the test, and the dialog is hidden and rejected
    // so that the test can go on.
    if (dialog.isVisible()) {
        ADD_FAILURE() << "Dialog \"" << name
                      << "\" was still open when its script ended; the program would wait for the user here.";
        dialog.hide();
        dialog.setResult(QDialog::Rejected);
    }
    // Whatever accept, reject or done set during the driver.
    return dialog.result();
}

std::optional<std::filesystem::path> ScriptedInteraction::TakePath(PromptKind kind, const QString& caption,
                                                                   const std::filesystem::path& directory) {
    // The directory is passed as text, but the path expectations set no text, so it shows only in
    // failure messages.
    std::optional<Expectation> e = Take({kind, caption, PathText(directory)});
    if (!e) return std::nullopt;
    return e->Path;
}

std::optional<std::filesystem::path> ScriptedInteraction::OpenFile(const QString& caption,
                                                                   const std::filesystem::path& directory,
                                                                   const QString& /*filter*/) {
    return TakePath(PromptKind::OpenFile, caption, directory);
}

std::optional<std::filesystem::path> ScriptedInteraction::SaveFile(const QString& caption,
                                                                   const std::filesystem::path& directory,
                                                                   const QString& /*filter*/) {
    return TakePath(PromptKind::SaveFile, caption, directory);
}

std::optional<std::filesystem::path> ScriptedInteraction::Folder(const QString& caption,
                                                                 const std::filesystem::path& directory) {
    return TakePath(PromptKind::Folder, caption, directory);
}

std::optional<QColor> ScriptedInteraction::Color(const QColor& initial) {
    std::optional<Expectation> e = Take({PromptKind::Color, {}, initial.name()});
    if (!e) return std::nullopt;
    return e->ChosenColor;
}

std::optional<QFont> ScriptedInteraction::Font(const QFont& initial) {
    std::optional<Expectation> e = Take({PromptKind::Font, {}, initial.toString()});
    if (!e) return std::nullopt;
    return e->ChosenFont;
}

bool ScriptedInteraction::TakePrint(PromptKind kind, QPrinter& printer) {
    // Print prompts carry no caption or text; an unexpected one returns false without touching the
    // printer.
    std::optional<Expectation> e = Take({kind, {}, {}});
    if (!e) return false;
    if (e->Printer) e->Printer(printer);
    return e->Confirmed;
}

bool ScriptedInteraction::Print(QPrinter& printer) {
    return TakePrint(PromptKind::Print, printer);
}

bool ScriptedInteraction::PrintSetup(QPrinter& printer) {
    return TakePrint(PromptKind::PrintSetup, printer);
}

void ScriptedInteraction::TakeHelp(PromptKind kind, const std::filesystem::path& helpFile, int topic) {
    ShownPrompt prompt{kind, {}, PathText(helpFile)};
    prompt.Topic = topic;
    // The result is dropped: Take has already failed the test on a mismatch, and help needs no
    // answer.
    Take(prompt);
}

void ScriptedInteraction::Help(const std::filesystem::path& helpFile, int topic) {
    TakeHelp(PromptKind::Help, helpFile, topic);
}

void ScriptedInteraction::HelpContents(const std::filesystem::path& helpFile) {
    TakeHelp(PromptKind::HelpContents, helpFile, 0);
}

void ScriptedInteraction::HelpIndex(const std::filesystem::path& helpFile) {
    TakeHelp(PromptKind::HelpIndex, helpFile, 0);
}

bool ScriptedInteraction::OpenUrl(const QUrl& url) {
    std::optional<Expectation> e = Take({PromptKind::Url, {}, url.toString()});
    // True only for an expected link scripted as opened.
    return e && e->Confirmed;
}

void ScriptedInteraction::ShowException(const QString& text) {
    Take({PromptKind::Exception, {}, text});
}

ScriptedInteraction::DialogDriver ScriptedInteraction::Clicking(const QString& buttonName) {
    // buttonName is captured by value because the driver runs after this call has returned.
    return [buttonName](QDialog& dialog) { ClickButton(dialog, buttonName); };
}

ScriptedInteraction::DialogDriver ScriptedInteraction::Accepting() {
    return [](QDialog& dialog) { dialog.accept(); };
}

ScriptedInteraction::DialogDriver ScriptedInteraction::Rejecting() {
    return [](QDialog& dialog) { dialog.reject(); };
}

void ClickButton(QWidget& root, const QString& objectName) {
    // findChild searches all descendants by object name, so buttons inside nested widgets are
    // found too.
    auto* button = root.findChild<QAbstractButton*>(objectName);
    if (button == nullptr) {
        ADD_FAILURE() << "No button \"" << objectName.toStdString() << "\" in \""
                      << root.objectName().toStdString() << "\".";
        return;
    }
    // click() on a disabled button does nothing, so the test fails instead of going on as if the
    // button had been pressed.
    if (!button->isEnabled()) {
        ADD_FAILURE() << "Button \"" << objectName.toStdString() << "\" is disabled.";
        return;
    }
    button->click();
}

void ScriptedTest::SetUp() {
    // Keeps the service installed before, e.g. the one with no expectations from the GUI test
    // main, and TearDown puts it back after Verify.
    Previous = SetInteraction(&Script);
}

void ScriptedTest::TearDown() {
    Script.Verify();
    SetInteraction(Previous);
}

namespace {

// The user's Cancel, pressed once the work has reported so many times.
class CancellingProgress : public WorkProgress {
  public:
    explicit CancellingProgress(std::uint64_t after) : After(after) {}
    void Advance(std::uint64_t done) override {
        // With After 3, the calls where Reports() returns 0 and 1 pass, and the one where it
        // returns 2 cancels before the report is passed on; After 0 never cancels.
        if (After > 0 && Reports() + 1 >= After) Cancel();
        WorkProgress::Advance(done);
    }

  private:
    std::uint64_t After;
};

}  // namespace

bool ScriptedInteraction::RunWithProgress(const QString& caption,
                                          const std::function<void(WorkProgress&)>& work) {
    const ShownPrompt prompt{PromptKind::Progress, caption, {}};
    std::uint64_t cancelAfter = 0;
    // A progress window is consumed only when the front expectation is one. Otherwise it is
    // recorded without failing, so tests need not script progress. A front Progress expectation
    // with another caption fails through Take and leaves cancelling off.
    if (!Expected.empty() && Expected.front().Kind == PromptKind::Progress) {
        if (std::optional<Expectation> e = Take(prompt)) cancelAfter = e->CancelAfterReports;
    } else {
        Prompts.push_back(prompt);
    }
    CancellingProgress progress(cancelAfter);
    return RunOnWorkerThread(progress, work, 0, {}, {});
}

}  // namespace quellix
