#pragma once

#include "controls/forms/InputDialog.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quellix {

// The list dialog from which one comparison data set (or one output time of another model) is picked.
// The caller gives the caption and the entries and, after OK, reads Chosen().
class TSelectOutputDataForm : public TInputDialog {
    Q_OBJECT

  public:
    TSelectOutputDataForm(QWidget* owner, const QString& caption, const QStringList& entries,
                          std::filesystem::path helpFile);

    // The selected entry (from 0), -1 when none is.
    int Chosen() const;

    void DataListDblClick();
    void OkBtnClick();

    QLabel* Label1 = nullptr;
    QListWidget* DataList = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void FormActivate() override {}
};

}  // namespace quellix
