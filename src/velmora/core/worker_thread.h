#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace velmora {

// Runs `work` on the global thread pool and completes with its result on the awaiting thread.
// `work` owns everything it touches (captured by value) and must not throw: it reports a
// failure in its result. Pass a named functor (std::move(work)), never a lambda written in the
// call: g++ 12 destroys a temporary argument of a coroutine call inside co_await twice.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> runOnWorker(Work work) {
    using Result = std::invoke_result_t<Work>;
    QFuture<Result> future = QtConcurrent::run(std::move(work));
    co_await qCoro(future).waitForFinished();
    if constexpr (!std::is_void_v<Result>) co_return future.result();
}

}  // namespace velmora
