#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_json.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/exclusive_file_lock.h"

namespace agent_benches {

namespace {

// Lock-file path -> the lock that holds it in this process. A lock removes its own entry.
QHash<QString, ScholarWorkspaceLock*>& heldLocks() {
    static QHash<QString, ScholarWorkspaceLock*> held;
    return held;
}

[[noreturn]] void throwLocked(const QString& message) {
    throw ScholarWorkspaceException(QStringLiteral("scholar_bench.project_locked"), message);
}

}  // namespace

ScholarWorkspaceLock::ScholarWorkspaceLock(QString path,
                                           std::unique_ptr<framework::ExclusiveFileLock> handle)
    : _path(std::move(path)), _handle(std::move(handle)) {}

ScholarWorkspaceLock::~ScholarWorkspaceLock() { releaseNow(); }

QCoro::Task<std::shared_ptr<ScholarWorkspaceLock>> ScholarWorkspaceLock::acquire(
    QString workspacePath, qint64 projectId) {
    const QString path = ScholarWorkspacePaths::workbenchLockPath(workspacePath);
    if (heldLocks().contains(path)) {
        throwLocked(QStringLiteral("project workspace already open in this process"));
    }
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        throw framework::IoError(QStringLiteral("Could not create %1").arg(folder));
    }
    std::unique_ptr<framework::ExclusiveFileLock> handle =
        framework::ExclusiveFileLock::tryAcquire(path);
    if (!handle)
        throwLocked(QStringLiteral("project workspace is open in another window or process"));
    framework::Json line = framework::Json::object();
    line["pid"] = QCoreApplication::applicationPid();
    line["acquiredAt"] = scholar_json::isoUtcText(framework::Clock::now());
    line["projectId"] = projectId;
    // A failed line gives the OS lock up at once (the handle's destructor), so the workspace is
    // not locked for the rest of the process.
    handle->appendAndSync(framework::json::dumpUtf8(line) + '\n');
    std::shared_ptr<ScholarWorkspaceLock> lock(new ScholarWorkspaceLock(path, std::move(handle)));
    heldLocks().insert(path, lock.get());
    co_return lock;
}

QCoro::Task<void> ScholarWorkspaceLock::release() {
    releaseNow();
    co_return;
}

void ScholarWorkspaceLock::releaseNow() {
    if (_released) return;
    _released = true;
    auto& held = heldLocks();
    const auto it = held.constFind(_path);
    if (it != held.constEnd() && it.value() == this) held.erase(it);
    if (_handle) {
        _handle->release();
        _handle.reset();
    }
}

}  // namespace agent_benches
