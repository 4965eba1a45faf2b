// The main window's frame: its building, the start and Exit, its child windows, the command states.
#include "app/forms/MainForm.h"

#include "app/PreferencesStore.h"
#include "app/forms/library/LibraryCommands.h"
#include "app/forms/library/MainLibrariesForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/DefaultFolders.h"
#include "platform/HelpTopics.h"
#include "platform/IniFile.h"
#include "platform/forms/Interaction.h"

#include <QAction>
#include <QBrush>
#include <QByteArray>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>

namespace quellix {

// A QPointer reads as null once the main window has been destroyed, so code that reaches it
// through this global finds no dangling pointer.
QPointer<TMainForm> MainForm;
std::filesystem::path HelpFilePath;

namespace {

namespace fs = std::filesystem;

const QColor kTeal(0, 128, 128);
// The user's guide: the contents page of the help folder beside the program.
const char* const kHelpFolderName = "help";
const char* const kMasterDatabaseName = "XVProjects.mdb";
const int kProjectPanelWidth = 472;
const int kModelNumberColumnWidth = 45;
const int kTitleColumnWidth = 400;
// The value of the "Tag" property that marks a sub-window's widget as a model window; TagOf reads
// it and compares it with this and kLibraryWindowTag.
const int kModelWindowTag = 1;

// Gives 0 for a null window, a window with no widget, or a widget without a Tag property (an
// invalid property converts to 0), so such windows match neither tag.
int TagOf(const QMdiSubWindow* child) {
    return child && child->widget() ? child->widget()->property("Tag").toInt() : 0;
}

QString FromPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

// The order matters: the widgets and the actions of Menus exist before ConnectCommands connects
// them, FormCreate sets the starting command states before LoadPreferences may change them, and
// the toolbar state is restored only after the toolbars exist.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), Menus(*this) {
    BuildWindow();
    ConnectCommands();
    FormCreate();
    // Set first, so that the Help button of a Preferences dialog opened at start finds the file too.
    HelpFilePath = ProgramFolder() / kHelpFolderName / std::string(kHelpContentsPage);
    LoadPreferences();
    // Without a master database there is no library list to read; it is read at the next start.
    if (ProjectsDataBase.IsOpen()) LoadLibraryList();
    LoadToolbarSettings();
    InstallDiagramPrinting();
}

TMainForm::~TMainForm() {
    // The child windows are closed by QWidget's destructor, after this one has ended: the MDI area's
    // activation signals must not reach a handler of the main window by then.
    if (ClientArea) disconnect(ClientArea, nullptr, this, nullptr);
}

void TMainForm::BuildWindow() {
    setObjectName("MainForm");
    setWindowTitle("QUELLIX");
    // The window's own context menu is PopupMenu1 on the MDI area; the toolbars cannot be hidden.
    setContextMenuPolicy(Qt::NoContextMenu);

    ClientArea = new QMdiArea;
    ClientArea->setObjectName("MdiArea");
    ClientArea->setBackground(QBrush(kTeal));
    // With a custom policy the viewport emits its position in its own coordinates, so the popup is
    // placed by mapping that point to global coordinates.
    ClientArea->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ClientArea->viewport(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Menus.PopupMenu1->popup(ClientArea->viewport()->mapToGlobal(at)); });
    // Each activation passes the sub-window to ChildActivated, which switches the command states
    // for a model or a library window.
    connect(ClientArea, &QMdiArea::subWindowActivated, this, &TMainForm::ChildActivated);

    BuildProjectPanel();
    auto* client = new QWidget;
    client->setObjectName("ClientPanel");
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ProjectPanel);
    layout->addWidget(ClientArea, 1);
    setCentralWidget(client);

    statusBar()->setObjectName("StatusBar");

    // Opened maximized; the normal size, which the window takes when restored (or where no window
    // manager maximizes it), is three quarters of the screen, centred.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect normal = screen->availableGeometry();
        // For example, an available area of 1920 × 1040 gives a normal size of 1440 × 780, which
        // is then centred on the same area.
        normal.setSize(normal.size() * 3 / 4);
        normal.moveCenter(screen->availableGeometry().center());
        setGeometry(normal);
    }
    // Set after the geometry, so the three-quarter rectangle is what the window returns to when it
    // is restored.
    setWindowState(Qt::WindowMaximized);
}

void TMainForm::BuildProjectPanel() {
    ProjectPanel = new QWidget;
    ProjectPanel->setObjectName("ProjectPanel");
    ProjectPanel->setFixedWidth(kProjectPanelWidth);

    auto* caption = new QLabel("Models in Project: ");
    caption->setObjectName("ModelsInProjectLabel");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    ProjectNameLabel = new QLabel;
    ProjectNameLabel->setObjectName("ProjectNameLabel");
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(caption);
    titleRow->addWidget(ProjectNameLabel, 1);

    // It starts with no rows and two columns, the model number and the title.
    ModelListGrid = new QTableWidget(0, 2);
    ModelListGrid->setObjectName("ModelListGrid");
    ModelListGrid->setHorizontalHeaderLabels({"Model #", "Title"});
    ModelListGrid->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    // At least as wide as its header, so "Model #" shows whole in any font.
    ModelListGrid->setColumnWidth(
        0, std::max(kModelNumberColumnWidth, ModelListGrid->horizontalHeader()->sectionSizeHint(0)));
    ModelListGrid->setColumnWidth(1, kTitleColumnWidth);
    ModelListGrid->verticalHeader()->hide();
    ModelListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModelListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModelListGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = ModelListGrid->palette();
    // The grid's background takes the tooltip background colour of the current palette, so it
    // follows the platform's style.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    ModelListGrid->setPalette(palette);
    ModelListGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ModelListGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Menus.ModelListPopupMenu->popup(ModelListGrid->viewport()->mapToGlobal(at));
    });
    connect(ModelListGrid, &QTableWidget::cellDoubleClicked, this, &TMainForm::ModelListGridDblClick);

    auto* layout = new QVBoxLayout(ProjectPanel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(titleRow);
    layout->addWidget(ModelListGrid, 1);
    // The panel starts hidden, and nothing in this constructor shows it.
    ProjectPanel->hide();
}

void TMainForm::ConnectCommands() {
    // Connects a menu item, toolbar button or popup entry to a member with no parameters; several
    // actions that stand for one command share one handler.
    const auto on = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    const MainMenus& m = Menus;
    for (QAction* action : {m.NewProjectMenuItem, m.NewProjectBtn, m.NewProject1})
        on(action, &TMainForm::NewProjectBtnClick);
    for (QAction* action : {m.OpenProjectMenuItem, m.OpenProjectBtn, m.OpenProject1})
        on(action, &TMainForm::OpenProjectBtnClick);
    for (QAction* action : {m.SaveProjectMenuItem, m.SaveProject1})
        on(action, &TMainForm::SaveProjectBtnClick);
    for (QAction* action : {m.CloseProjectMenuItem, m.CloseProjectBtn, m.CloseProject1})
        on(action, &TMainForm::CloseProjectBtnClick);
    on(m.DeleteProjectMenuItem, &TMainForm::DeleteProjectMenuItemClick);
    on(m.ImportProjectMenuItem, &TMainForm::ImportProjectMenuItemClick);
    on(m.ExportProjectMenuItem, &TMainForm::ExportProjectMenuItemClick);
    on(m.BackupMenuItem, &TMainForm::BackupMenuItemClick);
    on(m.RestoreProjectDatabaseMenuItem, &TMainForm::RestoreProjectDatabaseMenuItemClick);
    on(m.RestoreMainDatabaseMenuItem, &TMainForm::RestoreMainDatabaseMenuItemClick);

    for (QAction* action : {m.NewModelMenuItem, m.NewModelBtn, m.NewModel1, m.NewModel2})
        on(action, &TMainForm::NewModelBtnClick);
    for (QAction* action : {m.OpenModelMenuItem, m.OpenModelBtn}) on(action, &TMainForm::OpenModelPopup);
    for (QAction* action : {m.OpenModel1, m.OpenModel2}) on(action, &TMainForm::OpenModel1Click);
    for (QAction* action : {m.SaveModelMenuItem, m.SaveModelBtn}) on(action, &TMainForm::SaveModelBtnClick);
    for (QAction* action : {m.SaveAs, m.SaveAsBtn}) on(action, &TMainForm::SaveAsClick);
    for (QAction* action : {m.CloseModelMenuItem, m.CloseModelBtn})
        on(action, &TMainForm::CloseMenuItemClick);
    on(m.DeleteModelMenuItem, &TMainForm::DeleteModelMenuItemClick);
    on(m.DeleteModel1, &TMainForm::DeleteModel1Click);
    on(m.ListProjectBtn, &TMainForm::ListProjectBtnClick);
    on(m.Version6MenuItem, &TMainForm::Version6MenuItemClick);
    on(m.RunBtn, &TMainForm::RunBtnClick);

    on(m.NewLibraryMenuItem, &TMainForm::NewLibBtnClick);
    on(m.OpenLibraryMenuItem, &TMainForm::OpenLibBtnClick);
    on(m.SaveLibraryMenuItem, &TMainForm::SaveLibBtnClick);
    on(m.CloseLibraryMenuItem, &TMainForm::CloseLibBtnClick);
    on(m.DeleteLibraryMenuItem, &TMainForm::DeleteLibBtnClick);

    for (QAction* action : {m.PrintMenuItem, m.PrintModelBtn}) on(action, &TMainForm::PrintMenuItemClick);
    on(m.PrintSetupMenuItem, &TMainForm::PrintSetupMenuItemClick);
    on(m.PreferencesMenuItem, &TMainForm::PreferencesMenuItemClick);
    for (QAction* action : {m.ExitMenuIten, m.ExitBtn, m.Exit1}) on(action, &TMainForm::ExitMenuItenClick);

    on(m.TileMenuItem, &TMainForm::TileMenuItemClick);
    on(m.CascadeMenuItem, &TMainForm::CascadeMenuItemClick);
    on(m.ArrangeAllMenuItem, &TMainForm::ArrangeAllMenuItemClick);
    // The Window menu is rebuilt each time it is about to open, so it lists the child windows as
    // they are at that moment.
    connect(m.WindowMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateWindowMenu);
    for (QAction* action : {m.ContentsMenuItem, m.HelpBtn}) on(action, &TMainForm::ContentsMenuItemClick);
    on(m.SearchForHelpMenuItem, &TMainForm::SearchForHelpMenuItemClick);
    on(m.EmailTechnicalSupportMenuItem, &TMainForm::EmailTechnicalSupportMenuItemClick);
    on(m.CheckforUpdateMenuItem, &TMainForm::CheckforUpdateMenuItemClick);
    on(m.VesksWebSiteMenuItem, &TMainForm::VesksWebSiteMenuItemClick);
    on(m.AboutMenuItem, &TMainForm::AboutMenuItemClick);
}

// No project is open and no child window exists yet.
void TMainForm::FormCreate() {
    ProjectNumber.clear();
    ProjectName.clear();
    ProjectDirectory.clear();
    ProjectSaved = true;
    // The Built event sets the command states for a window with no project and no child window;
    // ChangeOf decides which commands that turns on or off.
    SetCommandStates(CommandEvent::Built);
}

void TMainForm::LoadPreferences() {
    // The namespace qualifier is needed because this member's own name hides the free function
    // that reads the preferences from the INI file.
    Preferences = quellix::LoadPreferences(IniFile(PreferencesFile()));
    if (ConnectMasterDatabase(Preferences.DatabaseDir)) {
        SetCommandStates(CommandEvent::MasterFoundAtStart);
    } else {
        SetCommandStates(CommandEvent::MasterMissingAtStart);
        // Without a master database the Preferences dialog opens straight away, so the user can
        // choose another database directory.
        PreferencesMenuItemClick();
    }
    // Whatever the Preferences dialog did, no project is open yet.
    Menus.CloseProjectBtn->setEnabled(false);
}

bool TMainForm::ConnectMasterDatabase(const fs::path& databaseDir) {
    // Closed first, so a failed attempt leaves no database open rather than the one from a
    // previous directory.
    ProjectsDataBase.Close();
    const fs::path file = databaseDir / kMasterDatabaseName;
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    if (!fs::is_regular_file(file, error)) {
        UiInteraction().Message(
            "Error - Master Directory Does Not Exist",
            "Master Database directory does not exist. Select another directory in Program Preferences.",
            MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    try {
        ProjectsDataBase.SetDescription("Main Database");
        ProjectsDataBase.Open(file);
        return true;
    } catch (const std::exception& failure) {
        UiInteraction().Message("Error - Master Database Cannot Be Opened",
                                "The master database " + FromPath(file) + " cannot be opened:\n" +
                                    QString::fromStdString(failure.what()) +
                                    "\nSelect another directory in Program Preferences.",
                                MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
}

void TMainForm::SavePreferences() {
    IniFile ini(PreferencesFile());
    quellix::SavePreferences(Preferences, ini);
    ini.Save();
}

void TMainForm::LoadToolbarSettings() {
    const IniFile ini(PreferencesFile());
    const std::string layout = LoadToolbarLayout(ini);
    // An empty layout, such as on the first start, leaves the toolbars as BuildWindow made them;
    // the stored value is the base64 form of saveState.
    if (!layout.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout)));
    Preferences.CustomColors = LoadCustomColors(ini);
}

void TMainForm::SaveToolbarSettings() {
    IniFile ini(PreferencesFile());
    SaveToolbarLayout(saveState().toBase64().toStdString(), ini);
    SaveCustomColors(Preferences.CustomColors, ini);
    ini.Save();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The flag makes FormShow run only on the first show; later shows, such as after the window is
    // restored from a minimized state, do not start the timers or the update check again.
    if (!FirstShowDone) {
        FirstShowDone = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    UpdatePending = false;
    ProgramVersion = 706;
    SetBackupTimers();
    CheckForUpdateOnStart();
}

void TMainForm::ExitMenuItenClick() {
    close();
}

// Exit and the close box alike. The event stays ignored until every step has run, so a save that
// fails (its exception reaches the application's exception box) leaves the window, and the unsaved
// windows not yet asked about, open.
void TMainForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Returning with the event still ignored keeps the main window open after a Cancel or a
    // declined save.
    if (!CloseChildWindows()) return;
    try {
        SaveToolbarSettings();
    } catch (const std::exception& failure) {
        // Only the layout and the custom colours are lost; the program still ends.
        UiInteraction().Message("Error",
                                "The toolbar layout and the custom colours could not be stored:\n" +
                                    QString::fromStdString(failure.what()),
                                MessageIcon::Error, MessageButtons::Ok);
    }
    // FormClose runs only once every child window has been freed, so the timers stop and the
    // databases close after the windows that could still use them are gone.
    FormClose();
    event->accept();
}

// Asks about each unsaved model or library window, the active one first, then saves those answered Yes
// and frees every child window. Cancel at any question stops there: no window is saved or closed, and
// false comes back.
bool TMainForm::CloseChildWindows() {
    QList<QMdiSubWindow*> children = ClientArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    std::reverse(children.begin(), children.end());  // the active (most recently active) one first
    std::vector<TDataForm*> toSave;
    std::vector<TMainLibrariesForm*> librariesToSave;
    for (QMdiSubWindow* child : children) {
        auto* library = qobject_cast<TMainLibrariesForm*>(child->widget());
        // A saved library window is passed over here, falls to the model test below, fails the
        // cast and is skipped there.
        if (library && TagOf(child) == kLibraryWindowTag && !library->LibrarySaved) {
            const MessageAnswer answer = AskSaveLibrary(library->Library.Name);
            if (answer == MessageAnswer::Cancel) return false;
            if (answer == MessageAnswer::Yes) librariesToSave.push_back(library);
            continue;
        }
        auto* model = qobject_cast<TDataForm*>(child->widget());
        if (!model || TagOf(child) != kModelWindowTag || model->Model.DataSaved) continue;
        const QString title = QString::fromStdString(model->Model.GeneralData.Title);
        const MessageAnswer answer =
            UiInteraction().Message("Data Not Saved", title + " has not been saved. Save Data now?",
                                    MessageIcon::Error, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Cancel) return false;
        if (answer == MessageAnswer::Yes) toSave.push_back(model);
    }
    for (TDataForm* model : toSave) {
        // An empty SaveModel throws a logic_error, which this method and closeEvent do not catch,
        // so the window stays open.
        if (!SaveModel) throw std::logic_error("Saving models is not available.");
        try {
            SaveModel(*model);
        } catch (const ModelSaveDeclined&) {
            // The user chose at the save's own question to save nothing: every window stays.
            return false;
        }
    }
    for (TMainLibrariesForm* library : librariesToSave) library->SaveLibrary();
    // Deleting a sub-window deletes the widget it holds, so this frees every model and library
    // window, including those answered No.
    for (QMdiSubWindow* child : children) delete child;
    return true;
}

void TMainForm::FormClose() {
    // The backup timers stop before the databases close, so no backup runs against a closed
    // database.
    StopBackupTimers();
    ProjectsDataBase.Close();
    DataDB.Close();
}

void TMainForm::SetCommandStates(CommandEvent event) {
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        const auto command = static_cast<Command>(i);
        // ChangeOf gives On, Off or Unchanged for each command and event; Unchanged keeps the
        // state earlier events set, so the states build up across events.
        const CommandChange change = ChangeOf(command, event);
        if (change == CommandChange::Unchanged) continue;
        // Each action of the command is set alike, so a menu item, its toolbar button and its
        // popup entry are always enabled together.
        for (QAction* action : Menus.Actions(command)) action->setEnabled(change == CommandChange::On);
    }
}

void TMainForm::ChildActivated(QMdiSubWindow* child) {
    // A window with neither tag, or a null child (which Qt passes when no window is active),
    // leaves every command state as it was.
    if (TagOf(child) == kModelWindowTag) SetCommandStates(CommandEvent::ModelWindowActivated);
    if (TagOf(child) == kLibraryWindowTag) SetCommandStates(CommandEvent::LibraryWindowActivated);
}

// The active child window; while the program is not the active application, the one that was active
// last.
QMdiSubWindow* TMainForm::ActiveChild() const {
    // currentSubWindow is null while the application is inactive; the activation history lists the
    // most recently activated window last, so back() gives that window.
    if (QMdiSubWindow* current = ClientArea->currentSubWindow()) return current;
    const QList<QMdiSubWindow*> history = ClientArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    return history.isEmpty() ? nullptr : history.back();
}

TDataForm* TMainForm::ActiveModelWindow() const {
    QMdiSubWindow* child = ActiveChild();
    // TagOf gives 0 for a null child, so the test returns before child->widget() could be reached
    // through a null pointer.
    if (TagOf(child) != kModelWindowTag) return nullptr;
    return qobject_cast<TDataForm*>(child->widget());
}

QMenuBar* TMainForm::ModelMenuBar() {
    return menuBar();
}

QAction* TMainForm::ModelMenusBefore() const {
    // Null when there is no Window menu.
    return Menus.WindowMenu ? Menus.WindowMenu->menuAction() : nullptr;
}

const fs::path& TMainForm::HelpFile() const {
    return HelpFilePath;
}

QPrinter& TMainForm::Printer() {
    // The printer is created on first use and then kept for the window's life, so its settings
    // carry over from one print to the next.
    if (!PrinterObject) PrinterObject = std::make_unique<QPrinter>();
    return *PrinterObject;
}

}  // namespace quellix
