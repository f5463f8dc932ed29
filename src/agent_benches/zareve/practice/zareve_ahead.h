#pragma once

#include <QThreadPool>
#include <future>
#include <memory>
#include <utility>

namespace velmora {

// `work` started on the global pool when one of its threads is free, else run by get() on the
// calling thread, so a full pool never leaves it waiting. The destructor waits for a started
// run: what the work reads outlives it.
template <class T>
class ZareveAhead {
public:
    template <class Work>
    explicit ZareveAhead(Work work)
        : _task(std::make_shared<std::packaged_task<T()>>(std::move(work))),
          _result(_task->get_future()) {
        // The pool's run holds the task: it may still be returning from it when get() has the
        // result and this object goes.
        _started = QThreadPool::globalInstance()->tryStart([task = _task] { (*task)(); });
    }
    ~ZareveAhead() {
        if (_started && _result.valid()) _result.wait();
    }
    ZareveAhead(const ZareveAhead&) = delete;
    ZareveAhead& operator=(const ZareveAhead&) = delete;

    T get() {
        if (!_started) (*_task)();
        return _result.get();
    }

private:
    std::shared_ptr<std::packaged_task<T()>> _task;
    std::future<T> _result;
    bool _started = false;
};

}  // namespace velmora
