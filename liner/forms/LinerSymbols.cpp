// The symbol pictures of the liner editors' tabs: the picture with its button, and a symbol drawn into it.
#include "liner/forms/LinerSymbols.h"

#include "controls/symbols/SymbolLibrary.h"
#include "controls/symbols/forms/SymbolDrawing.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <system_error>

namespace quellix {

namespace {

// The pictures show a symbol at the size of the symbol grids' cells.
constexpr int kPictureSize = 64;

}  // namespace

TLinerSymbolPicture MakeLinerSymbolPicture(QWidget& parent, QBoxLayout& row, const QString& pictureName,
                                           const QString& buttonName) {
    TLinerSymbolPicture symbol;
    symbol.Picture = new QLabel(&parent);
    symbol.Picture->setObjectName(pictureName);
    // The picture is fixed at kPictureSize square; DrawLinerSymbol later paints an image the size
    // of the picture.
    symbol.Picture->setFixedSize(kPictureSize, kPictureSize);
    symbol.Picture->setFrameShape(QFrame::Box);
    symbol.Button = new QPushButton("Change Symbol", &parent);
    symbol.Button->setObjectName(buttonName);
    // With autoDefault off, giving this button focus does not make it the dialog's default for
    // Enter.
    symbol.Button->setAutoDefault(false);
    auto* column = new QVBoxLayout;
    column->addWidget(symbol.Picture, 0, Qt::AlignHCenter);
    column->addWidget(symbol.Button);
    column->addStretch(1);
    row.addLayout(column);
    return symbol;
}

bool DrawLinerSymbol(QLabel& picture, const std::filesystem::path& bitmapDir, const std::string& library,
                     int code, TColor foreground, TColor background) {
    const std::optional<std::filesystem::path> file = SymbolFileName(bitmapDir, library, code);
    std::error_code error;
    // The error_code overload turns a filesystem failure into a false result instead of an
    // exception.
    if (!file || !std::filesystem::is_regular_file(*file, error)) return false;
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool drawn = DrawSymbolBitmap(painter, *file, image.rect(), foreground, background, 1.0, 1.0, 1.0,
                                        false, false, true);
    // The painter is ended before the image is turned into a pixmap.
    painter.end();
    // A failed draw returns before setPixmap, so the picture keeps its old pixmap.
    if (!drawn) return false;
    picture.setPixmap(QPixmap::fromImage(image));
    return true;
}

}  // namespace quellix
