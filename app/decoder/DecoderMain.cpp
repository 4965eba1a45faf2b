// quellix_decode FORMAT FILE [WIDTH HEIGHT | TABLE]: decodes one file from outside for the program, which
// starts it under a time and a memory limit (platform/DecoderProcess.h) and reads its answer from
// standard output: the rows of a sheet (of the named TABLE of a file of several), or a picture as SVG
// drawn at WIDTH by HEIGHT pixels, or the
// reason the file cannot be read.
#include "app/decoder/DecoderTable.h"
#include "app/decoder/MetafileChecks.h"
#include "platform/DecoderProcess.h"
#include "results/DecodedRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

namespace {

using namespace quellix;

// The largest picture file read, and the largest drawing sent back: a symbol has no use for more.
constexpr std::uintmax_t kMaxPictureFileBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxSvgBytes = 16 * 1024 * 1024;

int Answer = -1;  // the pipe to the program

void Send(char tag, std::string_view payload) {
    // A program that has stopped listening wants nothing more.
    if (!WriteDecodedFrame(Answer, tag, payload)) std::_Exit(1);
}

int Size(const char* text) {
    int value = 0;
    const std::string_view word(text);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 1 || value > 4096)
        throw DecodeRefusal("the picture's size is not one the program draws.");
    return value;
}

void DecodePicture(const DecoderFormat& format, const std::filesystem::path& file, int width, int height) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw DecodeRefusal("it cannot be opened.");
    if (size > kMaxPictureFileBytes) throw DecodeRefusal("it is larger than a picture for a symbol may be.");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size))) throw DecodeRefusal("it cannot be read to its end.");
    bytes.resize(bytes.size() + kMetafilePadding, '\0');
    const std::string svg = format.Picture(bytes, static_cast<std::size_t>(size), width, height);
    if (svg.size() > kMaxSvgBytes) throw DecodeRefusal("its drawing is larger than a symbol's picture may be.");
    Send(kDecodedPicture, svg);
}

}  // namespace

int main(int argc, char** argv) {
    // The libraries may write to standard output; only our frames go to the program.
    Answer = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (Answer < 0 || null < 0 || dup2(null, 1) < 0) return 2;
    close(null);
    if (argc < 3) return 2;
    try {
        const DecoderFormat* format = FindDecoderFormat(argv[1]);
        if (!format) throw DecodeRefusal("the program has no reader for files of its kind.");
        const std::filesystem::path file(argv[2]);
        if (format->Sheet) {
            const SheetRowSink send = [](const SheetRow& row) { Send(kDecodedRow, EncodeSheetRow(row)); };
            if (argc >= 4 && format->NamedSheet)
                format->NamedSheet(file, argv[3], send);
            else
                format->Sheet(file, send);
        } else {
            if (argc < 5) throw DecodeRefusal("the picture's size is not one the program draws.");
            DecodePicture(*format, file, Size(argv[3]), Size(argv[4]));
        }
        Send(kDecodedEnd, {});
    } catch (const WorkbookError& refusal) {
        Send(kDecodedRefusal, refusal.what());
    } catch (const DecodeRefusal& refusal) {
        Send(kDecodedRefusal, refusal.what());
    } catch (const std::bad_alloc&) {
        Send(kDecodedRefusal, "reading it needs more memory than a file of its kind may take.");
    } catch (const std::exception&) {
        Send(kDecodedRefusal, "it is damaged.");
    }
    return 0;
}
