#pragma once

#include "results/exchange/ColumnMatching.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quellix {

// The import's step that matches the file's columns to the columns of the layout: for each target
// column (Time, Depth, Concentration; Times and Concentration_at_Depth_<k>) the user picks the file's
// column that holds it, to be found again by its name or by its position. Each target starts at the
// column the preset names (a template's choice, or the file's column of the target's own name).
class TMatchColumnsForm : public QDialog {
    Q_OBJECT

  public:
    // columns: the file's line of names. saveTemplate, when given, saves the matching shown (its
    // button is hidden without it).
    TMatchColumnsForm(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                      const ColumnMatch& preset, std::function<void(const ColumnMatch&)> saveTemplate = {},
                      QWidget* parent = nullptr);

    // One source per target, in the targets' order; targets not yet matched are left out.
    ColumnMatch Match() const;

    QLabel* Label1 = nullptr;
    QListWidget* TargetList = nullptr;  // one entry per target: "Time  <-  X (column 1)"
    QComboBox* SourceCB = nullptr;      // the file's columns of the target selected in TargetList
    QRadioButton* ByNameRB = nullptr;
    QRadioButton* ByPositionRB = nullptr;
    QPushButton* SaveTemplateBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

  private:
    void TargetChanged();
    void SourceChanged();
    void ShowTarget(std::size_t target);
    void Confirm();

    std::vector<std::string> Targets;
    std::vector<FileColumn> Columns;
    std::vector<std::optional<std::size_t>> Chosen;  // index into Columns per target
    std::vector<bool> ByPosition;
    std::function<void(const ColumnMatch&)> SaveTemplate;
    bool Showing = false;  // the controls are being set from a target, not by the user
};

// The preset of the matching step: each target with a choice of the template that the file's columns
// can meet (a name among them, or a position), else by its own name (MatchColumnsByName).
ColumnMatch PresetMatch(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                        const ColumnMatch& saved, ExchangeFormat format);

}  // namespace quellix
