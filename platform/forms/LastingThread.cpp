/*
 * Keeps one running QThread per name in a function-local map. A thread is created and started on
 * the first request for its name and then reused. Creating the first one registers StopThreads as
 * a Qt post routine, so at shutdown each thread is quit, waited for and deleted.
 */
#include "platform/forms/LastingThread.h"

#include <QCoreApplication>

#include <map>

namespace quellix {

namespace {

std::map<QString, QThread*>& Threads() {
    static std::map<QString, QThread*> threads;
    return threads;
}

void StopThreads() {
    for (auto& [name, thread] : Threads()) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    Threads().clear();
}

}  // namespace

QThread* LastingThread(const QString& name, QThread::Priority priority) {
    if (QCoreApplication::instance() == nullptr) return nullptr;
    std::map<QString, QThread*>& threads = Threads();
    if (threads.empty()) qAddPostRoutine(StopThreads);
    // operator[] inserts a null entry for a new name, and this reference lets the new thread be
    // stored straight into it.
    QThread*& thread = threads[name];
    if (thread == nullptr) {
        thread = new QThread;
        thread->setObjectName(name);
        thread->start(priority);
    }
    return thread;
}

}  // namespace quellix
