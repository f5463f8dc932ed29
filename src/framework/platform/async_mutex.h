#pragma once

#include <QCoroTask>
#include <deque>
#include <utility>

#include "framework/platform/completer.h"

namespace framework {

// Serialises asynchronous work: lock() completes when every earlier holder has released, in the
// order of the calls; a holder releases by destroying its Guard. The mutex must outlive its
// guards. UI thread only.
class AsyncMutex {
public:
    class Guard {
    public:
        explicit Guard(AsyncMutex* mutex) : _mutex(mutex) {}
        Guard(Guard&& other) noexcept : _mutex(std::exchange(other._mutex, nullptr)) {}
        Guard& operator=(Guard&&) = delete;
        Guard(const Guard&) = delete;
        ~Guard() {
            if (_mutex) _mutex->release();
        }

    private:
        AsyncMutex* _mutex;
    };

    QCoro::Task<Guard> lock() {
        if (_locked) {
            Completer<bool> turn;
            _waiters.push_back(turn);
            auto answer = turn.future();
            co_await answer;
        }
        _locked = true;
        co_return Guard(this);
    }
    bool isLocked() const { return _locked; }

private:
    void release() {
        _locked = false;
        if (_waiters.empty()) return;
        Completer<bool> next = _waiters.front();
        _waiters.pop_front();
        next.complete(true);
    }

    bool _locked = false;
    std::deque<Completer<bool>> _waiters;
};

}  // namespace framework
