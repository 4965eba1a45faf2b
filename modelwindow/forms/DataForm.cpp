#include "modelwindow/forms/DataForm.h"

#include "app/forms/MainForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace quellix {

namespace {

const int kModelWindowTag = 1;

}  // namespace

QPointer<TDataForm> DataForm;

TDataForm::TDataForm(TMainForm& owner) {
    setObjectName("DataForm");
    setProperty("Tag", kModelWindowTag);
    // The sub-window that the area makes for this widget deletes itself, and so this window, on close.
    owner.MdiArea()->addSubWindow(this);
}

int TDataForm::Tag() const {
    return property("Tag").toInt();
}

}  // namespace quellix
