/*
 * Creates the two liner editors, each owned by the returned pointer, and records each new editor
 * in its global pointer before handing it over.
 */
#include "liner/forms/NewLandfillEditors.h"

#include "liner/forms/PrimaryLinerLandfillForm.h"
#include "liner/forms/PrimarySecondaryLinerForm.h"

namespace quellix {

std::unique_ptr<TLandfillEditor> NewPrimaryLinerLandfillForm(QWidget* owner, LinerEditorContext context,
                                                             int kind) {
    auto editor = std::make_unique<TPrimaryLinerLandfillForm>(owner, std::move(context));
    // Set before the editor is shown, because its layout, handlers and build all depend on
    // LandfillKind.
    editor->LandfillKind = kind;
    PrimaryLinerLandfillForm = editor.get();
    return editor;
}

std::unique_ptr<TLandfillEditor> NewPrimarySecondaryLinerForm(QWidget* owner, LinerEditorContext context) {
    auto editor = std::make_unique<TPrimarySecondaryLinerForm>(owner, std::move(context));
    PrimarySecondaryLinerForm = editor.get();
    return editor;
}

}  // namespace quellix
