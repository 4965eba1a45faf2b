#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>

class QHBoxLayout;
class QPushButton;

namespace quellix {

// What the input dialogs of the model window share: a dialog border without border icons, a help
// topic, and the activation gate. FormActivate fills the controls the first time the dialog is shown;
// Activated() turns true at its end, so handlers that run while the controls are being filled (a
// selection or a count written from code) can stay idle until then.
class TInputDialog : public QDialog {
    Q_OBJECT

  public:
    bool Activated() const { return IsActivated; }

  protected:
    TInputDialog(QWidget* parent, const QString& objectName, const QString& caption,
                 std::filesystem::path helpFile, int helpTopic);

    virtual void FormActivate() = 0;
    void showEvent(QShowEvent* event) override;

    // Whether every numeric edit of the dialog holds a number; the first that does not gets its message
    // and the focus. The OK button of NewButtons asks this before its handler runs; a dialog with an OK
    // button of its own asks it first thing.
    bool NumbersValid();
    // Opens the help file at the dialog's topic; the dialog stays open.
    void ShowHelp() const;
    // A push button of the dialog that is not the default unless made so.
    QPushButton* NewButton(const QString& objectName, const QString& text);
    // The OK, Cancel and Help buttons: OK is the default button and calls ok (which accepts, or not);
    // Cancel rejects; Help shows the help.
    struct Buttons {
        QPushButton* Ok = nullptr;
        QPushButton* Cancel = nullptr;
        QPushButton* Help = nullptr;
    };
    struct ButtonNames {
        QString Ok, OkText = "OK";
        QString Cancel, CancelText = "Cancel";
        QString Help, HelpText = "Help";
    };
    Buttons NewButtons(const ButtonNames& names, std::function<void()> ok);
    // Adds the buttons in a row at the right, for the dialog's layout.
    static QHBoxLayout* ButtonRow(const Buttons& buttons);

  private:
    std::filesystem::path HelpFile;
    int HelpTopic = 0;
    bool IsActivated = false;
};

}  // namespace quellix
