#include "controls/symbols/forms/SymbolDrawing.h"

#include "controls/forms/QtPen.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>

namespace quellix {
namespace {

// Up to this many tiles are drawn one by one, each stretched from the bitmap; beyond it (tiles of a
// few pixels over a large area) the area is filled with a brush of one scaled tile, which draws the
// same pixels without a draw call per tile.
constexpr long long kMaxSingleTiles = 4096;

QImage Recoloured(const QImage& source, TColor foreground, TColor background) {
    QImage work = source.convertToFormat(QImage::Format_RGB32);
    const QRgb fg = ToQColor(foreground).rgb();
    const QRgb bg = ToQColor(background).rgb();
    for (int y = 0; y < work.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const QRgb p = line[x];
            line[x] = (qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255) ? bg : fg;
        }
    }
    return work;
}

// A tile side in whole device units: the bitmap's side times the factors, truncated, at least 1.
int TileSide(int bitmapSide, double factor) {
    const double side = bitmapSide * factor;
    if (!(side >= 1.0)) return 1;
    return side >= 1e9 ? 1000000000 : static_cast<int>(side);
}

}  // namespace

bool DrawSymbolBitmap(QPainter& painter, const std::filesystem::path& file, const QRect& area,
                      TColor foreground, TColor background, double fillSize, double scaleX, double scaleY,
                      bool tileAcross, bool tileDown, bool recolour, const QPainterPath* region) {
    const QImage source(QString::fromStdString(file.string()));
    if (source.isNull() || source.width() == 0 || source.height() == 0) return false;
    const QImage work =
        recolour ? Recoloured(source, foreground, background) : source.convertToFormat(QImage::Format_RGB32);
    if (area.isEmpty()) return true;

    if (!(fillSize > 0.0) || !std::isfinite(fillSize)) fillSize = 1.0;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (region != nullptr) painter.setClipPath(*region, Qt::IntersectClip);
    painter.setClipRect(area, Qt::IntersectClip);

    const int tw = TileSide(work.width(), fillSize * scaleX);
    const int th = TileSide(work.height(), fillSize * scaleY);
    if (!tileAcross && !tileDown) {
        painter.drawImage(area, work);
    } else {
        const int stepX = tileAcross ? tw : area.width();
        const int stepY = tileDown ? th : area.height();
        const long long across = (area.width() + stepX - 1LL) / stepX;
        const long long down = (area.height() + stepY - 1LL) / stepY;
        if (across * down <= kMaxSingleTiles) {
            for (long long i = 0; i < across; ++i) {
                for (long long j = 0; j < down; ++j) {
                    const QRect tile(area.left() + static_cast<int>(i * stepX),
                                     area.top() + static_cast<int>(j * stepY), stepX, stepY);
                    painter.drawImage(tile, work);
                }
            }
        } else {
            const QImage tile = work.scaled(stepX, stepY, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            painter.setBrushOrigin(area.topLeft());
            painter.fillRect(area, QBrush(tile));
        }
    }
    painter.restore();
    return true;
}

}  // namespace quellix
