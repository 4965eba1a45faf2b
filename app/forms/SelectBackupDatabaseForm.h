#pragma once

#include "app/AutoBackup.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace quellix {

// "Select Backup Database": the backups of one database, oldest first, from which a restore takes one.
// With no backup the grid shows "NO BAKCKUP PRESENT!!" in its one row.
class TSelectBackupDatabaseForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSelectBackupDatabaseForm(SBackUp backups, QWidget* parent = nullptr);

    SBackUp Backups;
    // The row the user selected, 1 for the first backup; 0 until a row is selected.
    int SelectedRow = 0;

    QTableWidget* FileList = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FormActivate();
    void FileListSelectCell();
    void SizeColumns();

    bool Activated = false;
};

// The stamp of a backup as the user's short date and long time.
QString BackupDateTimeText(double stamp);

}  // namespace quellix
