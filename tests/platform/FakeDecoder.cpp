// A stand-in for the decoder program that misbehaves as the tests ask: what it does is the stem of
// the file it is given (quellix_fake_decoder FORMAT FILE ...), whatever the format.
#include "platform/DecoderProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using quellix::WriteDecodedFrame;

namespace {

std::string Row(std::uint32_t number, std::uint32_t column, const std::string& text) {
    std::string out;
    for (std::uint32_t v : {number, 1u, column, std::uint32_t(text.size())})
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    return out + text;
}

// A row of cells in columns 0, 1, ...
std::string Cells(std::uint32_t number, const std::vector<std::string>& texts) {
    std::string out;
    const auto put = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    put(number);
    put(std::uint32_t(texts.size()));
    for (std::uint32_t c = 0; c < texts.size(); ++c) {
        put(c);
        put(std::uint32_t(texts[c].size()));
        out += texts[c];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string how = std::filesystem::path(argv[2]).stem().string();
    if (how == "crash") {
        // As a library's fault ends a process, even where a sanitizer has put its handler in.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (how == "abort") std::abort();
    if (how == "hang") {
        while (true) pause();
    }
    if (how == "spin") {
        volatile unsigned long n = 0;
        while (true) n = n + 1;
    }
    if (how == "garbage") {
        const char noise[] = "\x7f" "ELF this is not a frame at all";
        (void)!write(1, noise, sizeof noise);
        return 0;
    }
    if (how == "huge-frame") {
        const char head[] = {'R', 0, 0, 0, 0x40};  // a payload of 1 GiB announced
        (void)!write(1, head, sizeof head);
        return 0;
    }
    if (how == "silent") return 0;
    if (how == "exit-3") {
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
        return 3;
    }
    if (how == "after-end") {
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
        return 0;
    }
    if (how == "refuse") {
        WriteDecodedFrame(1, quellix::kDecodedRefusal, "it is damaged.");
        return 0;
    }
    if (how == "flood") {
        for (std::uint32_t r = 1;; ++r)
            if (!WriteDecodedFrame(1, quellix::kDecodedRow, Row(r, 0, "1"))) return 1;
    }
    if (how == "memory") {
        // More than the address-space limit lets a decoder have.
        const std::size_t bytes = std::size_t(1) << 30;
        char* block = static_cast<char*>(std::malloc(bytes));
        if (!block) {
            WriteDecodedFrame(1, quellix::kDecodedRefusal, "out of memory");
            return 0;
        }
        std::memset(block, 1, bytes);
        std::free(block);
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "descriptors") {
        // Reports whether anything but standard input, output and error is open.
        int open = 0;
        for (int fd = 3; fd < 1024; ++fd) open += fcntl(fd, F_GETFD) != -1;
        WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, std::to_string(open)));
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    if (how == "tables") {
        // A database of several tables: asked for its tables, their names; asked for one of them, a
        // depth layout whose one concentration tells which table was read; asked for none, the first.
        const std::string format = argv[1];
        if (format == "access-tables") {
            WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Measured"));
            WriteDecodedFrame(1, quellix::kDecodedRow, Row(2, 0, "Field 2"));
        } else {
            const std::string concentration = argc >= 4 && std::string(argv[3]) == "Field 2" ? "2" : "1";
            WriteDecodedFrame(1, quellix::kDecodedRow, Cells(1, {"Time", "Depth", "Concentration"}));
            WriteDecodedFrame(1, quellix::kDecodedRow, Cells(2, {"10", "0.5", concentration}));
        }
        WriteDecodedFrame(1, quellix::kDecodedEnd, {});
        return 0;
    }
    // "rows" and anything else: a good answer.
    WriteDecodedFrame(1, quellix::kDecodedRow, Row(1, 0, "Time"));
    WriteDecodedFrame(1, quellix::kDecodedRow, Row(2, 2, "1.5"));
    WriteDecodedFrame(1, quellix::kDecodedEnd, {});
    return 0;
}
