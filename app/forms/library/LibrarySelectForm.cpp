/*
 * Lets the user pick one library ID. The constructor builds the list and buttons, the first show
 * fills the list from Ids with no item current, and ChosenId reads the current item after the
 * dialog closes. OK and a double click both accept without checking that an item was chosen, so
 * callers handle nullopt.
 */
#include "app/forms/library/LibrarySelectForm.h"

#include "platform/forms/Interaction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quellix {

namespace {
constexpr int kHelpTopic = 281;
}  // namespace

TSelectLibraryForm::TSelectLibraryForm(const QString& caption, std::vector<std::string> ids,
                                       std::filesystem::path helpFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Ids(std::move(ids)),
      HelpFile(std::move(helpFile)) {
    setObjectName("SelectLibraryForm");
    setWindowTitle(caption);

    LibraryList = new QListWidget(this);
    LibraryList->setObjectName("LibraryList");
    // Several items can be selected at once, but ChosenId reports only the current item.
    LibraryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setToolTip("Press to select library and exit");
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setToolTip("Press to exit without selecting a library");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setToolTip("Press for more information on using this form");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Library Names", this));
    layout->addWidget(LibraryList);
    layout->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, kHelpTopic); });
    // Once FormActivate has disabled OK for an empty list, no double click accepts; otherwise the
    // double-clicked item is already current, so ChosenId returns it.
    connect(LibraryList, &QListWidget::itemDoubleClicked, this, [this] {
        if (OkBtn->isEnabled()) accept();
    });
}

std::optional<std::string> TSelectLibraryForm::ChosenId() const {
    // currentItem stays null from FormActivate's setCurrentRow(-1) until the user clicks or moves
    // to an item.
    const QListWidgetItem* item = LibraryList->currentItem();
    if (item == nullptr) return std::nullopt;
    return item->text().toStdString();
}

void TSelectLibraryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate runs on the first show only, so the warning about an empty list appears once.
    if (!Activated) FormActivate();
}

void TSelectLibraryForm::FormActivate() {
    Activated = true;
    LibraryList->clear();
    for (const std::string& id : Ids) LibraryList->addItem(QString::fromStdString(id));
    // Nothing has the focus until the user picks an item: OK alone chooses no library.
    LibraryList->setCurrentRow(-1);
    if (Ids.empty()) {
        UiInteraction().Message("Warning", "There are no libraries in this project.", MessageIcon::Warning,
                                MessageButtons::Ok);
        // Cancel stays enabled, so the dialog can still be left.
        OkBtn->setEnabled(false);
    }
}

}  // namespace quellix
