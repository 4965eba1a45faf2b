#pragma once

#include "results/ReportWriter.h"

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

class QTextDocument;
class QTextTable;

namespace quellix {

// Writes a report into a QTextDocument: the attributes become character formats, paragraphs and line
// feeds become text blocks, and report tables become text tables with borders per cell. Lengths in
// twips are converted to the document's units (pixels at 96 dpi, which the layout scales to the
// printer). A table is put into the document whole, when it ends. Write into a document that no view
// shows: a shown one is laid out again after every change.
class ReportDocumentWriter final : public ReportWriter {
  public:
    // Empties the document and gives it the report's default font; the writer then appends to it.
    explicit ReportDocumentWriter(QTextDocument& document);

    // The character format of an attribute: Arial (or the nearest sans-serif font); Normal 10 pt; Bold
    // 10 pt bold; Heading 12 pt bold blue; Banner 16 pt bold blue; Title 14 pt bold underlined red;
    // Default the document's default font, 11 pt, black.
    static QTextCharFormat Format(ReportAttribute attribute);
    static QFont DefaultFont();
    // The name a table was begun with, kept as a property of its format (empty for other formats).
    static QString TableName(const QTextTable& table);

    void NewParagraph() override;
    void SetAttribute(ReportAttribute attribute) override;
    void ResetAttribute() override;
    void SetAlignment(ReportAlignment alignment) override;
    void SetIndents(int firstLine, int left, int right) override;
    void WriteText(std::string_view text) override;
    void BeginTable(std::string_view name, int value1, int value2) override;
    void AddRow(const std::vector<ReportCell>& cells) override;
    void EndTable() override;
    void TrailingParagraph(int value1, int value2) override;

  private:
    // Appends a new block at the end with the paragraph format in force.
    void NewBlock();
    // Appends text to the cursor's block, a new block (in `block`) for every line feed.
    static void InsertLines(QTextCursor& cursor, std::string_view text, const QTextBlockFormat& block,
                            const QTextCharFormat& format);

    QTextDocument& Document;
    QTextCursor Cursor;
    QTextCharFormat Current;
    QTextBlockFormat Paragraph;  // alignment and indents of the current and the following blocks
    bool BlockUsed = false;      // the current block holds text, or is the spacer after a table
    bool Spacer = false;         // the current block is the empty paragraph after a table

    // The table begun and its rows so far; EndTable (or any writing that follows it) makes the table.
    std::vector<std::vector<ReportCell>> PendingRows;
    QString PendingName;
    int PendingPadding = 0;
};

}  // namespace quellix
