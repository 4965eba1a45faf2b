#pragma once

#include <QString>

#include <optional>

class QMenu;

namespace quellix {

// The mnemonic letter of a menu caption (the character after a single '&', lower case); nullopt when the
// caption has none. "&&" is a literal ampersand.
std::optional<QChar> MnemonicOf(const QString& caption);

// The caption as it reads, without its mnemonic mark.
QString WithoutMnemonic(const QString& caption);

// Gives every item of the menu, and of its submenus, a mnemonic unique within its own menu, as a
// keyboard user expects. A mnemonic already written into a caption is kept while its letter is free in
// that menu; an item without one gets the first free initial of its words, else its first free letter or
// digit. Only the '&' is added: the caption's text is not changed. Call it once the menu is complete.
void AssignMnemonics(QMenu& menu);

}  // namespace quellix
