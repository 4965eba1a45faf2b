/*
 * Converts text between the program's UTF-8 and Windows-1252 or UTF-16. One table gives the code
 * points of bytes 0x80-0x9F in both directions, a UTF-8 encoder builds every output, and a strict
 * decoder feeds the reverse conversion. Utf16ToUtf8 keeps a half unit and a waiting high surrogate
 * between Append calls, so Finish is needed after the last piece.
 */
#include "platform/TextEncoding.h"

#include <array>
#include <cstdint>

namespace quellix {
namespace {

// Code points of the bytes 0x80-0x9F. The undefined bytes keep their own number (C1 controls).
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88-0x8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98-0x9F
};

// Encodes one code point in 1 to 4 bytes chosen by its range; e.g. U+00E9 gives 0xC3 (0xC0 | 3)
// and 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Bytes below 0x80 and 0xA0-0xFF equal their code point; a character of the high range is found by
// its table slot, so U+0081 gives 0x81 again while U+0080, absent from the table, gives '?'.
char ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i)
        if (kHighControlRange[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes the character at text[pos]; on success sets length to its byte count. Returns false for a
// byte that does not start a valid UTF-8 sequence (length is then 1).
bool DecodeUtf8(std::string_view text, std::size_t pos, char32_t& c, std::size_t& length) {
    length = 1;
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    std::size_t count = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        c = lead;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        count = 1, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 2, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 3, c = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // All continuation bytes must lie inside text; a sequence cut off at the end fails with length
    // 1.
    if (pos + count >= text.size()) return false;
    for (std::size_t i = 1; i <= count; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF and
    // surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    length = count + 1;
    return true;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kHighControlRange[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = 0;
        std::size_t length = 1;
        // An invalid byte leaves length at 1, so each such byte becomes its own '?' and the next
        // byte is tried as a new start.
        out += DecodeUtf8(text, pos, c, length) ? ToWindows1252(c) : '?';
        pos += length;
    }
    return out;
}

void Utf16ToUtf8::Append(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        // A unit takes two bytes; the first waits in PendingByte, across Append calls when a piece
        // ends between them.
        if (PendingByte < 0) {
            PendingByte = b;
            continue;
        }
        const auto unit = static_cast<char16_t>(BigEndian ? (PendingByte << 8) | b : (b << 8) | PendingByte);
        PendingByte = -1;
        if (HighSurrogate != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // Combines the pair: D83D then DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((char32_t{HighSurrogate} - 0xD800) << 10) + (unit - 0xDC00));
                HighSurrogate = 0;
                continue;
            }
            // A high surrogate without a low one becomes U+FFFD, and the current unit is then
            // handled on its own below.
            AppendUtf8(out, kReplacement);
            HighSurrogate = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            HighSurrogate = unit;
        else
            AppendUtf8(out, unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : char32_t{unit});
    }
}

void Utf16ToUtf8::Finish(std::string& out) {
    // One U+FFFD covers both an odd byte and an unpaired high surrogate.
    if (HighSurrogate != 0 || PendingByte >= 0) AppendUtf8(out, kReplacement);
    HighSurrogate = 0;
    PendingByte = -1;
}

}  // namespace quellix
