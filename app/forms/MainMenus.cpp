/*
 * Builds the main window's menu bar, two context menus and two top toolbars, giving each menu item
 * and toolbar button an object name equal to the field that holds it. The constructor builds File
 * first, then Window and Help, then the popups, then the toolbars, and only then assigns
 * mnemonics, once every item of each menu exists. Actions maps a Command group to the menu items,
 * submenus and buttons that belong together, so a whole set can be enabled or disabled from one
 * lookup. The Qt parent of each menu, action and toolbar owns it, so the fields are plain
 * non-owning pointers.
 */
#include "app/forms/MainMenus.h"

#include "platform/forms/Mnemonics.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace quellix {

namespace {

// Adds a captioned action to the menu, which owns it. An & in the caption marks the letter
// underlined for keyboard access, as in "&New Project".
QAction* Item(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// Creates the menu under the parent but does not insert it. Submenus of File are then added with
// addMenu, while the popups stay free-standing under the window.
QMenu* SubMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    return menu;
}

// Buttons show only their icons, so a button's hint text is seen only as a tooltip or status tip.
// Toolbars are docked at the top in the order they are created.
QToolBar* Toolbar(QMainWindow& window, const char* name, const QString& caption) {
    auto* bar = new QToolBar(caption, &window);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// A toolbar button: the action and its tool button carry the same object name.
QAction* Button(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon) {
    // The hint becomes the action's text as well as its tooltip and status tip.
    QAction* action = bar->addAction(icon, hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    // widgetForAction gives the tool button Qt made for the action; the check skips naming when
    // there is none.
    if (QWidget* button = bar->widgetForAction(action)) button->setObjectName(name);
    return action;
}

// The icon comes from the window's current style, so the glyphs follow the platform's look.
QIcon StandardIcon(const QMainWindow& window, QStyle::StandardPixmap pixmap) {
    return window.style()->standardIcon(pixmap);
}

}  // namespace

MainMenus::MainMenus(QMainWindow& window) {
    window.menuBar()->setObjectName("MainMenu");
    BuildFileMenu(window);
    BuildWindowAndHelpMenus(window);
    BuildPopupMenus(window);
    BuildToolbars(window);
    // Runs last, after every item has been added, so each of these five menus is handled with its
    // full list of captions.
    for (QMenu* menu : {FileMenu, WindowMenu, HelpMenu, PopupMenu1, ModelListPopupMenu})
        AssignMnemonics(*menu);
}

void MainMenus::BuildFileMenu(QMainWindow& window) {
    // The menu bar owns the menu that addMenu creates; "&File" gives it the F mnemonic.
    FileMenu = window.menuBar()->addMenu("&File");
    FileMenu->setObjectName("FileMenu");

    ProjectsMenu = SubMenu(FileMenu, "ProjectsMenu", "Projects");
    FileMenu->addMenu(ProjectsMenu);
    NewProjectMenuItem = Item(ProjectsMenu, "NewProjectMenuItem", "&New Project");
    OpenProjectMenuItem = Item(ProjectsMenu, "OpenProjectMenuItem", "&Open Project");
    SaveProjectMenuItem = Item(ProjectsMenu, "SaveProjectMenuItem", "&Save Project");
    ProjectsMenu->addSeparator();
    CloseProjectMenuItem = Item(ProjectsMenu, "CloseProjectMenuItem", "&Close Project");
    DeleteProjectMenuItem = Item(ProjectsMenu, "DeleteProjectMenuItem", "&Delete Project");
    ImportProjectMenuItem = Item(ProjectsMenu, "ImportProjectMenuItem", "&Import Project");
    ExportProjectMenuItem = Item(ProjectsMenu, "ExportProjectMenuItem", "Export Project");
    ProjectsMenu->addSeparator();
    BackupMenuItem = Item(ProjectsMenu, "BackupMenuItem", "Backup Database");
    RestoreBackupMenu = SubMenu(ProjectsMenu, "RestoreBackupMenu", "Restore Backup");
    ProjectsMenu->addMenu(RestoreBackupMenu);
    // Restore Backup is nested two levels deep: File, then Projects, then Restore Backup.
    RestoreProjectDatabaseMenuItem =
        Item(RestoreBackupMenu, "RestoreProjectDatabaseMenuItem", "Project Database");
    RestoreMainDatabaseMenuItem = Item(RestoreBackupMenu, "RestoreMainDatabaseMenuItem", "Main Database");
    FileMenu->addSeparator();

    ModelsMenu = SubMenu(FileMenu, "ModelsMenu", "Models");
    FileMenu->addMenu(ModelsMenu);
    NewModelMenuItem = Item(ModelsMenu, "NewModelMenuItem", "&New Model");
    OpenModelMenuItem = Item(ModelsMenu, "OpenModelMenuItem", "&Open Model");
    ModelsMenu->addSeparator();
    SaveModelMenuItem = Item(ModelsMenu, "SaveModelMenuItem", "&Save Model");
    SaveAs = Item(ModelsMenu, "SaveAs", "Save &As...");
    ModelsMenu->addSeparator();
    CloseModelMenuItem = Item(ModelsMenu, "CloseModelMenuItem", "&Close Model");
    DeleteModelMenuItem = Item(ModelsMenu, "DeleteModelMenuItem", "&Delete Model");

    SymbolLibrariesMenu = SubMenu(FileMenu, "SymbolLibrariesMenu", "Symbol &Libraries");
    FileMenu->addMenu(SymbolLibrariesMenu);
    NewLibraryMenuItem = Item(SymbolLibrariesMenu, "NewLibraryMenuItem", "&New Library");
    OpenLibraryMenuItem = Item(SymbolLibrariesMenu, "OpenLibraryMenuItem", "&Open Library");
    SaveLibraryMenuItem = Item(SymbolLibrariesMenu, "SaveLibraryMenuItem", "&Save Library");
    SymbolLibrariesMenu->addSeparator();
    CloseLibraryMenuItem = Item(SymbolLibrariesMenu, "CloseLibraryMenuItem", "&Close Library");
    DeleteLibraryMenuItem = Item(SymbolLibrariesMenu, "DeleteLibraryMenuItem", "&Delete Library");

    FileMenu->addSeparator();
    Version6MenuItem = Item(FileMenu, "Version6MenuItem", "&Import Version 6 Model");
    FileMenu->addSeparator();
    PrintMenuItem = Item(FileMenu, "PrintMenuItem", "&Print");
    PrintSetupMenuItem = Item(FileMenu, "PrintSetupMenuItem", "Print &Setup...");
    FileMenu->addSeparator();
    PreferencesMenuItem = Item(FileMenu, "PreferencesMenuItem", "Preferences");
    FileMenu->addSeparator();
    // The object name is kept spelled exactly as the field name.
    ExitMenuIten = Item(FileMenu, "ExitMenuIten", "&Exit");
}

void MainMenus::BuildWindowAndHelpMenus(QMainWindow& window) {
    WindowMenu = window.menuBar()->addMenu("&Window");
    WindowMenu->setObjectName("WindowMenu");
    TileMenuItem = Item(WindowMenu, "TileMenuItem", "&Tile");
    CascadeMenuItem = Item(WindowMenu, "CascadeMenuItem", "&Cascade");
    ArrangeAllMenuItem = Item(WindowMenu, "ArrangeAllMenuItem", "&Arrange All");
    WindowListSeparator = WindowMenu->addSeparator();

    HelpMenu = window.menuBar()->addMenu("&Help");
    HelpMenu->setObjectName("HelpMenu");
    ContentsMenuItem = Item(HelpMenu, "ContentsMenuItem", "Contents");
    SearchForHelpMenuItem = Item(HelpMenu, "SearchForHelpMenuItem", "Search for Help On...");
    HelpMenu->addSeparator();
    EmailTechnicalSupportMenuItem =
        Item(HelpMenu, "EmailTechnicalSupportMenuItem", "Email Technical Support");
    CheckforUpdateMenuItem = Item(HelpMenu, "CheckforUpdateMenuItem", "Check for Update");
    VesksWebSiteMenuItem = Item(HelpMenu, "VesksWebSiteMenuItem", "Vesk's Web Site");
    HelpMenu->addSeparator();
    AboutMenuItem = Item(HelpMenu, "AboutMenuItem", "About");
}

void MainMenus::BuildPopupMenus(QMainWindow& window) {
    // No caption, and it is never added to the menu bar; it exists only as a context menu.
    PopupMenu1 = SubMenu(&window, "PopupMenu1", QString());
    NewProject1 = Item(PopupMenu1, "NewProject1", " New Project");
    OpenProject1 = Item(PopupMenu1, "OpenProject1", "Open Project");
    SaveProject1 = Item(PopupMenu1, "SaveProject1", "Save Project");
    CloseProject1 = Item(PopupMenu1, "CloseProject1", "Close Project");
    PopupMenu1->addSeparator();
    NewModel1 = Item(PopupMenu1, "NewModel1", "New Model");
    OpenModel1 = Item(PopupMenu1, "OpenModel1", "Open Model");
    PopupMenu1->addSeparator();
    Exit1 = Item(PopupMenu1, "Exit1", "Exit");

    // The model list's context menu holds model commands only, no project commands.
    ModelListPopupMenu = SubMenu(&window, "ModelListPopupMenu", QString());
    NewModel2 = Item(ModelListPopupMenu, "NewModel2", "New Model");
    OpenModel2 = Item(ModelListPopupMenu, "OpenModel2", "Open Model");
    DeleteModel1 = Item(ModelListPopupMenu, "DeleteModel1", "Delete Model");
}

// The glyphs are the style's standard icons.
void MainMenus::BuildToolbars(QMainWindow& window) {
    // The project toolbar comes first and has no caption.
    ProjectBar = Toolbar(window, "ProjectBar", QString());
    // Buttons appear left to right in the order they are added here.
    NewProjectBtn = Button(ProjectBar, "NewProjectBtn", "New Project",
                           StandardIcon(window, QStyle::SP_FileDialogNewFolder));
    OpenProjectBtn =
        Button(ProjectBar, "OpenProjectBtn", "Open Project", StandardIcon(window, QStyle::SP_DirOpenIcon));
    CloseProjectBtn = Button(ProjectBar, "CloseProjectBtn", "Close Project",
                             StandardIcon(window, QStyle::SP_DirClosedIcon));
    ProjectBar->addSeparator();
    // This tooltip starts as "Show"; ActivateProject switches it to "Hide List of Models in
    // project" and CloseProject switches it back.
    ListProjectBtn = Button(ProjectBar, "ListProjectBtn", "Show List of Models in project",
                            StandardIcon(window, QStyle::SP_FileDialogListView));
    ProjectBar->addSeparator();
    HelpBtn = Button(ProjectBar, "HelpBtn", "General help information",
                     StandardIcon(window, QStyle::SP_DialogHelpButton));
    ExitBtn = Button(ProjectBar, "ExitBtn", "Exit", StandardIcon(window, QStyle::SP_DialogCloseButton));

    ModelToolbar = Toolbar(window, "ModelToolbar", "Model Toolbar");
    NewModelBtn = Button(ModelToolbar, "NewModelBtn", "New Model", StandardIcon(window, QStyle::SP_FileIcon));
    OpenModelBtn =
        Button(ModelToolbar, "OpenModelBtn", "Open Model", StandardIcon(window, QStyle::SP_DialogOpenButton));
    CloseModelBtn = Button(ModelToolbar, "CloseModelBtn", "Close Model",
                           StandardIcon(window, QStyle::SP_DialogDiscardButton));
    SaveModelBtn =
        Button(ModelToolbar, "SaveModelBtn", "Save Model", StandardIcon(window, QStyle::SP_DialogSaveButton));
    SaveAsBtn = Button(ModelToolbar, "SaveAsBtn", "Save As..", StandardIcon(window, QStyle::SP_DriveFDIcon));
    RunBtn = Button(ModelToolbar, "RunBtn", "Run Model", StandardIcon(window, QStyle::SP_MediaPlay));
    // If the icon theme has no "document-print", fromTheme falls back to the style's detailed-view
    // icon.
    PrintModelBtn =
        Button(ModelToolbar, "PrintModelBtn", "Print",
               QIcon::fromTheme("document-print", StandardIcon(window, QStyle::SP_FileDialogDetailedView)));
}

// The returned pointers are owned by the menus and toolbars; the caller holds them only while the
// window lives.
std::vector<QAction*> MainMenus::Actions(Command command) const {
    switch (command) {
        case Command::ProjectAndLibraryMenus:
            // menuAction is the entry that stands for a submenu inside its parent, so disabling it
            // greys out the whole submenu.
            return {ProjectsMenu->menuAction(), SymbolLibrariesMenu->menuAction()};
        case Command::NewOpenProjectButtons:
            return {NewProjectBtn, OpenProjectBtn};
        case Command::CloseProjectButton:
            return {CloseProjectBtn};
        case Command::SaveCloseProjectItems:
            // Each File > Projects item is paired with its copy in PopupMenu1, so both places
            // change state together.
            return {SaveProjectMenuItem, CloseProjectMenuItem, SaveProject1, CloseProject1};
        case Command::ModelsMenu:
            return {ModelsMenu->menuAction()};
        case Command::NewOpenModelButtons:
            return {NewModelBtn, OpenModelBtn};
        case Command::NewOpenModelPopupItems:
            return {NewModel1, OpenModel1};
        case Command::ImportVersion6:
            return {Version6MenuItem};
        case Command::ListProjectButton:
            return {ListProjectBtn};
        case Command::ModelCommands:
            // Covers the menu items and toolbar buttons together, including Run and both Print
            // commands.
            return {SaveModelMenuItem, SaveAs, CloseModelMenuItem, SaveModelBtn, SaveAsBtn,
                    CloseModelBtn,     RunBtn, PrintMenuItem,      PrintModelBtn};
        case Command::SaveLibrary:
            return {SaveLibraryMenuItem};
        case Command::CloseLibrary:
            return {CloseLibraryMenuItem};
    }
    // Reached only by a value outside the listed enumerators; it yields an empty list, so nothing
    // changes state.
    return {};
}

}  // namespace quellix
