/*
 * Shows one symbol library as a drawn page inside an MDI sub-window and lets the user edit its
 * symbols. OpenLibrary or NewLibrary fills Library, and DrawLibrary renders the page from
 * LayOutLibraryPage into an image shown in a scrolling label. A left click on a symbol cell opens
 * the bitmap editor, which writes the bitmap file and changes the description in memory.
 * LibrarySaved records whether Library matches the database: an edit clears it, SaveLibrary sets
 * it and tells the host, and QueryClose asks before an unsaved window goes. Closing from the popup
 * or the close box is handed to the host's Close Library command.
 */
#include "app/forms/library/MainLibrariesForm.h"

#include "app/LibraryPage.h"
#include "app/SymbolEditor.h"
#include "app/forms/library/EditLibraryBitmapForm.h"
#include "app/forms/library/LibraryCommands.h"
#include "controls/symbols/LibraryStore.h"
#include "controls/symbols/forms/SymbolDrawing.h"
#include "model/records/Color.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <system_error>

namespace quellix {
namespace {

namespace fs = std::filesystem;

// Pixels moved per arrow step of either scroll bar.
constexpr int kScrollIncrement = 10;
// The page is measured at 96 dots per inch, so its point sizes give the same pixels on every screen.
constexpr int kDotsPerMeter = 3780;
const QColor kMaroon(128, 0, 0);
const char* const kPageFont = "Arial";
constexpr int kTitlePoints = 20;
constexpr int kDescriptionPoints = 10;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

bool IsFile(const fs::path& path) {
    std::error_code ignored;
    // A missing path or any filesystem error counts as not a file instead of throwing.
    return fs::is_regular_file(path, ignored);
}

// Text with its top-left corner at the point.
void DrawTextAt(QPainter& painter, TPoint at, const QString& text) {
    // drawText takes the baseline, so the ascent is added: with an ascent of 15, a text placed at
    // y 40 gets its baseline at 55.
    painter.drawText(at.X, at.Y + painter.fontMetrics().ascent(), text);
}

}  // namespace

TMainLibrariesForm::TMainLibrariesForm(QMdiArea& area, std::unique_ptr<LibraryWindowHost> host)
    : Host(std::move(host)) {
    setObjectName("MainLibrariesForm");
    setWindowTitle("Libraries");
    setProperty("Tag", kLibraryWindowTag);
    setFocusPolicy(Qt::StrongFocus);

    LibraryImage = new QLabel;
    LibraryImage->setObjectName("LibraryImage");
    LibraryImage->installEventFilter(this);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setWidget(LibraryImage);
    // The label keeps the page's fixed size, so a page larger than the viewport scrolls instead of
    // shrinking.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox->horizontalScrollBar()->setSingleStep(kScrollIncrement);
    ScrollBox->verticalScrollBar()->setSingleStep(kScrollIncrement);
    // The window takes the keys itself (FormKeyDown).
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Save1 = PopupMenu1->addAction("Save");
    Save1->setObjectName("Save1");
    Close1 = PopupMenu1->addAction("Close");
    Close1->setObjectName("Close1");
    connect(Save1, &QAction::triggered, this, &TMainLibrariesForm::Save1Click);
    connect(Close1, &QAction::triggered, this, &TMainLibrariesForm::Close1Click);

    // The sub-window that the area makes for this widget deletes itself, and so this window, on close.
    QMdiSubWindow* child = area.addSubWindow(this);
    child->setProperty("Tag", kLibraryWindowTag);
}

TMainLibrariesForm::~TMainLibrariesForm() = default;

void TMainLibrariesForm::NewLibrary(const std::string& id, const std::string& name) {
    // A new library is written to the database at once, so it starts out saved.
    Library = NewLibraryRecord(id, name);
    SaveLibrary();
    DrawLibrary();
}

void TMainLibrariesForm::OpenLibrary(const std::string& id) {
    // Loading replaces the whole Library; the window counts as saved until the next edit.
    Library = LoadLibrary(Host->MasterDatabase(), id);
    LibrarySaved = true;
    DrawLibrary();
}

void TMainLibrariesForm::SaveLibrary() {
    quellix::SaveLibrary(Host->MasterDatabase(), Library);
    LibrarySaved = true;
    // The host hears of every save: from NewLibrary, the popup's Save and QueryClose's Yes.
    Host->LibraryStored();
}

bool TMainLibrariesForm::QueryClose() {
    if (LibrarySaved) return true;
    const MessageAnswer answer = AskSaveLibrary(Library.Name);
    // Cancel keeps the window open; No lets it close and drops the unsaved changes.
    if (answer == MessageAnswer::Cancel) return false;
    if (answer == MessageAnswer::Yes) SaveLibrary();
    return true;
}

void TMainLibrariesForm::DrawLibrary() {
    // The page is rebuilt from nothing on every draw, so no part of an earlier layout remains.
    Page = QImage(kLibraryPageWidth, kLibraryPageHeight, QImage::Format_RGB32);
    Page.setDotsPerMeterX(kDotsPerMeter);
    Page.setDotsPerMeterY(kDotsPerMeter);
    Page.fill(Qt::white);
    {
        QPainter painter(&Page);
        const QFont descriptionFont(kPageFont, kDescriptionPoints);
        painter.setFont(descriptionFont);
        // The layout needs the width of an "s" in the description font, so that font is set before
        // measuring; changing its face or size moves the cells.
        const int spaceWidth = painter.fontMetrics().horizontalAdvance("s");
        const LibraryPageLayout layout = LayOutLibraryPage(Library, Host->BitmapFolder(), spaceWidth);

        QFont title(kPageFont, kTitlePoints, QFont::Bold);
        title.setUnderline(true);
        painter.setFont(title);
        painter.setPen(kMaroon);
        DrawTextAt(painter, layout.TitleAt, "Symbol Library");
        painter.setFont(QFont(kPageFont, kTitlePoints));
        painter.setPen(Qt::black);
        DrawTextAt(painter, layout.NameAt, Q(Library.Name));

        painter.setFont(descriptionFont);
        for (const LibraryPageCell& cell : layout.Cells) {
            const TRect& r = cell.Symbol;
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
            // The frame starts one pixel left of and above the cell and closes back to that
            // corner: for a cell with Left 10 and Top 20 its first corner is at 9, 19.
            painter.drawPolyline(QPolygon({QPoint(r.Left - 1, r.Top - 1), QPoint(r.Right, r.Top - 1),
                                           QPoint(r.Right, r.Bottom), QPoint(r.Left - 1, r.Bottom),
                                           QPoint(r.Left - 1, r.Top - 1)}));
            // A slot with no file on disk shows only its frame and text.
            if (cell.File && IsFile(*cell.File)) {
                DrawSymbolBitmap(painter, *cell.File, ToQRect(r), MakeColor(0, 0, 0),
                                 MakeColor(255, 255, 255), 1, 1, 1, false, false, false);
            }
            DrawTextAt(painter, cell.TextAt, Q(cell.Text));
        }
    }
    // The painter's block has closed by here, so all drawing on Page is finished before it becomes
    // the pixmap.
    LibraryImage->setPixmap(QPixmap::fromImage(Page));
    // Fixing the label to the page size gives the scroll area its scroll range.
    LibraryImage->setFixedSize(Page.size());
}

void TMainLibrariesForm::EditSymbol(int slot) {
    // Slots count from 1; a number outside 1 to the description count is ignored.
    if (slot < 1 || slot > static_cast<int>(Library.Descriptions.size())) return;
    const fs::path folder = Host->BitmapFolder();
    // target is where the edited bitmap will be written, while the file read to start the editor
    // comes from LibrarySlotFileName; without a target the editor never opens.
    const std::optional<fs::path> target = SymbolFileName(folder, Library.Pref, slot);
    if (!target) {
        UiInteraction().Message("Error",
                                "The symbol cannot be stored under the library ID " + Q(Library.Pref) + ".",
                                MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    QImage picture;
    // When the slot has no file on disk, the editor gets a null image.
    if (const std::optional<fs::path> shown = LibrarySlotFileName(folder, Library, slot);
        shown && IsFile(*shown)) {
        picture.load(Q(shown->string()));
    }
    std::string& description = Library.Descriptions[static_cast<std::size_t>(slot - 1)];
    // The description goes through LibraryPageText for editing and comes back through
    // StoredDescription, so the stored form may differ from what the dialog shows.
    TEditLibraryBitmapForm editor(this, picture, Q(LibraryPageText(description)), folder, Host->HelpFile());
    if (UiInteraction().Exec(editor) != QDialog::Accepted) return;
    // The bitmap is written before the description changes; if writing fails, Library and
    // LibrarySaved stay as they were.
    if (const std::optional<std::string> why = WriteSymbolBitmap(editor.Picture(), *target)) {
        UiInteraction().Message("Error",
                                "The symbol cannot be stored in " + Q(target->string()) + ":\n" + Q(*why),
                                MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    description = StoredDescription(editor.DescriptionText().toStdString());
    // The bitmap is already on disk, but the description reaches the database only on the next
    // save.
    LibrarySaved = false;
    DrawLibrary();
}

void TMainLibrariesForm::LibraryImageMouseDown(QPoint at) {
    // LibrarySlotAt maps the page point to a slot among the library's slots, or to nothing outside
    // every cell.
    if (const std::optional<int> slot =
            LibrarySlotAt({at.x(), at.y()}, static_cast<int>(Library.Descriptions.size()))) {
        EditSymbol(*slot);
    }
}

void TMainLibrariesForm::Save1Click() {
    SaveLibrary();
}

// Runs once the popup menu has finished, since closing deletes this window and its menu.
void TMainLibrariesForm::Close1Click() {
    // Queued so the lambda runs after the menu's handling has returned; it first makes this window
    // the area's active sub-window so the host's Close Library acts on it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
                child->mdiArea()->setActiveSubWindow(child);
            Host->CloseLibraryWindow();
        },
        Qt::QueuedConnection);
}

void TMainLibrariesForm::keyPressEvent(QKeyEvent* event) {
    QScrollBar* vertical = ScrollBox->verticalScrollBar();
    QScrollBar* horizontal = ScrollBox->horizontalScrollBar();
    const auto scroll = [](QScrollBar* bar, int range, int direction) {
        // ScrolledPosition takes the bar's value, the image's extent along that bar and the bar's
        // maximum; direction 1 moves forward and -1 back.
        bar->setValue(ScrolledPosition(bar->value(), range, bar->maximum(), direction));
    };
    switch (event->key()) {
        case Qt::Key_PageDown:
            scroll(vertical, LibraryImage->height(), 1);
            break;
        case Qt::Key_PageUp:
            scroll(vertical, LibraryImage->height(), -1);
            break;
        case Qt::Key_Right:
            scroll(horizontal, LibraryImage->width(), 1);
            break;
        case Qt::Key_Left:
            scroll(horizontal, LibraryImage->width(), -1);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void TMainLibrariesForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

// The close box goes the way of Close Library, which asks about an unsaved library first.
void TMainLibrariesForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window; it closes only if the queued Close Library path closes
    // it.
    event->ignore();
    Close1Click();
}

bool TMainLibrariesForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button press on the page opens a symbol; it is consumed, and every other event
    // goes on to the base filter.
    if (watched == LibraryImage && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            LibraryImageMouseDown(mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quellix
