#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

// The progress of a long piece of work (an import, an export) that runs on a thread of its own while
// the window shows a progress bar with Cancel (Interaction::RunWithProgress), and the user's wish to
// stop it. The work reports from its thread; the window reads and cancels from its own.
namespace quellix {

// Raised by the work when it sees that the user cancelled; the work undoes what it began (a transaction
// rolls back, a partial file is removed) as the exception passes.
class WorkCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

class WorkProgress {
  public:
    virtual ~WorkProgress() = default;

    // The work's side. A step begins with its text ("Reading the file") and its size in its own units
    // (bytes, rows; 0 when unknown); Advance says how far it is and raises WorkCancelled once Cancel has
    // been asked for. Cheap enough to call every few thousand rows.
    void Begin(const std::string& step, std::uint64_t total);
    virtual void Advance(std::uint64_t done);

    // The window's side.
    void Cancel() { CancelAsked.store(true); }
    bool Cancelled() const { return CancelAsked.load(); }
    std::string Step() const;
    std::uint64_t Done() const { return DoneUnits.load(); }
    std::uint64_t Total() const { return TotalUnits.load(); }
    // The number of Advance calls so far.
    std::uint64_t Reports() const { return ReportCount.load(); }

  private:
    mutable std::mutex StepMutex;
    std::string StepText;
    std::atomic<std::uint64_t> DoneUnits{0};
    std::atomic<std::uint64_t> TotalUnits{0};
    std::atomic<std::uint64_t> ReportCount{0};
    std::atomic<bool> CancelAsked{false};
};

// For functions that take an optional progress: nothing without one.
inline void BeginStep(WorkProgress* progress, const std::string& step, std::uint64_t total) {
    if (progress) progress->Begin(step, total);
}
inline void Advance(WorkProgress* progress, std::uint64_t done) {
    if (progress) progress->Advance(done);
}

// How many rows a loop goes between two reports.
inline constexpr std::uint64_t kRowsPerReport = 4096;

}  // namespace quellix
