#pragma once

#include "model/version6/Version6Import.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quellix {

// Reads the values of a version-6 text file one after the other, as the version-6 program wrote and
// read them: numbers, words and one-character answers separated by any blanks and line ends, and
// rest-of-line steps whose buffer limits the length of what is left of a line.
//
// The text is the file's Windows-1252 bytes; CR LF line ends are taken as LF. Lengths are counted in
// those bytes; words are handed out as UTF-8.
//
// The first step that cannot be done (a value that cannot be read, a line longer than its buffer, the
// end of the file where something is still expected, a section that never occurs, a count out of range)
// stops the reader: Stop() tells where, and every later step reads nothing and leaves its field as it
// was. Running out of text at the end of a line or in a rest-of-line step is not a stop by itself; the
// next step that wants a value is.
class Version6Reader {
  public:
    // Default size of a line buffer: 89 characters and the terminator.
    static constexpr int kLine = 90;

    Version6Reader(std::string_view bytes, Version6File file) : file_(file) {
        text_.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
            text_ += bytes[i];
        }
    }

    // A reader of a file that exists but could not be read: stopped at line 1.
    static Version6Reader Unreadable(Version6File file) {
        Version6Reader reader({}, file);
        reader.Fail(Version6StopReason::CannotOpen);
        return reader;
    }

    bool Good() const { return !stop_; }
    int LineNumber() const { return line_; }  // the line the next character stands on
    const std::optional<Version6Stop>& Stop() const { return stop_; }

    // A decimal number with an optional sign, fraction and exponent ("3", "-.5", "1.2E-3"); reading
    // stops at the first character that cannot continue it.
    bool Number(double& value) {
        if (!StartValue()) return false;
        std::size_t digits = 0;
        const std::size_t from = SignedStart(digits);
        if (!(IsDigit(text_[digits]) || text_[digits] == '.'))
            return Fail(Version6StopReason::UnreadableValue);
        double parsed = 0.0;
        const auto [end, error] = std::from_chars(text_.data() + from, text_.data() + text_.size(), parsed,
                                                  std::chars_format::general);
        if (error != std::errc() || !std::isfinite(parsed)) return Fail(Version6StopReason::UnreadableValue);
        pos_ = static_cast<std::size_t>(end - text_.data());
        value = parsed;
        return true;
    }

    // A number that the version-6 program kept in single precision.
    bool SingleNumber(float& value) {
        double parsed = 0.0;
        if (!Number(parsed)) return false;
        if (std::fabs(parsed) > 3.4028234663852886e38) return Fail(Version6StopReason::UnreadableValue);
        value = static_cast<float>(parsed);
        return true;
    }

    // A decimal whole number with an optional sign, within the 32-bit range; reading stops at the
    // first character that is not a digit ("2.5" gives 2 and leaves ".5").
    bool Integer(int& value) {
        if (!StartValue()) return false;
        std::size_t digits = 0;
        const std::size_t from = SignedStart(digits);
        if (!IsDigit(text_[digits])) return Fail(Version6StopReason::UnreadableValue);
        int parsed = 0;
        const auto [end, error] =
            std::from_chars(text_.data() + from, text_.data() + text_.size(), parsed, 10);
        if (error != std::errc()) return Fail(Version6StopReason::UnreadableValue);
        pos_ = static_cast<std::size_t>(end - text_.data());
        value = parsed;
        return true;
    }

    // A whole number that sizes a list: it must lie in 0 to limit, and the rest of the file must have
    // room for that many elements (each element takes at least one character and a separator).
    bool Count(int& value, int limit) {
        int parsed = 0;
        if (!Integer(parsed)) return false;
        if (parsed < 0 || parsed > limit || !HasRoomFor(parsed))
            return Fail(Version6StopReason::CountOutOfRange);
        value = parsed;
        return true;
    }

    // A whole number of 0 or more whose elements are not in the file (the classes of a distribution).
    bool NonNegative(int& value) {
        int parsed = 0;
        if (!Integer(parsed)) return false;
        if (parsed < 0) return Fail(Version6StopReason::CountOutOfRange);
        value = parsed;
        return true;
    }

    // Whether the rest of the text has room for count more elements of a list (see Count), whether or
    // not the reader has stopped.
    bool HasRoomFor(long long count) const {
        return count >= 0 && static_cast<unsigned long long>(count) <= RoomFor();
    }

    // The characters up to the next blank or line end, as UTF-8.
    bool Word(std::string& value) {
        if (!StartValue()) return false;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
        value = Windows1252ToUtf8(std::string_view(text_).substr(start, pos_ - start));
        return true;
    }

    // One character (the answer to a Yes/No question); nothing when the reader has stopped.
    std::optional<char> Answer() {
        if (!StartValue()) return std::nullopt;
        answerAt_ = pos_;
        return text_[pos_++];
    }

    // Gives the character of the last answer back: it starts the next value.
    void GiveBackAnswer() {
        if (Good() && answerAt_ + 1 == pos_) pos_ = answerAt_;
    }

    // Drops the rest of the line and its line end; bufferSize - 1 characters fit, a longer rest stops
    // the reader. An empty line that follows is dropped as well. text, when given, receives the bytes
    // that fitted.
    bool Rest(int bufferSize = kLine, std::string* text = nullptr) {
        if (!Good()) return false;
        if (!TakeLine(bufferSize, text)) return false;
        if (tookLineEnd_ && pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
        return true;
    }

    // A whole line of at most bufferSize - 1 characters, raw bytes. A longer line stops the reader
    // (line receives what fitted), as does the end of the file before the line.
    bool Line(std::string& line, int bufferSize) {
        line.clear();
        if (!Good()) return false;
        if (pos_ >= text_.size()) return Fail(Version6StopReason::EndOfFile);
        return TakeLine(bufferSize, &line);
    }

    // Reads whole lines until one contains one of the headers (exact case, anywhere in the line); the
    // line with the header is consumed. Stops the reader when no line holds one.
    bool FindSection(std::initializer_list<std::string_view> headers) {
        if (!Good()) return false;
        const int startLine = line_;
        std::string line;
        while (pos_ < text_.size()) {
            if (!TakeLine(kLine, &line)) return false;
            for (std::string_view header : headers)
                if (line.find(header) != std::string::npos) return true;
        }
        // Where the search began, or the last line when it began at the end of the file.
        return FailAtLine(Version6StopReason::SectionNotFound, std::min(startLine, LastLine()));
    }

    // number, word, number, word: the second number into value and the second word into unit (when
    // unit is null the second word is read and dropped).
    bool Pair(double& value, std::string* unit) {
        double first = 0.0;
        std::string word;
        if (!Number(first) || !Word(word) || !Number(value)) return false;
        return Word(unit != nullptr ? *unit : word);
    }

    // Stops the reader at the current line (at the last line for the end of the file).
    bool Fail(Version6StopReason reason) {
        return FailAtLine(reason, reason == Version6StopReason::EndOfFile ? LastLine() : line_);
    }

    // Stops the reader at a line read before; a reader that has stopped already keeps its first stop.
    bool FailAtLine(Version6StopReason reason, int line) {
        if (!stop_) stop_ = Version6Stop{file_, line, reason};
        return false;
    }

  private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Where from_chars is to start on the number at pos_ (after a "+"; at a "-", which from_chars takes
    // itself) and, in digits, where its first digit or "." should stand. The text ends with a NUL of
    // std::string, so text_[digits] may be read at the end.
    std::size_t SignedStart(std::size_t& digits) const {
        std::size_t from = pos_;
        digits = pos_;
        if (text_[pos_] == '+') {
            from = digits = pos_ + 1;
        } else if (text_[pos_] == '-') {
            digits = pos_ + 1;
        }
        return from;
    }

    // Skips blanks and line ends before a value; false (and a stop) at the end of the text.
    bool StartValue() {
        if (!Good()) return false;
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ >= text_.size()) return Fail(Version6StopReason::EndOfFile);
        return true;
    }

    bool TakeLine(int bufferSize, std::string* text) {
        tookLineEnd_ = false;
        const std::size_t room = bufferSize > 1 ? static_cast<std::size_t>(bufferSize - 1) : 0;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        const std::size_t length = end - pos_;
        if (text != nullptr) text->assign(text_, pos_, std::min(length, room));
        if (length > room) {
            pos_ += room;
            return Fail(Version6StopReason::LineTooLong);
        }
        pos_ = end;
        if (pos_ < text_.size()) {
            ++pos_;
            ++line_;
            tookLineEnd_ = true;
        }
        return true;
    }

    // Elements that the rest of the text can hold at most: one character and a separator each.
    std::size_t RoomFor() const { return (text_.size() - pos_ + 1) / 2; }

    // Number of the last line of the text (1 for an empty text).
    int LastLine() const {
        int lines = 1;
        for (std::size_t i = 0; i + 1 < text_.size(); ++i)
            if (text_[i] == '\n') ++lines;
        return lines;
    }

    std::string text_;
    Version6File file_;
    std::size_t pos_ = 0;
    std::size_t answerAt_ = 0;
    int line_ = 1;
    bool tookLineEnd_ = false;
    std::optional<Version6Stop> stop_;
};

}  // namespace quellix
