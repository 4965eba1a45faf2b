#pragma once

// Small metafiles made byte by byte: a frame of 1000 by 1000 units whose left half is a solid black
// rectangle. Drawn at 40 by 40 pixels they give a symbol black in columns 0-19 and white in 20-39.
#include <cstdint>
#include <string>

namespace quellix::test {

class LittleEndianBytes {
  public:
    LittleEndianBytes& U16(std::uint16_t v) {
        Bytes += char(v & 0xFF);
        Bytes += char(v >> 8);
        return *this;
    }
    LittleEndianBytes& U32(std::uint32_t v) { return U16(std::uint16_t(v & 0xFFFF)).U16(std::uint16_t(v >> 16)); }
    LittleEndianBytes& I32(std::int32_t v) { return U32(std::uint32_t(v)); }
    std::string Bytes;
};

// An enhanced metafile: header, a solid black brush selected, the rectangle, the end record; extra
// records, when given, before the end record.
inline std::string HalfBlackEmf(const std::string& extra = {}) {
    LittleEndianBytes records;
    records.U32(39).U32(24).U32(1).U32(0).U32(0x000000).U32(0);  // EMR_CREATEBRUSHINDIRECT, handle 1
    records.U32(37).U32(12).U32(1);                              // EMR_SELECTOBJECT 1
    records.U32(43).U32(24).I32(0).I32(0).I32(500).I32(1000);    // EMR_RECTANGLE
    records.Bytes += extra;
    records.U32(14).U32(20).U32(0).U32(16).U32(20);              // EMR_EOF
    const std::uint32_t headerSize = 108;
    const std::uint32_t total = headerSize + std::uint32_t(records.Bytes.size());
    LittleEndianBytes header;
    header.U32(1).U32(headerSize);
    header.I32(0).I32(0).I32(999).I32(999);        // bounds, device pixels
    header.I32(0).I32(0).I32(10000).I32(10000);    // frame, 0.01 mm
    header.U32(0x464D4520u).U32(0x10000).U32(total).U32(5);
    header.U16(2).U16(0).U32(0).U32(0).U32(0);     // handles, reserved, no description, no palette
    header.I32(1000).I32(1000).I32(100).I32(100);  // device in pixels and in millimetres
    header.U32(0).U32(0).U32(0);                   // no pixel format, no OpenGL
    header.I32(100000).I32(100000);                // device in micrometres
    return header.Bytes + records.Bytes;
}

// A Windows metafile with the placeable header (1000 units an inch), the same drawing; extra records,
// when given, before the end record.
inline std::string HalfBlackWmf(const std::string& extra = {}) {
    LittleEndianBytes records;
    records.U32(5).U16(0x020B).U16(0).U16(0);                    // META_SETWINDOWORG y, x
    records.U32(5).U16(0x020C).U16(1000).U16(1000);              // META_SETWINDOWEXT y, x
    records.U32(7).U16(0x02FC).U16(0).U32(0x000000).U16(0);      // META_CREATEBRUSHINDIRECT solid black
    records.U32(4).U16(0x012D).U16(0);                           // META_SELECTOBJECT 0
    records.U32(7).U16(0x041B).U16(1000).U16(500).U16(0).U16(0);  // META_RECTANGLE bottom, right, top, left
    records.Bytes += extra;
    records.U32(3).U16(0x0000);                                  // META_EOF
    const std::uint32_t words = std::uint32_t(9 + records.Bytes.size() / 2);
    LittleEndianBytes header;
    // The header's largest record, in words: the rectangle's, or a larger extra one.
    std::uint32_t largest = 7;
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint32_t size = std::uint32_t(std::uint8_t(extra[at])) | std::uint32_t(std::uint8_t(extra[at + 1])) << 8 |
                                   std::uint32_t(std::uint8_t(extra[at + 2])) << 16;
        largest = size > largest ? size : largest;
        if (size == 0) break;
        at += 2 * std::size_t(size);
    }
    header.U16(1).U16(9).U16(0x0300).U32(words).U16(1).U32(largest).U16(0);

    LittleEndianBytes placeable;
    placeable.U32(0x9AC6CDD7u).U16(0).U16(0).U16(0).U16(1000).U16(1000).U16(1000).U32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= std::uint16_t(std::uint8_t(placeable.Bytes[i]) | (std::uint8_t(placeable.Bytes[i + 1]) << 8));
    placeable.U16(checksum);
    return placeable.Bytes + header.Bytes + records.Bytes;
}

// An EMR_EXTTEXTOUTW record writing text (ASCII, written as UTF-16) at (600, 500).
inline std::string EmfTextRecord(const std::string& text) {
    LittleEndianBytes chars;
    for (char c : text) chars.U16(std::uint16_t(static_cast<unsigned char>(c)));
    while (chars.Bytes.size() % 4) chars.Bytes += '\0';
    const std::uint32_t fixed = 76;  // the record's fields before the string
    const std::uint32_t dx = fixed + std::uint32_t(chars.Bytes.size());
    const std::uint32_t size = dx + 4 * std::uint32_t(text.size());
    LittleEndianBytes record;
    record.U32(84).U32(size).I32(0).I32(0).I32(-1).I32(-1);  // bounds not given
    record.U32(1).U32(0x3F800000u).U32(0x3F800000u);         // compatible graphics mode, scales 1.0
    record.I32(600).I32(500).U32(std::uint32_t(text.size())).U32(fixed).U32(0);
    record.I32(0).I32(0).I32(-1).I32(-1).U32(dx);
    record.Bytes += chars.Bytes;
    for (std::size_t i = 0; i < text.size(); ++i) record.U32(10);
    return record.Bytes;
}

// A META_TEXTOUT record writing text at (600, 500).
inline std::string WmfTextRecord(const std::string& text) {
    std::string padded = text;
    if (padded.size() % 2) padded += '\0';
    LittleEndianBytes record;
    record.U32(std::uint32_t(3 + 1 + padded.size() / 2 + 2)).U16(0x0521).U16(std::uint16_t(text.size()));
    record.Bytes += padded;
    record.U16(500).U16(600);
    return record.Bytes;
}

}  // namespace quellix::test
