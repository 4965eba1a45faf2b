#include "app/PictureFile.h"

#include <QByteArray>
#include <QFile>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace quellix {

namespace {

// Every metafile holds more than its header; anything smaller is damaged.
constexpr qsizetype kMinEmfBytes = 108 + 20;  // header with both extensions, then EMR_EOF
constexpr qsizetype kMinWmfBytes = 18 + 6;    // header, then the end record
// The largest metafile read: a symbol picture has no use for more.
constexpr qint64 kMaxMetafileBytes = 64 * 1024 * 1024;

std::uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t Le16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// An enhanced metafile starts with its header record (type 1) whose signature is " EMF", and says
// how long it is; a file shorter than that has been cut.
bool LooksLikeEmf(const QByteArray& bytes) {
    if (bytes.size() < kMinEmfBytes) return false;
    return Le32(bytes, 0) == 1 && Le32(bytes, 40) == 0x464D4520u && Le32(bytes, 48) <= bytes.size();
}

// A Windows metafile starts with the placeable header's key, or with the standard header: type 1 or
// 2 and a header of 9 words, whose total size in words must be there.
bool LooksLikeWmf(const QByteArray& bytes) {
    if (bytes.size() < kMinWmfBytes) return false;
    qsizetype start = 0;
    if (Le32(bytes, 0) == 0x9AC6CDD7u) {
        start = 22;
        if (bytes.size() < start + kMinWmfBytes) return false;
    }
    const std::uint16_t type = Le16(bytes, start);
    if ((type != 1 && type != 2) || Le16(bytes, start + 2) != 9) return false;
    return qint64(Le32(bytes, start + 6)) * 2 <= bytes.size() - start;
}

QByteArray EmfToSvg(QByteArray bytes, QSize size) {
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    char* out = nullptr;
    std::size_t length = 0;
    const int ok = emf2svg(bytes.data(), std::size_t(bytes.size()), &out, &length, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out) return {};
    return QByteArray(out, qsizetype(length));
}

// The frame of a placeable metafile in points, as the library places the drawing: its bounding box
// in metafile units divided by the units per inch.
std::optional<wmfD_Rect> PlaceableFrame(const QByteArray& bytes) {
    if (Le32(bytes, 0) != 0x9AC6CDD7u) return std::nullopt;
    const auto at = [&](qsizetype offset) { return double(std::int16_t(Le16(bytes, offset))); };
    const double inch = Le16(bytes, 14);
    if (inch <= 0) return std::nullopt;
    wmfD_Rect frame;
    frame.TL.x = float(at(6) * 72 / inch);
    frame.TL.y = float(at(8) * 72 / inch);
    frame.BR.x = float(at(10) * 72 / inch);
    frame.BR.y = float(at(12) * 72 / inch);
    if (!(frame.BR.x > frame.TL.x && frame.BR.y > frame.TL.y)) return std::nullopt;
    return frame;
}

QByteArray WmfToSvg(QByteArray bytes) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    // Text would need the font tables; a symbol is shapes, so missing fonts are not an error.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api) wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfD_Rect bbox;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        // The scan gives the bounds of what is drawn; a placeable header gives the picture's frame, so
        // that a shape in one corner stays in that corner.
        if (const std::optional<wmfD_Rect> frame = PlaceableFrame(bytes)) bbox = *frame;
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = nullptr;
        device->bbox = bbox;
        unsigned int width = 0;
        unsigned int height = 0;
        if (wmf_display_size(api, &width, &height, 72, 72) == wmf_E_None && width > 0 && height > 0) {
            device->width = width;
            device->height = height;
            const wmf_error_t played = wmf_play(api, 0, &bbox);
            char* out = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &out, &length);
            if (played == wmf_E_None && out) svg = QByteArray(out, qsizetype(length));
            // The memory stream's buffer belongs to the library's allocator, freed with the API.
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
    if (svg.isEmpty()) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return picture;
}

}  // namespace

QImage ReadPictureFile(const std::filesystem::path& file, QSize drawSize) {
    const QString name = QString::fromStdString(file.string());
    const QString suffix = QString::fromStdString(file.extension().string()).toLower();
    if (suffix != ".emf" && suffix != ".wmf") return QImage(name);

    QFile in(name);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxMetafileBytes) return {};
    const QByteArray bytes = in.readAll();
    if (suffix == ".emf") return LooksLikeEmf(bytes) ? RenderSvg(EmfToSvg(bytes, drawSize), drawSize) : QImage();
    return LooksLikeWmf(bytes) ? RenderSvg(WmfToSvg(bytes), drawSize) : QImage();
}

}  // namespace quellix
