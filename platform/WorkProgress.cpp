/*
 * The work's side of the progress: the step text is guarded by a mutex, while the counts and the
 * cancel wish are atomics the window's thread reads.
 */
#include "platform/WorkProgress.h"

namespace quellix {

void WorkProgress::Begin(const std::string& step, std::uint64_t total) {
    {
        const std::lock_guard lock(StepMutex);
        StepText = step;
    }
    TotalUnits.store(total);
    DoneUnits.store(0);
    // Counts as a report and raises WorkCancelled at once when Cancel came before the step began.
    Advance(0);
}

void WorkProgress::Advance(std::uint64_t done) {
    DoneUnits.store(done);
    ReportCount.fetch_add(1);
    if (CancelAsked.load()) throw WorkCancelled();
}

std::string WorkProgress::Step() const {
    const std::lock_guard lock(StepMutex);
    return StepText;
}

}  // namespace quellix
