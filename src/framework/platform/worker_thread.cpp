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
    QMetaObject::invokeMethod(
        _context,
        [this, last = std::move(last)] {
            if (last) last();
            delete _context;
            _thread.quit();
        },
        Qt::QueuedConnection);
    _thread.wait();
    _context = nullptr;
}

}  // namespace framework
