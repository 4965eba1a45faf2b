#pragma once

#include "model/records/VeskPen.h"

#include <QDialog>

#include <filesystem>

class QComboBox;
class QFrame;
class QPushButton;
class QSlider;

namespace quellix {

class TPenPreview;

// The "Line Properties" dialog that edits one pen: line style, thickness (1 to 5 pixels) and colour,
// shown in a preview as they are changed. Only OK writes them into the pen; Cancel leaves it as it
// was. Run it through TEditPenDialog, which creates one for each use.
class TPenStyleForm : public QDialog {
    Q_OBJECT

  public:
    // pen must stay valid while the form exists; helpFile is the file the Help button opens.
    TPenStyleForm(TVeskPen& pen, std::filesystem::path helpFile, QWidget* parent = nullptr);

    static constexpr int kHelpTopic = 1005;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormActivate();
    void LineStyleChange();
    void ThicknessChange();
    void EditColorClick();
    void OKBtnClick();
    void HelpBtnClick();
    void ShowColor(TColor color);

    TVeskPen* Pen = nullptr;
    std::filesystem::path HelpFile;
    TColor ChosenColor = 0;  // the colour ColorRect shows

    QComboBox* LineStyle = nullptr;
    QSlider* Thickness = nullptr;
    QPushButton* EditColor = nullptr;
    QFrame* ColorRect = nullptr;
    TPenPreview* PenPreview = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
};

}  // namespace quellix
