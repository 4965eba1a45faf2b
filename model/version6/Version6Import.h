#pragma once

#include "model/records/ModelDocument.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quellix {

struct SPref;

// How an import of a version-6 input file ended.
enum class Version6Status {
    Imported,        // every value the files should hold was read
    ImportedPartly,  // reading stopped before the end (see Version6Result::Stop); the model holds what was
                     // read
    // The file has no section headers and its second line holds no Darcy velocity: it is not an input
    // file of either layout. Nothing is to be stored.
    NotAnInputFile,
    CannotOpen,  // the .in file is missing or cannot be opened; nothing is to be stored
    // A read of the .in file or of its companion failed once the file was open (a disk error): nothing
    // is to be stored, Version6Result::ReadError says which file and why.
    ReadError,
};

enum class Version6File { Input, Companion };

enum class Version6StopReason {
    UnreadableValue,  // text where a number, a word or an answer was expected, or a number too large
    CountOutOfRange,  // a count below 0, above what the file can hold, or above the engine's limit
    LineTooLong,      // a line longer than its buffer
    EndOfFile,        // the file ends where a value or a line was still expected
    SectionNotFound,  // a section header that does not occur after this line
    CannotOpen,       // the companion .fil file exists but cannot be read
};

// Where reading stopped: once a file stops being readable, every later value of that file keeps the
// value it had (the new-model default, or what was read before).
struct Version6Stop {
    Version6File File = Version6File::Input;
    int Line = 0;  // 1-based line of the file
    Version6StopReason Reason = Version6StopReason::UnreadableValue;

    bool operator==(const Version6Stop&) const = default;
};

struct Version6Result {
    Version6Status Status = Version6Status::CannotOpen;
    // The imported model: the new-model defaults under the model number, overwritten by what the
    // files give, with MaxDepth, uMaxDepth and the working units derived. Meaningful for Imported and
    // ImportedPartly only.
    ModelDocument Model;
    // Whether a companion landfill file was there. It makes the model a landfill model
    // (GeneralData.ModelType 3 or 4), even when it could not be read.
    bool CompanionRead = false;
    std::filesystem::path CompanionFile;        // the companion file found, empty when there is none
    std::optional<Version6Stop> Stop;           // first stop in the input file
    std::optional<Version6Stop> CompanionStop;  // first stop in the companion file
    // With Version6Status::ReadError: "The file "…" could not be read: <the system's reason>."
    std::string ReadError;
};

// Reads a version-6 input file (either layout, Windows-1252 text with CR LF or LF line ends) and its
// companion landfill file into a new model under modelId. The companion file is the file with the
// input file's base name and the extension ".fil" in the input file's own folder, never looked up in
// the current folder; as the files come from Windows, a name that differs only in ASCII case is taken
// when there is no exact one. Reports nothing itself: the caller tells the user once where reading
// stopped (Stop, CompanionStop) and stores the model when the status is Imported or ImportedPartly.
Version6Result ImportVersion6(const std::filesystem::path& inFile, const SPref& prefs, int modelId);

// The same on file contents held in memory. companion is the content of the companion file, or empty
// when there is none; a companion that exists but cannot be read is given as companionUnreadable.
Version6Result ImportVersion6Contents(std::string_view input,
                                      const std::optional<std::string_view>& companion, const SPref& prefs,
                                      int modelId, bool companionUnreadable = false);

}  // namespace quellix
