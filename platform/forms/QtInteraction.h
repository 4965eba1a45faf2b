#pragma once

#include "platform/forms/Interaction.h"

class QInputDialog;
class QMessageBox;

namespace quellix {

// Keeps a message box at least as wide as its caption needs.
void FitMessageBoxToCaption(QMessageBox& box);
// Makes the dialog modal to the window it belongs to only (its parent's window, else the active window),
// so that the help window is not blocked by it. Call it before the dialog is shown.
void BlockOnlyTheOwner(QDialog& dialog);
// Fills a text input box and keeps it as wide as its caption needs.
void PrepareInputDialog(QInputDialog& dialog, const QString& caption, const QString& prompt,
                        const QString& defaultText);

// The interaction service of the running program: Qt's message boxes, common dialogs and the desktop's
// browser and mail program, and the program's help window. Prompts are owned by the active window. Texts are
// shown as plain text, never as markup, since they carry user input such as model titles.
class QtInteraction : public Interaction {
  public:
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
    std::optional<QColor> Color(const QColor& initial) override;
    std::optional<QColor> Color(const QColor& initial, std::array<std::string, 16>& customColors) override;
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
    void OpenHelpPage(const std::filesystem::path& helpFile, const QUrl& page);
};

}  // namespace quellix
