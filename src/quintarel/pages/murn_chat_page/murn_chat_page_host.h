#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "models/murn/murn_profile.h"
#include "quintarel/models/extended_workspace.h"

class QWidget;

namespace velmora {
class SessionManager;
}

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnFileDetailPanelFactory;
class MurnSettingsDialog;
class MurnWorkspaceBrowserPanelFactory;
class WorkspacePickerPanel;

// What the murn chat page's app bar, browser layout, file sheets and workspace picker read of
// the page's state and ask the page to do. The page implements it; every setter rebuilds the
// page (which refreshes the views). UI thread.
class MurnChatPageHost {
public:
    virtual ~MurnChatPageHost() = default;

    // The page widget: the sheets open over its window and die with it.
    virtual QWidget* pageWidget() = 0;

    virtual const std::optional<models::MurnProfile>& murn() const = 0;
    virtual bool isLoading() const = 0;
    virtual bool isExiting() const = 0;
    virtual bool hasMessageStore() const = 0;
    // The active sandbox's session manager, else the page's; may be null.
    virtual velmora::SessionManager* _activeSessionManager() const = 0;
    // The murn's "workspace" folder; empty before it is known.
    virtual QString workspaceFolder() const = 0;
    // May be null.
    virtual std::shared_ptr<ExtendedWorkspaceStore> extendedWorkspaceStore() const = 0;
    // The picker of extended workspaces and the Murn's settings dialog; each may be null, and
    // the app bar then offers no picker or no settings.
    virtual std::shared_ptr<WorkspacePickerPanel> workspacePicker() const = 0;
    virtual std::shared_ptr<MurnSettingsDialog> settingsDialog() const = 0;
    // The makers of the file browser and the file viewer; each may be null, and the read-only
    // fallback panel shows.
    virtual std::shared_ptr<MurnWorkspaceBrowserPanelFactory> browserPanels() const = 0;
    virtual std::shared_ptr<MurnFileDetailPanelFactory> fileDetailPanels() const = 0;

    virtual bool fileBrowserShown() const = 0;
    virtual void setFileBrowserShown(bool shown) = 0;
    virtual const std::optional<QString>& selectedFilePath() const = 0;
    virtual void setSelectedFilePath(std::optional<QString> path) = 0;
    virtual const std::optional<ExtendedWorkspace>& selectedClientWorkspace() const = 0;
    virtual void setSelectedClientWorkspace(std::optional<ExtendedWorkspace> workspace) = 0;

    virtual QCoro::Task<> _handleExit() = 0;
    virtual QCoro::Task<> _createNewSession() = 0;
    virtual QCoro::Task<> _updateMurnSystemPrompt() = 0;
    // Put an extended workspace into the bound VFS, or take it out (no mount change).
    virtual void _registerExtWorkspaceToVfs(const ExtendedWorkspace& workspace) = 0;
    virtual void _unregisterExtWorkspaceFromVfs(const ExtendedWorkspace& workspace) = 0;
};

}  // namespace quintarel
