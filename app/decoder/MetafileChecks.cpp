#include "app/decoder/MetafileChecks.h"

#include <cstdint>
#include <cstdlib>

namespace quellix {

namespace {

// Every metafile holds more than its header; anything smaller is damaged.
constexpr std::size_t kMinEmfBytes = 108 + 20;  // header with both extensions, then EMR_EOF
constexpr std::size_t kMinWmfBytes = 18 + 6;    // header, then the end record
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520u;  // " EMF"
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableBytes = 22;

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

const std::string kDamaged = "it is not a metafile, or it is damaged.";

// The offset of the device-independent bitmap in a bitmap record of the function, counted from the
// record's start; 0 for a record that holds none. The three blit records hold one only when the
// record is longer than the same record without it.
std::size_t BitmapOffset(std::uint16_t function, std::size_t recordBytes) {
    const std::size_t withoutBitmap = (std::size_t(function >> 8) + 3) * 2;
    switch (function) {
        case 0x0F43:  // META_STRETCHDIB
            return 28;
        case 0x0D33:  // META_SETDIBTODEV
            return 24;
        case 0x0142:  // META_DIBCREATEPATTERNBRUSH
            return 10;
        case 0x0940:  // META_DIBBITBLT
            return recordBytes > withoutBitmap ? 22 : 0;
        case 0x0B41:  // META_DIBSTRETCHBLT
            return recordBytes > withoutBitmap ? 26 : 0;
        default:
            return 0;
    }
}

// The reason a device-independent bitmap of size bytes (to the end of its record) is refused.
std::string BitmapRefusal(std::string_view bitmap) {
    const std::string bad = "it holds a picture that claims more than it holds.";
    if (bitmap.size() < 40) return bad;
    const std::uint32_t headerBytes = Le32(bitmap, 0);
    if (headerBytes < 40 || headerBytes > bitmap.size()) return bad;
    const std::int64_t width = std::int32_t(Le32(bitmap, 4));
    const std::int64_t height = std::llabs(std::int32_t(Le32(bitmap, 8)));
    const std::uint16_t bits = Le16(bitmap, 14);
    const std::uint32_t compression = Le32(bitmap, 16);
    if (width <= 0 || height <= 0) return bad;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return bad;
    // Rows are padded to 4 bytes; width and height are below 2^31, so this cannot overflow.
    const std::uint64_t pixelBytes = (std::uint64_t(width) * bits + 31) / 32 * 4 * std::uint64_t(height);
    const std::uint64_t held = bitmap.size() - headerBytes;
    // Run-length, JPEG and PNG pixels (compression 1, 2, 4, 5) may be smaller than what they unpack to,
    // but run-length codes unpack at most 255 pixels from 2 bytes.
    const bool packed = compression == 1 || compression == 2 || compression == 4 || compression == 5;
    if (packed ? pixelBytes > held * 256 : pixelBytes > held) return bad;
    return {};
}

}  // namespace

std::string EmfRefusal(std::string_view bytes) {
    if (bytes.size() < kMinEmfBytes || Le32(bytes, 0) != kEmrHeader || Le32(bytes, 40) != kEmfSignature)
        return kDamaged;
    if (Le32(bytes, 48) != bytes.size()) return "it does not hold the bytes its header states.";
    const std::string broken = "its records do not follow one another to its end.";
    std::size_t at = 0;
    while (true) {
        if (bytes.size() - at < 8) return broken;
        const std::uint32_t type = Le32(bytes, at);
        const std::uint32_t size = Le32(bytes, at + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return broken;
        if (at == 0 && type != kEmrHeader) return kDamaged;
        at += size;
        if (type == kEmrEof) return at == bytes.size() ? std::string() : broken;
        if (at == bytes.size()) return broken;
    }
}

std::string WmfRefusal(std::string_view bytes) {
    if (bytes.size() < kMinWmfBytes) return kDamaged;
    std::size_t start = 0;
    if (Le32(bytes, 0) == kPlaceableKey) {
        start = kPlaceableBytes;
        if (bytes.size() < start + kMinWmfBytes) return kDamaged;
    }
    const std::uint16_t type = Le16(bytes, start);
    const std::uint16_t headerWords = Le16(bytes, start + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return kDamaged;
    if (std::uint64_t(Le32(bytes, start + 6)) * 2 > bytes.size() - start) return kDamaged;
    // The records: a size in 16-bit words (at least 3: size and function), then the function.
    std::size_t at = start + 18;
    while (bytes.size() - at >= 6) {
        const std::uint64_t size = std::uint64_t(Le32(bytes, at)) * 2;
        const std::uint16_t function = Le16(bytes, at + 4);
        if (size < 6 || size > bytes.size() - at) return "its records do not follow one another to its end.";
        if (function == 0x0000) return {};  // META_EOF
        if (const std::size_t offset = BitmapOffset(function, std::size_t(size))) {
            if (offset >= size) return "it holds a picture that claims more than it holds.";
            const std::string refusal = BitmapRefusal(bytes.substr(at + offset, std::size_t(size) - offset));
            if (!refusal.empty()) return refusal;
        }
        at += std::size_t(size);
    }
    // Files without an end record are common enough; the records read are sound.
    return {};
}

}  // namespace quellix
