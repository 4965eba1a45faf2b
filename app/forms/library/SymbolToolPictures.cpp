/*
 * Draws the symbol bitmap editor's tool cursors and button icons at run time instead of loading
 * image files. Picture makes a transparent square pixmap and hands a painter to a drawing
 * function. Pencil, Eraser, Bucket and Plus take the side length and work out their points from
 * it, so the same shape serves both the 32-pixel cursors and the 24-pixel icons. SymbolToolCursor
 * places each cursor's hot spot on the working tip of its shape. Icons with no shared shape are
 * drawn inline, mostly with a 2-pixel black pen.
 */
#include "app/forms/library/SymbolToolPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <functional>

namespace quellix {
namespace {

// Each cursor is 32 pixels square and each icon 24; a shape's points are computed from whichever
// size is passed in.
constexpr int kCursorSize = 32;
constexpr int kIconSize = 24;

// A transparent square picture drawn by draw, antialiasing off so the lines stay crisp.
QPixmap Picture(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
    return pixmap;
}

// A pencil from the lower left (its tip at (1, size - 2)) to the upper right.
void Pencil(QPainter& p, int size) {
    const int s = size;
    const QPolygon body(
        {QPoint(1, s - 2), QPoint(4, s - 9), QPoint(s - 8, 3), QPoint(s - 3, 8), QPoint(8, s - 5)});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 220, 90));
    p.drawPolygon(body);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(1, s - 2), QPoint(3, s - 6), QPoint(5, s - 4)}));
}

// An eraser block standing on its lower left corner.
void Eraser(QPainter& p, int size) {
    const int s = size;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 150, 170));
    p.drawPolygon(
        QPolygon({QPoint(2, s - 9), QPoint(s / 2, 4), QPoint(s - 3, s / 2 - 4), QPoint(s / 2 - 4, s - 3)}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon(
        {QPoint(2, s - 9), QPoint(s / 4 + 2, s / 2 + 1), QPoint(s / 2, s - 7), QPoint(s / 2 - 4, s - 3)}));
}

// A tipped paint bucket pouring to the lower left (the drop's tip at (2, size - 2)).
void Bucket(QPainter& p, int size) {
    const int s = size;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon(
        {QPoint(s / 3, s / 3), QPoint(s / 2 + 2, 3), QPoint(s - 3, s / 2 - 2), QPoint(s / 2 + 1, s - 6)}));
    p.setBrush(Qt::black);
    QPainterPath drop;
    drop.moveTo(s / 3, s / 3);
    drop.lineTo(4, s / 2 + 4);
    drop.lineTo(2, s - 2);
    drop.lineTo(7, s / 2 + 6);
    drop.closeSubpath();
    p.drawPath(drop);
}

void Plus(QPainter& p, int size) {
    // For a 32-pixel cursor c is 15, so both arms run from 2 to 28 and cross at (15, 15).
    const int c = size / 2 - 1;
    // The wide white strokes go down first and the thin black ones on top, which leaves the cross
    // with a white outline so it stays visible over black pixels.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(c, 2, c, size - 4);
    p.drawLine(2, c, size - 4, c);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(c, 2, c, size - 4);
    p.drawLine(2, c, size - 4, c);
}

}  // namespace

QCursor SymbolToolCursor(ToolCursor cursor) {
    const int s = kCursorSize;
    switch (cursor) {
        case ToolCursor::Fill:
            // The hot spot (2, 30) is the tip of the drop, so a fill starts at the pixel under the
            // tip.
            return QCursor(Picture(s, [](QPainter& p) { Bucket(p, kCursorSize); }), 2, s - 2);
        case ToolCursor::Plus:
            // The hot spot is where the arms cross, (15, 15) for 32 pixels.
            return QCursor(Picture(s, [](QPainter& p) { Plus(p, kCursorSize); }), s / 2 - 1, s / 2 - 1);
        case ToolCursor::Draw:
            // The hot spot (1, 30) is the pencil's tip, the first point of its body.
            return QCursor(Picture(s, [](QPainter& p) { Pencil(p, kCursorSize); }), 1, s - 2);
        case ToolCursor::Erase:
            // The hot spot (4, 24) lies just inside the eraser's lower left corner at (2, 23).
            return QCursor(Picture(s, [](QPainter& p) { Eraser(p, kCursorSize); }), 4, s - 8);
    }
    // Reached only for a value that is none of the four enumerators; this gives the default
    // cursor.
    return QCursor();
}

QIcon SymbolToolIcon(ToolIcon icon) {
    const int s = kIconSize;
    // Every icon body goes through this lambda, so each icon comes out 24 pixels square on a
    // transparent ground.
    const auto draw = [&](const std::function<void(QPainter&)>& body) { return QIcon(Picture(s, body)); };
    const QPen pen(Qt::black, 2);
    switch (icon) {
        case ToolIcon::Undo:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                // Qt measures arc angles in sixteenths of a degree: the arc starts at the top
                // (90°) and sweeps 200° clockwise, because the sweep is negative.
                p.drawArc(QRect(5, 6, 14, 12), 90 * 16, -200 * 16);
                p.setBrush(Qt::black);
                // The filled triangle is the arrowhead at the arc's upper left end, pointing left.
                p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(10, 3), QPoint(10, 11)}));
            });
        case ToolIcon::Rectangle:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                p.drawRect(4, 6, 16, 12);
            });
        case ToolIcon::FilledRectangle:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                p.setBrush(Qt::black);
                p.drawRect(4, 6, 16, 12);
            });
        case ToolIcon::Ellipse:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                p.drawEllipse(3, 5, 18, 14);
            });
        case ToolIcon::FilledEllipse:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                p.setBrush(Qt::black);
                p.drawEllipse(3, 5, 18, 14);
            });
        case ToolIcon::Line:
            return draw([&](QPainter& p) {
                p.setPen(pen);
                p.drawLine(4, 19, 19, 4);
            });
        case ToolIcon::Curve:
            return draw([](QPainter& p) { Pencil(p, kIconSize); });
        case ToolIcon::Erase:
            return draw([](QPainter& p) { Eraser(p, kIconSize); });
        case ToolIcon::Fill:
            return draw([](QPainter& p) { Bucket(p, kIconSize); });
        case ToolIcon::Clear:
            return draw([](QPainter& p) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::white);
                p.drawPolygon(
                    QPolygon({QPoint(5, 2), QPoint(14, 2), QPoint(19, 7), QPoint(19, 21), QPoint(5, 21)}));
                // The polyline draws the folded corner cut off the page's upper right.
                p.drawPolyline(QPolygon({QPoint(14, 2), QPoint(14, 7), QPoint(19, 7)}));
            });
        case ToolIcon::Import:
            return draw([](QPainter& p) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(QColor(240, 200, 90));
                p.drawPolygon(QPolygon({QPoint(2, 7), QPoint(8, 7), QPoint(10, 9), QPoint(21, 9),
                                        QPoint(21, 20), QPoint(2, 20)}));
                p.setPen(QPen(Qt::black, 2));
                // A downward arrow whose point (12, 14) lands inside the folder.
                p.drawLine(12, 2, 12, 14);
                p.drawLine(8, 10, 12, 14);
                p.drawLine(16, 10, 12, 14);
            });
    }
    // Reached only for a value outside the enumeration; this returns an empty icon.
    return QIcon();
}

}  // namespace quellix
