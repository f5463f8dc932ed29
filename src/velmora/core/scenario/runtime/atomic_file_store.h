#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"

namespace velmora {

// Writes JSON files so that a target never holds half-written content, and orders work by key.
// The lock table is one per process, shared by every store. UI thread only; the file work runs
// on workers.
class AtomicFileStore {
public:
    // Runs `action` (a callable giving a QCoro::Task) once every action started earlier under
    // the same key has finished, whether it succeeded or failed; actions under other keys do not
    // wait. Gives the action's value or rethrows its failure.
    template <class Action>
    auto withLock(QString key, Action action) -> decltype(action()) {
        const std::shared_ptr<LockEntry> entry = enterLock(key);
        const LockExit exit{std::move(key), entry};
        const framework::AsyncMutex::Guard guard = co_await entry->mutex.lock();
        auto task = action();
        co_return co_await std::move(task);
    }

    // `map` as JSON indented by two spaces, written with writeString.
    QCoro::Task<void> writeJson(QString path, framework::Json map);
    // Under the lock "file:" + path, writes the UTF-8 text through a temporary file renamed over
    // the target on a worker (framework::writeFileAtomically, user-only). Throws
    // framework::IoError; the target is then as it was and no temporary file is left.
    QCoro::Task<void> writeString(QString path, QString text);
    // The object in the file, read on a worker; none for a missing file, and none with a
    // warning for an unreadable one or one that holds no JSON object.
    QCoro::Task<std::optional<framework::Json>> readJson(QString path);

    // readJson's work, for callers already on a worker. Any thread.
    static std::optional<framework::Json> readJsonNow(const QString& path);
    // The keys that have work queued or running, for tests of the table's clean-up.
    static qsizetype lockedKeyCount();

private:
    struct LockEntry {
        framework::AsyncMutex mutex;
        int holders = 0;  // running and queued actions
    };
    // Leaves the entry on destruction; the last holder removes the key.
    struct LockExit {
        QString key;
        std::shared_ptr<LockEntry> entry;
        ~LockExit();
    };
    static std::shared_ptr<LockEntry> enterLock(const QString& key);
    // Runs `write` (an error text, empty on success) on a worker under the lock of the path.
    QCoro::Task<void> writeLocked(QString path, std::function<QString()> write);
};

}  // namespace velmora
