#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace quellix {
namespace {

std::string Byte(int b) {
    return std::string(1, static_cast<char>(b));
}

TEST(TextEncodingTest, DecodesEveryWindows1252Byte) {
    // 0x80-0x9F from the Windows-1252 code page chart; the undefined bytes keep their C1 control code.
    const char* const high[32] = {
        "€",      "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
        "\u0090", "‘",      "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
    };
    for (int b = 0x80; b <= 0x9F; ++b) EXPECT_EQ(Windows1252ToUtf8(Byte(b)), high[b - 0x80]) << "byte " << b;

    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(Windows1252ToUtf8(Byte(b)), Byte(b)) << "byte " << b;
    // 0xA0-0xFF are Latin-1: two UTF-8 bytes C2/C3 and the low six bits.
    for (int b = 0xA0; b <= 0xFF; ++b)
        EXPECT_EQ(Windows1252ToUtf8(Byte(b)), Byte(0xC0 | (b >> 6)) + Byte(0x80 | (b & 0x3F)))
            << "byte " << b;
    EXPECT_EQ(Windows1252ToUtf8("\xB5"), "µ");
    EXPECT_EQ(Windows1252ToUtf8("\xA0"), "\u00A0");
    EXPECT_EQ(Windows1252ToUtf8("\xFF"), "ÿ");

    // A line as a version-6 input file holds it.
    EXPECT_EQ(Windows1252ToUtf8("Kd (cm\xB3/g), \xB5g/L \x96 M\xFCll d\x92\x61pr\xE8s"),
              "Kd (cm³/g), µg/L – Müll d’après");
}

TEST(TextEncodingTest, EncodingGivesEveryByteBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(TextEncodingTest, EncodingReplacesWhatWindows1252CannotHold) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"µg/L €5",
         "\xB5g/L \x80"
         "5"},
        {"日本", "??"},
        {"😀!", "?!"},                  // a valid four-byte character
        {"\u0080", "?"},               // U+0080: byte 0x80 is "€"
        {"\u0081\u009D", "\x81\x9D"},  // the undefined bytes come back
        {"\xC0\xAF", "??"},            // overlong "/"
        {"\xE0\x80\xAF", "???"},       // overlong three-byte form
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"a\x80z", "a?z"},             // stray continuation byte
        {"a\xC3", "a?"},               // cut short at the end
        {"\xE2\x82z", "??z"},          // cut short before an ASCII byte
        {std::string("nul\0!", 5), std::string("nul\0!", 5)},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace quellix
