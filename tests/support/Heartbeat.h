#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace quellix::test {

// The heartbeat of the window's event loop: a timer ticks every 10 ms, and the longest gap between two
// turns is kept while the heartbeat lives. Gaps are measured on the thread's own clock, the wall clock
// less the time the thread stood ready to run while other processes held every core: a test run beside
// other suites on a loaded machine does not take their share of the processor for a stall of the
// window's, and a wait the window's thread makes (a lock, a join, a file) still counts.
// A test asks whether the loop turned at all (Beats); how long it may stand still is a bound on the
// clock, which belongs in a benchmark (bench/), not in a test that must pass on a busy machine.
class Heartbeat {
  public:
    // A gap counts only where `counts` holds at the turn that ends it (always, without one).
    explicit Heartbeat(std::function<bool()> counts = {});
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // The longest gap so far (milliseconds), the one still open included.
    qint64 LongestGap() const;
    // The turns whose gap counted.
    int Beats() const { return Counted; }

  private:
    qint64 Now() const;

    std::function<bool()> Counts;
    QTimer Ticks;
    QElapsedTimer Wall;
    qint64 Last = 0;
    qint64 Longest = 0;
    int Counted = 0;
};

}  // namespace quellix::test
