// The import's step that matches the file's columns to the layout's: its dialog and its preset.
#include "results/exchange/forms/MatchColumnsForm.h"

#include "platform/forms/Interaction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quellix {

namespace {

// Builds the label a file column gets both in the combo box and in each target's list entry, so
// both show it the same way; the position is printed as stored, e.g. a column "Depth" at position
// 2 reads "Depth (column 2)".
QString ColumnText(const FileColumn& column) {
    return QString::fromStdString(column.Name) + " (column " + QString::number(column.Position) + ")";
}

}  // namespace

// Targets are handled in order. A saved source is used only if some file column meets it: the same
// position when it was saved by position, else a name that SameColumnName accepts. The preset then
// takes that column's current name and position. Otherwise the target's by-name match is used, and
// a target with neither is left out. Example: Depth saved by position 3, and the file's column 3
// is named "D", gives {Depth, by position, "D", 3}.
ColumnMatch PresetMatch(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                        const ColumnMatch& saved, ExchangeFormat format) {
    // Computed once for every target and looked up per target in the loop below.
    const ColumnMatch byName = MatchColumnsByName(targets, columns, format);
    ColumnMatch preset;
    for (const std::string& target : targets) {
        const auto savedSource =
            std::find_if(saved.begin(), saved.end(), [&](const ColumnSource& source) { return source.Target == target; });
        if (savedSource != saved.end()) {
            const auto column = std::find_if(columns.begin(), columns.end(), [&](const FileColumn& c) {
                return savedSource->ByPosition ? c.Position == savedSource->Position : SameColumnName(c.Name, savedSource->Name);
            });
            if (column != columns.end()) {
                // The continue keeps the by-name match from adding a second entry for this target.
                preset.push_back({target, savedSource->ByPosition, column->Name, column->Position});
                continue;
            }
        }
        const auto named =
            std::find_if(byName.begin(), byName.end(), [&](const ColumnSource& source) { return source.Target == target; });
        if (named != byName.end()) preset.push_back(*named);
    }
    return preset;
}

// Targets, Chosen and ByPosition share the index k, one slot per target. A target starts not
// chosen and found by name.
TMatchColumnsForm::TMatchColumnsForm(const std::vector<std::string>& targets, const std::vector<FileColumn>& columns,
                                     const ColumnMatch& preset, std::function<void(const ColumnMatch&)> saveTemplate,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Targets(targets),
      Columns(columns),
      Chosen(targets.size()),
      ByPosition(targets.size(), false),
      SaveTemplate(std::move(saveTemplate)) {
    setObjectName("MatchColumnsForm");
    setWindowTitle("Match Columns");
    // Preset entries whose target is not among Targets, or whose column the file lacks, are
    // skipped, so that target stays not chosen. When several columns fit, the first one wins.
    for (const ColumnSource& source : preset) {
        const auto target = std::find(Targets.begin(), Targets.end(), source.Target);
        if (target == Targets.end()) continue;
        const auto k = static_cast<std::size_t>(target - Targets.begin());
        for (std::size_t c = 0; c < Columns.size(); ++c) {
            if (source.ByPosition ? Columns[c].Position == source.Position : SameColumnName(Columns[c].Name, source.Name)) {
                Chosen[k] = c;
                ByPosition[k] = source.ByPosition;
                break;
            }
        }
    }

    Label1 = new QLabel("For each column of the import, choose the column of the file that holds it:", this);
    TargetList = new QListWidget(this);
    TargetList->setObjectName("TargetList");
    for (std::size_t k = 0; k < Targets.size(); ++k) new QListWidgetItem(TargetList);
    auto* sourceLabel = new QLabel("&Column of the file:", this);
    SourceCB = new QComboBox(this);
    SourceCB->setObjectName("SourceCB");
    // Index 0 means "not chosen", so file column c sits at index c + 1; TargetChanged and
    // SourceChanged both rely on this offset.
    SourceCB->addItem("(not chosen)");
    for (const FileColumn& column : Columns) SourceCB->addItem(ColumnText(column));
    sourceLabel->setBuddy(SourceCB);
    ByNameRB = new QRadioButton("Found by its &name", this);
    ByNameRB->setObjectName("ByNameRB");
    ByPositionRB = new QRadioButton("Found by its &position", this);
    ByPositionRB->setObjectName("ByPositionRB");
    auto* by = new QButtonGroup(this);
    by->addButton(ByNameRB);
    by->addButton(ByPositionRB);

    SaveTemplateBtn = new QPushButton("Save Template...", this);
    SaveTemplateBtn->setObjectName("SaveTemplateBtn");
    SaveTemplateBtn->setAutoDefault(false);
    // The button is hidden when no callback was given, so the clicked handler below is not reached
    // with an empty function.
    SaveTemplateBtn->setVisible(static_cast<bool>(SaveTemplate));
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);

    // The signals are connected only after the list texts are set, so filling the controls does
    // not run SourceChanged.
    for (std::size_t k = 0; k < Targets.size(); ++k) ShowTarget(k);
    connect(TargetList, &QListWidget::currentRowChanged, this, &TMatchColumnsForm::TargetChanged);
    connect(SourceCB, &QComboBox::currentIndexChanged, this, &TMatchColumnsForm::SourceChanged);
    // ByNameRB and ByPositionRB sit in one exclusive group, so switching either way toggles
    // ByNameRB; this single connection catches both directions.
    connect(ByNameRB, &QRadioButton::toggled, this, &TMatchColumnsForm::SourceChanged);
    connect(SaveTemplateBtn, &QPushButton::clicked, this, [this] { SaveTemplate(Match()); });
    connect(OKBtn, &QPushButton::clicked, this, &TMatchColumnsForm::Confirm);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    TargetList->setCurrentRow(0);
    // Loads the first target's choice into the controls whether or not setCurrentRow emitted a
    // change. With no targets the row stays -1 and the call does nothing.
    TargetChanged();

    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(SourceCB, 1);
    auto* byRow = new QHBoxLayout;
    byRow->addWidget(ByNameRB);
    byRow->addWidget(ByPositionRB);
    byRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveTemplateBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TargetList, 1);
    layout->addLayout(sourceRow);
    layout->addLayout(byRow);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

// Each entry takes the column's name and position from the file's columns, together with the way
// of finding it that was chosen for that target.
ColumnMatch TMatchColumnsForm::Match() const {
    ColumnMatch match;
    for (std::size_t k = 0; k < Targets.size(); ++k) {
        if (!Chosen[k]) continue;
        const FileColumn& column = Columns[*Chosen[k]];
        match.push_back({Targets[k], ByPosition[k], column.Name, column.Position});
    }
    return match;
}

void TMatchColumnsForm::ShowTarget(std::size_t k) {
    // Example entry: "Time  ←  T (column 1), by name".
    QString text = QString::fromStdString(Targets[k]) + "  \u2190  ";
    if (Chosen[k])
        text += ColumnText(Columns[*Chosen[k]]) + (ByPosition[k] ? ", by position" : ", by name");
    else
        text += "(not chosen)";
    TargetList->item(static_cast<int>(k))->setText(text);
}

void TMatchColumnsForm::TargetChanged() {
    const int row = TargetList->currentRow();
    if (row < 0) return;
    const auto k = static_cast<std::size_t>(row);
    // Showing makes SourceChanged ignore the signals fired while a target's saved choice is
    // loaded. Without it, setting the combo index would store the radio button's old state for the
    // new target.
    Showing = true;
    SourceCB->setCurrentIndex(Chosen[k] ? static_cast<int>(*Chosen[k]) + 1 : 0);
    (ByPosition[k] ? ByPositionRB : ByNameRB)->setChecked(true);
    Showing = false;
}

void TMatchColumnsForm::SourceChanged() {
    const int row = TargetList->currentRow();
    if (Showing || row < 0) return;
    const auto k = static_cast<std::size_t>(row);
    const int index = SourceCB->currentIndex();
    // Index 0 clears the choice; any other index i picks Columns[i - 1], e.g. index 3 picks
    // Columns[2].
    Chosen[k] = index > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index - 1)) : std::nullopt;
    ByPosition[k] = ByPositionRB->isChecked();
    ShowTarget(k);
}

void TMatchColumnsForm::Confirm() {
    // Every target needs a column. The first one without a column is selected, which loads its
    // controls through TargetChanged, and an error is shown; the dialog stays open.
    for (std::size_t k = 0; k < Targets.size(); ++k) {
        if (Chosen[k]) continue;
        TargetList->setCurrentRow(static_cast<int>(k));
        UiInteraction().Message(windowTitle(),
                                "Choose the column of the file that holds \"" + QString::fromStdString(Targets[k]) + "\".",
                                MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    accept();
}

}  // namespace quellix
