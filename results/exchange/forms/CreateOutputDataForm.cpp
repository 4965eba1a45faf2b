/*
 * Builds the grid dialog and keeps its rows. SetRows fills the QTableWidget from GridRow values,
 * Rows reads every row back as text, and OkBtnClick hands those rows to GridProblem before the
 * dialog may be accepted. The row buttons add a row at the bottom or remove the current one. The
 * arrow buttons move the current cell through MoveTo, which clamps to the table and keeps the
 * current column. SetRows never leaves fewer than kStartRows rows, though Remove Row can.
 */
#include "results/exchange/forms/CreateOutputDataForm.h"

#include "platform/forms/Interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quellix {

namespace {

const int kHelpTopic = 275;
const int kStartRows = 4;
// Widths of the Time, Depth and Concentrations columns. Their sum, 328, is written out again in
// the minimum width below, so a change here must be made there too.
const std::array<int, 3> kColumnWidths = {103, 103, 122};

// A cell never typed into has no item, so a null item reads as an empty text instead of being
// dereferenced.
std::string CellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text().toStdString() : std::string();
}

}  // namespace

TCreateOutputDataForm::TCreateOutputDataForm(QWidget* owner, const QString& caption, std::filesystem::path helpFile)
    : TInputDialog(owner, "CreateOutputDataForm", caption, std::move(helpFile), kHelpTopic) {
    Label1 = new QLabel("Name:", this);
    Label1->setObjectName("Label1");
    Name = new QLineEdit(this);
    Name->setObjectName("Name");
    Name->setToolTip("Enter the name for the output data set");

    DataGrid = new QTableWidget(kStartRows, 3, this);
    DataGrid->setObjectName("DataGrid");
    DataGrid->setHorizontalHeaderLabels({"Time", "Depth", "Concentrations"});
    for (int column = 0; column < 3; ++column)
        DataGrid->setColumnWidth(column, kColumnWidths[static_cast<std::size_t>(column)]);
    DataGrid->verticalHeader()->setDefaultSectionSize(20);
    // The three columns' 328 pixels plus the row header's width plus 24 spare pixels, so that all
    // three columns fit side by side.
    DataGrid->setMinimumWidth(103 + 103 + 122 + DataGrid->verticalHeader()->sizeHint().width() + 24);

    AddRowBtn = NewButton("AddRowBtn", "Add Row");
    RemoveRowBtn = NewButton("RemoveRowBtn", "Remove Row");
    FirstBtn = NewButton("FirstBtn", "|<");
    PrevBtn = NewButton("PrevBtn", "<");
    NextBtn = NewButton("NextBtn", ">");
    LastBtn = NewButton("LastBtn", ">|");
    for (QPushButton* button : {FirstBtn, PrevBtn, NextBtn, LastBtn}) button->setMaximumWidth(36);
    connect(AddRowBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::AddRowBtnClick);
    connect(RemoveRowBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::RemoveRowBtnClick);
    connect(FirstBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::FirstBtnClick);
    connect(PrevBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::PrevBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::NextBtnClick);
    connect(LastBtn, &QPushButton::clicked, this, &TCreateOutputDataForm::LastBtnClick);

    // OK runs OkBtnClick rather than accepting at once, so that the grid is checked before the
    // dialog closes.
    const Buttons buttons =
        NewButtons({"BitBtn1", "OK", "BitBtn2", "Cancel", "BitBtn3", "Help"}, [this] { OkBtnClick(); });
    BitBtn1 = buttons.Ok;
    BitBtn2 = buttons.Cancel;
    BitBtn3 = buttons.Help;

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(Name, 1);
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* button : {AddRowBtn, RemoveRowBtn, FirstBtn, PrevBtn, NextBtn, LastBtn})
        rowButtons->addWidget(button);
    rowButtons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(rowButtons);
    layout->addWidget(DataGrid, 1);
    layout->addLayout(ButtonRow(buttons));
}

void TCreateOutputDataForm::SetRows(const std::vector<GridRow>& rows) {
    // clearContents drops the items but keeps the row count, so the row count is set next. For
    // example, 2 rows given leave 4 grid rows, of which rows 2 and 3 are blank; 6 rows given leave
    // 6.
    DataGrid->clearContents();
    DataGrid->setRowCount(std::max(kStartRows, static_cast<int>(rows.size())));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const GridRow& cells = rows[static_cast<std::size_t>(row)];
        const std::array<const std::string*, 3> texts = {&cells.Time, &cells.Depth, &cells.Conc};
        for (int column = 0; column < 3; ++column) {
            // An empty text gets no item, so Rows reads it back as empty, the same as a cell never
            // touched.
            if (texts[static_cast<std::size_t>(column)]->empty()) continue;
            DataGrid->setItem(row, column,
                              new QTableWidgetItem(QString::fromStdString(*texts[static_cast<std::size_t>(column)])));
        }
    }
}

std::vector<GridRow> TCreateOutputDataForm::Rows() const {
    std::vector<GridRow> rows;
    // Blank rows are included: a grid left at its 4 start rows with nothing typed gives 4 GridRows
    // of empty texts. Judging such rows is left to GridProblem and the caller.
    for (int row = 0; row < DataGrid->rowCount(); ++row)
        rows.push_back({CellText(*DataGrid, row, 0), CellText(*DataGrid, row, 1), CellText(*DataGrid, row, 2)});
    return rows;
}

void TCreateOutputDataForm::OkBtnClick() {
    // A cell the grid could not keep as typed is named, and shown, before anything is read.
    if (const std::optional<GridFault> fault = GridProblem(Rows())) {
        UiInteraction().Message(windowTitle(), QString::fromStdString(fault->Message), MessageIcon::Error,
                                MessageButtons::Ok);
        DataGrid->setCurrentCell(fault->Row, fault->Column);
        DataGrid->setFocus();
        return;
    }
    // Reached only when GridProblem finds nothing; the caller then reads Name and Rows.
    accept();
}

void TCreateOutputDataForm::AddRowBtnClick() {
    // Always appends at the bottom, whatever row is current.
    DataGrid->insertRow(DataGrid->rowCount());
}

void TCreateOutputDataForm::RemoveRowBtnClick() {
    // currentRow is -1 when no cell is current, and nothing is removed then.
    const int row = DataGrid->currentRow();
    if (row >= 0 && row < DataGrid->rowCount()) DataGrid->removeRow(row);
}

void TCreateOutputDataForm::MoveTo(int row) {
    // With no rows the clamp's upper bound would be -1, below its lower bound 0, which std::clamp
    // does not allow.
    if (DataGrid->rowCount() == 0) return;
    row = std::clamp(row, 0, DataGrid->rowCount() - 1);
    // Keeps the current column, or column 0 when none is current (-1).
    DataGrid->setCurrentCell(row, std::max(DataGrid->currentColumn(), 0));
}

void TCreateOutputDataForm::FirstBtnClick() {
    MoveTo(0);
}

void TCreateOutputDataForm::PrevBtnClick() {
    // On row 0, or with no current row (-1), nothing moves.
    if (DataGrid->currentRow() > 0) MoveTo(DataGrid->currentRow() - 1);
}

void TCreateOutputDataForm::NextBtnClick() {
    // With no current row, -1 is below rowCount - 1 and the move goes to row 0. With 4 rows and
    // row 3 current, 3 < 3 fails and nothing moves.
    if (DataGrid->currentRow() < DataGrid->rowCount() - 1) MoveTo(DataGrid->currentRow() + 1);
}

void TCreateOutputDataForm::LastBtnClick() {
    // With no rows this is MoveTo(-1), which returns at once.
    MoveTo(DataGrid->rowCount() - 1);
}

}  // namespace quellix
