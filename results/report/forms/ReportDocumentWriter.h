#pragma once

#include "results/report/ReportWriter.h"

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <functional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace quellix {

// Writes a report into a QTextDocument: the attributes become character formats, paragraphs and line
// feeds become text blocks, and report tables become text tables with borders per cell. Lengths in
// twips are converted to the document's units (pixels at 96 dpi, which the layout scales to the
// printer). A table is put into the document when it ends, in pieces of at most kRowsPerPiece rows
// (a header row and the first body row are a piece of their own) that follow each other directly: the
// pieces have the same columns, widths and name, so the printed and saved table looks as one, while the
// layout handles each piece on its own (the text layout treats a table as one unit, and its cost per
// row grows with the rows of the table). The whole report is one edit of the document, which is indexed
// and reported changed once, at Finish. Write into a document that no view shows: a shown one is laid
// out again after every change.
class ReportDocumentWriter final : public ReportWriter {
  public:
    static constexpr int kRowsPerPiece = 100;

    // Called with the rows of the open table gathered and not yet written: after every kRowsPerPiece
    // rows gathered, and with 0 after every table piece written. A long report can let the event loop
    // run there, or stop by throwing; Finish then writes the rows gathered as the table.
    using Progress = std::function<void(std::size_t gathered)>;

    // Empties the document and gives it the report's default font; the writer then appends to it.
    explicit ReportDocumentWriter(QTextDocument& document, Progress progress = {});
    // Finishes the document when Finish was not called; a writer left by an exception drops the table
    // it had not written (the report is abandoned).
    ~ReportDocumentWriter() override;
    ReportDocumentWriter(const ReportDocumentWriter&) = delete;
    ReportDocumentWriter& operator=(const ReportDocumentWriter&) = delete;

    // Writes the table still open and ends the edit; nothing can be written afterwards.
    void Finish();

    // The character format of an attribute: Arial (or the nearest sans-serif font); Normal 10 pt; Bold
    // 10 pt bold; Heading 12 pt bold blue; Banner 16 pt bold blue; Title 14 pt bold underlined red;
    // Default the document's default font, 11 pt, black.
    static QTextCharFormat Format(ReportAttribute attribute);
    static QFont DefaultFont();
    // The name a table was begun with, kept as a property of its format (empty for other formats).
    static QString TableName(const QTextTable& table);
    // True for the second and later pieces of a long table: they go on with the table before them.
    static bool ContinuesTable(const QTextTable& table);

    void NewParagraph() override;
    void SetAttribute(ReportAttribute attribute) override;
    void ResetAttribute() override;
    void SetAlignment(ReportAlignment alignment) override;
    void SetIndents(int firstLine, int left, int right) override;
    void WriteText(std::string_view text) override;
    void BeginTable(std::string_view name, int value1, int value2) override;
    void AddRow(const std::vector<ReportCell>& cells) override;
    void AddHeaderRow(const std::vector<ReportCell>& cells) override;
    void EndTable() override;
    void TrailingParagraph(int value1, int value2) override;

    // The width of a table and of its columns, in per cent of the text width and of the table's width.
    struct TableWidths {
        double Table = 0.0;
        std::vector<double> Columns;
    };
    // The widths for the rows of a table (the first the header row when `header`) whose cells have
    // `padding` pixels between their text and their borders, left and right together.
    static TableWidths ColumnWidths(const std::vector<std::vector<ReportCell>>& rows, bool header,
                                    double padding);

  private:
    // Appends a new block at the end with the paragraph format in force.
    void NewBlock();
    // Appends text to the cursor's block, a new block (in `block`) for every line feed.
    static void InsertLines(QTextCursor& cursor, std::string_view text, const QTextBlockFormat& block,
                            const QTextCharFormat& format);

    QTextDocument& Document;
    Progress Told;
    int Unwinding = 0;  // the exceptions in flight when the writer was made
    bool Finished = false;
    QTextCursor Cursor;
    QTextCharFormat Current;
    QTextBlockFormat Paragraph;  // alignment and indents of the current and the following blocks
    bool BlockUsed = false;      // the current block holds text, or is the spacer after a table
    bool Spacer = false;         // the current block is the empty paragraph after a table

    // The table begun and its rows so far; EndTable (or any writing that follows it) makes the table.
    std::vector<std::vector<ReportCell>> PendingRows;
    bool PendingHeader = false;  // the first of PendingRows is the table's header row
    QString PendingName;
    int PendingPadding = 0;
};

}  // namespace quellix
