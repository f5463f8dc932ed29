#pragma once

#include <QCoroTask>
#include <QDir>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <utility>

#include "velmora/core/worker_thread.h"

namespace quintarel {

// The file work of MurnDirectoryService. The plain functions run on any thread and throw
// framework::IoError naming the path; the tasks run them on the thread pool and rethrow their
// failure on the awaiting thread.

// `base` + "/" + `rest`.
QString joinMurnPath(const QString& base, const QString& rest);
// Creates `path` with its missing parents; nothing when it is a directory already.
void makeMurnDirectory(const QString& path);
// The UTF-8 text of `path`, "" when it is missing; undecodable bytes are an IoError.
QString readMurnFile(const QString& path);
// A whole-file write through the atomic writer: the previous file stays whole on failure. Murn
// files hold the account's memories: written files are user-only, and so is a file that
// appendMurnFile creates.
void writeMurnFile(const QString& path, const QString& text);
// Writes only when nothing (not even a dangling link) is at `path`.
void writeMurnFileWhenAbsent(const QString& path, const QString& text);
// Appends `text` and syncs it to disk.
void appendMurnFile(const QString& path, const QString& text);
// The names of the entries of `dir` that pass `filters` (hidden ones included), by name; empty
// when `dir` is missing or no directory, an IoError when it cannot be listed.
QStringList listMurnDirectory(const QString& dir, QDir::Filters filters);
// Removes the file or link at `path`; nothing when nothing is there.
void removeMurnFile(const QString& path);

// What a worker's file work gave: its value, or the failure to rethrow on the awaiting thread.
template <class T>
struct MurnWorkOutcome {
    T value{};
    std::exception_ptr error;
};

// Runs `work` on the thread pool; its exception reaches the awaiting caller.
template <class T>
QCoro::Task<T> onMurnWorker(std::function<T()> work) {
    std::function<MurnWorkOutcome<T>()> guarded = [work = std::move(work)] {
        MurnWorkOutcome<T> outcome;
        try {
            outcome.value = work();
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    };
    QCoro::Task<MurnWorkOutcome<T>> task = velmora::runOnWorker(std::move(guarded));
    MurnWorkOutcome<T> outcome = co_await std::move(task);
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(outcome.value);
}

QCoro::Task<QString> readMurnFileOnWorker(QString path);
QCoro::Task<> writeMurnFileOnWorker(QString path, QString text);

}  // namespace quintarel
