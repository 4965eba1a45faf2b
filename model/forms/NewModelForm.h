#pragma once

#include <QDialog>
#include <QPointer>

#include <filesystem>

class QListWidget;
class QPixmap;
class QPushButton;

namespace quellix {

// The picture of a kind of model in the New Model dialog, by its place in the list (0 the wizard,
// 200 by 200 pixels; the others 110 by 90).
QPixmap NewModelPicture(int index);

// The "New Model" dialog: six pictures, one per kind of model, in three columns. OK (and a double
// click on a picture) closes it with the chosen model type in ModelType; OK is enabled only while a
// picture is selected, so a confirmed dialog always names a type.
class TNewModelForm : public QDialog {
    Q_OBJECT

  public:
    explicit TNewModelForm(QWidget* parent = nullptr, std::filesystem::path helpFile = {});

    // The model type code of a picture by its list index: 0 Wizard 5, 1 Primary & Secondary Landfill 3,
    // 2 Blank 6, 3 Vertical Migration 2, 4 Primary Landfill 4, 5 Horizontal Migration 1.
    static int ModelTypeOfPicture(int index);

    void OkBtnClick();
    void ListDblClick();
    void HelpBtnClick();

    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QListWidget* List = nullptr;
    // The type chosen by the last confirmation; -1 before.
    int ModelType = -1;

  private:
    std::filesystem::path HelpFile;
};

}  // namespace quellix
