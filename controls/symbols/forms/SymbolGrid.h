#pragma once

#include "controls/symbols/SymbolLibrary.h"
#include "model/records/Color.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QPainter;

namespace quellix {

// The grid of symbol cells of the symbol picker and of the layer and boundary dialogs: 6 columns by 3
// rows of 48 x 48 pixel cells with 1-pixel grid lines, no fixed cells, no scroll bars. A left press
// selects the cell under the pointer, and the arrow keys move the selection. The owner draws the
// symbols (OnDrawCell, usually with DrawSymbolCell) after the grid has drawn the cell's background
// and selection.
class TSymbolGrid : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kCellSize = 48;
    static constexpr int kLineWidth = 1;

    explicit TSymbolGrid(QWidget* parent = nullptr);

    // The selected cell; nullopt when none is (a symbol number beyond the grid).
    std::optional<SymbolCell> Selection() const { return Selected; }
    void SetSelection(std::optional<SymbolCell> cell);

    // The rectangle of a cell, in the grid's coordinates; the cell under a point, if any.
    QRect CellRect(SymbolCell cell) const;
    std::optional<SymbolCell> CellAt(QPoint point) const;

    // Draws one cell's content: (painter, cell, the cell's rectangle).
    std::function<void(QPainter&, SymbolCell, const QRect&)> OnDrawCell;

    QSize sizeHint() const override;

  signals:
    // A mouse button, any of them, was released over a cell.
    void CellMouseUp(int row, int column);
    // The pointer moved over a cell.
    void CellMouseMove(int row, int column);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::optional<SymbolCell> Selected = SymbolCell{0, 0};
};

// What the three dialogs draw in a symbol cell: the symbol file of slot `symbolNumber` of library
// `prefix` in bitmapDir, recoloured with foreground and background and stretched once into the cell
// shrunk by 4 pixels on every side. A missing file leaves the cell empty.
void DrawSymbolCell(QPainter& painter, const QRect& cell, const std::filesystem::path& bitmapDir,
                    const std::string& prefix, int symbolNumber, TColor foreground, TColor background);

}  // namespace quellix
