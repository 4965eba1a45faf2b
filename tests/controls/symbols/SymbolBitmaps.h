#pragma once

// Symbol bitmaps for the GUI tests, written as BMP files as the bitmap editor writes them: black
// patterns on white, 40 x 40 pixels unless told otherwise.
#include <QImage>
#include <QPainter>
#include <QString>

#include <filesystem>
#include <functional>

namespace quellix::test {

inline void WriteBitmap(const std::filesystem::path& file, int width, int height,
                        const std::function<void(QPainter&)>& draw) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    }
    image.save(QString::fromStdString(file.string()), "BMP");
}

// Four patterns for the diagram: gravel (circles), clay (dashes), till (dots and ticks), gravel base
// (diagonal hatching).
inline void WriteDiagramSymbols(const std::filesystem::path& dir, const std::string& prefix) {
    WriteBitmap(dir / (prefix + "1.bmp"), 40, 40, [](QPainter& p) {
        p.drawEllipse(3, 3, 12, 9);
        p.drawEllipse(22, 6, 14, 11);
        p.drawEllipse(8, 22, 10, 12);
        p.drawEllipse(26, 26, 9, 8);
    });
    WriteBitmap(dir / (prefix + "2.bmp"), 40, 40, [](QPainter& p) {
        for (int y = 4; y < 40; y += 10) {
            p.drawLine(2, y, 16, y);
            p.drawLine(22, y + 5, 36, y + 5);
        }
    });
    WriteBitmap(dir / (prefix + "3.bmp"), 40, 40, [](QPainter& p) {
        for (int y = 5; y < 40; y += 10) {
            for (int x = 5; x < 40; x += 10) p.drawRect(x, y, 1, 1);
        }
        p.drawLine(10, 10, 14, 14);
        p.drawLine(30, 30, 34, 26);
    });
    WriteBitmap(dir / (prefix + "4.bmp"), 40, 40, [](QPainter& p) {
        for (int k = -40; k < 40; k += 8) p.drawLine(k, 40, k + 40, 0);
    });
}

}  // namespace quellix::test
