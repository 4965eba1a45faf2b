// The New Model dialog and the pictures of its kinds of model.
#include "model/forms/NewModelForm.h"

#include "platform/forms/Interaction.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace quellix {

namespace {

// Help topic opened by the Help button.
const int kHelpTopic = 195;
// Width of a grid cell; the cell is six pixels taller to leave room for the caption.
const int kThumbnailSize = 130;
// Indexed by list position. It must stay in step with kCaptions and with the cases of
// NewModelPicture, which use the same index.
const std::array<int, 6> kTypeOfPicture = {5, 3, 6, 2, 4, 1};
const std::array<const char*, 6> kCaptions = {
    "Wizard",           "Primary & Secondary Landfill", "Blank", "Vertical Migration",
    "Primary Landfill", "Horizontal Migration"};

// A liner of a landfill cross-section: a band of clay under a geomembrane line.
void DrawLiner(QPainter& p, int top, int width) {
    // A band 10 px high from x = 10 to width - 10; for the 110 px thumbnail that is 90 px wide.
    p.fillRect(QRect(10, top, width - 20, 10), QColor(150, 110, 70));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(10, top, width - 10, top);
}

}  // namespace

QPixmap NewModelPicture(int index) {
    // The wizard's drawing coordinates assume 200 by 200. The list scales its icon down to the 110
    // by 90 icon size.
    const QSize size = index == 0 ? QSize(200, 200) : QSize(110, 90);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    // An index outside 0 to 5 returns a plain white pixmap.
    switch (index) {
        case 0: {  // a wizard: a pointed hat with stars over a face
            p.setBrush(QColor(40, 60, 160));
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygon({QPoint(100, 15), QPoint(55, 110), QPoint(145, 110)}));
            p.setBrush(QColor(250, 220, 60));
            p.drawEllipse(QPoint(95, 60), 6, 6);
            p.drawEllipse(QPoint(112, 88), 5, 5);
            p.setBrush(QColor(240, 200, 170));
            p.drawEllipse(QRect(70, 110, 60, 50));
            p.setBrush(Qt::white);
            p.setPen(Qt::gray);
            p.drawPolygon(QPolygon({QPoint(75, 140), QPoint(125, 140), QPoint(100, 195)}));
            p.setBrush(QColor(40, 60, 160));
            p.drawRect(QRect(45, 105, 110, 10));
            break;
        }
        case 1:    // landfill with a primary and a secondary liner
        case 4: {  // landfill with a primary liner
            p.setBrush(QColor(120, 120, 120));
            p.setPen(Qt::black);
            p.drawPolygon(QPolygon({QPoint(20, 40), QPoint(35, 10), QPoint(75, 10), QPoint(90, 40)}));
            DrawLiner(p, 42, w);
            // The secondary liner sits 16 px below the primary one.
            if (index == 1) DrawLiner(p, 58, w);
            // The ground starts just below the lowest liner: 55 after the liner ending at 52, or
            // 70 after the one ending at 68. Height h overruns the bottom and is clipped.
            p.fillRect(QRect(0, index == 1 ? 70 : 55, w, h), QColor(210, 190, 140));
            break;
        }
        case 2:  // blank
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(QRect(20, 10, 70, 70));
            break;
        case 3: {  // horizontal layers
            const std::array<QColor, 4> colors = {QColor(200, 170, 120), QColor(150, 150, 150),
                                                  QColor(120, 90, 60), QColor(220, 210, 160)};
            // Four bands of 19 px from y = 8 end at 84, which is the 76 px outline drawn below.
            for (int i = 0; i < 4; ++i) p.fillRect(QRect(10, 8 + i * 19, w - 20, 19), colors[i]);
            p.setPen(Qt::black);
            p.drawRect(QRect(10, 8, w - 20, 76));
            break;
        }
        case 5: {  // vertical layers side by side
            const std::array<QColor, 4> colors = {QColor(200, 170, 120), QColor(150, 150, 150),
                                                  QColor(120, 90, 60), QColor(220, 210, 160)};
            // Four columns of 22 px from x = 10 end at 98, matching the 88 px outline.
            for (int i = 0; i < 4; ++i) p.fillRect(QRect(10 + i * 22, 8, 22, h - 16), colors[i]);
            p.setPen(Qt::black);
            p.drawRect(QRect(10, 8, 88, h - 16));
            break;
        }
        default:
            break;
    }
    return pixmap;
}


TNewModelForm::TNewModelForm(QWidget* parent, std::filesystem::path helpFile)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      HelpFile(std::move(helpFile)) {
    setObjectName("NewModelForm");
    setWindowTitle("New Model");
    setFixedSize(413, 359);

    List = new QListWidget(this);
    List->setObjectName("List");
    // The list fills the top 313 px; the buttons sit in the strip below, at y = 328.
    List->setGeometry(0, 0, 413, 313);
    List->setViewMode(QListView::IconMode);
    // Three columns of pictures 110 x 90 (the wizard's scaled to that), each with its caption below.
    List->setIconSize(QSize(110, 90));
    List->setGridSize(QSize(kThumbnailSize, kThumbnailSize + 6));
    List->setMovement(QListView::Static);
    List->setResizeMode(QListView::Adjust);
    List->setWordWrap(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are added in caption order, so a row number is also the index for the picture and for
    // kTypeOfPicture.
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        new QListWidgetItem(QIcon(NewModelPicture(static_cast<int>(i))), kCaptions[i], List);

    OkBtn = new QPushButton("OK", this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(65, 328, 75, 25);
    OkBtn->setDefault(true);
    // Stays disabled until the selection handler below finds a selected item.
    OkBtn->setEnabled(false);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(169, 328, 75, 25);
    HelpBtn = new QPushButton("Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setGeometry(273, 328, 75, 25);

    connect(List, &QListWidget::itemSelectionChanged, this,
            [this] { OkBtn->setEnabled(!List->selectedItems().isEmpty()); });
    // A double click goes through the same path as OK.
    connect(List, &QListWidget::itemDoubleClicked, this, [this] { ListDblClick(); });
    connect(OkBtn, &QPushButton::clicked, this, &TNewModelForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TNewModelForm::HelpBtnClick);
}

int TNewModelForm::ModelTypeOfPicture(int index) {
    // Any index outside the table gives -1, the same value ModelType holds before a confirmation.
    if (index < 0 || index >= static_cast<int>(kTypeOfPicture.size())) return -1;
    return kTypeOfPicture[index];
}

void TNewModelForm::OkBtnClick() {
    int chosen = -1;
    // The loop keeps the last selected row; single selection allows at most one.
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->isSelected()) chosen = i;
    // Without a picture there is no type to create: the dialog stays open.
    if (chosen < 0) return;
    ModelType = ModelTypeOfPicture(chosen);
    accept();
}

void TNewModelForm::ListDblClick() {
    OkBtnClick();
}

void TNewModelForm::HelpBtnClick() {
    // Opens the dialog's help topic in the help file given to the constructor.
    UiInteraction().Help(HelpFile, kHelpTopic);
}

}  // namespace quellix
