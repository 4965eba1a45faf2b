/*
 * Collects the ID and name of a new library. The constructor builds the widgets; the first show
 * fills the list of existing IDs and empties both fields; OK checks the typed ID against the IDs
 * in that list before accepting. The caller reads LibraryId and LibraryName after an accepted
 * Exec.
 */
#include "app/forms/library/LibraryNewForm.h"

#include "controls/symbols/SymbolLibrary.h"
#include "platform/forms/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quellix {

namespace {
constexpr int kHelpTopic = 280;
}  // namespace

TNewLibraryForm::TNewLibraryForm(std::vector<std::string> existingIds, std::filesystem::path helpFile,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ExistingIds(std::move(existingIds)),
      HelpFile(std::move(helpFile)) {
    setObjectName("NewLibraryForm");
    setWindowTitle("Create New Library");

    IDEdit = new QLineEdit(this);
    IDEdit->setObjectName("IDEdit");
    IDEdit->setToolTip("Enter a unique identification for the library");
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setToolTip("Name of the library");
    LibraryList = new QListWidget(this);
    LibraryList->setObjectName("LibraryList");
    QPalette listPalette = LibraryList->palette();
    // The list's background takes the palette's tooltip colour.
    listPalette.setColor(QPalette::Base, listPalette.color(QPalette::ToolTipBase));
    LibraryList->setPalette(listPalette);
    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setToolTip("Press to save changes and exit");
    // As the default button, OK also takes Enter from the edit fields, so Enter goes through the
    // same ID check.
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setToolTip("Press to exit without saving changes");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setToolTip("Press for more information on using this form");

    auto* fields = new QGridLayout;
    auto* idLabel = new QLabel("Unique Library ID:", this);
    idLabel->setBuddy(IDEdit);
    auto* nameLabel = new QLabel("Name:", this);
    nameLabel->setBuddy(NameEdit);
    fields->addWidget(idLabel, 0, 0);
    fields->addWidget(IDEdit, 0, 1);
    fields->addWidget(nameLabel, 1, 0);
    fields->addWidget(NameEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel("Existing Library IDs", this));
    layout->addWidget(LibraryList);
    layout->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, &TNewLibraryForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Help opens the help file at this dialog's topic and leaves the dialog open.
    connect(HelpBtn, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, kHelpTopic); });
}

std::string TNewLibraryForm::LibraryId() const {
    return IDEdit->text().toStdString();
}

std::string TNewLibraryForm::LibraryName() const {
    return NameEdit->text().toStdString();
}

void TNewLibraryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate runs on the first show only, so hiding and showing the dialog again keeps what
    // was typed.
    if (!Activated) FormActivate();
}

void TNewLibraryForm::FormActivate() {
    Activated = true;
    LibraryList->clear();
    for (const std::string& id : ExistingIds) LibraryList->addItem(QString::fromStdString(id));
    IDEdit->clear();
    NameEdit->clear();
}

void TNewLibraryForm::OkBtnClick() {
    // The check uses the IDs shown in the list, which FormActivate filled from ExistingIds; before
    // the first show that list is empty.
    std::vector<std::string> listed;
    for (int i = 0; i < LibraryList->count(); ++i)
        listed.push_back(LibraryList->item(i)->text().toStdString());
    // CheckNewLibraryId gives a problem with its own caption and text, or nothing when the ID is
    // acceptable; on a problem the message is shown and the dialog stays open for correction.
    if (std::optional<LibraryIdProblem> problem = CheckNewLibraryId(LibraryId(), listed)) {
        UiInteraction().Message(QString::fromStdString(problem->Caption),
                                QString::fromStdString(problem->Text), MessageIcon::Error,
                                MessageButtons::Ok);
        return;
    }
    accept();
}

}  // namespace quellix
