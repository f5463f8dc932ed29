#pragma once

#include <SQLiteCpp/Database.h>

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/platform/completer.h"
#include "framework/platform/worker_thread.h"

namespace hardware {

// The health file "dwd_health_data_v1.db" and the one worker thread ("health-db") on which
// every handle on it is opened, used and closed, so a long query never holds the UI thread and
// only one statement runs at a time.
//
// call() runs a job on the worker and resumes the awaiting coroutine on the thread that built
// this object (the UI thread); an exception of the job is rethrown there. Jobs run in the order
// they were called. Destroying the database drops jobs not yet started and answers not yet
// delivered: their callers resume at once, inside the destructor, with a StateError, so no
// coroutine stays suspended on a database that is gone.
class HealthDatabase {
public:
    static constexpr auto kFileName = "dwd_health_data_v1.db";

    // An empty directory means the application's data folder (framework::dataDatabasePath,
    // which first moves a file an earlier version left in the cache directory), looked up on the
    // worker at each open.
    explicit HealthDatabase(QString directory = {});
    ~HealthDatabase();
    HealthDatabase(const HealthDatabase&) = delete;
    HealthDatabase& operator=(const HealthDatabase&) = delete;

    // "<directory>/<fileName>"; worker thread only when the directory is the data folder's.
    QString pathOf(const QString& fileName) const;
    // Opens "<directory>/<fileName>" (created user-only when missing), read-write or read-only.
    // Its first opening in this object's life checks the file and sets a damaged one aside for
    // a fresh one, telling the user (framework::openOwnSqliteDatabase); later openings, which
    // may meet handles still open on it, take it as it is. Throws SQLite::Exception or IoError.
    // Worker thread only.
    std::unique_ptr<SQLite::Database> openFile(const QString& fileName, bool readOnly = false);
    bool isWorkerThread() const { return _worker.isWorkerThread(); }

    template <class Job>
    auto call(Job job) -> QCoro::Task<std::invoke_result_t<Job&>> {
        using R = std::invoke_result_t<Job&>;
        using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
        using Outcome = std::variant<Value, std::exception_ptr>;
        if (_closed) std::rethrow_exception(closedError());
        framework::Completer<std::shared_ptr<Outcome>> done;
        const quint64 id = ++_lastCall;
        _pending->insert(
            id, [done]() mutable { done.complete(std::make_shared<Outcome>(closedError())); });
        _worker.post(
            [job = std::move(job), done, receiver = &_receiver, pending = _pending, id]() mutable {
                auto outcome = std::make_shared<Outcome>(std::exception_ptr{});
                try {
                    if constexpr (std::is_void_v<R>) {
                        job();
                        outcome->template emplace<0>();
                    } else {
                        outcome->template emplace<0>(job());
                    }
                } catch (...) {
                    outcome->template emplace<1>(std::current_exception());
                }
                QMetaObject::invokeMethod(
                    receiver,
                    [done, outcome, pending, id]() mutable {
                        pending->remove(id);
                        done.complete(std::move(outcome));
                    },
                    Qt::QueuedConnection);
            });
        auto finished = done.future();
        const std::shared_ptr<Outcome> outcome = co_await finished;
        if (outcome->index() == 1) std::rethrow_exception(std::get<1>(*outcome));
        if constexpr (!std::is_void_v<R>) co_return std::get<0>(std::move(*outcome));
    }

private:
    static std::exception_ptr closedError();

    QString _directory;
    QSet<QString> _checkedPaths;  // worker thread only
    // The callers not answered yet, by call, each with the step that fails it; UI thread.
    std::shared_ptr<QHash<quint64, std::function<void()>>> _pending =
        std::make_shared<QHash<quint64, std::function<void()>>>();
    quint64 _lastCall = 0;
    bool _closed = false;
    QObject _receiver;  // on the constructing thread; completions are queued to it
    framework::WorkerThread _worker{QStringLiteral("health-db")};
};

}  // namespace hardware
