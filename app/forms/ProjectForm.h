#pragma once

#include "app/ProjectService.h"
#include "platform/Database.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace quellix {

// The project chooser of Open Project and Export Project: the projects of the master database in
// ascending number, one selected row. The grid is filled when the dialog is first shown (and again after
// Edit Directory), so a warning box that closes does not fill it again.
class TOpenProjectForm : public QDialog {
    Q_OBJECT

  public:
    // master: the main window's ProjectsDataBase; masterFile: XVProjects.mdb in the database folder.
    TOpenProjectForm(const QString& caption, Database& master, std::filesystem::path masterFile,
                     bool editDirectory, std::filesystem::path helpFile, QWidget* parent = nullptr);

    // The selected row; nullopt when the grid holds no project.
    std::optional<SProjectList> SelectedProject() const;

    std::vector<SProjectList> ProjectRows;

    QTableWidget* ProjectList = nullptr;
    QToolButton* StartBtn = nullptr;
    QToolButton* PrevBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* EndBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* EditDirBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void FillGrid();
    void SelectRow(int row);
    void EditDirBtnClick();

    Database& Master;
    std::filesystem::path MasterFile;
    std::filesystem::path HelpFile;
    int HelpTopic = 180;
    bool AcceptOnDoubleClick = true;
    bool Filled = false;
};

// Delete Project: the same grid; OK hands the selected row to DeleteProject and closes with OK.
class TDeleteProjectForm : public TOpenProjectForm {
    Q_OBJECT

  public:
    TDeleteProjectForm(Database& master, std::filesystem::path masterFile, std::filesystem::path helpFile,
                       QWidget* parent = nullptr);

    std::function<void(const SProjectList&)> DeleteProject;
};

// Create New Project and Import Project: a name and a folder (and for the import the file), checked by
// OK, which then creates or imports the project.
class TProjectEntryForm : public QDialog {
    Q_OBJECT

  public:
    QLineEdit* ProjectFile = nullptr;  // the import only
    QLineEdit* ProjectName = nullptr;
    QLineEdit* Directory = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CANCELBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    TProjectEntryForm(bool import, Database& master, std::filesystem::path databaseDir,
                      std::filesystem::path helpFile, int helpTopic, QWidget* parent);

    // The checks of name and folder shared by both dialogs; false (after saying why) when one fails.
    // couldNot: "created" or "imported".
    bool CheckNameAndFolder(const QString& couldNot);

    Database& Master;
    std::filesystem::path DatabaseDir;
    std::filesystem::path HelpFile;
};

class TNewProjectForm : public TProjectEntryForm {
    Q_OBJECT

  public:
    TNewProjectForm(Database& master, std::filesystem::path databaseDir, const std::string& defaultDir,
                    std::filesystem::path helpFile, QWidget* parent = nullptr);

    // The project created; nullopt when the dialog closed without one.
    std::optional<SProjectList> Created;

  private:
    void OKBtnClick();
};

class TImportProjectForm : public TProjectEntryForm {
    Q_OBJECT

  public:
    TImportProjectForm(Database& master, std::filesystem::path databaseDir, std::filesystem::path helpFile,
                       QWidget* parent = nullptr);

  private:
    void OKBtnClick();
};

}  // namespace quellix
