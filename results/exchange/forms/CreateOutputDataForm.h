#pragma once

#include "controls/forms/InputDialog.h"
#include "results/exchange/OutputDataGrid.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quellix {

// The grid dialog of a comparison data set: its name and a grid of time, depth and concentration
// cells, four empty rows at start. The caller gives the caption ("Create Output Data", "Edit Imported
// Output Data"), fills Name and the rows before showing it and reads them after OK. OK refuses, with
// a message naming the row, a grid that GridProblem finds fault with.
class TCreateOutputDataForm : public TInputDialog {
    Q_OBJECT

  public:
    TCreateOutputDataForm(QWidget* owner, const QString& caption, std::filesystem::path helpFile);

    // Replaces the grid's rows (at least the four of the start).
    void SetRows(const std::vector<GridRow>& rows);
    // The cells of every row, top down (an empty cell gives an empty text).
    std::vector<GridRow> Rows() const;

    void OkBtnClick();
    void AddRowBtnClick();
    void RemoveRowBtnClick();
    void FirstBtnClick();
    void PrevBtnClick();
    void NextBtnClick();
    void LastBtnClick();

    QLabel* Label1 = nullptr;
    QLineEdit* Name = nullptr;
    QTableWidget* DataGrid = nullptr;  // data rows from 0 (the header is not a row of the table)
    QPushButton* AddRowBtn = nullptr;
    QPushButton* RemoveRowBtn = nullptr;
    QPushButton* FirstBtn = nullptr;
    QPushButton* PrevBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* LastBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK
    QPushButton* BitBtn2 = nullptr;  // Cancel
    QPushButton* BitBtn3 = nullptr;  // Help

  protected:
    void FormActivate() override {}

  private:
    void MoveTo(int row);
};

}  // namespace quellix
