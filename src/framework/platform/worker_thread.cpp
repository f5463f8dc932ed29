#include "framework/platform/worker_thread.h"

namespace framework {

WorkerThread::WorkerThread(QString name) { _thread.setObjectName(std::move(name)); }

WorkerThread::~WorkerThread() { stop(); }

void WorkerThread::post(std::function<void()> job) {
    if (_stopping) return;
    if (!_context) {
        _context = new QObject;
        _context->moveToThread(&_thread);
        _thread.start();
    }
    QMetaObject::invokeMethod(
        _context,
        [this, job = std::move(job)] {
            if (!_stopping) job();
        },
        Qt::QueuedConnection);
}

void WorkerThread::stop(std::function<void()> last) {
    if (_stopping.exchange(true) || !_context) return;
    // The last step runs on the worker as its loop ends, without a posted event: during the
    // application's own teardown a posted event is never delivered, and the wait would hang.
    QObject* context = _context;
    // Without a context object the call is direct, in the finishing thread.
    QObject::connect(&_thread, &QThread::finished, [context, last = std::move(last)] {
        if (last) last();
        delete context;
    });
    _thread.quit();
    _thread.wait();
    _context = nullptr;
}

}  // namespace framework
