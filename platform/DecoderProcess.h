#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Files from outside (older workbooks, metafiles, database tables) are decoded by libraries we cannot
// mend, so they are never decoded in the program's own process: the decoder program quellix_decode,
// which ships beside the program, is started for the one file under a time and a memory limit, with
// nothing open but the file's path, /dev/null and a pipe, and answers in frames on that pipe. A decoder
// that dies, runs too long or answers nonsense costs the user a message, never the open models.
//
// The answer is a sequence of frames, each a tag byte, the payload's length (4 bytes, little endian)
// and the payload: any number of data frames (kDecodedRow, kDecodedPicture), then exactly one
// kDecodedEnd, kDecodedRefusal or kDecodedUnguarded, then the end of the pipe.
namespace quellix {

class WorkProgress;

inline constexpr char kDecodedRow = 'R';
inline constexpr char kDecodedPicture = 'P';
inline constexpr char kDecodedEnd = 'D';
inline constexpr char kDecodedRefusal = 'E';  // payload: the reason, completing "The file X cannot be read: "
// The decoder could not shut itself in (app/decoder/DecoderSandbox.h) and read nothing: a fault of the
// program's, not of the file's. Payload: why, as EnterDecoderSandbox gave it.
inline constexpr char kDecodedUnguarded = 'U';

// The time limit of a run whose limits do not set one: 5 seconds. A test that reads a large file for
// its size, not for the limit, sets a longer one while it runs, so that it passes beside other work on
// a loaded machine; zero returns to 5 seconds.
std::chrono::milliseconds DefaultDecoderTime();
void SetDefaultDecoderTime(std::chrono::milliseconds time);

// The limits of one decoder run. A few seconds are ample for the largest file a decoder is given (an
// older workbook holds at most 65,536 rows of 256 cells, a metafile for a symbol is small); the address
// space leaves room for the program image, the libraries and a full older workbook's cells. The
// address-space limit is not set in sanitizer builds, whose shadow memory needs terabytes of it.
// Time is what a decoder is given of its own time (platform/DecoderClock.h): the time it works or waits
// on its own, not the time it waits for a processor on a busy machine nor the time its answer waits
// for the caller.
struct DecoderLimits {
    std::chrono::milliseconds Time = DefaultDecoderTime();
    std::size_t AddressSpaceBytes = std::size_t(512) << 20;
    std::size_t FrameBytes = std::size_t(64) << 20;  // the largest payload of one frame
};

// The decoder refused the file: it is not of its format, or it is damaged in a way the reader saw.
// what() is the reader's reason ("it is damaged.").
class DecoderRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The decoder could not be started, died, ran out of time or answered nonsense. what() completes
// "The file X cannot be read: " ("reading it took longer than 5 seconds.").
class DecoderFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using DecodedFrameSink = std::function<void(char tag, std::string_view payload)>;

// Runs the decoder for file in format ("xls", "emf", ...) with the extra arguments and hands each data
// frame to sink as it arrives. Returns when the decoder has ended its answer and exited; raises
// DecoderRefusal or DecoderFailure. An exception from sink ends the decoder and passes through. With
// cancel, the user's Cancel (seen within a tenth of a second) ends the decoder and raises WorkCancelled.
// The decoder is started as: quellix_decode FORMAT FILE [ARGUMENTS...]
//
// The decoder runs in a process group of its own, and the whole group is ended (SIGKILL) at the end
// of the run, whatever ends it: its answer, the time limit, Cancel, a failure. The time limit covers
// the decoder's whole life, from its start to its exit (one that closed its pipe and goes on is ended
// at the limit), less the time its answer waited for sink and the time it waited for a processor: the
// pipe is read on a thread of its own, and up to 32 MB of frames are held for sink, so that the
// program's own handling of the rows is not charged to the decoder. A decoder that could not put its
// wall up raises DecoderFailure, naming the program's reader as the cause; so does one the wall ended
// for a system call of another architecture.
void RunDecoder(const std::string& format, const std::filesystem::path& file,
                const std::vector<std::string>& arguments, const DecodedFrameSink& sink,
                const DecoderLimits& limits = {}, const WorkProgress* cancel = nullptr);

// Ends the process groups of every decoder now running; the runs end as their decoders died. Runs
// by itself when the program exits (atexit), so that nothing a decoder started outlives the program.
void EndRunningDecoders();

// The decoder program: the one set by SetDecoderProgram, else quellix_decode in the running program's
// folder, else in the app folder of the build tree named by QUELLIX_BINARY_DIR (as the tests run).
// Empty when none of them exists.
std::filesystem::path DecoderProgram();
// Tests point the runner at a decoder of their own; an empty path returns to the lookup above.
void SetDecoderProgram(const std::filesystem::path& program);

// The decoder's side: writes one frame to the pipe (standard output). False when the pipe is gone.
bool WriteDecodedFrame(int fd, char tag, std::string_view payload);

}  // namespace quellix
