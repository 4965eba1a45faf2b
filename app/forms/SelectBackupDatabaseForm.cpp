// The "Select Backup Database" dialog, and a backup's stamp as a date and time.
#include "app/forms/SelectBackupDatabaseForm.h"

#include "app/DayClock.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quellix {

namespace {

// Column widths as shares of the grid's width.
constexpr double kDateColumnShare = 0.35;
// The two shares add up to 1.0, so with the horizontal scrollbar off the columns fill the
// viewport. For example, a 500-pixel viewport gives columns of 175 and 325.
constexpr double kFileColumnShare = 0.65;

// Cells are enabled and selectable but not editable, since ItemIsEditable is left out.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// Splits the stamp into calendar fields with CivilTimeOf. It then formats the date in the current
// locale's short form and the time in its long form, joined by a space.
QString BackupDateTimeText(double stamp) {
    const CivilTime t = CivilTimeOf(stamp);
    const QDateTime moment(QDate(t.Year, t.Month, t.Day), QTime(t.Hour, t.Minute, t.Second));
    const QLocale locale;
    return locale.toString(moment.date(), QLocale::ShortFormat) + " " +
           locale.toString(moment.time(), QLocale::LongFormat);
}

// The backup list is moved in. The grid is built on the first show, not here.
TSelectBackupDatabaseForm::TSelectBackupDatabaseForm(SBackUp backups, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Backups(std::move(backups)) {
    setObjectName("SelectBackupDatabaseForm");
    setWindowTitle("Select Backup Database");
    setToolTip("Select the Backup Database to make current");

    FileList = new QTableWidget(0, 2, this);
    FileList->setObjectName("FileList");
    FileList->setToolTip("Select Backup Database from the list");
    FileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    FileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FileList->verticalHeader()->hide();
    // Stretching is turned off because SizeColumns sets both column widths itself.
    FileList->horizontalHeader()->setStretchLastSection(false);
    FileList->setMinimumSize(520, 240);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setToolTip("Press to save changes and exit");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setToolTip("Press to exit without saving changes");
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setToolTip("Press for more information on using this form");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FileList, 1);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Every selection change rewrites SelectedRow, including a cleared selection.
    connect(FileList, &QTableWidget::itemSelectionChanged, this,
            &TSelectBackupDatabaseForm::FileListSelectCell);
}

void TSelectBackupDatabaseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Activated) FormActivate();
}

// Column widths follow the viewport on every resize.
void TSelectBackupDatabaseForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SizeColumns();
}

// Runs once, guarded by Activated. It fills one row per backup file, or a single message row when
// there are none.
void TSelectBackupDatabaseForm::FormActivate() {
    Activated = true;
    FileList->setHorizontalHeaderLabels({"Date Time Information", "File Name"});
    const int count = static_cast<int>(Backups.Files.size());
    FileList->setRowCount(count == 0 ? 1 : count);
    if (count == 0) FileList->setItem(0, 0, Cell("NO BAKCKUP PRESENT!!"));
    for (int row = 0; row < count; ++row) {
        const SBackFile& backup = Backups.Files[static_cast<std::size_t>(row)];
        FileList->setItem(row, 0, Cell(QString::fromStdString(backup.DateTime)));
        FileList->setItem(row, 1, Cell(QString::fromStdString(backup.FileName)));
    }
    // No row is chosen until the user selects one: OK alone restores nothing.
    FileList->clearSelection();
    FileList->setCurrentItem(nullptr);
    // SelectedRow is 1-based, and 0 means no row has been chosen.
    SelectedRow = 0;
    SizeColumns();
}

void TSelectBackupDatabaseForm::FileListSelectCell() {
    const QList<QTableWidgetSelectionRange> ranges = FileList->selectedRanges();
    // Selecting the top row gives 1 and the fifth row gives 5; an empty selection gives 0.
    SelectedRow = ranges.isEmpty() ? 0 : ranges.front().topRow() + 1;
}

// Widths are truncated by the cast. For example, 517 pixels gives 180 and 336, which leaves one
// pixel unused.
void TSelectBackupDatabaseForm::SizeColumns() {
    const int width = FileList->viewport()->width();
    FileList->setColumnWidth(0, static_cast<int>(width * kDateColumnShare));
    FileList->setColumnWidth(1, static_cast<int>(width * kFileColumnShare));
}

}  // namespace quellix
