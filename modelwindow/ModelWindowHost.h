#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "model/records/Preferences.h"

#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QMdiArea;
class QMenuBar;

namespace quellix {

class Database;
class TDataForm;

// What a model window asks of the window that holds it: the main window implements it, a test may
// stand in a small host of its own.
class ModelWindowHost {
  public:
    virtual ~ModelWindowHost() = default;

    // The MDI area that lists the model windows and symbol library windows; a model window adds itself.
    virtual QMdiArea* MdiArea() const = 0;
    // The menu bar into which the active model window puts its main menus, and the menu item they
    // stand before (the Window menu; null puts them at the end).
    virtual QMenuBar* ModelMenuBar() = 0;
    virtual QAction* ModelMenusBefore() const = 0;
    // The open project's database, where the output data set commands exchange their tables.
    virtual Database& ProjectDatabase() = 0;
    // The preference record; the colour pickers of the input dialogs keep their custom colours in it.
    virtual SPref& ModelPreferences() = 0;
    // The symbol libraries of the master database.
    virtual const std::vector<TLibrary>& SymbolLibraries() const = 0;
    // The help file that the input dialogs open.
    virtual const std::filesystem::path& HelpFile() const = 0;
    // The Run command on one model window: the checks, the "Run Model" window, the run and the view.
    virtual void RunModelWindow(TDataForm& window) = 0;
    // The Close command on one model window (it asks about an unsaved model first).
    virtual void CloseModelWindow(TDataForm& window) = 0;
    // Before a model window closes by its close box, Ctrl+F4 or its window menu: asks about an unsaved
    // model as the Close command does (Yes saves it, No lets the change go); false on Cancel, and then
    // the window stays.
    virtual bool ConfirmCloseModelWindow(TDataForm& window) = 0;
    // Expires when the host's members are destroyed, before its child windows go: a model window
    // touches its host only while this lives.
    virtual std::weak_ptr<bool> HostAlive() const = 0;

  protected:
    ModelWindowHost() = default;
    ModelWindowHost(const ModelWindowHost&) = default;
    ModelWindowHost& operator=(const ModelWindowHost&) = default;
};

}  // namespace quellix
