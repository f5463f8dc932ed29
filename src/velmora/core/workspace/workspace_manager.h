#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

#include "framework/core/json/json.h"
#include "velmora/core/workspace/workspace.h"

namespace velmora {

// The registry of the current account's workspaces: the supervisor workspace (the account's
// "workspace" folder with its four zones) and user workspaces over folders the user chose. It
// keeps them in memory in creation order, stores them in the account database's `workspaces`
// table under the current account, makes one current and tells the path resolver.
//
// - initialize loads the current account's rows once and keeps the account that
//   setCurrentAccount set before it.
// - setCurrentAccount empties the map and loads that account's rows; with no account it loads
//   nothing, so no other account's workspaces stay visible after a logout.
// - A create whose registry save fails throws that failure and leaves the map as it was.
// - Overlapping creates of one supervisor workspace make one workspace.
// Process-wide singleton, UI thread only.
class WorkspaceManager : public QObject {
    Q_OBJECT

public:
    static WorkspaceManager& instance();

    QCoro::Task<> initialize();
    QCoro::Task<> setCurrentAccount(std::optional<QString> accountId);
    // The account's supervisor workspace ("supervisor_<id>"), created when missing; an existing
    // one comes back unchanged. Throws when a folder cannot be made or the save fails.
    QCoro::Task<Workspace> createSupervisorWorkspace(
        QString accountId, std::optional<QString> displayName = std::nullopt,
        framework::Json additionalMetadata = framework::Json::object());
    // A user workspace ("user_<epoch ms>") over an existing folder, resolved with links
    // followed. WorkspaceException "Directory does not exist: <path>" when there is no folder,
    // "Directory path contains control characters" for such a path.
    QCoro::Task<Workspace> createUserWorkspace(framework::Json metadata, QString path,
                                               QString name);
    // WorkspaceException "Workspace not found" (with the id) for an id not in the map.
    QCoro::Task<> switchWorkspace(QString workspaceId);

    std::optional<Workspace> getWorkspace(const QString& workspaceId) const;
    QList<Workspace> workspaces() const { return _workspaces; }
    const std::optional<Workspace>& currentWorkspace() const { return _currentWorkspace; }
    const std::optional<QString>& currentAccount() const { return _currentAccount; }
    bool isInitialized() const { return _initialized; }

    // Stops announcing changes; the manager is not used afterwards.
    void dispose();
    // Back to the uninitialised state with no account (tests).
    void resetForTesting();

Q_SIGNALS:
    // The new current workspace, or none after an account change.
    void currentWorkspaceChanged(const std::optional<velmora::Workspace>& workspace);

private:
    WorkspaceManager() = default;
    QCoro::Task<> loadRegistry();
    QCoro::Task<> saveRegistry();
    QCoro::Task<Workspace> addAndSave(Workspace workspace);
    // The new workspace with its folders made; throws when a folder cannot be made.
    Workspace buildSupervisorWorkspace(const QString& accountId,
                                       const std::optional<QString>& displayName,
                                       const framework::Json& additionalMetadata);
    Workspace buildUserWorkspace(const framework::Json& metadata, const QString& path,
                                 const QString& name) const;
    void registerWithPathResolver(const Workspace& workspace);
    void announce(const std::optional<Workspace>& workspace);
    qsizetype indexOf(const QString& workspaceId) const;

    bool _initialized = false;
    bool _disposed = false;
    std::optional<QString> _currentAccount;
    QList<Workspace> _workspaces;
    std::optional<Workspace> _currentWorkspace;
};

}  // namespace velmora
