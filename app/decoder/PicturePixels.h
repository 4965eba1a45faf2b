#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The decoder's answer for a picture is pixels, never markup: the program draws nothing a file from
// outside describes. The payload of its kDecodedPicture frame is the width and the height (4 bytes
// each, little endian), then width × height pixels row by row from the top, each a 32-bit
// 0xAARRGGBB value, little endian.
namespace quellix {

// The largest picture answer the program takes (and the decoder sends): 2048 × 2048 pixels and the
// size; a symbol is 40 × 40.
inline constexpr std::size_t kMaxPictureAnswerBytes = std::size_t(16) << 20;
inline constexpr std::size_t kPictureHeadBytes = 8;

inline bool PictureSizeAnswerable(int width, int height) {
    return width > 0 && height > 0 &&
           std::size_t(width) * std::size_t(height) * 4 + kPictureHeadBytes <= kMaxPictureAnswerBytes;
}

inline std::string EncodePicturePixels(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::string out;
    out.reserve(kPictureHeadBytes + std::size_t(image.width()) * std::size_t(image.height()) * 4);
    const auto put = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    put(std::uint32_t(image.width()));
    put(std::uint32_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) put(line[x]);
    }
    return out;
}

// The picture of an answer of exactly the size asked for; a null image for anything else.
inline QImage DecodePicturePixels(std::string_view answer, QSize size) {
    if (!PictureSizeAnswerable(size.width(), size.height())) return {};
    const auto at = [&answer](std::size_t i) {
        return std::uint32_t(static_cast<unsigned char>(answer[i])) |
               std::uint32_t(static_cast<unsigned char>(answer[i + 1])) << 8 |
               std::uint32_t(static_cast<unsigned char>(answer[i + 2])) << 16 |
               std::uint32_t(static_cast<unsigned char>(answer[i + 3])) << 24;
    };
    const std::size_t pixels = std::size_t(size.width()) * std::size_t(size.height());
    if (answer.size() != kPictureHeadBytes + pixels * 4 || at(0) != std::uint32_t(size.width()) ||
        at(4) != std::uint32_t(size.height()))
        return {};
    QImage picture(size, QImage::Format_ARGB32);
    if (picture.isNull()) return {};
    std::size_t from = kPictureHeadBytes;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x, from += 4) line[x] = at(from);
    }
    return picture;
}

}  // namespace quellix
