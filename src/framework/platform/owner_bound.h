#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/platform/completer.h"

namespace framework {

// Waiting work is bound to the QObject it serves. The rule for all code: a continuation that
// touches a widget or a store is never guarded by a QPointer check written after an await; it
// goes through these instead.
//
// - bindTo(owner, task, continuation, what): runs `continuation` with the task's result only
//   while `owner` exists; once `owner` is gone the continuation never runs. A failure of the
//   task (or of the continuation) is logged as "<what> (non-fatal): <error>".
// - endWith(owner, operation, cancel): the operation's object (a dialog, a reply) is cancelled
//   by `cancel` (close it, abort it) from the event loop right after `owner` is destroyed, so
//   the awaited operation ends instead of waiting on for nobody.
// - bindAwait(owner, task, continuation): bindTo for a caller that awaits it and handles the
//   failure itself.
// - signalOrGone(object, &T::signal): the leaf wait on an operation that lives in a QObject.
//   It ends when the signal fires (true, resumed from the event loop right after the emission,
//   as QCoro's signal waits are) or when the object is destroyed before that resumption (false,
//   resumed at once), so a frame never stays suspended on an object that is gone. After false the
//   object is still being destroyed and a QPointer to it still reads as set: the caller touches it
//   no more.
//
// UI thread only.

// Connects `owner`'s destruction to `cancel`, which runs only while `operation` still exists.
void endWith(QObject* owner, QObject* operation, std::function<void()> cancel);

namespace detail {

// Whether an owner still stands. Cleared by the owner's `destroyed`, which a widget emits before it
// deletes its children, so a continuation resumed by a child going down with it (a dialog the
// widget asked with) sees it gone, where a QPointer would still read as set. UI thread.
class LiveOwner {
public:
    explicit LiveOwner(QObject* owner);
    ~LiveOwner();
    LiveOwner(const LiveOwner&) = delete;
    LiveOwner& operator=(const LiveOwner&) = delete;
    explicit operator bool() const { return *_alive; }

private:
    std::shared_ptr<bool> _alive;
    QMetaObject::Connection _gone;
};

void logBoundFailure(const QString& what, const std::exception_ptr& error);

template <class T, class Continuation>
QCoro::Task<> runBound(QObject* ownerObject, QCoro::Task<T> task, Continuation continuation,
                       QString what) {
    const LiveOwner owner(ownerObject);
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (owner) continuation();
        } else {
            T value = co_await std::move(task);
            if (owner) continuation(std::move(value));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logBoundFailure(what, failure);
}

}  // namespace detail

template <class T, class Signal>
QCoro::Task<bool> signalOrGone(T* object, Signal signal) {
    if (!object) co_return false;
    Completer<bool> done;
    auto fired = std::make_shared<bool>(false);
    const QMetaObject::Connection onSignal =
        QObject::connect(object, signal, [object, done, fired]() mutable {
            if (std::exchange(*fired, true)) return;
            // Resumed after the emission, so the signal's other receivers see it first. Queued
            // on the object, so the call is dropped with it: an object destroyed in between (an
            // access manager deleting its replies) ends the wait below instead.
            QMetaObject::invokeMethod(
                object, [done]() mutable { done.complete(true); }, Qt::QueuedConnection);
        });
    // At once: a teardown that runs without an event loop still ends the wait, also after the
    // signal fired, since the queued resumption then never runs.
    const QMetaObject::Connection onGone =
        QObject::connect(object, &QObject::destroyed, [done]() mutable { done.complete(false); });
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    auto answer = done.future();
    const bool result = co_await answer;
    QObject::disconnect(onSignal);
    QObject::disconnect(onGone);
    co_return result;
}

// bindTo for a caller that waits: the returned task ends after the continuation ran, or at
// once when `owner` went meanwhile (the continuation never runs then), and fails with the
// task's failure, which the caller handles.
template <class T, class Continuation>
QCoro::Task<> bindAwait(QObject* owner, QCoro::Task<T> task, Continuation continuation) {
    const detail::LiveOwner guard(owner);
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        if (guard) continuation();
    } else {
        T value = co_await std::move(task);
        if (guard) continuation(std::move(value));
    }
}

template <class T, class Continuation>
void bindTo(QObject* owner, QCoro::Task<T> task, Continuation continuation, QString what) {
    detail::runBound(owner, std::move(task), std::move(continuation), std::move(what));
}

}  // namespace framework
