#include "results/forms/ReportDocumentWriter.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextLength>
#include <QStringList>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <algorithm>
#include <utility>

namespace quellix {
namespace {

// Document lengths are pixels at 96 dpi: 1440 twips per inch / 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kBorderWidth = 1.0;
constexpr int kTableNameProperty = QTextFormat::UserProperty + 1;
constexpr int kContinuedProperty = QTextFormat::UserProperty + 2;
// Arial, or a font of the same widths where it is not installed; the wide default sans-serif fonts
// break the table headers inside words.
const QStringList kFontFamilies = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};

Qt::Alignment ToQt(ReportAlignment alignment) {
    switch (alignment) {
        case ReportAlignment::Center:
            return Qt::AlignHCenter;
        case ReportAlignment::Justified:
            return Qt::AlignJustify;
        case ReportAlignment::Left:
            break;
    }
    return Qt::AlignLeft;
}

QTextTableCellFormat CellFormat(unsigned borders) {
    const bool enabled = (borders & ReportBorderEnabled) != 0;
    const bool box = enabled && (borders & ReportBorderBox) != 0;
    const auto side = [&](ReportBorder bit) { return enabled && (box || (borders & bit) != 0); };
    const QBrush black(Qt::black);
    QTextTableCellFormat format;
    const auto set = [&](bool on, auto setWidth, auto setStyle, auto setBrush) {
        (format.*setWidth)(on ? kBorderWidth : 0.0);
        (format.*setStyle)(on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        (format.*setBrush)(black);
    };
    set(side(ReportBorderTop), &QTextTableCellFormat::setTopBorder, &QTextTableCellFormat::setTopBorderStyle,
        &QTextTableCellFormat::setTopBorderBrush);
    set(side(ReportBorderBottom), &QTextTableCellFormat::setBottomBorder,
        &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setBottomBorderBrush);
    set(side(ReportBorderLeft), &QTextTableCellFormat::setLeftBorder,
        &QTextTableCellFormat::setLeftBorderStyle, &QTextTableCellFormat::setLeftBorderBrush);
    set(side(ReportBorderRight), &QTextTableCellFormat::setRightBorder,
        &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setRightBorderBrush);
    return format;
}

}  // namespace

ReportDocumentWriter::ReportDocumentWriter(QTextDocument& document, std::function<void()> progress)
    : Document(document), Progress(std::move(progress)) {
    Document.clear();
    Document.setUndoRedoEnabled(false);
    Document.setDefaultFont(DefaultFont());
    Cursor = QTextCursor(&Document);
    // One edit for the whole report: the document otherwise looks over all its frames after every
    // table inserted, which makes a report of many tables quadratic.
    Cursor.beginEditBlock();
    Current = Format(ReportAttribute::Default);
    Cursor.setBlockFormat(Paragraph);
    Cursor.setBlockCharFormat(Current);
}

ReportDocumentWriter::~ReportDocumentWriter() {
    // Also when a progress call threw: no more calls, which could throw again.
    Progress = nullptr;
    Finish();
}

void ReportDocumentWriter::Finish() {
    if (Finished) return;
    EndTable();
    Cursor.endEditBlock();
    Finished = true;
}

QFont ReportDocumentWriter::DefaultFont() {
    QFont font;
    font.setFamilies(kFontFamilies);
    font.setPointSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QTextCharFormat ReportDocumentWriter::Format(ReportAttribute attribute) {
    QTextCharFormat format;
    format.setFontFamilies(kFontFamilies);
    format.setFontStyleHint(QFont::SansSerif);
    format.setFontWeight(QFont::Normal);
    format.setFontUnderline(false);
    format.setForeground(QColor(Qt::black));
    switch (attribute) {
        case ReportAttribute::Default:
            format.setFontPointSize(11);
            break;
        case ReportAttribute::Normal:
            format.setFontPointSize(10);
            break;
        case ReportAttribute::Bold:
            format.setFontPointSize(10);
            format.setFontWeight(QFont::Bold);
            break;
        case ReportAttribute::Heading:
            format.setFontPointSize(12);
            format.setFontWeight(QFont::Bold);
            format.setForeground(QColor(Qt::blue));
            break;
        case ReportAttribute::Banner:
            format.setFontPointSize(16);
            format.setFontWeight(QFont::Bold);
            format.setForeground(QColor(Qt::blue));
            break;
        case ReportAttribute::Title:
            format.setFontPointSize(14);
            format.setFontWeight(QFont::Bold);
            format.setFontUnderline(true);
            format.setForeground(QColor(Qt::red));
            break;
    }
    return format;
}

QString ReportDocumentWriter::TableName(const QTextTable& table) {
    return table.format().property(kTableNameProperty).toString();
}

bool ReportDocumentWriter::ContinuesTable(const QTextTable& table) {
    return table.format().boolProperty(kContinuedProperty);
}

void ReportDocumentWriter::NewParagraph() {
    EndTable();
    if (BlockUsed) {
        NewBlock();
        return;
    }
    // The current block is still empty (the document's first, or the one after a table): it becomes the
    // new paragraph, so that no blank line is left before it.
    Cursor.movePosition(QTextCursor::End);
    Cursor.setBlockFormat(Paragraph);
    Cursor.setBlockCharFormat(Current);
}

void ReportDocumentWriter::NewBlock() {
    Cursor.movePosition(QTextCursor::End);
    Cursor.insertBlock(Paragraph, Current);
    BlockUsed = false;
    Spacer = false;
}

void ReportDocumentWriter::SetAttribute(ReportAttribute attribute) {
    Current = Format(attribute);
}

void ReportDocumentWriter::ResetAttribute() {
    Current = Format(ReportAttribute::Default);
}

void ReportDocumentWriter::SetAlignment(ReportAlignment alignment) {
    EndTable();
    Paragraph.setAlignment(ToQt(alignment));
    if (Spacer) return;
    Cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = Cursor.blockFormat();
    block.setAlignment(ToQt(alignment));
    Cursor.setBlockFormat(block);
}

void ReportDocumentWriter::SetIndents(int firstLine, int left, int right) {
    EndTable();
    Paragraph.setTextIndent(firstLine / kTwipsPerPixel);
    Paragraph.setLeftMargin(left / kTwipsPerPixel);
    Paragraph.setRightMargin(right / kTwipsPerPixel);
    if (Spacer) return;
    Cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = Cursor.blockFormat();
    block.setTextIndent(Paragraph.textIndent());
    block.setLeftMargin(Paragraph.leftMargin());
    block.setRightMargin(Paragraph.rightMargin());
    Cursor.setBlockFormat(block);
}

void ReportDocumentWriter::WriteText(std::string_view text) {
    EndTable();
    if (text.empty()) return;
    if (Spacer) NewBlock();
    Cursor.movePosition(QTextCursor::End);
    InsertLines(Cursor, text, Paragraph, Current);
    BlockUsed = true;
}

void ReportDocumentWriter::InsertLines(QTextCursor& cursor, std::string_view text,
                                       const QTextBlockFormat& block, const QTextCharFormat& format) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty())
            cursor.insertText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), format);
        if (end == std::string_view::npos) break;
        cursor.insertBlock(block, format);
        start = end + 1;
    }
}

void ReportDocumentWriter::BeginTable(std::string_view name, int value1, int /*value2*/) {
    EndTable();
    PendingName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    PendingPadding = value1;
}

void ReportDocumentWriter::AddRow(const std::vector<ReportCell>& cells) {
    if (cells.empty()) return;
    PendingRows.push_back(cells);
}

void ReportDocumentWriter::AddHeaderRow(const std::vector<ReportCell>& cells) {
    if (cells.empty()) return;
    PendingHeader = PendingRows.empty();
    PendingRows.push_back(cells);
}

// The rows gathered since BeginTable become one table (in pieces, see the class), each piece made with
// all its rows at once: a table that grows row by row is indexed again after every row, which makes a
// long one quadratic.
void ReportDocumentWriter::EndTable() {
    if (PendingRows.empty()) return;
    // Columns of equal width, so that tables of the same kind line up one under the other; a table
    // takes 15 % of the text width per column, the whole width from 7 columns on.
    // Taken out first: a progress call that throws leaves no table to be written again.
    const std::vector<std::vector<ReportCell>> pending = std::move(PendingRows);
    PendingRows.clear();
    const bool header = std::exchange(PendingHeader, false);
    const int columns = static_cast<int>(pending.front().size());
    const int rows = static_cast<int>(pending.size());
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(PendingPadding / 2.0 / kTwipsPerPixel);
    format.setAlignment(Qt::AlignHCenter);
    format.setWidth(QTextLength(QTextLength::PercentageLength, std::min(100, 15 * columns)));
    format.setColumnWidthConstraints(
        QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
    format.setProperty(kTableNameProperty, PendingName);
    if (Spacer) NewBlock();
    // A header row is a piece of its own with the first body row, which the layout keeps on one page
    // (a header row counted as such moves to the next page with the row under it). The layout would
    // also repeat it at the top of every page its piece reaches: with one body row there is none.
    const int firstPiece = header ? std::min(2, rows) : std::min(kRowsPerPiece, rows);
    for (int first = 0, count = firstPiece; first < rows;
         first += count, count = std::min(kRowsPerPiece, rows - first)) {
        if (first > 0) format.setProperty(kContinuedProperty, true);
        format.setHeaderRowCount(first == 0 && header && count > 1 ? 1 : 0);
        // At the end of the document, which is the empty block after the piece before: the next piece
        // follows that one with no block between them.
        Cursor.movePosition(QTextCursor::End);
        QTextTable* table = Cursor.insertTable(count, columns, format);
        for (int row = 0; row < count; ++row) {
            const std::vector<ReportCell>& cells = pending[static_cast<std::size_t>(first + row)];
            const int filled = std::min(columns, static_cast<int>(cells.size()));
            for (int c = 0; c < filled; ++c) {
                const ReportCell& cell = cells[static_cast<std::size_t>(c)];
                QTextTableCell tableCell = table->cellAt(row, c);
                QTextBlockFormat block;
                block.setAlignment(ToQt(cell.Alignment));
                const QTextCharFormat charFormat = Format(cell.Attribute);
                QTextCursor inCell = tableCell.firstCursorPosition();
                inCell.setBlockFormat(block);
                InsertLines(inCell, cell.Text, block, charFormat);
                // The cell's format is also the character format of its first block, which sets the
                // height of an empty cell: it carries the font as well as the borders.
                QTextTableCellFormat cellFormat = CellFormat(cell.Borders);
                cellFormat.merge(charFormat);
                tableCell.setFormat(cellFormat);
            }
        }
        if (Progress) Progress();
    }
    // Qt keeps an empty block after every table; the text that follows starts there.
    Cursor.movePosition(QTextCursor::End);
    Cursor.setBlockFormat(Paragraph);
    Cursor.setBlockCharFormat(Current);
    BlockUsed = false;
    Spacer = false;
}

void ReportDocumentWriter::TrailingParagraph(int /*value1*/, int value2) {
    EndTable();
    if (BlockUsed) NewBlock();
    // An empty paragraph of fixed height; text that follows starts a block of its own.
    Cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = Paragraph;
    block.setLineHeight(value2 / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    Cursor.setBlockFormat(block);
    BlockUsed = true;
    Spacer = true;
}

}  // namespace quellix
