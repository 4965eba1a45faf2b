#pragma once

#include "liner/forms/LandfillEditorBase.h"

#include <memory>

class QWidget;

namespace quellix {

// The editors of quick models' landfill descriptions, created for one use by the model window's
// commands. Each is held by its global pointer while it exists.

// The single-liner editor of a kind (1, 2 or 4): PrimaryLinerLandfillForm.
std::unique_ptr<TLandfillEditor> NewPrimaryLinerLandfillForm(QWidget* owner, LinerEditorContext context,
                                                             int kind);
// The double-liner editor (model type 3): PrimarySecondaryLinerForm.
std::unique_ptr<TLandfillEditor> NewPrimarySecondaryLinerForm(QWidget* owner, LinerEditorContext context);

}  // namespace quellix
