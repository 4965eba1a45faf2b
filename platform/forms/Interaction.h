#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <optional>

class QDialog;
class QPrinter;

namespace quellix {

class WorkProgress;

// The icon of a message box, as the program's messages name it ("stop" is Error).
enum class MessageIcon { None, Information, Warning, Error, Question };

// With YesNoCancel, Escape and the close box answer Cancel.
enum class MessageButtons { Ok, YesNo, YesNoCancel };

enum class MessageAnswer { Ok, Yes, No, Cancel };

// Every message box, question, modal dialog, picker, help call and link the program shows goes through
// the current Interaction (UiInteraction()). The program installs QtInteraction; tests install a scripted
// one that answers from a script and fails at once on a prompt nobody expected. Forms never open a Qt
// message box, common dialog or modal loop themselves.
class Interaction {
  public:
    virtual ~Interaction() = default;

    // A message box; with YesNo the answer is Yes or No, with YesNoCancel also Cancel, with Ok it is Ok.
    virtual MessageAnswer Message(const QString& caption, const QString& text, MessageIcon icon,
                                  MessageButtons buttons) = 0;

    // A one-line text prompt with a default text; nullopt when the user cancels.
    virtual std::optional<QString> InputText(const QString& caption, const QString& prompt,
                                             const QString& defaultText) = 0;

    // Shows a modal dialog and returns its result (QDialog::Accepted or QDialog::Rejected). The dialog
    // must not delete itself on close: its owner deletes it after reading it.
    virtual int Exec(QDialog& dialog) = 0;

    // File and folder pickers; nullopt when the user cancels. The filter uses Qt's syntax,
    // e.g. "Input Files (*.in)".
    virtual std::optional<std::filesystem::path> OpenFile(const QString& caption,
                                                          const std::filesystem::path& directory,
                                                          const QString& filter) = 0;
    virtual std::optional<std::filesystem::path> SaveFile(const QString& caption,
                                                          const std::filesystem::path& directory,
                                                          const QString& filter) = 0;
    virtual std::optional<std::filesystem::path> Folder(const QString& caption,
                                                        const std::filesystem::path& directory) = 0;

    virtual std::optional<QColor> Color(const QColor& initial) = 0;
    // The colour picker offering the user's 16 custom colours, in the colour dialog's text form
    // ("ColorA=FFFFFF": the letter of the slot and the colour as hexadecimal 0x00BBGGRR, "FFFFFFFF"
    // for an unset slot); when the user confirms, the custom colours as the picker left them are written
    // back. By default the plain picker, leaving the custom colours alone.
    virtual std::optional<QColor> Color(const QColor& initial, std::array<std::string, 16>& customColors) {
        (void)customColors;
        return Color(initial);
    }
    virtual std::optional<QFont> Font(const QFont& initial) = 0;

    // Print and printer set-up dialogs on the given printer; true when the user confirms.
    virtual bool Print(QPrinter& printer) = 0;
    virtual bool PrintSetup(QPrinter& printer) = 0;

    // The help file at a topic number, at its contents, at its index.
    virtual void Help(const std::filesystem::path& helpFile, int topic) = 0;
    virtual void HelpContents(const std::filesystem::path& helpFile) = 0;
    virtual void HelpIndex(const std::filesystem::path& helpFile) = 0;

    // Opens a web or mailto: link with the user's browser or mail program; false when that fails.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // The application's exception box: an exception that escaped an event handler.
    virtual void ShowException(const QString& text) = 0;

    // Runs work on a thread of its own while the event loop keeps turning and, once it takes longer
    // than a moment, a window-modal progress window (the caption, the step's text, a bar and Cancel)
    // keeps the window that started it from starting anything else. Returns when the work has ended:
    // true when it ran to its end, false when it ended by WorkCancelled after the user's Cancel. Any
    // other exception of the work is raised again here, on the calling thread. The work must touch
    // nothing the window's thread uses meanwhile (the project database is the work's until it ends).
    virtual bool RunWithProgress(const QString& caption, const std::function<void(WorkProgress&)>& work) = 0;
};

// For the services: runs work on a thread of its own with progress and turns the event loop until it
// has ended. whileRunning is called on the calling thread once the work has run for showAfterMs (to
// show a window; user input waits until then), and done when it has ended. True when the work ran to
// its end, false when it raised WorkCancelled; another exception of the work is raised again here.
bool RunOnWorkerThread(WorkProgress& progress, const std::function<void(WorkProgress&)>& work,
                       int showAfterMs, const std::function<void()>& whileRunning,
                       const std::function<void()>& done);

// Installs the process-wide service (nullptr removes it) and returns the one installed before.
// The caller keeps ownership.
Interaction* SetInteraction(Interaction* service);

// The current service. Throws std::logic_error when none is installed.
Interaction& UiInteraction();

}  // namespace quellix
