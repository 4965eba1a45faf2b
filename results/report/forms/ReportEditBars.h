#pragma once

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace quellix {

// A text button of a report toolbar, named for tests, with its hint as tool tip and status tip.
QAction* AddReportButton(QToolBar& toolbar, const QString& objectName, const QString& text, const QString& hint);

// The editing and formatting commands of the report view, on two of its toolbars. On the edit bar:
// Undo ("UndoBtn"), Copy ("CopyBtn"), Cut ("CutBtn"), Paste ("PasteBtn"), Select All ("SelectAllBtn"),
// Find ("FindBtn"), Replace ("ReplaceBtn") and the four alignments ("AlignLeftBtn", "AlignCenterBtn",
// "AlignRightBtn", "AlignJustifyBtn"). On the format bar: the font name ("FontNameCombo") and size
// ("FontSizeCombo") lists, Font Colour ("FontColorBtn"), Background Colour ("BackgroundColorBtn"),
// Paragraph Colour ("ParagraphColorBtn"), Bold, Italic, Underline, Superscript and Subscript ("BoldBtn",
// "ItalicBtn", "UnderlineBtn", "SuperscriptBtn", "SubscriptBtn"). A character format applies to the
// selection, or without one to the word at the cursor; every change is one step of the document's
// undo. The colour pickers and the find and replace prompts go through the interaction service.
class ReportEditBars : public QObject {
    Q_OBJECT

  public:
    ReportEditBars(QTextEdit& text, QToolBar& edits, QToolBar& formats, QObject* parent);

    // Find: asks for the text and selects its next occurrence after the cursor, going on from the start
    // when there is none below.
    void Find();
    // Replace: asks for the text and its replacement and replaces every occurrence, as one edit.
    void Replace();

  private:
    void BuildFormatBar();
    // Merges the format into the selection (or the word at the cursor) as one undoable edit.
    void MergeFormat(const QTextCharFormat& format);
    void PickColor(QAction* action);
    // Shows the format at the cursor in the lists and check buttons.
    void ShowFormat();

    QTextEdit& Text;
    QToolBar& Edits;
    QToolBar& Formats;
    QFontComboBox* FontName = nullptr;
    QComboBox* FontSize = nullptr;
    QAction* Bold = nullptr;
    QAction* Italic = nullptr;
    QAction* Underline = nullptr;
    QAction* Superscript = nullptr;
    QAction* Subscript = nullptr;
    QAction* FontColor = nullptr;
    QAction* BackgroundColor = nullptr;
    QAction* ParagraphColor = nullptr;
    QString LastFind;
    QString LastReplace;
};

}  // namespace quellix
