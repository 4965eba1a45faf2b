// The mnemonics of menu captions: reading one, the caption without it, and a menu's items given their own.
#include "platform/forms/Mnemonics.h"

#include <QAction>
#include <QMenu>

#include <set>

namespace quellix {

namespace {

// The position of the mnemonic '&' in the caption; -1 when there is none.
int MnemonicPosition(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return i;
        ++i;  // "&&": a literal ampersand
    }
    return -1;
}

// The positions worth a mnemonic, best first: the initial of each word, then every other letter or digit.
std::vector<int> Candidates(const QString& caption) {
    std::vector<int> initials;
    std::vector<int> others;
    for (int i = 0; i < caption.size(); ++i) {
        if (!caption[i].isLetterOrNumber()) continue;
        if (caption[i] == '&' || (i > 0 && caption[i - 1] == '&')) continue;
        const bool initial = i == 0 || !caption[i - 1].isLetterOrNumber();
        (initial ? initials : others).push_back(i);
    }
    initials.insert(initials.end(), others.begin(), others.end());
    return initials;
}

}  // namespace

std::optional<QChar> MnemonicOf(const QString& caption) {
    const int at = MnemonicPosition(caption);
    if (at < 0) return std::nullopt;
    return caption[at + 1].toLower();
}

QString WithoutMnemonic(const QString& caption) {
    const int at = MnemonicPosition(caption);
    return at < 0 ? caption : caption.left(at) + caption.mid(at + 1);
}

void AssignMnemonics(QMenu& menu) {
    std::set<QChar> used;
    std::vector<QAction*> unassigned;
    // First pass: the mnemonics the captions already carry keep their letters, the first holder of each.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        if (const std::optional<QChar> letter = MnemonicOf(action->text());
            letter && used.insert(*letter).second)
            continue;
        action->setText(WithoutMnemonic(action->text()));
        unassigned.push_back(action);
    }
    for (QAction* action : unassigned) {
        const QString caption = action->text();
        for (const int at : Candidates(caption)) {
            if (!used.insert(caption[at].toLower()).second) continue;
            action->setText(caption.left(at) + '&' + caption.mid(at));
            break;
        }
    }
    for (QAction* action : menu.actions())
        if (QMenu* sub = QMenu::menuInAction(action)) AssignMnemonics(*sub);
}

}  // namespace quellix
