#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "quintarel/models/extended_workspace.h"

namespace quintarel {

class MurnDirectoryService;

// The loaded Murn's extended workspaces (its "workspaces.json") and the ones mounted for the
// current chat (memory only, emptied whenever another Murn is loaded). An alias must match
// ^[a-z0-9_]{1,32}$ and be free, a path must be absolute (stored with links resolved) and safe
// to mount (WorkspacePathValidator::isSafe, checked at add and at mount), and an entry without
// the read right is never mounted. Refusals and save failures are logged, never
// thrown; every change is saved whole.
//
// Owned by a std::shared_ptr: a running action keeps the store alive. UI thread.
class ExtendedWorkspaceStore : public QObject,
                               public std::enable_shared_from_this<ExtendedWorkspaceStore> {
    Q_OBJECT
    Q_PROPERTY(
        QList<quintarel::ExtendedWorkspace> workspaces READ workspaces NOTIFY workspacesChanged)
    Q_PROPERTY(QList<quintarel::ExtendedWorkspace> mountedWorkspaces READ mountedWorkspaces NOTIFY
                   mountedIdsChanged)

public:
    explicit ExtendedWorkspaceStore(std::shared_ptr<MurnDirectoryService> directory,
                                    QObject* parent = nullptr);

    const QList<ExtendedWorkspace>& workspaces() const { return _workspaces; }
    const QSet<QString>& mountedIds() const { return _mountedIds; }
    QList<ExtendedWorkspace> mountedWorkspaces() const;
    // autoMount entries with the read right whose folder exists.
    QList<ExtendedWorkspace> autoMountWorkspaces() const;
    const std::optional<QString>& loadedDirName() const { return _loadedDirName; }

    // Nothing when that Murn is loaded already.
    QCoro::Task<> loadForMurn(QString dirName);
    // None when added; else why not (the text a caller shows), and nothing changed.
    QCoro::Task<std::optional<QString>> addWorkspace(ExtendedWorkspace workspace);
    QCoro::Task<> removeWorkspace(QString id);
    QCoro::Task<> updateWorkspace(ExtendedWorkspace workspace);
    void mountWorkspace(const QString& id);
    void unmountWorkspace(const QString& id);

    // The "## 🗂 当前挂载的扩展工作区" block; "" without mounts.
    QString buildWorkspaceContext() const;
    QString toString() const;

Q_SIGNALS:
    void workspacesChanged();
    void mountedIdsChanged();

private:
    QCoro::Task<> _persist();
    void setWorkspaces(QList<ExtendedWorkspace> workspaces);
    void setMountedIds(QSet<QString> ids);

    std::shared_ptr<MurnDirectoryService> _directory;
    QList<ExtendedWorkspace> _workspaces;
    QSet<QString> _mountedIds;
    std::optional<QString> _loadedDirName;
};

}  // namespace quintarel
