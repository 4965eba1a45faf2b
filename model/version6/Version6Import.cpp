// The version-6 import: the header lines, the companion file, the helpers of both layouts, the entry points.
#include "model/version6/Version6Import.h"

#include "model/records/Preferences.h"
#include "model/records/ModelDefaults.h"
#include "model/units/Units.h"
#include "model/version6/Version6Reader.h"
#include "model/version6/Version6Sections.h"
#include "platform/NumberText.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// The title and the flag line are read into buffers of 140 (139 characters and the terminator).
constexpr int kHeaderLine = 140;
constexpr std::size_t kTitleLength = 90;
// The older layout keeps the Darcy velocity in the first 16 characters of line 2.
constexpr std::size_t kVelocityField = 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A visible character of Windows-1252: the ASCII graphic characters and every character above 0x7F
// except the no-break space and the five bytes the code page leaves undefined.
bool IsVisible(unsigned char c) {
    if (c > 0x20 && c < 0x7F) return true;
    return c >= 0x80 && c != 0xA0 && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// The title as the version-6 program kept it: the line as a C string, cut one character after its
// last visible character from the third character on (so one trailing blank survives), or to four
// characters when no visible character stands there; then at most 90 characters.
std::string CutTitle(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::size_t keep = std::min<std::size_t>(line.size(), 4);
    for (std::size_t i = line.size(); i-- > 2;) {
        if (IsVisible(static_cast<unsigned char>(line[i]))) {
            keep = std::min(line.size(), i + 2);
            break;
        }
    }
    return std::string(line.substr(0, std::min(keep, kTitleLength)));
}

// The number at the start of text as the C library's atof reads it: blanks skipped, reading stops at
// the first character that cannot continue the number; 0 when no (finite) number stands there.
double LeadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    if (at >= text.size()) return 0.0;
    const char next = text[at] == '-' && at + 1 < text.size() ? text[at + 1] : text[at];
    if (!((next >= '0' && next <= '9') || next == '.')) return 0.0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data() + at, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

// The decimal integer at the start of text (blanks and a sign allowed), as atoi reads it; nothing when
// no integer stands there, LLONG_MAX when it is too large for any count.
std::optional<long long> LeadingInteger(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    std::size_t digit = at;
    if (digit < text.size() && text[digit] == '-') ++digit;
    if (digit >= text.size() || text[digit] < '0' || text[digit] > '9') return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value, 10);
    if (error != std::errc()) return LLONG_MAX;
    return value;
}

// The older layout's number of layers at the start of a header line (line 2 or 3); unchanged when no
// integer stands there.
void ReadLayerCountFromLine(Version6Reader& in, std::string_view line, int lineNumber, ModelDocument& doc) {
    if (!in.Good()) return;
    const std::optional<long long> count = LeadingInteger(line);
    if (!count) return;
    if (*count < 0 || *count > kVersion6MaxSublayers || !in.HasRoomFor(*count)) {
        in.FailAtLine(Version6StopReason::CountOutOfRange, lineNumber);
        return;
    }
    doc.GeneralData.nLayers = static_cast<int>(*count);
}

// The option flags of the flag line, in this order (so "#LANG" wins over "#FREU"). A flag counts
// wherever its text stands in the line, in exact case.
void ApplyFlags(std::string_view line, ModelDocument& doc) {
    const auto has = [line](std::string_view flag) { return line.find(flag) != std::string_view::npos; };
    if (has("#FREU")) doc.SorptionType = 4;
    if (has("#LANG")) doc.SorptionType = 8;
    if (has("#SINK")) doc.PassiveSink = true;
    if (has("#VAR")) doc.VariableProperties = true;
    if (has("#DIFF")) doc.VariableData.Layers = true;
    if (has("#PHASE")) {
        doc.PhaseChange = true;
        doc.PassiveSink = true;
    }
    if (has("#INFLO")) doc.InFlow = true;
    if (has("#BMASS")) doc.PrintMassInBase = true;
    if (has("#VDECAY")) doc.VariableData.Decay = true;
    if (has("#MONTE")) doc.MonteCarlo = true;
    if (const std::size_t at = line.find("#DLIM"); at != std::string_view::npos) {
        doc.MaxThicknessSpecified = true;
        // The flag, one separator character, then the number.
        doc.MaxThickness = LeadingNumber(line.substr(std::min(line.size(), at + 6)));
    }
}

// Title line, version line with the flags and, where present, the Darcy velocity (and for the older
// layout the number of layers). Returns 2 for the sectioned layout, 1 for the older one, and 0 when the
// older layout's velocity cannot be read.
int ReadInputHeader(Version6Reader& in, ModelDocument& doc) {
    std::string line1;
    std::string line2;
    in.Line(line1, kHeaderLine);
    const std::string title = CutTitle(line1);
    doc.GeneralData.Title = Windows1252ToUtf8(title);
    in.Line(line2, kHeaderLine);
    const int layout = line2.find("QUELLIX VERSION 6.3") != std::string::npos ? 2 : 1;
    // The older layout writes its flags into the title line, where they stay.
    ApplyFlags(layout == 2 ? std::string_view(line2) : std::string_view(title), doc);

    const bool velocityVaries =
        doc.VariableProperties || doc.PassiveSink || doc.VariableData.Layers || doc.VariableData.Decay;
    if (velocityVaries) {
        doc.GeneralData.Velocity = 1.0;
        if (layout == 1) ReadLayerCountFromLine(in, line2, 2, doc);
        return layout;
    }
    doc.GeneralData.uVelocity = "m/year";
    if (layout == 2) {
        in.Pair(doc.GeneralData.Velocity, &doc.GeneralData.uVelocity);
        in.Rest();
        return layout;
    }
    const std::optional<double> velocity = ParseDouble(std::string_view(line2).substr(0, kVelocityField));
    if (!velocity) {
        in.FailAtLine(Version6StopReason::UnreadableValue, 2);
        return 0;
    }
    doc.GeneralData.Velocity = *velocity;
    std::string line3;
    in.Line(line3, Version6Reader::kLine);
    ReadLayerCountFromLine(in, line3, 3, doc);
    return layout;
}

// The total depth of the column in the working length unit: the layers, plus the base of a
// fixed-outflow bottom, or 1.1 times the layers above an infinitely thick base; 10 when that is not a
// positive number.
void SetTotalDepth(ModelDocument& doc) {
    SGeneralData& g = doc.GeneralData;
    g.MaxDepth = 0.0;
    doc.Units = SetWorkingUnits(doc.uDepth, doc.uTime, doc.uConc);
    g.uMaxDepth = doc.Units.LengthUnit;
    double depth = 0.0;
    for (const SLayer& layer : doc.LayerList)
        depth += ConvertLength(layer.Thickness, layer.uThickness, doc.Units);
    if (doc.BoundaryData.Bottom == 3) {
        depth +=
            ConvertLength(doc.BoundaryData.Bottom3.Thickness, doc.BoundaryData.Bottom3.uThickness, doc.Units);
    } else if (doc.BoundaryData.Bottom == 4) {
        depth *= 1.1;
    }
    g.MaxDepth = depth > 0.0 && std::isfinite(depth) ? depth : 10.0;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsRegularFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// The companion file of an input file: its base name with ".fil", in the input file's own folder. The
// files come from Windows, whose names ignore case, so when no file of exactly that name is there the
// first (in name order) whose name differs only in ASCII case is taken.
fs::path FindCompanion(const fs::path& inFile) {
    const fs::path folder = inFile.parent_path();
    const std::string wanted = inFile.stem().string() + ".fil";
    if (IsRegularFile(folder / wanted)) return folder / wanted;
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameIgnoringAsciiCase(it->path().filename().string(), wanted) && IsRegularFile(it->path()))
            found.push_back(it->path());
    }
    if (found.empty()) return {};
    return *std::min_element(found.begin(), found.end());
}

// What reading a whole file gave: its content, or why not. A file that cannot be opened has no error
// here (ReadError 0); a read that fails once it is open gives the system's error number, and no
// content: a part of a file is not its content.
struct WholeFile {
    std::optional<std::string> Content;
    int ReadError = 0;
};

WholeFile ReadWholeFile(const fs::path& file) {
    WholeFile read;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return read;
    std::string content;
    std::vector<char> chunk(std::size_t(1) << 16);
    while (true) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.ReadError = errno;
            ::close(fd);
            return read;
        }
        if (n == 0) break;
        content.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    read.Content = std::move(content);
    return read;
}

Version6Result ReadFailed(const fs::path& file, int error) {
    Version6Result result;
    result.Status = Version6Status::ReadError;
    const std::string reason = std::error_code(error, std::generic_category()).message();
    result.ReadError = "The file \"" + file.string() + "\" could not be read: " + reason + ".";
    return result;
}

}  // namespace

SFreundlich* ChosenSorption(ModelDocument& doc) {
    if (doc.SorptionType == 4) return &doc.FreundlichData;
    if (doc.SorptionType == 8) return &doc.LangmuirData;
    return nullptr;
}

void SizeLayerLists(ModelDocument& doc, std::size_t count) {
    doc.LayerList.resize(count);
    if (SFreundlich* sorption = ChosenSorption(doc)) {
        sorption->Coeff1.resize(count);
        sorption->uCoeff.resize(count);
        sorption->Coeff2.resize(count);
    }
}

bool ReadSublayerCount(Version6Reader& in, SLayer& layer, int& sublayersSoFar) {
    int count = 0;
    if (!in.Integer(count)) return false;
    if (count < 0 || count > kVersion6MaxSublayers - sublayersSoFar)
        return in.Fail(Version6StopReason::CountOutOfRange);
    layer.NSubLayer = count;
    sublayersSoFar += count;
    return true;
}

void ReadPeriodIncrements(Version6Reader& in, SVariableGroup& period, SVariable& variable) {
    int increments = 0;
    if (in.Integer(increments)) {
        if (increments < 0 || increments > INT_MAX - variable.NIncrements)
            in.Fail(Version6StopReason::CountOutOfRange);
        else
            period.Increments = increments;
    }
    if (period.Increments <= INT_MAX - variable.NIncrements) variable.NIncrements += period.Increments;
}

bool ReadShiftedInteger(Version6Reader& in, int& field, int shift) {
    int value = 0;
    if (!in.Integer(value)) return false;
    const long long shifted = static_cast<long long>(value) + shift;
    if (shifted < INT_MIN || shifted > INT_MAX) return in.Fail(Version6StopReason::UnreadableValue);
    field = static_cast<int>(shifted);
    return true;
}

void SizeSinkList(Version6Reader& in, ModelDocument& doc, bool varyingByPeriod) {
    SVariable& v = doc.VariableData;
    const int sinks = !varyingByPeriod ? 1 : v.Regular == 1 ? v.NGroups : v.NIncrements;
    // One sink per increment can be far more than the engine's periods; then every sink must at least
    // find its number of intervals in the file.
    if (sinks > kVersion6MaxPeriods && !in.HasRoomFor(sinks)) {
        in.Fail(Version6StopReason::CountOutOfRange);
        return;
    }
    v.NSink = sinks;
    doc.SinkList.resize(static_cast<std::size_t>(sinks));
}

Version6Result ImportVersion6Contents(std::string_view input,
                                      const std::optional<std::string_view>& companion, const SPref& prefs,
                                      int modelId, bool companionUnreadable) {
    Version6Result result;
    ModelDocument& doc = result.Model;
    SetModelDefaults(doc, prefs, modelId);

    Version6Reader in(input, Version6File::Input);
    const int layout = ReadInputHeader(in, doc);
    if (layout == 0) {
        result.Status = Version6Status::NotAnInputFile;
        result.Stop = in.Stop();
        return result;
    }

    int fractures = 0;
    if (layout == 1) {
        fractures = ReadOlderLayout(in, doc, prefs);
    } else {
        fractures = ReadLayerSection(in, doc, prefs);
        ReadBoundarySection(in, doc);
        if (!doc.VariableData.Decay) ReadDecaySection(in, doc);
        if (fractures == 0) ReadProfileSection(in, doc);
        ReadVariableSection(in, doc);
        ReadSinkSection(in, doc);
        ReadLaplaceSection(in, doc);
        ReadExecuteSection(in, doc);
        ReadMonteCarloSection(in, doc);
    }
    doc.GeneralData.Fractures = fractures == 1;
    result.Stop = in.Stop();

    if (companion || companionUnreadable) {
        result.CompanionRead = true;
        Version6Reader fil = companionUnreadable ? Version6Reader::Unreadable(Version6File::Companion)
                                                 : Version6Reader(*companion, Version6File::Companion);
        ReadLandfillFile(fil, doc);
        result.CompanionStop = fil.Stop();
    } else {
        doc.GeneralData.ModelType = 0;
    }

    if (doc.NSim > 0) doc.MonteCarlo = true;
    SetTotalDepth(doc);
    result.Status =
        result.Stop || result.CompanionStop ? Version6Status::ImportedPartly : Version6Status::Imported;
    return result;
}

Version6Result ImportVersion6(const fs::path& inFile, const SPref& prefs, int modelId) {
    std::error_code ec;
    fs::path input = fs::absolute(inFile, ec).lexically_normal();
    if (ec) input = inFile;

    // Only a regular file is read: a folder, a device or a pipe of that name is not an input file.
    WholeFile read;
    if (IsRegularFile(input)) read = ReadWholeFile(input);
    if (read.ReadError != 0) return ReadFailed(input, read.ReadError);
    const std::optional<std::string>& content = read.Content;
    if (!content) {
        Version6Result result;
        result.Status = Version6Status::CannotOpen;
        return result;
    }

    const fs::path companionFile = FindCompanion(input);
    WholeFile companionRead;
    if (!companionFile.empty()) companionRead = ReadWholeFile(companionFile);
    if (companionRead.ReadError != 0) return ReadFailed(companionFile, companionRead.ReadError);
    const std::optional<std::string>& companion = companionRead.Content;
    const bool companionUnreadable = !companionFile.empty() && !companion;

    Version6Result result = ImportVersion6Contents(
        *content, companion ? std::optional<std::string_view>(*companion) : std::nullopt, prefs, modelId,
        companionUnreadable);
    result.Model.InputFileName = input.string();
    result.CompanionFile = companionFile;
    return result;
}

}  // namespace quellix
