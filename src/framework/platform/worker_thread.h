#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace framework {

// One thread that runs posted jobs one after another, in the order they were posted, for work
// that must not hold the UI thread or that a library allows on one thread only. The thread
// starts at the first job.
//
// A job's result is handed to `receiver` on the receiver's thread. The receiver must outlive
// the worker: it holds the worker as a member, so the worker's destructor (which waits for the
// running job and drops the jobs not yet started) runs before the receiver is gone.
class WorkerThread {
public:
    explicit WorkerThread(QString name);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `job` on the worker; nothing is posted once stop() has begun.
    void post(std::function<void()> job);

    // Runs `job` on the worker, then `done(result)` on the receiver's thread.
    template <class Job, class Done>
    void run(QObject* receiver, Job job, Done done) {
        post([receiver, job = std::move(job), done = std::move(done)]() mutable {
            auto result = std::make_shared<decltype(job())>(job());
            QMetaObject::invokeMethod(
                receiver, [done = std::move(done), result]() mutable { done(std::move(*result)); },
                Qt::QueuedConnection);
        });
    }

    // Drops the jobs not yet started, waits for the running one, runs `last` on the worker (to
    // free what lives there) and ends the thread. Later posts are ignored.
    void stop(std::function<void()> last = {});

    bool isWorkerThread() const { return QThread::currentThread() == &_thread; }

private:
    QThread _thread;
    QObject* _context = nullptr;  // lives on the worker; the jobs are its queued calls
    std::atomic<bool> _stopping = false;
};

}  // namespace framework
