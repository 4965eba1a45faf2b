#pragma once

#include <chrono>
#include <string>

// The decoder's clock (platform/DecoderProcess.h): how much of a run's time is the decoder's own. The
// time its answer waited for the caller, and the time it or the program's reading of its answer waited
// for a processor on a busy machine, are not: a decoder is held to its limit by the time it worked or
// waited on its own, so that how soon a process gets a processor never decides whether it is ended,
// and the message says which times were taken.
namespace quellix {

struct DecoderTimes {
    std::chrono::milliseconds Elapsed{0};    // since the decoder's start, by the wall clock
    std::chrono::milliseconds Held{0};       // its answer waited for the caller to take it
    std::chrono::milliseconds Waiting{0};    // its threads, and the reading, waited for a processor
    std::chrono::milliseconds Processor{0};  // its processor time, all its threads together
};

// Elapsed less Held and Waiting, but never less than its processor time (the waits of the decoder's
// threads and of the reading, added up, may overlap) nor than zero.
std::chrono::milliseconds OwnDecoderTime(const DecoderTimes& times);

// The message of a decoder ended at its limit of own time, completing "The file X cannot be read: ":
// "reading it took longer than 5 seconds." where it hardly waited for a processor; otherwise, with
// the times it took, "reading it took longer than 5 seconds of its own time (4.9 seconds of processor
// time); on a busy machine it waited 9.9 seconds more for a processor, 14.9 seconds in all."
std::string DecoderTimeMessage(const DecoderTimes& times, std::chrono::milliseconds limit);

// The processor time at which the kernel ends a decoder (RLIMIT_CPU, whole seconds): two seconds
// beyond the limit, since its own time reaches the limit first unless several of its threads work at
// once. And the message of a decoder so ended.
std::chrono::seconds DecoderProcessorLimit(std::chrono::milliseconds limit);
std::string DecoderProcessorMessage(std::chrono::milliseconds limit);

// "5 seconds", "2.5 seconds", "1 second": a time to a tenth of a second (rounded down).
std::string DecoderSeconds(std::chrono::milliseconds time);

}  // namespace quellix
