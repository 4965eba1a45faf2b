#pragma once

#include "model/records/ModelListRecord.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quellix {

class Database;

// The grid of the open project's models shared by the model chooser and the Delete Model dialog:
// columns "Model #", "Title", "Layers" and "Darcy Velocity", one row per model in ascending model number,
// with the first row selected; the navigation buttons move the selection. The grid is filled when the
// dialog is first shown; a project without models gives the warning "There are no models in this
// project." and leaves OK disabled.
class TModelListDialog : public QDialog {
    Q_OBJECT

  public:
    TModelListDialog(const QString& objectName, const QString& caption, Database& project, int helpTopic,
                     std::filesystem::path helpFile, QWidget* parent);

    // The models sorted by model number, as the grid shows them.
    std::vector<SModelList> ModelRows;

    QTableWidget* ModelList = nullptr;
    QPushButton* StartBtn = nullptr;
    QPushButton* PrevBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* EndBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Help

    void FillGrid();
    // The row chosen (from 0), or -1.
    int SelectedRow() const;

  protected:
    void showEvent(QShowEvent* event) override;
    virtual void OKBtnClick() = 0;

    Database& Project;

  private:
    void MoveTo(int row);
    bool Filled = false;
    int HelpTopic;
    std::filesystem::path HelpFile;
};

// "Open Model": after OK, SelectedModelID holds the chosen model number as the list gives it (in 64
// bits: a file may hold a number outside the model numbers, which the caller names); none when the
// chosen row holds no number.
class TOpenModelForm : public TModelListDialog {
    Q_OBJECT

  public:
    TOpenModelForm(Database& project, std::filesystem::path helpFile = {}, QWidget* parent = nullptr);
    std::optional<std::int64_t> SelectedModelID;

  protected:
    void OKBtnClick() override;
};

// "Delete Model": OK asks "Model Title: <title>" (Yes, No) and on Yes deletes every row of the chosen
// model; the dialog closes with OK whatever the answer.
class TDeleteModelForm : public TModelListDialog {
    Q_OBJECT

  public:
    TDeleteModelForm(Database& project, std::filesystem::path helpFile = {}, QWidget* parent = nullptr);

  protected:
    void OKBtnClick() override;
};

// "Save Model As...": the title (starting as "Untitled") and the model number the caller proposes,
// which the user cannot change. OK sets ModelNumber and ModelTitle.
class TSaveAsForm : public QDialog {
    Q_OBJECT

  public:
    TSaveAsForm(int proposedNumber, QWidget* parent = nullptr);

    void OKBtnClick();

    QLineEdit* TitleE = nullptr;
    QLineEdit* ModelNumE = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    int ModelNumber = 0;
    std::string ModelTitle;
};

}  // namespace quellix
