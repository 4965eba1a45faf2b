#include "tests/support/Heartbeat.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace quellix::test {

namespace {

// The time the calling thread has stood ready to run without a core (nanoseconds): the second figure of
// its scheduler statistics. 0 where the system does not keep them, and the wall clock alone counts.
qint64 ReadyTime() {
    std::ifstream stats("/proc/thread-self/schedstat");
    long long running = 0, waiting = 0;
    if (!(stats >> running >> waiting)) return 0;
    return waiting;
}

}  // namespace

Heartbeat::Heartbeat(std::function<bool()> counts) : Counts(std::move(counts)) {
    Wall.start();
    Last = Now();
    QObject::connect(&Ticks, &QTimer::timeout, [this] {
        const qint64 now = Now();
        if (!Counts || Counts()) {
            Longest = std::max(Longest, now - Last);
            ++Counted;
        }
        Last = now;
    });
    Ticks.start(10);
}

qint64 Heartbeat::Now() const {
    return (Wall.nsecsElapsed() - ReadyTime()) / 1000000;
}

qint64 Heartbeat::LongestGap() const {
    if (Counts && !Counts()) return Longest;
    return std::max(Longest, Now() - Last);
}

}  // namespace quellix::test
