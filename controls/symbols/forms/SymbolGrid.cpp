// The grid of symbol cells, and a library's symbol drawn into one cell.
#include "controls/symbols/forms/SymbolGrid.h"

#include "controls/symbols/forms/SymbolDrawing.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <system_error>

namespace quellix {

namespace {
// Each cell is followed by one grid line, so cell c starts at kLineWidth + c × kPitch.
constexpr int kPitch = TSymbolGrid::kCellSize + TSymbolGrid::kLineWidth;
}  // namespace

TSymbolGrid::TSymbolGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("SymbolGrid");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

QSize TSymbolGrid::sizeHint() const {
    // The extra kLineWidth closes the right and bottom borders after the last cell.
    return QSize(kSymbolGridColumns * kPitch + kLineWidth, kSymbolGridRows * kPitch + kLineWidth);
}

void TSymbolGrid::SetSelection(std::optional<SymbolCell> cell) {
    // A cell outside the grid is cleared rather than clamped, so no cell is shown as selected.
    if (cell && (cell->Row < 0 || cell->Row >= kSymbolGridRows || cell->Column < 0 ||
                 cell->Column >= kSymbolGridColumns)) {
        cell.reset();
    }
    Selected = cell;
    update();
}

QRect TSymbolGrid::CellRect(SymbolCell cell) const {
    return QRect(kLineWidth + cell.Column * kPitch, kLineWidth + cell.Row * kPitch, kCellSize, kCellSize);
}

std::optional<SymbolCell> TSymbolGrid::CellAt(QPoint point) const {
    // Needed because integer division truncates toward zero: without it, x = -1 would map to
    // column 0.
    if (point.x() < 0 || point.y() < 0) return std::nullopt;
    // A point on the line to the left of or above a cell maps to that cell. Points on the final
    // border compute to column 6 or row 3 and are refused below.
    const SymbolCell cell{point.y() / kPitch, point.x() / kPitch};
    if (cell.Row >= kSymbolGridRows || cell.Column >= kSymbolGridColumns) return std::nullopt;
    return cell;
}

void TSymbolGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The Mid colour shows only in the lines between the cells, which the cell fills do not cover.
    painter.fillRect(rect(), palette().color(QPalette::Mid));
    for (int row = 0; row < kSymbolGridRows; ++row) {
        for (int column = 0; column < kSymbolGridColumns; ++column) {
            const SymbolCell cell{row, column};
            const QRect r = CellRect(cell);
            const bool selected = Selected && *Selected == cell;
            painter.fillRect(r, palette().color(selected ? QPalette::Highlight : QPalette::Base));
            // Called after the fill, so the symbol is drawn over the cell's background or
            // highlight.
            if (OnDrawCell) OnDrawCell(painter, cell, r);
        }
    }
}

void TSymbolGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only the left button selects a cell. Release and move events are sent for any button,
        // and with mouse tracking on, moves are sent even with no button held.
        if (std::optional<SymbolCell> cell = CellAt(event->position().toPoint())) SetSelection(cell);
    }
    QWidget::mousePressEvent(event);
}

void TSymbolGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (std::optional<SymbolCell> cell = CellAt(event->position().toPoint()))
        emit CellMouseUp(cell->Row, cell->Column);
    QWidget::mouseReleaseEvent(event);
}

void TSymbolGrid::mouseMoveEvent(QMouseEvent* event) {
    if (std::optional<SymbolCell> cell = CellAt(event->position().toPoint())) {
        emit CellMouseMove(cell->Row, cell->Column);
    }
    QWidget::mouseMoveEvent(event);
}

void TSymbolGrid::keyPressEvent(QKeyEvent* event) {
    // With nothing selected, arrow keys start from the first cell: Right selects row 0, column 1.
    SymbolCell cell = Selected.value_or(SymbolCell{0, 0});
    switch (event->key()) {
        case Qt::Key_Left:
            // Movement stops at the edges and does not wrap.
            cell.Column = std::max(0, cell.Column - 1);
            break;
        case Qt::Key_Right:
            cell.Column = std::min(kSymbolGridColumns - 1, cell.Column + 1);
            break;
        case Qt::Key_Up:
            cell.Row = std::max(0, cell.Row - 1);
            break;
        case Qt::Key_Down:
            cell.Row = std::min(kSymbolGridRows - 1, cell.Row + 1);
            break;
        default:
            // Other keys go to the base class and leave the selection unchanged.
            QWidget::keyPressEvent(event);
            return;
    }
    SetSelection(cell);
}

void DrawSymbolCell(QPainter& painter, const QRect& cell, const std::filesystem::path& bitmapDir,
                    const std::string& prefix, int symbolNumber, TColor foreground, TColor background) {
    // The prefix's numbered file is used whatever the slot's description says.
    const std::optional<std::filesystem::path> file = SymbolFileName(bitmapDir, prefix, symbolNumber);
    std::error_code error;
    // A refused prefix or a missing file leaves the cell empty. The error_code overload reports
    // problems through error instead of throwing.
    if (!file || !std::filesystem::is_regular_file(*file, error)) return;
    // The bitmap is stretched once over the cell, shrunk by 4 pixels on each side, and recoloured
    // with fill size and scales of 1.
    DrawSymbolBitmap(painter, *file, ToQRect(InflatedRect(FromQRect(cell), -4, -4)), foreground, background,
                     1.0, 1.0, 1.0, false, false, true);
}

}  // namespace quellix
