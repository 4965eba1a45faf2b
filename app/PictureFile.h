#pragma once

#include <QImage>
#include <QSize>

#include <filesystem>
#include <string>

namespace quellix {

class WorkProgress;

// Reads a picture file for a symbol: bitmaps, GIF and icons through Qt's image readers; enhanced
// (.emf) and Windows (.wmf) metafiles checked here, converted and drawn at drawSize on white by the
// decoder program (platform/DecoderProcess.h), which answers with the pixels. Only a regular file is
// read. A null image when the file cannot be read (missing, damaged, or not a picture of the kind its
// name says); then reason, when given, is set to why, completing "The file X cannot be read: ". With
// cancel, the user's Cancel ends the decoder and raises WorkCancelled.
QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize, std::string* reason = nullptr,
                       const WorkProgress* cancel = nullptr);

}  // namespace quellix
