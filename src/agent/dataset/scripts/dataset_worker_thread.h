#pragma once

#include <QThread>

namespace agent {

// Runs a dataset worker on a new thread of its own: the thread calls worker->run() once it has
// started, quits when the worker reports done(), and deletes the worker and itself when it
// has finished. Connect to the worker's signals (with the receiver as context, so messages to a
// receiver that is gone are dropped) before calling this. The returned thread takes
// requestInterruption(); it is not owned by the caller.
template <typename Worker>
QThread* runDatasetWorker(Worker* worker) {
    auto* thread = new QThread;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &Worker::run);
    QObject::connect(worker, &Worker::done, thread, &QThread::quit);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

}  // namespace agent
