#pragma once

#include <QImage>
#include <QSize>

#include <filesystem>
#include <string>

namespace quellix {

// Reads a picture file for a symbol: bitmaps, GIF and icons through Qt's image readers; enhanced
// (.emf) and Windows (.wmf) metafiles checked here, converted by the decoder program
// (platform/DecoderProcess.h) and drawn at drawSize on white. A null image when the file cannot be
// read (missing, damaged, or not a picture of the kind its name says); then reason, when given, is
// set to why, completing "The file X cannot be read: ".
QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize, std::string* reason = nullptr);

}  // namespace quellix
