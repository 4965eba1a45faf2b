#include "platform/DecoderClock.h"

#include <algorithm>

namespace quellix {

using std::chrono::milliseconds;

namespace {

// Waiting of less than this (a tenth of the limit, at least a quarter of a second) is a machine's
// ordinary delay: the message names the limit alone.
milliseconds NoticeableWait(milliseconds limit) {
    return std::max(milliseconds(250), limit / 10);
}

}  // namespace

milliseconds OwnDecoderTime(const DecoderTimes& times) {
    return std::max({milliseconds(0), times.Processor, times.Elapsed - times.Held - times.Waiting});
}

std::string DecoderSeconds(milliseconds time) {
    const long long ms = std::max<long long>(0, time.count());
    const std::string whole = std::to_string(ms / 1000);
    const long long tenth = ms % 1000 / 100;
    if (tenth == 0) return whole + (ms / 1000 == 1 ? " second" : " seconds");
    return whole + "." + std::to_string(tenth) + " seconds";
}

std::string DecoderTimeMessage(const DecoderTimes& times, milliseconds limit) {
    const milliseconds own = OwnDecoderTime(times);
    // The waiting as it counted: what is left of the elapsed time once the own and held times are taken.
    const milliseconds waited = std::max(milliseconds(0), times.Elapsed - times.Held - own);
    if (waited < NoticeableWait(limit)) return "reading it took longer than " + DecoderSeconds(limit) + ".";
    return "reading it took longer than " + DecoderSeconds(limit) + " of its own time (" +
           DecoderSeconds(times.Processor) + " of processor time); on a busy machine it waited " +
           DecoderSeconds(waited) + " more for a processor, " + DecoderSeconds(own + waited) + " in all.";
}

std::chrono::seconds DecoderProcessorLimit(milliseconds limit) {
    return std::chrono::seconds(limit.count() / 1000 + 2);
}

std::string DecoderProcessorMessage(milliseconds limit) {
    return "reading it took longer than " + DecoderSeconds(DecoderProcessorLimit(limit)) +
           " of processor time.";
}

}  // namespace quellix
