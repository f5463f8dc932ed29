#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <exception>
#include <functional>
#include <memory>

#include "framework/core/errors.h"
#include "framework/platform/worker_thread.h"

namespace client {

// Runs `job` on `worker` and completes on the awaiting thread with its result, or rethrows what
// it threw. A job the worker dropped (it stopped first) fails with StateError. Pass the job as
// a named value: g++ 12 destroys a temporary argument of a coroutine call twice.
template <class T>
QCoro::Task<T> runOnExportWorker(framework::WorkerThread& worker, std::function<T()> job) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    worker.post([promise, job = std::move(job)] {
        try {
            promise->addResult(job());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_await qCoro(future).waitForFinished();
    if (future.isCanceled() && future.resultCount() == 0) {
        // A stored exception is rethrown here; a dropped job leaves none.
        future.waitForFinished();
        throw framework::StateError(QStringLiteral("导出任务已中止"));
    }
    co_return future.result();
}

}  // namespace client
