#pragma once

#include "app/CommandStates.h"

#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace quellix {

// The main window's menu bar, its two popup menus and its two toolbars. Every menu item and toolbar
// button is an action with its own object name (a menu item and the button of the same command are
// separate actions, since the window switches them separately); a button's hint is its tool tip and
// its status-bar text. The window owns everything built here and connects the actions to its handlers.
class MainMenus {
  public:
    explicit MainMenus(QMainWindow& window);

    // The actions of a command group.
    std::vector<QAction*> Actions(Command command) const;

    // Menu bar: File, Window, Help.
    QMenu* FileMenu = nullptr;
    QMenu* ProjectsMenu = nullptr;
    QAction* NewProjectMenuItem = nullptr;
    QAction* OpenProjectMenuItem = nullptr;
    QAction* SaveProjectMenuItem = nullptr;
    QAction* CloseProjectMenuItem = nullptr;
    QAction* DeleteProjectMenuItem = nullptr;
    QAction* ImportProjectMenuItem = nullptr;
    QAction* ExportProjectMenuItem = nullptr;
    QAction* BackupMenuItem = nullptr;
    QMenu* RestoreBackupMenu = nullptr;
    QAction* RestoreProjectDatabaseMenuItem = nullptr;
    QAction* RestoreMainDatabaseMenuItem = nullptr;
    QMenu* ModelsMenu = nullptr;
    QAction* NewModelMenuItem = nullptr;
    QAction* OpenModelMenuItem = nullptr;
    QAction* SaveModelMenuItem = nullptr;
    QAction* SaveAs = nullptr;
    QAction* CloseModelMenuItem = nullptr;
    QAction* DeleteModelMenuItem = nullptr;
    QMenu* SymbolLibrariesMenu = nullptr;
    QAction* NewLibraryMenuItem = nullptr;
    QAction* OpenLibraryMenuItem = nullptr;
    QAction* SaveLibraryMenuItem = nullptr;
    QAction* CloseLibraryMenuItem = nullptr;
    QAction* DeleteLibraryMenuItem = nullptr;
    QAction* Version6MenuItem = nullptr;
    QAction* PrintMenuItem = nullptr;
    QAction* PrintSetupMenuItem = nullptr;
    QAction* PreferencesMenuItem = nullptr;
    QAction* ExitMenuIten = nullptr;

    // The open child windows are listed after the separator that follows Arrange All.
    QMenu* WindowMenu = nullptr;
    QAction* TileMenuItem = nullptr;
    QAction* CascadeMenuItem = nullptr;
    QAction* ArrangeAllMenuItem = nullptr;
    QAction* WindowListSeparator = nullptr;

    QMenu* HelpMenu = nullptr;
    QAction* ContentsMenuItem = nullptr;
    QAction* SearchForHelpMenuItem = nullptr;
    QAction* EmailTechnicalSupportMenuItem = nullptr;
    QAction* CheckforUpdateMenuItem = nullptr;
    QAction* VesksWebSiteMenuItem = nullptr;
    QAction* AboutMenuItem = nullptr;

    // The window's context menu.
    QMenu* PopupMenu1 = nullptr;
    QAction* NewProject1 = nullptr;
    QAction* OpenProject1 = nullptr;
    QAction* SaveProject1 = nullptr;
    QAction* CloseProject1 = nullptr;
    QAction* NewModel1 = nullptr;
    QAction* OpenModel1 = nullptr;
    QAction* Exit1 = nullptr;

    // The context menu of the project panel's model list.
    QMenu* ModelListPopupMenu = nullptr;
    QAction* NewModel2 = nullptr;
    QAction* OpenModel2 = nullptr;
    QAction* DeleteModel1 = nullptr;

    QToolBar* ProjectBar = nullptr;
    QAction* NewProjectBtn = nullptr;
    QAction* OpenProjectBtn = nullptr;
    QAction* CloseProjectBtn = nullptr;
    QAction* ListProjectBtn = nullptr;
    QAction* HelpBtn = nullptr;
    QAction* ExitBtn = nullptr;

    QToolBar* ModelToolbar = nullptr;
    QAction* NewModelBtn = nullptr;
    QAction* OpenModelBtn = nullptr;
    QAction* CloseModelBtn = nullptr;
    QAction* SaveModelBtn = nullptr;
    QAction* SaveAsBtn = nullptr;
    QAction* RunBtn = nullptr;
    QAction* PrintModelBtn = nullptr;

  private:
    void BuildFileMenu(QMainWindow& window);
    void BuildWindowAndHelpMenus(QMainWindow& window);
    void BuildPopupMenus(QMainWindow& window);
    void BuildToolbars(QMainWindow& window);
};

}  // namespace quellix
