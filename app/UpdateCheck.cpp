// The update check: the sources of Version.ini, the check itself, Update.ini and the two commands.
#include "app/UpdateCheck.h"

#include "app/DayClock.h"
#include "app/PreferencesStore.h"
#include "model/records/Preferences.h"
#include "platform/DefaultFolders.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace quellix {

namespace {

namespace fs = std::filesystem;

// kProductName names the Version.ini section "<name> Version" and the date file
// "<name>LastTimeChecked.ini".
constexpr const char* kProductName = "Quellix";
constexpr const char* kDateSection = "DATE";
constexpr const char* kDateKey = "DateChecked";
constexpr const char* kVersionFile = "Version.ini";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps bytes above 127 valid for std::tolower. The comparison
        // goes byte by byte, so only single-byte letters fold.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The value as Windows' profile functions find it: section and value names without regard to case.
std::optional<std::string> FindNoCase(const IniFile& ini, std::string_view section, std::string_view name) {
    // If several sections match the name, the first one holding a matching value name wins; if
    // none does, the result is nothing.
    for (const std::string& s : ini.Sections()) {
        if (!EqualsNoCase(s, section)) continue;
        for (const std::string& n : ini.ValueNames(s))
            if (EqualsNoCase(n, name)) return ini.ReadString(s, n);
    }
    return std::nullopt;
}

bool HasSectionNoCase(const IniFile& ini, std::string_view section) {
    for (const std::string& s : ini.Sections())
        if (EqualsNoCase(s, section)) return true;
    return false;
}

// The folder as text without a trailing separator.
std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string AvailableText(int latest, int installed) {
    return "Version " + FormatInt(latest) + " is available (this is version " + FormatInt(installed) + ").";
}

}  // namespace

FtpResult FtpVersionSource::FetchVersionFile() {
    FtpResult fetched = FetchFtpFile(Request);
    // With a server named, the fetch result is returned untouched. Without one, only advice is
    // added to its error and the status is kept.
    if (!Request.Server.empty()) return fetched;
    // The server is the preference "Update Server", which no dialog edits; the program reads the file
    // at start and writes its whole record back when the Preferences dialog is closed with OK.
    std::string file = "QUELLIX.ini in the configuration folder";
    // If PreferencesFile throws, the general description of the file is kept in the message.
    try {
        file = PreferencesFile().string();
    } catch (const std::exception&) {
        // No home folder: the file's place cannot be named.
    }
    const std::string value(kUpdateServerValue);
    fetched.Error += " Set one in section [" + std::string(kUpdateServerSection) + "] of " + file +
                     ", as the line " + value + "=<host> or " + value +
                     "=<host>:<port>, while the program is closed: it reads the file when it starts.";
    return fetched;
}

FtpRequest UpdateRequest(const std::string& server, const std::string& password) {
    // Only the server and the password are set; every other field of the request keeps its
    // default.
    FtpRequest request;
    request.Server = server;
    request.Password = password;
    return request;
}

// DateFile is built from the members ProductName and ProgramFolder after their parameters have
// been moved, so it depends on those members being declared before DateFile.
TOnlineSupportClass::TOnlineSupportClass(std::string productName, fs::path programFolder,
                                         VersionSource& source, const DayClock& clock, UpdatePrompts& prompts)
    : ProductName(std::move(productName)),
      ProgramFolder(std::move(programFolder)),
      DateFile(ProgramFolder / (ProductName + "LastTimeChecked.ini")),
      Source(source),
      Clock(clock),
      Prompts(prompts) {}

int TOnlineSupportClass::Today() const {
    // Now's fractional day is cut to a whole day; 45123.75 gives 45123.
    return static_cast<int>(std::floor(Clock.Now()));
}

// 0 when no date is stored, -1 when the file cannot be read: either way the check runs.
int TOnlineSupportClass::ReadDateChecked() const {
    try {
        // A missing key reads as 0.
        return IniFile(DateFile).ReadInt(kDateSection, kDateKey, 0);
    } catch (const std::exception&) {
        return -1;
    }
}

void TOnlineSupportClass::WriteDateChecked(int day) const {
    // Any failure to write the date is swallowed.
    try {
        IniFile ini(DateFile);
        ini.WriteInt(kDateSection, kDateKey, day);
        ini.Save();
    } catch (const std::exception&) {
        // Then the next start checks again; nothing else depends on the date.
    }
}

bool TOnlineSupportClass::AutoCheckDue() const {
    // The stored date is a future day (today plus UpdateInterval). The check runs only once today
    // has passed it, and the 0 or -1 from ReadDateChecked never holds it back for a positive day
    // number.
    return Today() > ReadDateChecked();
}

bool TOnlineSupportClass::AutoCheckForUpdate(int programVersion) {
    // Cleared first, so every early return leaves UpdateFound false.
    UpdateFound = false;
    const int today = Today();
    // With 45130 stored, nothing is checked on day 45130, and the check runs on 45131.
    if (today <= ReadDateChecked()) return false;
    const LatestVersion latest = GetLatestVersion();
    // A check that got no version stays silent at start.
    if (!latest.Version || *latest.Version <= programVersion) return false;
    // The date moves only when a newer version is found; a failed or up-to-date check leaves it,
    // so the next start checks again. With an interval of 7 on day 45100, 45107 is stored and
    // checks resume on 45108.
    WriteDateChecked(today + UpdateInterval);
    if (!UpgraderPresent) {
        Prompts.Tell(AvailableText(*latest.Version, programVersion));
        return false;
    }
    UpdateFound = Prompts.Ask("A newer version of the program exists.\n Would you like to update now??");
    return UpdateFound;
}

bool TOnlineSupportClass::CheckForUpdate(int programVersion) {
    UpdateFound = false;
    const LatestVersion latest = GetLatestVersion();
    if (!latest.Version) {
        // A cancelled fetch says nothing.
        if (latest.Cancelled) return false;
        if (latest.FileMissing)
            Prompts.Tell("Unable to find " + std::string(kVersionFile) + " File while checking for updates.");
        else
            Prompts.Fail("The check for updates failed: " + latest.Error);
        return false;
    }
    if (*latest.Version <= programVersion) {
        Prompts.Tell("You currently have the most current version of the program installed.");
        return false;
    }
    // A manual check that finds a newer version also postpones the automatic one.
    WriteDateChecked(Today() + UpdateInterval);
    // Said first, also when the upgrade follows: the upgrade closes the program.
    Prompts.Tell(AvailableText(*latest.Version, programVersion));
    // True only with the upgrader present; only then does RunUpdateCheck write Update.ini.
    UpdateFound = UpgraderPresent;
    return UpdateFound;
}

LatestVersion TOnlineSupportClass::GetLatestVersion() {
    LatestVersion latest;
    const fs::path local = ProgramFolder / kVersionFile;
    std::error_code error;
    // An earlier Version.ini is removed first, so a failed fetch never leaves a stale file to be
    // parsed; a failed removal is ignored.
    fs::remove(local, error);
    const FtpResult fetched = Source.FetchVersionFile();
    if (fetched.Status != FtpStatus::Fetched) {
        // FileMissing and Cancelled let CheckForUpdate choose its message; other failures carry
        // only the error text.
        latest.FileMissing = fetched.Status == FtpStatus::FileMissing;
        latest.Cancelled = fetched.Status == FtpStatus::Cancelled;
        latest.Error = fetched.Error;
        return latest;
    }
    try {
        {
            std::ofstream out(local, std::ios::binary | std::ios::trunc);
            out << fetched.Content;
            // The stream is closed before its state is tested, so an error while flushing also
            // counts as a failed write.
            out.close();
            if (!out) throw std::runtime_error("The file " + local.string() + " cannot be written.");
        }
        const IniFile ini(local);
        const std::string section = ProductName + " Version";
        if (!HasSectionNoCase(ini, section)) {
            latest.Error =
                std::string(kVersionFile) + " on the update server has no section [" + section + "].";
            return latest;
        }
        const std::optional<std::string> text = FindNoCase(ini, section, "FileVersion");
        const std::optional<int> version = text ? ParseInt(*text) : std::nullopt;
        // A missing, unparsable or out-of-range FileVersion all give the same error, and Version
        // stays empty.
        if (!version || *version < 1 || *version > kMaxFileVersion) {
            latest.Error = std::string(kVersionFile) +
                           " on the update server gives no version number from 1 to " +
                           FormatInt(kMaxFileVersion) + ".";
            return latest;
        }
        latest.Version = version;
    } catch (const std::exception& failure) {
        // Write and parse failures end up in Error with no version, which the callers treat as a
        // failed check.
        latest.Error = failure.what();
    }
    return latest;
}

void TOnlineSupportClass::WriteUpdateIni(const std::array<std::string, 4>& programTexts,
                                         const std::array<std::string, 4>& localFolders,
                                         const std::array<std::string, 4>& serverFolders) const {
    static const std::array<const char*, 4> kProgramKeys = {
        "Upgrade Form Caption:", "Progress Bar Label:", "Program Exe:", "Download Exe:"};
    // Written afresh, so that nothing of an earlier file stays.
    const fs::path file = ProgramFolder / "Update.ini";
    std::error_code error;
    fs::remove(file, error);
    IniFile ini(file);
    // The four program texts follow the order of kProgramKeys.
    for (std::size_t i = 0; i < kProgramKeys.size(); ++i)
        ini.WriteString("Program Info:", kProgramKeys[i], programTexts[i]);
    // Number is the array size, so it is always 4.
    ini.WriteInt("Directories", "Number", static_cast<int>(localFolders.size()));
    for (std::size_t i = 0; i < localFolders.size(); ++i) {
        // Path n and TmpPath n pair the local folder and the server folder of the same index,
        // numbered from 1.
        const std::string number = FormatInt(static_cast<int>(i) + 1);
        ini.WriteString("Directories", "Path " + number, localFolders[i]);
        ini.WriteString("Directories", "TmpPath " + number, serverFolders[i]);
    }
    ini.Save();
}

bool RunUpdateCheck(UpdateCommand command, const SPref& preferences, int programVersion,
                    const fs::path& programFolder, VersionSource& source, const DayClock& clock,
                    UpdatePrompts& prompts, bool upgraderPresent) {
    const bool automatic = command == UpdateCommand::Automatic;
    // When automatic updates are off, the automatic command returns before anything is fetched or
    // read.
    if (automatic && !preferences.AutoUpdatesOn) return false;
    TOnlineSupportClass check(kProductName, programFolder, source, clock, prompts);
    check.UpdateInterval = preferences.UpdateInterval;
    check.DefaultDir = preferences.DefaultDir;
    check.UpgraderPresent = upgraderPresent;
    const bool pending =
        automatic ? check.AutoCheckForUpdate(programVersion) : check.CheckForUpdate(programVersion);
    // Pending means a newer version was found with the upgrader present; only then is Update.ini
    // written.
    if (!pending) return false;
    // The two commands feed the default and bitmap folders from different server folders.
    check.WriteUpdateIni(
        {"ROVIVOZe7 Upgrade Form", "Downloading ROVIVOZe7 Update", "Quellix.exe", "QuellixAutoUpgrade.exe"},
        {preferences.DatabaseDir, preferences.DefaultDir, preferences.BitmapDir, FolderText(programFolder)},
        {"Quellix_Upgrade\\Database\\",
         automatic ? "Quellix_Upgrade\\Quellix\\Default\\" : "Quellix_Upgrade\\Default\\",
         automatic ? "Quellix_Upgrade\\Quellix\\Bitmaps\\" : "Quellix_Upgrade\\Bitmaps\\",
         "Quellix_Upgrade\\"});
    return true;
}

bool UpdateCheckWanted(UpdateCommand command, const SPref& preferences, const fs::path& programFolder,
                       const DayClock& clock) {
    // The menu command is always wanted; the automatic one depends on the preference and the
    // stored date.
    if (command == UpdateCommand::Menu) return true;
    if (!preferences.AutoUpdatesOn) return false;
    // AutoCheckDue only reads the date file, so the empty source is never fetched and the silent
    // prompts are never shown.
    FetchedVersionSource none({});
    class Silent final : public UpdatePrompts {
        bool Ask(const std::string&) override { return false; }
        void Tell(const std::string&) override {}
        void Fail(const std::string&) override {}
    } silent;
    return TOnlineSupportClass(kProductName, programFolder, none, clock, silent).AutoCheckDue();
}

}  // namespace quellix
