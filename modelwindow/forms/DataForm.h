#pragma once

#include "model/ModelDocument.h"

#include <QPointer>
#include <QWidget>

namespace quellix {

class TMainForm;

// A model window: a child window in the main window's MDI area. The caller shows it; closing it
// deletes it.
class TDataForm : public QWidget {
    Q_OBJECT

  public:
    explicit TDataForm(TMainForm& owner);

    // The kind of an MDI child: 1 a model window, 3 a symbol library window.
    int Tag() const;

    // The model this window shows and edits. Dialogs get copies and hand them back on OK.
    ModelDocument Model;
};

// The model window opened last; the run, the wizard and the liner editors act on it. Only the model
// opener sets it. It becomes null when its window is closed, so test it before every use.
extern QPointer<TDataForm> DataForm;

}  // namespace quellix
