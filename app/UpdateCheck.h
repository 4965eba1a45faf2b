#pragma once

#include "app/FtpFetch.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

// The update check: asks the update server for the latest version number (its file Version.ini),
// compares it with the program's own and, when an update is to be installed, writes Update.ini for the
// upgrade program. Headless: the server, the clock, the program folder and the prompts are given.
//
// Files in the program folder: <product>LastTimeChecked.ini (section "DATE", "DateChecked": the day
// number after which the next automatic check may run), Version.ini (the server's file, section
// "<product> Version", "FileVersion") and Update.ini.
namespace quellix {

class DayClock;
struct SPref;

// Where the update check gets the server's Version.ini.
class VersionSource {
  public:
    virtual ~VersionSource() = default;
    virtual FtpResult FetchVersionFile() = 0;
    // Called from another thread while FetchVersionFile runs: it is to return soon (FtpStatus::Cancelled).
    // A source that cannot stop early may ignore it; its answer is then not used.
    virtual void Cancel() {}
};

// Version.ini in the folder "pub" of the update server, by anonymous FTP.
class FtpVersionSource final : public VersionSource {
  public:
    explicit FtpVersionSource(FtpRequest request) : Request(std::move(request)) { Request.Cancel = &Stop; }
    FtpVersionSource(const FtpVersionSource&) = delete;
    FtpVersionSource& operator=(const FtpVersionSource&) = delete;
    // Without a server, the failure says where the user sets one.
    FtpResult FetchVersionFile() override;
    void Cancel() override { Stop = true; }

    FtpRequest Request;

  private:
    std::atomic<bool> Stop = false;
};

// A Version.ini fetched before: the check runs on the window's thread once the fetch, on a thread of its
// own, is over.
class FetchedVersionSource final : public VersionSource {
  public:
    explicit FetchedVersionSource(FtpResult fetched) : Fetched(std::move(fetched)) {}
    FtpResult FetchVersionFile() override { return Fetched; }

  private:
    FtpResult Fetched;
};

// The request of the update check for a server ("host" or "host:port") and the anonymous login's
// password.
FtpRequest UpdateRequest(const std::string& server, const std::string& password);

class UpdatePrompts {
  public:
    virtual ~UpdatePrompts() = default;
    // A Yes/No question; true for Yes.
    virtual bool Ask(const std::string& question) = 0;
    virtual void Tell(const std::string& text) = 0;
    virtual void Fail(const std::string& text) = 0;
};

// The server's version, or why there is none.
struct LatestVersion {
    std::optional<int> Version;  // 1 to 99999
    bool FileMissing = false;    // the server has no Version.ini
    bool Cancelled = false;      // the check was cancelled: nothing is to be said
    std::string Error;
};

// The highest version number a Version.ini may give.
inline constexpr int kMaxFileVersion = 99999;

class TOnlineSupportClass {
  public:
    TOnlineSupportClass(std::string productName, std::filesystem::path programFolder, VersionSource& source,
                        const DayClock& clock, UpdatePrompts& prompts);

    std::string ProductName;
    std::filesystem::path ProgramFolder;
    std::string DefaultDir;
    int UpdateInterval = 7;  // days
    std::filesystem::path DateFile;
    bool UpdateFound = false;
    // Whether an upgrade program stands beside the program. Without one a newer version is only
    // announced ("Version 707 is available (this is version 706).") and nothing is to be installed.
    bool UpgraderPresent = true;

    // The check at start: only after the stored date, and silent unless a newer version exists, when
    // it stores the next date and asks whether to update now (without an upgrade program it announces
    // the version instead). Returns whether to update.
    bool AutoCheckForUpdate(int programVersion);
    // Help > Check for Update: always asks the server and says what it found; a newer version stores the
    // next date, is announced, and is to be installed without a question when an upgrade program stands
    // beside the program.
    bool CheckForUpdate(int programVersion);
    // Fetches Version.ini into the program folder and reads its version.
    LatestVersion GetLatestVersion();
    // Whether the automatic check is to ask the server today (the stored date has passed).
    bool AutoCheckDue() const;
    // Writes Update.ini: the four program texts, then each local folder ("Path <n>") with the server
    // folder it is fed from ("TmpPath <n>"), n from 1.
    void WriteUpdateIni(const std::array<std::string, 4>& programTexts,
                        const std::array<std::string, 4>& localFolders,
                        const std::array<std::string, 4>& serverFolders) const;

  private:
    int ReadDateChecked() const;
    void WriteDateChecked(int day) const;
    int Today() const;

    VersionSource& Source;
    const DayClock& Clock;
    UpdatePrompts& Prompts;
};

enum class UpdateCommand { Automatic, Menu };

// The upgrade program's file name in the program folder.
inline constexpr const char* kUpgraderName = "Upgrade.exe";

// Either command, from the preference record: the check and, when an update is to be installed,
// Update.ini with the command's server folders. Returns whether the upgrade program is to be started;
// never without one (upgraderPresent false). The automatic check does nothing unless the preferences
// switch it on.
bool RunUpdateCheck(UpdateCommand command, const SPref& preferences, int programVersion,
                    const std::filesystem::path& programFolder, VersionSource& source, const DayClock& clock,
                    UpdatePrompts& prompts, bool upgraderPresent = true);

// Whether the command is to ask the server at all: the menu always, the automatic check when the
// preferences switch it on and its next date has passed.
bool UpdateCheckWanted(UpdateCommand command, const SPref& preferences,
                       const std::filesystem::path& programFolder, const DayClock& clock);

}  // namespace quellix
