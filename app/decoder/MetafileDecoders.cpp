// Enhanced metafiles (libemf2svg) and Windows metafiles (libwmf) to SVG, in the decoder program only.
#include "app/decoder/DecoderTable.h"
#include "app/decoder/MetafileChecks.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/svg.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace quellix {

namespace {

std::uint16_t Le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return std::uint32_t(Le16(bytes, at)) | std::uint32_t(Le16(bytes, at + 2)) << 16;
}

[[noreturn]] void NotConverted() {
    throw DecodeRefusal("it is not a metafile, or it is damaged.");
}

// The frame of a placeable metafile in points, as the library places the drawing: its bounding box
// in metafile units divided by the units per inch.
std::optional<wmfD_Rect> PlaceableFrame(const std::string& bytes) {
    if (Le32(bytes, 0) != 0x9AC6CDD7u) return std::nullopt;
    const auto at = [&](std::size_t offset) { return double(std::int16_t(Le16(bytes, offset))); };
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

wmfAPI* PreparedApi = nullptr;

// The library places a bitmap twice: by its image's x, y, width and height, and again by a transform
// of the same scale and offset (for a drawing program that reads the transform alone). Drawn by both,
// it lands far outside the picture, so the transform is taken out.
void PlaceImagesOnce(std::string& svg) {
    constexpr std::string_view kImage = "<image ";
    constexpr std::string_view kTransform = "transform=\"matrix(";
    for (std::size_t at = svg.find(kImage); at != std::string::npos; at = svg.find(kImage, at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::size_t transform = svg.find(kTransform, at);
        if (end == std::string::npos || transform > end) continue;
        const std::size_t close = svg.find(")\"", transform);
        if (close < end) svg.erase(transform, close + 2 - transform);
    }
}

}  // namespace

// The library's state for the next conversion, with every font a drawing can name loaded: the decoder
// converts behind a wall that opens no file and answers no question about a path. The library maps any
// font name to one of its standard fonts, or first to a system or ghostscript font of its font tables;
// those tables are emptied, so that the standard ones, loaded here and kept by the library under
// their names, are all a drawing's text can map to.
void PrepareWmf() {
    if (PreparedApi) return;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&PreparedApi, flags, &options) != wmf_E_None) {
        if (PreparedApi) wmf_api_destroy(PreparedApi);
        PreparedApi = nullptr;
        return;
    }
    auto* fonts = static_cast<wmfFontmapData*>(static_cast<wmfFontData*>(PreparedApi->font_data)->user_data);
    fonts->FD.len = 0;
    fonts->GS.len = 0;
    for (const wmfFontMap* family = fonts->wmf; family && family->name; ++family) {
        for (const int style : {0, 1, 2, 3}) {
            wmfFont font{};
            font.lfFaceName = family->name;
            font.lfWeight = (style & 1) ? 700 : 400;
            font.lfItalic = (style & 2) ? 1 : 0;
            wmf_ipa_font_map(PreparedApi, &font);
            wmf_free(PreparedApi, font.user_data);
        }
    }
    // A font the system lacks leaves the library's error set; a drawing whose text maps to it is
    // refused when it is converted, not every drawing.
    PreparedApi->err = wmf_E_None;
}

std::string EmfToSvg(std::string& bytes, std::size_t length, int width, int height) {
    if (const std::string refusal = EmfRefusal(std::string_view(bytes).substr(0, length)); !refusal.empty())
        throw DecodeRefusal(refusal);
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char* out = nullptr;
    std::size_t outLength = 0;
    const int ok = emf2svg(bytes.data(), length, &out, &outLength, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out) NotConverted();
    return std::string(out, outLength);
}

std::string WmfToSvg(std::string& bytes, std::size_t length, int, int) {
    if (const std::string refusal = WmfRefusal(std::string_view(bytes).substr(0, length)); !refusal.empty())
        throw DecodeRefusal(refusal);
    PrepareWmf();
    wmfAPI* api = PreparedApi;
    PreparedApi = nullptr;
    if (!api) NotConverted();
    std::string svg;
    wmfD_Rect bbox;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(length)) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        // The scan gives the bounds of what is drawn; a placeable header gives the picture's frame, so
        // that a shape in one corner stays in that corner.
        if (const std::optional<wmfD_Rect> frame = PlaceableFrame(bytes)) bbox = *frame;
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = nullptr;
        device->bbox = bbox;
        // Bitmaps go into the drawing as PNG data of its own, never as files beside it (which would be
        // left out behind the wall).
        device->flags |= WMF_SVG_INLINE_IMAGES;
        unsigned int displayWidth = 0;
        unsigned int displayHeight = 0;
        if (wmf_display_size(api, &displayWidth, &displayHeight, 72, 72) == wmf_E_None && displayWidth > 0 &&
            displayHeight > 0) {
            device->width = displayWidth;
            device->height = displayHeight;
            const wmf_error_t played = wmf_play(api, 0, &bbox);
            char* out = nullptr;
            unsigned long outLength = 0;
            wmf_stream_destroy(api, device->out, &out, &outLength);
            if (played == wmf_E_None && out) svg = std::string(out, outLength);
            // The memory stream's buffer belongs to the library's allocator, freed with the API.
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    if (svg.empty()) NotConverted();
    PlaceImagesOnce(svg);
    return svg;
}

}  // namespace quellix
