#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quellix {

// The About box: the program's name, its version and a picture; Continue closes it.
class TAboutForm : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QWidget* ProductName = nullptr;  // the name in large gradient lettering
    QLabel* VersionLabel = nullptr;
    QWidget* ProgramIcon = nullptr;  // the picture
    QPushButton* ContinueBtn = nullptr;
};

}  // namespace quellix
