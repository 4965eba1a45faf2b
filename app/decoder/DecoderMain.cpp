// quellix_decode FORMAT FILE [WIDTH HEIGHT | TABLE]: decodes one file from outside for the program, which
// starts it under a time and a memory limit (platform/DecoderProcess.h) and reads its answer from
// standard output: the rows of a sheet (of the named TABLE of a file of several), or a picture drawn
// at WIDTH by HEIGHT pixels and sent as those pixels (app/decoder/PicturePixels.h), or the reason the
// file cannot be read. Before it reads a byte of the file it shuts itself in (app/decoder/DecoderSandbox.h).
#include "app/decoder/DecoderFonts.h"
#include "app/decoder/DecoderTable.h"
#include "app/decoder/MetafileChecks.h"
#include "app/decoder/PicturePixels.h"
#include "platform/DecoderProcess.h"
#include "app/decoder/DecoderSandbox.h"
#include "results/exchange/DecodedRows.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThreadPool>

#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

using namespace quellix;

// The largest picture file read, and the largest drawing made of it: a symbol has no use for more.
constexpr std::uintmax_t kMaxPictureFileBytes = 64 * 1024 * 1024;
constexpr std::size_t kMaxSvgBytes = 16 * 1024 * 1024;

int Answer = -1;  // the pipe to the program

// Frames are gathered and written some 64 KB at a time: a write per row would cost more than reading it.
std::string Pending;
constexpr std::size_t kWriteBytes = 64 * 1024;

void Flush() {
    std::size_t done = 0;
    while (done < Pending.size()) {
        const ssize_t n = write(Answer, Pending.data() + done, Pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A program that has stopped listening wants nothing more.
        if (n <= 0) std::_Exit(1);
        done += std::size_t(n);
    }
    Pending.clear();
}

void Send(char tag, std::string_view payload) {
    const std::uint32_t length = std::uint32_t(payload.size());
    Pending += tag;
    for (int i = 0; i < 4; ++i) Pending += char((length >> (8 * i)) & 0xFF);
    Pending.append(payload);
    // The last word of the answer goes at once.
    if (Pending.size() >= kWriteBytes || tag == kDecodedEnd || tag == kDecodedRefusal || tag == kDecodedUnguarded)
        Flush();
}

int Size(const char* text) {
    int value = 0;
    const std::string_view word(text);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < 1 || value > 4096)
        throw DecodeRefusal("the picture's size is not one the program draws.");
    return value;
}

constexpr const char* kTooMuchMemory = "reading it needs more memory than a file of its kind may take.";

// An allocation refused at the memory limit where nothing may catch it (in code that may not throw)
// ends the decoder through std::terminate: told as that limit, not as a crash on a damaged file.
[[noreturn]] void Terminate() {
    try {
        if (const std::exception_ptr failure = std::current_exception()) std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        Send(kDecodedRefusal, kTooMuchMemory);
        std::_Exit(0);
    } catch (...) {
    }
    std::abort();
}

// The wall could not be put up: nothing of the file is read, and the program is told it is no fault
// of the file's.
[[noreturn]] void Unguarded(const std::string& why) {
    Send(kDecodedUnguarded, why);
    std::_Exit(0);
}

// Each converter is loaded now and kept (its handle is never closed): behind the wall none can be
// loaded, and a file in a set not loaded is refused by its library as one in a set it does not know.
void LoadCharacterSets(const DecoderFormat& format) {
    for (const char* const* set = format.CharacterSets; set && *set; ++set) (void)iconv_open("UTF-8", *set);
}

// Qt draws the picture; its fonts are found and the faces text is drawn in are loaded before the wall
// goes up, since no file can be opened behind it (app/decoder/DecoderFonts.h). Qt's own platform for
// drawing without a screen. The application is never ended: the process ends with _Exit behind the wall.
void StartDrawing(int& argc, char** argv) {
    // Should the font library still try to write a cache (a font folder changed while it looked), the
    // write fails instead of ending the decoder at the file-size limit, and the library removes what
    // it began.
    signal(SIGXFSZ, SIG_IGN);
    UseFontsWithoutWritingCaches();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    // The painter shares long runs of spans (a stroked outline of 40 pixels is enough) among the
    // threads of the global pool and waits for them, and no thread can be started behind the wall:
    // the pool gets its one thread now, which never expires, and is never let start another. The
    // runs then go to that thread, or wait in the pool's queue for it.
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(1);
    QSemaphore started;
    pool.start([&started] { started.release(); });
    started.acquire();
    (void)QFontDatabase::families();
    LoadTextFaces();
    signal(SIGXFSZ, SIG_DFL);
}

// The input, opened and looked at before the wall goes up (behind it no question about a file is
// answered); a descriptor of -1 when it is not a regular file that can be opened.
struct PictureInput {
    int Fd = -1;
    std::uintmax_t Size = 0;
};

PictureInput OpenPicture(const char* file) {
    PictureInput input;
    input.Fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info{};
    if (input.Fd >= 0 && fstat(input.Fd, &info) == 0 && S_ISREG(info.st_mode))
        input.Size = std::uintmax_t(info.st_size);
    else if (input.Fd >= 0) {
        close(input.Fd);
        input.Fd = -1;
    }
    return input;
}

// The whole file, read from the descriptor opened before the wall went up.
std::string ReadAll(const PictureInput& input) {
    if (input.Fd < 0) throw DecodeRefusal("it cannot be opened.");
    if (input.Size > kMaxPictureFileBytes) throw DecodeRefusal("it is larger than a picture for a symbol may be.");
    const int fd = input.Fd;
    std::string bytes(static_cast<std::size_t>(input.Size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw DecodeRefusal("it cannot be read to its end.");
        done += std::size_t(n);
    }
    return bytes;
}

// The drawing at width by height pixels on white. Behind the wall, an image the drawing names
// outside itself cannot be opened, and none is drawn.
QImage Draw(const std::string& svg, int width, int height) {
    QSvgRenderer renderer(QByteArray::fromRawData(svg.data(), qsizetype(svg.size())));
    if (!renderer.isValid()) throw DecodeRefusal("its drawing cannot be shown.");
    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull()) throw std::bad_alloc();
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();
    return picture;
}

void DecodePicture(const DecoderFormat& format, const PictureInput& input, int width, int height) {
    if (!PictureSizeAnswerable(width, height)) throw DecodeRefusal("the picture's size is not one the program draws.");
    std::string bytes = ReadAll(input);
    const std::size_t size = bytes.size();
    bytes.resize(bytes.size() + kMetafilePadding, '\0');
    const std::string svg = format.Picture(bytes, size, width, height);
    if (svg.size() > kMaxSvgBytes) throw DecodeRefusal("its drawing is larger than a symbol's picture may be.");
    Send(kDecodedPicture, EncodePicturePixels(Draw(svg, width, height)));
}

}  // namespace

int main(int argc, char** argv) {
    // The libraries may write to standard output; only our frames go to the program.
    Answer = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (Answer < 0 || null < 0 || dup2(null, 1) < 0) return 2;
    close(null);
    if (argc < 3) return 2;
    std::set_terminate(&Terminate);
    try {
        const DecoderFormat* format = FindDecoderFormat(argv[1]);
        if (!format) throw DecodeRefusal("the program has no reader for files of its kind.");
        const std::filesystem::path file(argv[2]);
        if (format->Sheet) {
            // The readers' libraries open the file by its name: opening for reading stays allowed.
            LoadCharacterSets(*format);
            if (format->Prepare) format->Prepare();
            if (const std::string why = EnterDecoderSandbox(SandboxOpens::ReadOnly, file); !why.empty()) Unguarded(why);
            const SheetRowSink send = [](const SheetRow& row) { Send(kDecodedRow, EncodeSheetRow(row)); };
            if (argc >= 4 && format->NamedSheet)
                format->NamedSheet(file, argv[3], send);
            else
                format->Sheet(file, send);
        } else {
            if (argc < 5) throw DecodeRefusal("the picture's size is not one the program draws.");
            const int width = Size(argv[3]);
            const int height = Size(argv[4]);
            const PictureInput input = OpenPicture(argv[2]);
            LoadCharacterSets(*format);
            StartDrawing(argc, argv);
            if (format->Prepare) format->Prepare();
            // Converted and drawn behind a wall that opens nothing and answers no question about a
            // path: whatever the drawing names outside itself stays unread.
            if (const std::string why = EnterDecoderSandbox(SandboxOpens::None); !why.empty()) Unguarded(why);
            DecodePicture(*format, input, width, height);
        }
        Send(kDecodedEnd, {});
    } catch (const WorkbookError& refusal) {
        Send(kDecodedRefusal, refusal.what());
    } catch (const DecodeRefusal& refusal) {
        Send(kDecodedRefusal, refusal.what());
    } catch (const std::bad_alloc&) {
        Send(kDecodedRefusal, kTooMuchMemory);
    } catch (const std::exception&) {
        Send(kDecodedRefusal, "it is damaged.");
    }
    // Ended at once: the libraries' clean-up behind the wall has nothing to give.
    std::_Exit(0);
}
