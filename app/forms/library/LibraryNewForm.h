#pragma once

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quellix {

// "Create New Library": asks for the ID and the name of a new symbol library, beside the list of the
// IDs in use. OK refuses an empty ID, an ID in use (compared character for character) and an ID that
// cannot name the library's bitmap files (CheckNewLibraryId), each with its message, and keeps the
// dialog open; the name is not checked.
class TNewLibraryForm : public QDialog {
    Q_OBJECT

  public:
    // existingIds: the IDs of the master database's libraries, ascending (LibraryIds).
    TNewLibraryForm(std::vector<std::string> existingIds, std::filesystem::path helpFile,
                    QWidget* parent = nullptr);

    // What was typed, as UTF-8.
    std::string LibraryId() const;
    std::string LibraryName() const;

    QLineEdit* IDEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QListWidget* LibraryList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void OkBtnClick();

    std::vector<std::string> ExistingIds;
    std::filesystem::path HelpFile;
    bool Activated = false;
};

}  // namespace quellix
