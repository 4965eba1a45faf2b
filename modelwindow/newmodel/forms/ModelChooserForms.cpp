// The model dialogs: the grid of models of Open Model and Delete Model, and Save Model As.
#include "modelwindow/newmodel/forms/ModelChooserForms.h"

#include "model/storage/ModelNumbers.h"
#include "model/storage/ModelStorage.h"
#include "platform/NumberText.h"
#include "platform/forms/Interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace quellix {

namespace {

const int kOpenHelpTopic = 201;
const int kDeleteHelpTopic = 279;

// The integer value of a model number as the list holds it; none when it is not one.
std::optional<std::int64_t> ListedNumber(const std::string& text) {
    // from_chars takes an optional minus sign and decimal digits and stops at the first other
    // character, so "12a" still gives 12. An empty text, a leading space, a "+" or a value past 64
    // bits gives none.
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

// The same for the ordering of the list: a row without a number first.
std::int64_t ModelNumberOf(const std::string& text) {
    // Rows that hold no number sort as 0: before positive numbers, after negative ones.
    // stable_sort keeps equal numbers in the order ReadModelList returned them.
    return ListedNumber(text).value_or(0);
}

// The button is created without a parent; the layout it joins reparents it to the dialog.
QPushButton* Button(const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

}  // namespace

// The window flags give a title bar without the system buttons. The grid stays empty until the
// first showEvent.
TModelListDialog::TModelListDialog(const QString& objectName, const QString& caption, Database& project,
                                   int helpTopic, std::filesystem::path helpFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Project(project),
      HelpTopic(helpTopic),
      HelpFile(std::move(helpFile)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    StartBtn = Button("StartBtn", "|<", "Move to first project");
    PrevBtn = Button("PrevBtn", "<", "Move to previous project");
    NextBtn = Button("NextBtn", ">", "Move to next project");
    EndBtn = Button("EndBtn", ">|", "Move to last project");
    for (QPushButton* b : {StartBtn, PrevBtn, NextBtn, EndBtn}) tools->addWidget(b);
    tools->addStretch();
    layout->addLayout(tools);

    // No rows yet and four columns, one for each field that FillGrid copies into a row.
    ModelList = new QTableWidget(0, 4);
    ModelList->setObjectName("ModelList");
    ModelList->setToolTip("Select project from list");
    ModelList->setHorizontalHeaderLabels({"Model #", "Title", "Layers", "Darcy Velocity"});
    ModelList->verticalHeader()->hide();
    ModelList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModelList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModelList->setSelectionMode(QAbstractItemView::SingleSelection);
    ModelList->setColumnWidth(0, 80);
    ModelList->setColumnWidth(1, 300);
    ModelList->setColumnWidth(2, 70);
    ModelList->setColumnWidth(3, 110);
    ModelList->setMinimumSize(580, 240);
    QPalette palette = ModelList->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    ModelList->setPalette(palette);
    layout->addWidget(ModelList, 1);

    auto* buttons = new QHBoxLayout;
    OKBtn = Button("OKBtn", "OK", "Press to save changes and exit");
    OKBtn->setDefault(true);
    CancelBtn = Button("CancelBtn", "Cancel", "Press to exit without saving changes");
    BitBtn1 = Button("BitBtn1", "Help", "");
    buttons->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, BitBtn1}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(StartBtn, &QPushButton::clicked, this, [this] { MoveTo(0); });
    // MoveTo clamps the row, so Prev on the first row and Next on the last stay put. With no
    // current row (-1), Prev asks for -2 and lands on row 0.
    connect(PrevBtn, &QPushButton::clicked, this, [this] { MoveTo(SelectedRow() - 1); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { MoveTo(SelectedRow() + 1); });
    connect(EndBtn, &QPushButton::clicked, this, [this] { MoveTo(ModelList->rowCount() - 1); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, HelpTopic); });
    // A double-click counts as OK only while OK is enabled, which FillGrid allows only when the
    // project has models.
    connect(ModelList, &QTableWidget::cellDoubleClicked, this, [this] {
        if (OKBtn->isEnabled()) OKBtnClick();
    });
}

void TModelListDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filled makes the grid read only on the first show. Showing the dialog again keeps its rows
    // and selection.
    if (!Filled) {
        Filled = true;
        FillGrid();
    }
}

void TModelListDialog::FillGrid() {
    ModelRows = ReadModelList(Project);
    std::stable_sort(ModelRows.begin(), ModelRows.end(), [](const SModelList& a, const SModelList& b) {
        return ModelNumberOf(a.ModelID) < ModelNumberOf(b.ModelID);
    });
    // With no models, one blank row is shown and OK is disabled. ModelRows stays empty, so
    // SelectedRow gives -1 and MoveTo does nothing.
    if (ModelRows.empty()) {
        ModelList->setRowCount(1);
        OKBtn->setEnabled(false);
        UiInteraction().Message("Warning", "There are no models in this project.", MessageIcon::Warning,
                                MessageButtons::Ok);
        return;
    }
    OKBtn->setEnabled(true);
    ModelList->setRowCount(static_cast<int>(ModelRows.size()));
    // The cells show the strings as read, so "Model #" shows the text even when ListedNumber
    // cannot parse it.
    for (int row = 0; row < static_cast<int>(ModelRows.size()); ++row) {
        const SModelList& model = ModelRows[static_cast<std::size_t>(row)];
        const std::array<const std::string*, 4> cells = {&model.ModelID, &model.Title, &model.nLayers,
                                                         &model.Velocity};
        for (int column = 0; column < 4; ++column)
            ModelList->setItem(row, column, new QTableWidgetItem(QString::fromStdString(*cells[column])));
    }
    // Selects the first row, which holds the lowest model number.
    MoveTo(0);
}

int TModelListDialog::SelectedRow() const {
    // The blank row that FillGrid leaves for an empty project can still be current, so emptiness
    // is checked before currentRow().
    if (ModelRows.empty()) return -1;
    return ModelList->currentRow();
}

void TModelListDialog::MoveTo(int row) {
    if (ModelRows.empty()) return;
    // The clamp keeps the row in range. With 3 models, 5 becomes 2 and -1 becomes 0. The upper
    // bound is at least 0 because ModelRows is not empty here.
    row = std::clamp(row, 0, static_cast<int>(ModelRows.size()) - 1);
    // Keeps the current column, or uses column 0 when no cell is current (currentColumn() is -1).
    ModelList->setCurrentCell(row, std::max(ModelList->currentColumn(), 0));
    ModelList->selectRow(row);
}

TOpenModelForm::TOpenModelForm(Database& project, std::filesystem::path helpFile, QWidget* parent)
    : TModelListDialog("OpenModelForm", "Open Model", project, kOpenHelpTopic, std::move(helpFile), parent) {}

void TOpenModelForm::OKBtnClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Set on every OK. A Model # that does not parse leaves it empty while the dialog is still
    // accepted.
    SelectedModelID = ListedNumber(ModelRows[static_cast<std::size_t>(row)].ModelID);
    accept();
}

TDeleteModelForm::TDeleteModelForm(Database& project, std::filesystem::path helpFile, QWidget* parent)
    : TModelListDialog("DeleteModelForm", "Delete Model", project, kDeleteHelpTopic, std::move(helpFile),
                       parent) {}

void TDeleteModelForm::OKBtnClick() {
    const int row = SelectedRow();
    if (row < 0) return;
    const SModelList& model = ModelRows[static_cast<std::size_t>(row)];
    const std::optional<std::int64_t> number = ListedNumber(model.ModelID);
    // A parsed number that fails IsValidModelNumber gets the ModelNumberError message and closes
    // the dialog without asking. A row with no number skips this check and goes on to the
    // question.
    if (number && !IsValidModelNumber(*number)) {
        UiInteraction().Message("Delete Model", QString::fromStdString(ModelNumberError(*number)),
                                MessageIcon::Error, MessageButtons::Ok);
        accept();
        return;
    }
    const MessageAnswer answer =
        UiInteraction().Message("Delete Model?", "Model Title: " + QString::fromStdString(model.Title),
                                MessageIcon::Warning, MessageButtons::YesNo);
    // Rows are deleted only on Yes and only when the row held a number. Both answers end with
    // accept().
    if (answer == MessageAnswer::Yes && number) DeleteModelRows(Project, static_cast<int>(*number));
    accept();
}

TSaveAsForm::TSaveAsForm(int proposedNumber, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("SaveAsForm");
    setWindowTitle("Save Model As...");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Save as..."));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel("Title: "));
    TitleE = new QLineEdit("Untitled");
    TitleE->setObjectName("TitleE");
    TitleE->setToolTip("Enter the title to use for the model");
    TitleE->setMinimumWidth(300);
    titleRow->addWidget(TitleE, 1);
    layout->addLayout(titleRow);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel("Model #"));
    // The field is disabled, so it always holds QString::number(proposedNumber), and OKBtnClick
    // reads back that same value.
    ModelNumE = new QLineEdit(QString::number(proposedNumber));
    ModelNumE->setObjectName("ModelNumE");
    ModelNumE->setToolTip("model # is automatically generated");
    ModelNumE->setEnabled(false);
    numberRow->addWidget(ModelNumE);
    numberRow->addStretch();
    layout->addLayout(numberRow);
    auto* buttons = new QHBoxLayout;
    OKBtn = Button("OKBtn", "OK", "Press to save changes and exit");
    OKBtn->setDefault(true);
    CancelBtn = Button("CancelBtn", "Cancel", "Press to exit without saving changes");
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TSaveAsForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSaveAsForm::OKBtnClick() {
    // toInt() gives 0 for text that does not parse. Here it reads back the proposed number
    // unchanged.
    ModelNumber = ModelNumE->text().toInt();
    // The title is taken as typed; an empty one is accepted.
    ModelTitle = TitleE->text().toStdString();
    accept();
}

}  // namespace quellix
