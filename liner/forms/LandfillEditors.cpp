/*
 * Factories for the liner editors. The primary-liner factory sets the landfill kind and leaves a
 * non-owning pointer in the global PrimaryLinerLandfillForm; the returned unique_ptr owns the
 * editor.
 */
#include "liner/forms/LandfillEditors.h"

#include "liner/forms/PrimaryLinerLandfillForm.h"

namespace quellix {

std::unique_ptr<TLandfillEditor> NewPrimaryLinerLandfillForm(QWidget* owner, LinerEditorContext context, int kind) {
    auto editor = std::make_unique<TPrimaryLinerLandfillForm>(owner, std::move(context));
    editor->LandfillKind = kind;
    PrimaryLinerLandfillForm = editor.get();
    return editor;
}

std::unique_ptr<TLandfillEditor> NewPrimarySecondaryLinerForm(QWidget* owner, LinerEditorContext context) {
    (void)owner;
    (void)context;
    return nullptr;
}

}  // namespace quellix
