#include "app/PictureFile.h"

#include "app/decoder/MetafileChecks.h"
#include "app/decoder/PicturePixels.h"
#include "platform/DecoderProcess.h"
#include "platform/WorkProgress.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace quellix {

namespace {

// The largest picture file read: a symbol picture has no use for more.
constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;

QImage Refused(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return {};
}

// The whole of a regular file of at most kMaxPictureFileBytes, or nothing and why. A FIFO or a device
// is never waited on: the file is opened without blocking and looked at before a byte is read.
std::optional<QByteArray> ReadBounded(const std::filesystem::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string(std::strerror(errno)) + ".";
        return std::nullopt;
    }
    struct stat info{};
    std::optional<QByteArray> bytes;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a file of its own (a device, a pipe or a folder).";
    } else if (info.st_size > kMaxPictureFileBytes) {
        why = "it is larger than a picture for a symbol may be.";
    } else {
        QByteArray read(qsizetype(info.st_size), '\0');
        qsizetype done = 0;
        while (done < read.size()) {
            const ssize_t n = ::read(fd, read.data() + done, std::size_t(read.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        if (done == read.size())
            bytes = std::move(read);
        else
            why = "it cannot be read to its end.";
    }
    ::close(fd);
    return bytes;
}

}  // namespace

QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize, std::string* reason,
                       const WorkProgress* cancel) {
    const QString suffix = QString::fromStdString(file.extension().string()).toLower();
    std::string why;
    const std::optional<QByteArray> bytes = ReadBounded(file, why);
    if (!bytes) return Refused(reason, why);
    if (suffix != ".emf" && suffix != ".wmf") {
        // Bitmaps only, each by the reader its name says: a file is never read as a drawing (SVG)
        // that could name other files.
        const QByteArray format = suffix.mid(1).toLatin1().toUpper();
        if (format.isEmpty() || format.startsWith("SVG")) return Refused(reason, "it is not a picture, or it is damaged.");
        const QImage picture = QImage::fromData(*bytes, format.constData());
        if (picture.isNull()) return Refused(reason, "it is not a picture, or it is damaged.");
        return picture;
    }

    const std::string_view view(bytes->constData(), std::size_t(bytes->size()));
    const bool emf = suffix == ".emf";
    // The libraries trust the lengths a metafile states; a file whose records do not hold what they
    // claim never reaches them.
    if (const std::string refusal = emf ? EmfRefusal(view) : WmfRefusal(view); !refusal.empty())
        return Refused(reason, refusal);
    if (!PictureSizeAnswerable(drawSize.width(), drawSize.height()))
        return Refused(reason, "the picture's size is not one the program draws.");
    // The decoder converts and draws the metafile, and answers with the pixels of the size asked for.
    QImage picture;
    DecoderLimits limits;
    limits.FrameBytes = kMaxPictureAnswerBytes;
    try {
        RunDecoder(
            emf ? "emf" : "wmf", file, {std::to_string(drawSize.width()), std::to_string(drawSize.height())},
            [&](char tag, std::string_view payload) {
                if (tag != kDecodedPicture || !picture.isNull() ||
                    (picture = DecodePicturePixels(payload, drawSize)).isNull())
                    throw DecoderFailure("its reader answered with something that is not the file's content.");
            },
            limits, cancel);
    } catch (const DecoderRefusal& refusal) {
        return Refused(reason, refusal.what());
    } catch (const DecoderFailure& failure) {
        return Refused(reason, failure.what());
    }
    if (picture.isNull()) return Refused(reason, "its drawing cannot be shown.");
    return picture;
}

}  // namespace quellix
