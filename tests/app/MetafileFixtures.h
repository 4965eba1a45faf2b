#pragma once

// Small metafiles made byte by byte, of a frame of 1000 by 1000 units. The half-black ones have a solid
// black left half: drawn at 40 by 40 pixels they give a symbol black in columns 0-19 and white in
// 20-39. The others draw stroked outlines, as most symbols do.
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

// An enhanced metafile of a frame of 1000 by 1000 units: header, the records, the end record.
inline std::string Emf(const std::string& records) {
    LittleEndianBytes eof;
    eof.U32(14).U32(20).U32(0).U32(16).U32(20);  // EMR_EOF
    const std::uint32_t headerSize = 108;
    const std::uint32_t total = headerSize + std::uint32_t(records.size() + eof.Bytes.size());
    LittleEndianBytes header;
    header.U32(1).U32(headerSize);
    header.I32(0).I32(0).I32(999).I32(999);        // bounds, device pixels
    header.I32(0).I32(0).I32(10000).I32(10000);    // frame, 0.01 mm
    header.U32(0x464D4520u).U32(0x10000).U32(total).U32(5);
    header.U16(3).U16(0).U32(0).U32(0).U32(0);     // handles, reserved, no description, no palette
    header.I32(1000).I32(1000).I32(100).I32(100);  // device in pixels and in millimetres
    header.U32(0).U32(0).U32(0);                   // no pixel format, no OpenGL
    header.I32(100000).I32(100000);                // device in micrometres
    return header.Bytes + records + eof.Bytes;
}

// EMF records for the drawings below.
namespace emf {
inline std::string SolidBrush(std::uint32_t handle, std::uint32_t colour) {
    return LittleEndianBytes().U32(39).U32(24).U32(handle).U32(0).U32(colour).U32(0).Bytes;  // EMR_CREATEBRUSHINDIRECT
}
inline std::string Pen(std::uint32_t handle, std::int32_t width, std::uint32_t colour) {
    return LittleEndianBytes().U32(38).U32(28).U32(handle).U32(0x00010000).I32(width).I32(0).U32(colour).Bytes;  // EMR_CREATEPEN, geometric solid
}
inline std::string Select(std::uint32_t handle) {
    return LittleEndianBytes().U32(37).U32(12).U32(handle).Bytes;  // EMR_SELECTOBJECT
}
inline constexpr std::uint32_t kNullBrush = 0x80000005u;  // the stock object
inline std::string Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return LittleEndianBytes().U32(43).U32(24).I32(left).I32(top).I32(right).I32(bottom).Bytes;
}
inline std::string Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return LittleEndianBytes().U32(42).U32(24).I32(left).I32(top).I32(right).I32(bottom).Bytes;
}
inline std::string Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return LittleEndianBytes().U32(27).U32(16).I32(x0).I32(y0).Bytes +  // EMR_MOVETOEX
           LittleEndianBytes().U32(54).U32(16).I32(x1).I32(y1).Bytes;   // EMR_LINETO
}
}  // namespace emf

// The header, a solid black brush selected, the left half filled, the end record; extra records, when
// given, before the end record.
inline std::string HalfBlackEmf(const std::string& extra = {}) {
    return Emf(emf::SolidBrush(1, 0x000000) + emf::Select(1) + emf::Rectangle(0, 0, 500, 1000) + extra);
}

// Drawings of stroked outlines, as symbols are drawn: the outline of a square (100 to 900 units, a pen
// of 60), a plus (two strokes of 120 through the middle), and shapes: a grey disc outlined in black in
// the top left and a black square outline in the bottom right.
inline std::string OutlinedSquareEmf() {
    return Emf(emf::Pen(1, 60, 0x000000) + emf::Select(1) + emf::Select(emf::kNullBrush) +
               emf::Rectangle(100, 100, 900, 900));
}
inline std::string PlusEmf() {
    return Emf(emf::Pen(1, 120, 0x000000) + emf::Select(1) + emf::Line(500, 100, 500, 900) +
               emf::Line(100, 500, 900, 500));
}
inline std::string ShapesEmf() {
    return Emf(emf::Pen(1, 40, 0x000000) + emf::Select(1) + emf::SolidBrush(2, 0x808080) + emf::Select(2) +
               emf::Ellipse(50, 50, 450, 450) + emf::Select(emf::kNullBrush) + emf::Rectangle(550, 550, 950, 950));
}

// A Windows metafile of the records and the end record, with the placeable header (1000 units an
// inch, a frame of 1000 by 1000) or as a standard one without it.
inline std::string Wmf(const std::string& drawing, bool placeable = true) {
    LittleEndianBytes records;
    records.U32(5).U16(0x020B).U16(0).U16(0);        // META_SETWINDOWORG y, x
    records.U32(5).U16(0x020C).U16(1000).U16(1000);  // META_SETWINDOWEXT y, x
    records.Bytes += drawing;
    records.U32(3).U16(0x0000);  // META_EOF
    const std::uint32_t words = std::uint32_t(9 + records.Bytes.size() / 2);
    LittleEndianBytes header;
    // The header's largest record, in words.
    std::uint32_t largest = 5;
    for (std::size_t at = 0; at + 4 <= records.Bytes.size();) {
        const std::uint32_t size = std::uint32_t(std::uint8_t(records.Bytes[at])) |
                                   std::uint32_t(std::uint8_t(records.Bytes[at + 1])) << 8 |
                                   std::uint32_t(std::uint8_t(records.Bytes[at + 2])) << 16;
        largest = size > largest ? size : largest;
        if (size == 0) break;
        at += 2 * std::size_t(size);
    }
    header.U16(1).U16(9).U16(0x0300).U32(words).U16(2).U32(largest).U16(0);
    if (!placeable) return header.Bytes + records.Bytes;

    LittleEndianBytes frame;
    frame.U32(0x9AC6CDD7u).U16(0).U16(0).U16(0).U16(1000).U16(1000).U16(1000).U32(0);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= std::uint16_t(std::uint8_t(frame.Bytes[i]) | (std::uint8_t(frame.Bytes[i + 1]) << 8));
    frame.U16(checksum);
    return frame.Bytes + header.Bytes + records.Bytes;
}

// The same drawing as HalfBlackEmf; extra records, when given, before the end record.
inline std::string HalfBlackWmf(const std::string& extra = {}) {
    LittleEndianBytes records;
    records.U32(7).U16(0x02FC).U16(0).U32(0x000000).U16(0);      // META_CREATEBRUSHINDIRECT solid black
    records.U32(4).U16(0x012D).U16(0);                           // META_SELECTOBJECT 0
    records.U32(7).U16(0x041B).U16(1000).U16(500).U16(0).U16(0);  // META_RECTANGLE bottom, right, top, left
    return Wmf(records.Bytes + extra);
}

// The outline of a square (100 to 900 units, a pen of 60) and a plus inside it, as a standard
// Windows metafile without the placeable header, or with it.
inline std::string OutlinedWmf(bool placeable) {
    LittleEndianBytes records;
    records.U32(8).U16(0x02FA).U16(0).U16(60).U16(0).U32(0x000000);  // META_CREATEPENINDIRECT solid, 60
    records.U32(4).U16(0x012D).U16(0);                              // META_SELECTOBJECT 0
    records.U32(7).U16(0x02FC).U16(1).U32(0).U16(0);                // META_CREATEBRUSHINDIRECT hollow
    records.U32(4).U16(0x012D).U16(1);                              // META_SELECTOBJECT 1
    records.U32(7).U16(0x041B).U16(900).U16(900).U16(100).U16(100);  // META_RECTANGLE bottom, right, top, left
    records.U32(5).U16(0x0214).U16(300).U16(500);                   // META_MOVETO y, x
    records.U32(5).U16(0x0213).U16(700).U16(500);                   // META_LINETO y, x
    records.U32(5).U16(0x0214).U16(500).U16(300);
    records.U32(5).U16(0x0213).U16(500).U16(700);
    return Wmf(records.Bytes, placeable);
}

// An EMR_EXTCREATEFONTINDIRECTW record of a font of the face and height (in units; negative for the
// height of its characters), of the weight (400 regular, 700 bold), upright or italic.
inline std::string EmfFontRecord(std::uint32_t handle, std::int32_t height, const std::string& face,
                                 std::int32_t weight = 400, bool italic = false) {
    LittleEndianBytes record;
    record.U32(82).U32(12 + 92).U32(handle);
    record.I32(height).I32(0).I32(0).I32(0).I32(weight);  // height, width, escapement, orientation, weight
    record.U32(italic ? 1 : 0).U32(0);                     // italic ... pitch and family, one byte each
    std::string name(64, '\0');
    for (std::size_t i = 0; i < face.size() && i < 31; ++i) name[2 * i] = face[i];
    record.Bytes += name;
    return record.Bytes;
}

// An EMR_EXTTEXTOUTW record writing text (ASCII, written as UTF-16) at (x, y), its top left corner,
// each character advance units after the one before.
inline std::string EmfTextRecord(const std::string& text, std::int32_t x = 600, std::int32_t y = 500,
                                 std::uint32_t advance = 10) {
    LittleEndianBytes chars;
    for (char c : text) chars.U16(std::uint16_t(static_cast<unsigned char>(c)));
    while (chars.Bytes.size() % 4) chars.Bytes += '\0';
    const std::uint32_t fixed = 76;  // the record's fields before the string
    const std::uint32_t dx = fixed + std::uint32_t(chars.Bytes.size());
    const std::uint32_t size = dx + 4 * std::uint32_t(text.size());
    LittleEndianBytes record;
    record.U32(84).U32(size).I32(0).I32(0).I32(-1).I32(-1);  // bounds not given
    record.U32(1).U32(0x3F800000u).U32(0x3F800000u);         // compatible graphics mode, scales 1.0
    record.I32(x).I32(y).U32(std::uint32_t(text.size())).U32(fixed).U32(0);
    record.I32(0).I32(0).I32(-1).I32(-1).U32(dx);
    record.Bytes += chars.Bytes;
    for (std::size_t i = 0; i < text.size(); ++i) record.U32(advance);
    return record.Bytes;
}

// A META_TEXTOUT record writing text at (x, y), its top left corner.
inline std::string WmfTextRecord(const std::string& text, std::uint16_t x = 600, std::uint16_t y = 500) {
    std::string padded = text;
    if (padded.size() % 2) padded += '\0';
    LittleEndianBytes record;
    record.U32(std::uint32_t(3 + 1 + padded.size() / 2 + 2)).U16(0x0521).U16(std::uint16_t(text.size()));
    record.Bytes += padded;
    record.U16(y).U16(x);
    return record.Bytes;
}

// A META_CREATEFONTINDIRECT record of a font of the face and height (in units; negative for the
// height of its characters), of the weight (400 regular, 700 bold), upright or italic, and a
// META_SELECTOBJECT of it (the drawing's first object).
inline std::string WmfFontRecords(std::int16_t height, const std::string& face, std::int16_t weight = 400,
                                  bool italic = false) {
    std::string name = face.substr(0, 31);
    name.resize(32, '\0');
    LittleEndianBytes record;
    record.U32(std::uint32_t(3 + 9 + name.size() / 2)).U16(0x02FB);
    record.U16(std::uint16_t(height)).U16(0).U16(0).U16(0).U16(std::uint16_t(weight));  // height ... weight
    record.Bytes += char(italic ? 1 : 0);
    record.Bytes += std::string(7, '\0');  // underline, strike-out, character set ... pitch and family
    record.Bytes += name;
    record.U32(4).U16(0x012D).U16(0);  // META_SELECTOBJECT 0
    return record.Bytes;
}

}  // namespace quellix::test
