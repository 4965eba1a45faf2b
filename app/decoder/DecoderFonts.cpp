#include "app/decoder/DecoderFonts.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quellix {

namespace {

namespace fs = std::filesystem;

// Whether the folder and each folder beneath it has a cache in one of the configuration's cache
// folders that is up to date (the library checks each against its folder's time). A folder that is
// not there needs none. Folders are followed through links, as the library follows them; deeper than
// any font folder lies (a link to a folder above it), the answer is no.
bool CachedBeneath(FcConfig* config, const fs::path& folder, int depth = 0) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return true;
    if (depth > 16) return false;
    FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config, nullptr);
    if (!cache) return false;
    FcDirCacheUnload(cache);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_directory(error) && !CachedBeneath(config, entry->path(), depth + 1)) return false;
    return true;
}

bool EveryFolderCached(FcConfig* config) {
    FcStrList* folders = FcConfigGetFontDirs(config);
    if (!folders) return false;
    bool cached = true;
    while (const FcChar8* folder = FcStrListNext(folders))
        if (!CachedBeneath(config, reinterpret_cast<const char*>(folder))) cached = false;
    FcStrListDone(folders);
    return cached;
}

// The configuration file's text without its cache folders (<cachedir>...</cachedir> or <cachedir/>);
// empty where one is not closed.
std::string WithoutCacheFolders(std::string text) {
    constexpr std::string_view kClose = "</cachedir>";
    for (std::size_t at; (at = text.find("<cachedir")) != std::string::npos;) {
        const std::size_t tag = text.find('>', at);
        if (tag == std::string::npos) return {};
        const bool empty = text[tag - 1] == '/';
        const std::size_t close = empty ? tag + 1 : text.find(kClose, tag);
        if (close == std::string::npos) return {};
        text.erase(at, close + (empty ? 0 : kClose.size()) - at);
    }
    return text;
}

// The system's configuration, read from its file (or the one FONTCONFIG_FILE names) with no cache
// folder: the library then reads no cache and, finding no folder to write one in, writes none. Its
// fonts are not yet scanned. Null when the file cannot be read.
FcConfig* ScanningConfig(FcConfig* system) {
    // Asked of the system's configuration: asked of none, the library would make its own, writing.
    FcChar8* file = FcConfigGetFilename(system, nullptr);
    if (!file) return nullptr;
    std::ifstream in(reinterpret_cast<const char*>(file), std::ios::binary);
    FcStrFree(file);
    const std::string text = WithoutCacheFolders(std::string(std::istreambuf_iterator<char>(in), {}));
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    if (text.empty() ||
        !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

}  // namespace

void UseFontsWithoutWritingCaches() {
    FcConfig* system = FcInitLoadConfig();
    if (!system) return;
    // Where every folder is cached, the fonts come from the caches: nothing is scanned, nothing
    // written. Otherwise (fonts installed or changed since a cache was made, or a cache removed) the
    // library would write the cache, and the first byte past the file-size limit would end the
    // decoder: they are scanned with no cache folder instead. Made current, a configuration is held
    // by the library; it is never scanned again.
    FcConfig* config = system;
    if (!EveryFolderCached(system)) {
        config = ScanningConfig(system);
        FcConfigDestroy(system);
    }
    if (!config) return;
    FcConfigSetRescanInterval(config, 0);
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

void LoadTextFaces() {
    // The families the Windows metafile converter writes (its table maps every face to one of them),
    // the faces metafiles name most, and the default family, which stands in for one the system lacks.
    static const char* const kFamilies[] = {"Times", "Helvetica",       "Courier",    "Symbol",
                                            "Arial", "Times New Roman", "Courier New"};
    std::vector<QString> families = {QFont().family()};
    for (const char* family : kFamilies) families.push_back(QString::fromLatin1(family));
    // Each face is kept loaded: its file stays mapped, and text of any size is drawn from it.
    static std::vector<QRawFont> loaded;
    for (const QString& family : families) {
        for (const int style : {0, 1, 2, 3}) {
            QFont font(family);
            font.setBold(style & 1);
            font.setItalic(style & 2);
            loaded.push_back(QRawFont::fromFont(font));
        }
    }
}

}  // namespace quellix
