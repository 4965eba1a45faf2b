/*
 * A list dialog built on TInputDialog, with the caller's entries in DataList. OK, or a
 * double-click on an entry, closes it with accept. Neither checks the selection, so after OK the
 * caller's Chosen() may still be -1.
 */
#include "results/exchange/forms/SelectOutputDataForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quellix {

namespace {

// The help topic number, passed to TInputDialog together with the caller's help file.
const int kHelpTopic = 274;

}  // namespace

TSelectOutputDataForm::TSelectOutputDataForm(QWidget* owner, const QString& caption, const QStringList& entries,
                                             std::filesystem::path helpFile)
    : TInputDialog(owner, "SelectOutputDataForm", caption, std::move(helpFile), kHelpTopic) {
    Label1 = new QLabel("Output Datasets", this);
    Label1->setObjectName("Label1");
    DataList = new QListWidget(this);
    DataList->setObjectName("DataList");
    DataList->addItems(entries);
    connect(DataList, &QListWidget::itemDoubleClicked, this, &TSelectOutputDataForm::DataListDblClick);

    // The lambda is the OK button's action, so OK goes through OkBtnClick like the double-click
    // handler.
    const Buttons buttons =
        NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OkBtnClick(); });
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DataList, 1);
    layout->addLayout(ButtonRow(buttons));
}

// Takes the row of the last item in the selection, and -1 when nothing is selected.
int TSelectOutputDataForm::Chosen() const {
    const QList<QListWidgetItem*> selected = DataList->selectedItems();
    return selected.isEmpty() ? -1 : DataList->row(selected.back());
}

void TSelectOutputDataForm::DataListDblClick() {
    accept();
}

void TSelectOutputDataForm::OkBtnClick() {
    accept();
}

}  // namespace quellix
