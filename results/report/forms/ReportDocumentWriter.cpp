#include "results/report/forms/ReportDocumentWriter.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QTextLength>
#include <QStringList>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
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

// The width of the text between the report's page margins: Letter, 40 pt left and right (pixels).
constexpr double kPageTextWidth = (8.5 * 72.0 - 80.0) * 96.0 / 72.0;

// The advance of a text in a character format, in document pixels (96 dpi) whatever the screen.
class TextMeasure {
  public:
    TextMeasure() : Device(1, 1, QImage::Format_Mono) {
        constexpr int kDotsPerMetre = 3780;  // 96 dpi
        Device.setDotsPerMeterX(kDotsPerMetre);
        Device.setDotsPerMeterY(kDotsPerMetre);
    }
    double Width(ReportAttribute attribute, const QString& text) {
        auto found = Metrics.find(attribute);
        if (found == Metrics.end())
            found = Metrics
                        .emplace(attribute,
                                 QFontMetricsF(ReportDocumentWriter::Format(attribute).font(), &Device))
                        .first;
        return found->second.horizontalAdvance(text);
    }

  private:
    QImage Device;
    std::map<ReportAttribute, QFontMetricsF> Metrics;
};

}  // namespace

// Columns of equal width, so that tables of the same kind line up one under the other: 15 % of the text
// width per column (the whole width from 7 columns on), or as much more as the widest column needs for
// its text. Where equal columns cannot hold the text on the page, each column gets what its lines need
// and the rest is shared; where the page cannot hold every line whole, each column gets at least its
// widest word (a number and its unit may then stand on two lines).
ReportDocumentWriter::TableWidths ReportDocumentWriter::ColumnWidths(
    const std::vector<std::vector<ReportCell>>& rows, bool header, double padding) {
    const std::size_t columns = rows.front().size();
    // What each column needs so that no line of its body cells is broken (Whole), and so that no word
    // of them is (Least), in pixels; a header may wrap between its words, so only they count.
    std::vector<double> whole(columns, 0.0);
    std::vector<double> least(columns, 0.0);
    TextMeasure measure;
    // The body's cells are measured from the longest text of a column on only: a shorter one of the
    // same characters is not wider (some thousand rows of numbers cost no more than a few).
    std::vector<std::size_t> longest(columns, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool head = header && r == 0;
        const std::size_t filled = std::min(columns, rows[r].size());
        for (std::size_t c = 0; c < filled; ++c) {
            const ReportCell& cell = rows[r][c];
            if (!head) {
                if (cell.Text.size() + 2 < longest[c]) continue;
                longest[c] = std::max(longest[c], cell.Text.size());
            }
            const QString text =
                QString::fromUtf8(cell.Text.data(), static_cast<qsizetype>(cell.Text.size()));
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                if (!head) whole[c] = std::max(whole[c], measure.Width(cell.Attribute, line));
                for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    least[c] = std::max(least[c], measure.Width(cell.Attribute, word));
            }
        }
    }
    // The padding on both sides, the borders and a little for pages narrower than Letter (A4).
    const double extra = padding + 2.0 * kBorderWidth + 1.0;
    constexpr double kSlack = 1.04;
    double widest = 0.0;
    double sumWhole = 0.0;
    double sumLeast = 0.0;
    for (std::size_t c = 0; c < columns; ++c) {
        least[c] = (least[c] + extra) * kSlack;
        whole[c] = std::max((whole[c] + extra) * kSlack, least[c]);
        widest = std::max(widest, whole[c]);
        sumWhole += whole[c];
        sumLeast += least[c];
    }
    const double n = static_cast<double>(columns);
    const double usual = std::min(100.0, 15.0 * n);
    const double equal = widest * n * 100.0 / kPageTextWidth;
    TableWidths widths;
    if (equal <= 100.0) {
        widths.Table = std::max(usual, std::ceil(equal));
        widths.Columns.assign(columns, 100.0 / n);
        return widths;
    }
    widths.Table = 100.0;
    const auto percent = [](double pixels) { return pixels * 100.0 / kPageTextWidth; };
    if (sumWhole <= kPageTextWidth) {
        const double left = (kPageTextWidth - sumWhole) / n;
        for (const double need : whole) widths.Columns.push_back(percent(need + left));
        return widths;
    }
    if (sumLeast < kPageTextWidth) {
        // What is left after the words goes to the columns by how much more their lines need.
        const double left = kPageTextWidth - sumLeast;
        const double more = sumWhole - sumLeast;
        for (std::size_t c = 0; c < columns; ++c)
            widths.Columns.push_back(percent(least[c] + left * (whole[c] - least[c]) / more));
        return widths;
    }
    for (const double need : least) widths.Columns.push_back(need * 100.0 / sumLeast);
    return widths;
}

ReportDocumentWriter::ReportDocumentWriter(QTextDocument& document, Progress progress)
    : Document(document), Told(std::move(progress)), Unwinding(std::uncaught_exceptions()) {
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
    // Also when a progress call threw: no more calls, which could throw again, and no table written
    // of the rows gathered, which can be many.
    Told = nullptr;
    if (std::uncaught_exceptions() > Unwinding) {
        PendingRows.clear();
        PendingHeader = false;
    }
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
    if (Told && PendingRows.size() % kRowsPerPiece == 0) Told(PendingRows.size());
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
    const TableWidths widths = ColumnWidths(pending, header, PendingPadding / kTwipsPerPixel);
    format.setWidth(QTextLength(QTextLength::PercentageLength, widths.Table));
    QList<QTextLength> constraints;
    for (double column : widths.Columns)
        constraints.append(QTextLength(QTextLength::PercentageLength, column));
    format.setColumnWidthConstraints(constraints);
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
        if (Told) Told(0);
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
