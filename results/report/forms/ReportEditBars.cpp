// The report view's edit and format toolbars, and the text buttons of all its toolbars.
#include "results/report/forms/ReportEditBars.h"

#include "platform/forms/Interaction.h"

#include <QAction>
#include <QActionGroup>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontComboBox>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <optional>

namespace quellix {
namespace {

// The sizes offered in the editable size list. A size typed into the list need not be one of them;
// it only has to pass the range check in the list's handler.
const int kFontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};

// A checkable button. Its triggered signal passes the new checked state, which the handlers below
// take as `on`.
QAction* AddCheck(QToolBar& toolbar, const QString& objectName, const QString& text, const QString& hint) {
    QAction* action = AddReportButton(toolbar, objectName, text, hint);
    action->setCheckable(true);
    return action;
}

// A small square of the colour, shown on a colour button.
QIcon Swatch(const QColor& color) {
    // The 14 by 14 size matches the toolbar's icon size. An invalid colour gives a transparent
    // square, so each colour button has an icon of the same size before any colour is picked.
    QPixmap pixmap(14, 14);
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    return QIcon(pixmap);
}

}  // namespace

QAction* AddReportButton(QToolBar& toolbar, const QString& objectName, const QString& text, const QString& hint) {
    QAction* action = toolbar.addAction(text);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

// The edit buttons come first. BuildFormatBar then appends a separator and the alignment buttons
// to the same edit bar, after Replace.
ReportEditBars::ReportEditBars(QTextEdit& text, QToolBar& edits, QToolBar& formats, QObject* parent)
    : QObject(parent), Text(text), Edits(edits), Formats(formats) {
    connect(AddReportButton(Edits, QStringLiteral("UndoBtn"), tr("Undo"), tr("Undo the last change")),
            &QAction::triggered, &Text, &QTextEdit::undo);
    connect(AddReportButton(Edits, QStringLiteral("CopyBtn"), tr("Copy"), tr("Copy the selection")),
            &QAction::triggered, &Text, &QTextEdit::copy);
    connect(AddReportButton(Edits, QStringLiteral("CutBtn"), tr("Cut"), tr("Cut the selection")),
            &QAction::triggered, &Text, &QTextEdit::cut);
    connect(AddReportButton(Edits, QStringLiteral("PasteBtn"), tr("Paste"), tr("Paste from the clipboard")),
            &QAction::triggered, &Text, &QTextEdit::paste);
    connect(AddReportButton(Edits, QStringLiteral("SelectAllBtn"), tr("Select All"), tr("Select the whole report")),
            &QAction::triggered, &Text, &QTextEdit::selectAll);
    connect(AddReportButton(Edits, QStringLiteral("FindBtn"), tr("Find"), tr("Find a text in the report")),
            &QAction::triggered, this, &ReportEditBars::Find);
    connect(AddReportButton(Edits, QStringLiteral("ReplaceBtn"), tr("Replace"),
                      tr("Replace a text everywhere in the report")),
            &QAction::triggered, this, &ReportEditBars::Replace);
    BuildFormatBar();
    connect(&Text, &QTextEdit::currentCharFormatChanged, this, &ReportEditBars::ShowFormat);
    // Both signals are needed. The alignment buttons follow the cursor's paragraph, and moving
    // into a paragraph with the same character format changes no character format.
    connect(&Text, &QTextEdit::cursorPositionChanged, this, &ReportEditBars::ShowFormat);
}

void ReportEditBars::BuildFormatBar() {
    FontName = new QFontComboBox(&Formats);
    FontName->setObjectName(QStringLiteral("FontNameCombo"));
    FontName->setToolTip(tr("Font name"));
    FontName->setMaximumWidth(160);
    Formats.addWidget(FontName);
    // Only a choice made by the user emits textActivated, so ShowFormat setting the font does not
    // merge a format back.
    connect(FontName, &QComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        MergeFormat(format);
    });
    FontSize = new QComboBox(&Formats);
    FontSize->setObjectName(QStringLiteral("FontSizeCombo"));
    FontSize->setToolTip(tr("Font size"));
    FontSize->setEditable(true);
    for (int size : kFontSizes) FontSize->addItem(QString::number(size));
    Formats.addWidget(FontSize);
    // Accepts any number, not only the listed ones. For example, "12.5" gives 12.5 points, while
    // "abc", "0" or "2000" are ignored.
    connect(FontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (!ok || points < 1 || points > 1638) return;  // the largest size a font takes
        QTextCharFormat format;
        format.setFontPointSize(points);
        MergeFormat(format);
    });

    FontColor = AddReportButton(Formats, QStringLiteral("FontColorBtn"), tr("Font"), tr("Font colour"));
    BackgroundColor =
        AddReportButton(Formats, QStringLiteral("BackgroundColorBtn"), tr("Background"), tr("Background colour"));
    ParagraphColor =
        AddReportButton(Formats, QStringLiteral("ParagraphColorBtn"), tr("Paragraph"), tr("Paragraph colour"));
    // Each colour button carries its swatch from the start (empty until a colour is chosen), at the
    // swatch's size: the toolbar keeps its height when a colour is picked.
    Formats.setIconSize(QSize(14, 14));
    // Each handler captures its own action, so PickColor can tell which colour the button stands
    // for.
    for (QAction* action : {FontColor, BackgroundColor, ParagraphColor}) {
        action->setIcon(Swatch(QColor()));
        connect(action, &QAction::triggered, this, [this, action] { PickColor(action); });
    }
    Formats.addSeparator();

    Bold = AddCheck(Formats, QStringLiteral("BoldBtn"), tr("B"), tr("Bold"));
    Italic = AddCheck(Formats, QStringLiteral("ItalicBtn"), tr("I"), tr("Italic"));
    Underline = AddCheck(Formats, QStringLiteral("UnderlineBtn"), tr("U"), tr("Underline"));
    Superscript = AddCheck(Formats, QStringLiteral("SuperscriptBtn"), tr("x²"), tr("Superscript"));
    Subscript = AddCheck(Formats, QStringLiteral("SubscriptBtn"), tr("x₂"), tr("Subscript"));
    // One font is reused for three labels. Each flag is cleared before the next is set, so each
    // label shows only its own style.
    QFont font = Formats.font();
    font.setBold(true);
    Bold->setFont(font);
    font.setBold(false);
    font.setItalic(true);
    Italic->setFont(font);
    font.setItalic(false);
    font.setUnderline(true);
    Underline->setFont(font);
    connect(Bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    });
    connect(Italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        MergeFormat(format);
    });
    connect(Underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        MergeFormat(format);
    });
    // Unchecking either button resets to AlignNormal. A format holds one vertical alignment, so
    // checking Superscript drops Subscript, and ShowFormat then unchecks the other button.
    const auto vertical = [this](QTextCharFormat::VerticalAlignment alignment, bool on) {
        QTextCharFormat format;
        format.setVerticalAlignment(on ? alignment : QTextCharFormat::AlignNormal);
        MergeFormat(format);
    };
    connect(Superscript, &QAction::triggered, this,
            [vertical](bool on) { vertical(QTextCharFormat::AlignSuperScript, on); });
    connect(Subscript, &QAction::triggered, this,
            [vertical](bool on) { vertical(QTextCharFormat::AlignSubScript, on); });
    Edits.addSeparator();

    struct Alignment {
        const char* Name;
        const char* Text;
        const char* Hint;
        Qt::Alignment Value;
    };
    // AlignAbsolute keeps Left and Right on those sides in right-to-left text as well.
    const Alignment alignments[] = {
        {"AlignLeftBtn", "Left", "Align left", Qt::AlignLeft | Qt::AlignAbsolute},
        {"AlignCenterBtn", "Center", "Centre", Qt::AlignHCenter},
        {"AlignRightBtn", "Right", "Align right", Qt::AlignRight | Qt::AlignAbsolute},
        {"AlignJustifyBtn", "Justify", "Justify", Qt::AlignJustify},
    };
    // An action group is exclusive by default, so checking one alignment unchecks the others.
    auto* group = new QActionGroup(this);
    for (const Alignment& a : alignments) {
        QAction* action = AddCheck(Edits, QString::fromLatin1(a.Name), tr(a.Text), tr(a.Hint));
        // The data marks the alignment buttons. ShowFormat treats only the edit-bar actions with
        // valid data as alignments, and the other edit buttons have none.
        action->setData(static_cast<int>(a.Value));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, value = a.Value] { Text.setAlignment(value); });
    }
}

// With a selection, mergeCurrentCharFormat applies the format to it. Without one, it sets the
// format of the next typed text, and the word at the cursor is merged separately. Focus goes back
// to the editor so typing goes on.
void ReportEditBars::MergeFormat(const QTextCharFormat& format) {
    QTextCursor cursor = Text.textCursor();
    if (!cursor.hasSelection()) {
        // The word at the cursor, and the text typed there next.
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        // With the cursor in whitespace there is no word, and only the format for the next typed
        // text changes.
        if (word.hasSelection()) word.mergeCharFormat(format);
    }
    Text.mergeCurrentCharFormat(format);
    Text.setFocus();
}

// The dialog opens at the colour found at the cursor. When no colour is set, it opens at black for
// the font and white for the two backgrounds.
void ReportEditBars::PickColor(QAction* action) {
    QTextCursor cursor = Text.textCursor();
    QColor initial;
    if (action == FontColor) initial = cursor.charFormat().foreground().color();
    else if (action == BackgroundColor) initial = cursor.charFormat().background().color();
    else initial = cursor.blockFormat().background().color();
    if (!initial.isValid()) initial = action == FontColor ? QColor(Qt::black) : QColor(Qt::white);
    const std::optional<QColor> chosen = UiInteraction().Color(initial);
    // A cancelled or invalid choice changes nothing, and the swatch keeps its old colour.
    if (!chosen || !chosen->isValid()) return;
    action->setIcon(Swatch(*chosen));
    // The paragraph colour goes into the block format of the paragraphs the cursor or selection
    // touches, so the word rule of MergeFormat does not apply.
    if (action == ParagraphColor) {
        QTextBlockFormat block;
        block.setBackground(*chosen);
        cursor.mergeBlockFormat(block);
        return;
    }
    QTextCharFormat format;
    if (action == FontColor) format.setForeground(*chosen);
    else format.setBackground(*chosen);
    MergeFormat(format);
}

void ReportEditBars::ShowFormat() {
    const QTextCharFormat format = Text.currentCharFormat();
    const QStringList families = format.fontFamilies().toStringList();
    // An unset family list leaves the font list as it was. Likewise a size of 0 (unset) leaves the
    // size list showing its last size.
    if (!families.isEmpty()) {
        const QSignalBlocker block(FontName);
        FontName->setCurrentFont(QFont(families.front()));
    }
    if (format.fontPointSize() > 0) {
        const QSignalBlocker block(FontSize);
        FontSize->setCurrentText(QString::number(format.fontPointSize()));
    }
    // setChecked does not emit triggered, so showing the state never merges a format back. A
    // weight of 700 or more counts as bold: 600 shows unchecked, 900 checked.
    Bold->setChecked(format.fontWeight() >= QFont::Bold);
    Italic->setChecked(format.fontItalic());
    Underline->setChecked(format.fontUnderline());
    Superscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    Subscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const Qt::Alignment alignment = Text.alignment() & Qt::AlignHorizontal_Mask;
    for (QAction* action : Edits.actions()) {
        if (!action->data().isValid()) continue;
        const auto value = static_cast<Qt::Alignment>(action->data().toInt()) & Qt::AlignHorizontal_Mask;
        // AlignAbsolute is ignored when comparing. For example, a paragraph with plain AlignLeft
        // still checks the Left button, whose value is AlignLeft|AlignAbsolute.
        action->setChecked((value & ~Qt::AlignAbsolute) == (alignment & ~Qt::AlignAbsolute));
    }
}

void ReportEditBars::Find() {
    const std::optional<QString> wanted = UiInteraction().InputText(tr("Find"), tr("Find what:"), LastFind);
    // Cancelling, or an empty text, ends here and keeps the previous search text.
    if (!wanted || wanted->isEmpty()) return;
    LastFind = *wanted;
    // The search begins at the end of the cursor's selection, so repeating Find while the last
    // match is selected moves on to the next one. Without flags the search ignores case.
    QTextCursor found = Text.document()->find(LastFind, Text.textCursor());
    // With no match after the cursor, the search starts again from the beginning of the document.
    if (found.isNull()) found = Text.document()->find(LastFind, 0);
    if (found.isNull()) {
        UiInteraction().Message(tr("Find"), tr("\"%1\" was not found.").arg(LastFind), MessageIcon::Information,
                                MessageButtons::Ok);
        return;
    }
    Text.setTextCursor(found);
}

void ReportEditBars::Replace() {
    const std::optional<QString> wanted = UiInteraction().InputText(tr("Replace"), tr("Find what:"), LastFind);
    if (!wanted || wanted->isEmpty()) return;
    const std::optional<QString> replacement =
        UiInteraction().InputText(tr("Replace"), tr("Replace with:"), LastReplace);
    // Cancelling the second prompt keeps both remembered texts. An empty replacement is accepted
    // and deletes every match.
    if (!replacement) return;
    LastFind = *wanted;
    LastReplace = *replacement;
    QTextCursor edit(Text.document());
    // The edit block covers every insertText made by the search cursors below, so Undo takes back
    // the whole replacement in one step.
    edit.beginEditBlock();
    int count = 0;
    // Each search continues from the end of the text just inserted. Replacing "a" with "aa"
    // therefore does not match its own output again.
    for (QTextCursor found = Text.document()->find(LastFind, 0); !found.isNull();
         found = Text.document()->find(LastFind, found)) {
        found.insertText(LastReplace);
        ++count;
    }
    edit.endEditBlock();
    // A message appears only when nothing was replaced. After a replacement the number of matches
    // is not shown.
    if (count == 0) {
        UiInteraction().Message(tr("Replace"), tr("\"%1\" was not found.").arg(LastFind),
                                MessageIcon::Information, MessageButtons::Ok);
    }
}

}  // namespace quellix
