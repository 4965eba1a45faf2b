#include "platform/forms/Interaction.h"

#include "platform/WorkProgress.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <exception>
#include <stdexcept>
#include <thread>

namespace quellix {

namespace {
Interaction* current = nullptr;
}

Interaction* SetInteraction(Interaction* service) {
    Interaction* previous = current;
    current = service;
    return previous;
}

Interaction& UiInteraction() {
    if (current == nullptr) throw std::logic_error("No interaction service is installed.");
    return *current;
}

bool RunOnWorkerThread(WorkProgress& progress, const std::function<void(WorkProgress&)>& work, int showAfterMs,
                       const std::function<void()>& whileRunning, const std::function<void()>& done) {
    QEventLoop loop;
    QObject receiver;  // on this thread: the worker's last word is delivered here
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (const WorkCancelled&) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    // For a moment only the events that are no user input are taken (paints, timers): a short piece of
    // work shows no window, and a click in that moment waits for its end.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, &loop, [&] { loop.quit(); });
    moment.start(showAfterMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    moment.stop();
    if (!finished) {
        if (whileRunning) whileRunning();
        if (!finished) loop.exec();
    }
    // A loop left without the work's end (the application quits): the work is asked to stop.
    if (!finished) progress.Cancel();
    worker.join();
    if (done) done();
    if (failure) std::rethrow_exception(failure);
    return !cancelled;
}

}  // namespace quellix
