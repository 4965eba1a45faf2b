#pragma once

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace quellix {

// The list of the symbol libraries' IDs from which Open Library and Delete Library take one; the
// caption is the caller's ("Select Library" or "Delete Library"). With no library it says so and
// disables OK. A double click on an item closes the dialog with OK while OK is enabled.
class TSelectLibraryForm : public QDialog {
    Q_OBJECT

  public:
    // ids: the IDs of the master database's libraries, ascending (LibraryIds).
    TSelectLibraryForm(const QString& caption, std::vector<std::string> ids, std::filesystem::path helpFile,
                       QWidget* parent = nullptr);

    // The ID of the item with the focus; nullopt when the user has chosen none.
    std::optional<std::string> ChosenId() const;

    QListWidget* LibraryList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();

    std::vector<std::string> Ids;
    std::filesystem::path HelpFile;
    bool Activated = false;
};

}  // namespace quellix
