#pragma once

#include <string>
#include <string_view>

// Text inside the program is UTF-8. Files of the previous major version (version-6 input files) are
// Windows-1252, and text files of other programs may be UTF-16; they are converted at the boundary.
namespace quellix {

// Every byte becomes one character. 0x00-0x7F stay as they are, 0xA0-0xFF become U+00A0-U+00FF (so
// 0xB5 is "µ", U+00B5), and 0x80-0x9F take the Windows-1252 table (0x80 "€" U+20AC, 0x96 "–" U+2013, ...).
// The five bytes Windows-1252 leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, become the control
// characters of the same number (U+0081, ...), as Windows itself converts them, so that nothing is lost
// and Utf8ToWindows1252 gives the same bytes back.
std::string Windows1252ToUtf8(std::string_view bytes);

// The reverse: each character that Windows-1252 has becomes its byte (including U+0081, U+008D, U+008F,
// U+0090 and U+009D, see above). A character it does not have, and each byte of text that is not valid
// UTF-8 (stray continuation bytes, overlong forms, surrogates, values above U+10FFFF), becomes "?".
std::string Utf8ToWindows1252(std::string_view text);

// UTF-16 text (little or big endian) made UTF-8, a piece at a time: a character whose bytes are split
// between two pieces is completed by the next. A lone surrogate, and an odd byte left at Finish(),
// become U+FFFD. The byte order mark, when the text has one, becomes U+FEFF like any character.
class Utf16ToUtf8 {
  public:
    explicit Utf16ToUtf8(bool bigEndian) : BigEndian(bigEndian) {}

    // Appends the UTF-8 of bytes to out.
    void Append(std::string_view bytes, std::string& out);
    // Appends what an unfinished character leaves.
    void Finish(std::string& out);

  private:
    bool BigEndian;
    int PendingByte = -1;      // the first byte of a unit whose second is to come
    char16_t HighSurrogate = 0;  // a high surrogate waiting for its low one
};

}  // namespace quellix
