#include "controls/symbols/LibraryText.h"

#include "platform/TextEncoding.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellix {
namespace {

// Destinations whose text is not part of the document's plain text.
constexpr std::array<std::string_view, 18> kSkippedDestinations = {
    "fonttbl",  "colortbl",  "stylesheet",        "info",    "pict",      "object",
    "header",   "footer",    "headerl",           "headerr", "footerl",   "footerr",
    "footnote", "listtable", "listoverridetable", "rsidtbl", "themedata", "generator"};

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // a lone surrogate half
    // Examples: U+00E9 becomes the bytes C3 A9, and U+20AC becomes E2 82 AC.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Returns -1 for anything that is not a hex digit, which the \'hh branch treats as an incomplete
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Group {
    bool Skip = false;    // inside a destination that is dropped
    int UnicodeSkip = 1;  // characters after \uN that stand in for it (\ucN)
};

std::string RtfToText(std::string_view rtf) {
    std::string out;
    // The outermost group is never popped (see the check at "}"), so an unbalanced "}" cannot
    // empty the stack.
    std::vector<Group> groups{Group{}};
    int pendingSkip = 0;      // fallback characters still to drop after a \uN
    bool groupStart = false;  // the last token was "{", so a control word here names a destination
    const auto emit = [&](std::string_view text) {
        if (!groups.back().Skip) out += text;
    };
    std::size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            groups.push_back(groups.back());
            groupStart = true;
            ++i;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) groups.pop_back();
            groupStart = false;
            pendingSkip = 0;
            ++i;
            continue;
        }
        // Bare line breaks in RTF source are formatting only and add no text.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        const bool wasGroupStart = groupStart;
        groupStart = false;
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
            } else {
                emit(std::string_view(&rtf[i], 1));
            }
            ++i;
            continue;
        }
        // A control symbol or a control word.
        ++i;
        if (i >= rtf.size()) break;
        const char s = rtf[i];
        if (s == '\\' || s == '{' || s == '}') {
            if (pendingSkip > 0) {
                --pendingSkip;
            } else {
                emit(std::string_view(&rtf[i], 1));
            }
            ++i;
            continue;
        }
        if (s == '\'') {
            const int high = i + 1 < rtf.size() ? HexDigit(rtf[i + 1]) : -1;
            const int low = i + 2 < rtf.size() ? HexDigit(rtf[i + 2]) : -1;
            // Consumes the quote and each valid digit: "\'e9" advances 3, "\'e" advances 2 and
            // emits nothing, and "\'x" advances 1.
            i += 1 + (high >= 0 ? 1 : 0) + (high >= 0 && low >= 0 ? 1 : 0);
            if (high < 0 || low < 0) continue;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            const char byte = static_cast<char>(high * 16 + low);
            // For "\'e9" the byte is 0xE9, and Windows1252ToUtf8 gives its UTF-8 form.
            emit(Windows1252ToUtf8(std::string_view(&byte, 1)));
            continue;
        }
        if (s == '\r' || s == '\n') {  // a backslash before a line break is a paragraph mark
            emit("\n");
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(s))) {
            // Marks the whole current group as skipped, so "{\*\foo text}" adds nothing.
            if (s == '*') groups.back().Skip = true;  // an optional destination this reader does not know
            if (s == '~') emit("\xC2\xA0");           // non-breaking space
            if (s == '_') emit("-");                  // non-breaking hyphen
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[wordEnd]))) ++wordEnd;
        const std::string_view word = rtf.substr(i, wordEnd - i);
        std::size_t numberEnd = wordEnd;
        if (numberEnd < rtf.size() && rtf[numberEnd] == '-') ++numberEnd;
        while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd])))
            ++numberEnd;
        const std::string_view digits = rtf.substr(wordEnd, numberEnd - wordEnd);
        long parameter = 0;
        bool hasParameter = false;
        // A lone "-" with no digits after it gives no parameter.
        if (!digits.empty() && digits != "-") {
            hasParameter = true;
            const bool negative = digits.front() == '-';
            for (char d : digits.substr(negative ? 1 : 0)) {
                // Digits stop adding once the value reaches 1,000,000, so a long run of digits
                // cannot overflow.
                if (parameter < 1000000) parameter = parameter * 10 + (d - '0');
            }
            if (negative) parameter = -parameter;
        }
        i = numberEnd;
        if (i < rtf.size() && rtf[i] == ' ') ++i;  // the space that ends a control word belongs to it

        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            emit("\n");
        } else if (word == "tab") {
            emit("\t");
        } else if (word == "uc" && hasParameter) {
            groups.back().UnicodeSkip = static_cast<int>(parameter < 0 ? 0 : parameter);
        } else if (word == "u" && hasParameter) {
            if (!groups.back().Skip)
                AppendUtf8(out, static_cast<std::uint32_t>(parameter < 0 ? parameter + 65536 : parameter));
            // Set even inside a skipped group, so the fallback is dropped there too.
            pendingSkip = groups.back().UnicodeSkip;
        } else if (wasGroupStart) {
            for (std::string_view skipped : kSkippedDestinations) {
                if (word == skipped) groups.back().Skip = true;
            }
        }
    }
    return out;
}

}  // namespace

std::string PlainDescription(std::string_view stored) {
    // Only text that begins exactly with "{\rtf" is parsed; for a shorter text, substr(0, 5) is
    // the whole text and does not match.
    const std::string text = stored.substr(0, 5) == "{\\rtf" ? RtfToText(stored) : std::string(stored);
    std::string lines;
    std::size_t start = 0;
    // The loop ends once start passes the end, so a final break adds no empty line: "A\n" gives
    // "A\n".
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.append(text, start, end - start);
        lines += '\n';
        // "\r\n" counts as one break: "A\r\nB" gives "A\nB\n", while "A\n\rB" gives "A\n\nB\n".
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

}  // namespace quellix
