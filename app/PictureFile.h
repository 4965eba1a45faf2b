#pragma once

#include <QImage>
#include <QSize>

#include <filesystem>

namespace quellix {

// Reads a picture file for a symbol: bitmaps, GIF and icons through Qt's image readers; enhanced
// (.emf) and Windows (.wmf) metafiles drawn at drawSize on white. A null image when the file cannot
// be read (missing, damaged, or not a picture of the kind its name says).
QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize);

}  // namespace quellix
