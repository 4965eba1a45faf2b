/*
 * Runs the bitmap editor dialog for one library symbol. The constructor builds a vertical toolbar
 * whose tool actions arm the SymbolEditor and set the preview's cursor. The event filter feeds
 * mouse presses, moves and releases on the preview to that editor as picture pixels, and after
 * every change ShowPicture scales the editor's picture up to kImageSize. Import reads a picture
 * file under a progress dialog and hands it to the editor, and OK checks the description before
 * accepting. Callers read Picture and DescriptionText after an accepted Exec.
 */
#include "app/forms/library/EditLibraryBitmapForm.h"

#include "app/PictureFile.h"
#include "platform/WorkProgress.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace quellix {
namespace {

constexpr int kHelpTopic = 282;
// The preview's side in screen pixels; ShowPicture stretches the whole picture to this square
// whatever the picture's own size.
constexpr int kImageSize = kSymbolSize * kSymbolZoom;  // 240
const char* const kPictureFilter =
    "All (*.gif *.bmp *.ico *.emf *.wmf);;CompuServe GIF Image (*.gif);;Bitmaps (*.bmp);;Icons (*.ico);;"
    "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)";

QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

TEditLibraryBitmapForm::TEditLibraryBitmapForm(QWidget* parent, const QImage& picture,
                                               const QString& description, std::filesystem::path bitmapDir,
                                               std::filesystem::path helpFile)
    : TInputDialog(parent, "EditLibraryBitmapForm", "Edit Bitmap", std::move(helpFile), kHelpTopic),
      Editor(picture),
      BitmapDir(std::move(bitmapDir)) {
    // The toolbar's button order is the order of these calls; the separator sets Import apart from
    // the drawing tools.
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName("Toolbar");
    Toolbar->setOrientation(Qt::Vertical);
    // Undo, Clear and Import are plain actions wired below; the drawing tools are wired inside
    // AddTool.
    UndoBtn = AddAction("UndoBtn", "Undo", ToolIcon::Undo);
    RectangleBtn =
        AddTool("RectangleBtn", "Rectangle", ToolIcon::Rectangle, SymbolTool::Rectangle, ToolCursor::Plus);
    EraseBtn = AddTool("EraseBtn", "Erase", ToolIcon::Erase, SymbolTool::Erase, ToolCursor::Erase);
    LineBtn = AddTool("LineBtn", "Line", ToolIcon::Line, SymbolTool::Line, ToolCursor::Draw);
    EllipseBtn = AddTool("EllipseBtn", "Ellipse", ToolIcon::Ellipse, SymbolTool::Ellipse, ToolCursor::Plus);
    PencilButton = AddTool("PencilButton", "Curve", ToolIcon::Curve, SymbolTool::Curve, ToolCursor::Draw);
    FillRectBtn = AddTool("FillRectBtn", "Filled Rectangle", ToolIcon::FilledRectangle,
                          SymbolTool::FilledRectangle, ToolCursor::Plus);
    NewBtn = AddAction("NewBtn", "Clear", ToolIcon::Clear);
    FillEllipseBtn = AddTool("FillEllipseBtn", "Filled Ellipse", ToolIcon::FilledEllipse,
                             SymbolTool::FilledEllipse, ToolCursor::Plus);
    FillBtn = AddTool("FillBtn", "Fill", ToolIcon::Fill, SymbolTool::Fill, ToolCursor::Fill);
    Toolbar->addSeparator();
    ImportBtn = AddAction("ImportBtn", "Import", ToolIcon::Import);
    connect(UndoBtn, &QAction::triggered, this, &TEditLibraryBitmapForm::UndoBtnClick);
    connect(NewBtn, &QAction::triggered, this, &TEditLibraryBitmapForm::NewBtnClick);
    connect(ImportBtn, &QAction::triggered, this, &TEditLibraryBitmapForm::ImportBtnClick);

    // The label holds only the scaled pixmap and the form filters its mouse events; with tracking
    // off, moves reach the filter only while a button is held.
    LibraryImage = new QLabel(this);
    LibraryImage->setObjectName("LibraryImage");
    LibraryImage->setToolTip("Preview of symbol");
    LibraryImage->setFixedSize(kImageSize, kImageSize);
    LibraryImage->setMouseTracking(false);
    LibraryImage->installEventFilter(this);

    Description = new QLineEdit(this);
    Description->setObjectName("Description");
    Description->setToolTip("Enter the description for this symbol");
    Description->setText(description);
    auto* descriptionLabel = new QLabel("Symbol Description : ", this);
    descriptionLabel->setBuddy(Description);

    // OK runs OkBtnClick instead of accepting at once, so the description check always comes
    // first.
    const Buttons buttons =
        NewButtons({"OkBtn", "OK", "CancelBtn", "Cancel", "HelpBtn", "Help"}, [this] { OkBtnClick(); });
    OkBtn = buttons.Ok;
    CancelBtn = buttons.Cancel;
    HelpBtn = buttons.Help;
    OkBtn->setToolTip("Press to save changes and exit");
    CancelBtn->setToolTip("Press to exit without saving changes");
    HelpBtn->setToolTip("Press for more information on using this form");

    auto* framed = new QHBoxLayout;
    framed->addStretch(1);
    framed->addWidget(LibraryImage);
    framed->addStretch(1);
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(descriptionLabel);
    descriptionRow->addWidget(Description, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(framed);
    right->addLayout(descriptionRow);
    right->addStretch(1);
    right->addLayout(ButtonRow(buttons));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Toolbar);
    layout->addLayout(right, 1);
    ShowPicture();
}

// The hint serves as both the action's text and its tooltip; the object name lets the action be
// found by name.
QAction* TEditLibraryBitmapForm::AddAction(const QString& name, const QString& hint, ToolIcon icon) {
    QAction* action = Toolbar->addAction(SymbolToolIcon(icon), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    return action;
}

QAction* TEditLibraryBitmapForm::AddTool(const QString& name, const QString& hint, ToolIcon icon,
                                         SymbolTool tool, ToolCursor cursor) {
    QAction* action = AddAction(name, hint, icon);
    // Each trigger arms the tool for the next stroke and shows its cursor over the preview; the
    // default cursor returns on a left release in eventFilter and in FormActivate.
    connect(action, &QAction::triggered, this, [this, tool, cursor] {
        Editor.Arm(tool);
        LibraryImage->setCursor(SymbolToolCursor(cursor));
    });
    return action;
}

QString TEditLibraryBitmapForm::DescriptionText() const {
    return Description->text();
}

void TEditLibraryBitmapForm::FormActivate() {
    LibraryImage->unsetCursor();
}

void TEditLibraryBitmapForm::ShowPicture() {
    // Fast transformation copies each source pixel into a solid block instead of blending: a
    // picture kSymbolSize square becomes kImageSize square, each pixel kSymbolZoom screen pixels
    // wide.
    LibraryImage->setPixmap(QPixmap::fromImage(
        Editor.Picture().scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

bool TEditLibraryBitmapForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the preview's mouse presses, moves and releases are handled here; every other event or
    // object goes to the base filter.
    if (watched != LibraryImage) return TInputDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return TInputDialog::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // PixelAt turns the preview position into the picture pixel under it, so the editor always
    // works in picture coordinates.
    const QPoint pixel = SymbolEditor::PixelAt(mouse->position().toPoint());
    // For a move event button() is Qt::NoButton, so left is false there; only press and release
    // pass it on.
    const bool left = mouse->button() == Qt::LeftButton;
    if (type == QEvent::MouseButtonPress) {
        Editor.Press(pixel, left);
    } else if (type == QEvent::MouseMove) {
        Editor.Move(pixel);
    } else {
        Editor.Release(pixel, left);
        // A release of another button keeps the armed tool's cursor showing.
        if (left) LibraryImage->unsetCursor();
    }
    // Repaints after every handled event and returns true, so the label itself never sees these
    // mouse events.
    ShowPicture();
    return true;
}

void TEditLibraryBitmapForm::UndoBtnClick() {
    Editor.Undo();
    ShowPicture();
}

void TEditLibraryBitmapForm::NewBtnClick() {
    Editor.Clear();
    ShowPicture();
}

void TEditLibraryBitmapForm::ImportBtnClick() {
    const std::optional<std::filesystem::path> file =
        UiInteraction().OpenFile("Open", BitmapDir, kPictureFilter);
    if (!file) return;
    std::string reason;
    QImage picture;
    // Read on a thread of its own with progress and Cancel: a metafile goes through the decoder program,
    // and nothing it does may hold the window.
    const bool read = UiInteraction().RunWithProgress("Import", [&](WorkProgress& progress) {
        progress.Begin("Reading the picture", 0);
        progress.Advance(0);
        picture = ReadPictureFile(*file, QSize(kSymbolSize, kSymbolSize), &reason, &progress);
    });
    // When the run reports false, whatever was read is dropped and the editor keeps its picture.
    if (!read) return;
    // A null image means the read failed; reason then holds ReadPictureFile's explanation, shown
    // after the file name.
    if (picture.isNull()) {
        UiInteraction().Message("Error", "The file " + FromPath(*file) + " cannot be read: " + QString::fromStdString(reason),
                                MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    Editor.SetPicture(picture);
    ShowPicture();
}

void TEditLibraryBitmapForm::OkBtnClick() {
    // Blanks are trimmed before the comparison, so "  Unused " is refused while "unused" passes;
    // on refusal the dialog stays open for another description.
    if (Description->text().trimmed() == "Unused") {
        UiInteraction().Message("Invalid Description",
                                "'Unused' is not a valid description, please enter a symbol description",
                                MessageIcon::None, MessageButtons::Ok);
        return;
    }
    accept();
}

}  // namespace quellix
