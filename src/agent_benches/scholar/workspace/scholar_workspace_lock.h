#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

namespace framework {
class ExclusiveFileLock;
}

namespace agent_benches {

// Keeps a project workspace open in at most one research bench: a process-wide table of held
// locks in front of an exclusive lock on ".scholar/workbench.lock" between processes. Every
// acquisition appends one line {"pid","acquiredAt","projectId"} to the file. UI thread only.
class ScholarWorkspaceLock {
public:
    ScholarWorkspaceLock(const ScholarWorkspaceLock&) = delete;
    ScholarWorkspaceLock& operator=(const ScholarWorkspaceLock&) = delete;
    ~ScholarWorkspaceLock();

    // Throws ScholarWorkspaceException "scholar_bench.project_locked" when this process or
    // another holds the workspace; file-system failures pass through as IoError. When the
    // information line cannot be written the lock is given up before the failure passes on.
    static QCoro::Task<std::shared_ptr<ScholarWorkspaceLock>> acquire(QString workspacePath,
                                                                      qint64 projectId);
    // Gives the lock up; later calls do nothing.
    QCoro::Task<void> release();

    const QString& lockFilePath() const { return _path; }
    bool isReleased() const { return _released; }

private:
    ScholarWorkspaceLock(QString path, std::unique_ptr<framework::ExclusiveFileLock> handle);
    void releaseNow();

    QString _path;
    std::unique_ptr<framework::ExclusiveFileLock> _handle;
    bool _released = false;
};

}  // namespace agent_benches
