#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "quintarel/models/extended_workspace.h"

class QWidget;

namespace quintarel {

class ExtendedWorkspaceStore;

// What the picker calls; each returns when the change, the VFS and the prompt block are done.
struct WorkspacePickerActions {
    std::function<QCoro::Task<>()> onClearSelection;
    // (workspace, mounted): mount when true, unmount when false.
    std::function<QCoro::Task<>(ExtendedWorkspace, bool)> onMountToggle;
    std::function<QCoro::Task<>(ExtendedWorkspace)> onSelect;
    std::function<QCoro::Task<>(ExtendedWorkspace)> onAdd;
    std::function<QCoro::Task<>(QString)> onRemove;
};

// A bottom sheet listing the store's workspaces; selecting or clearing closes it. Registered in
// the service locator by the personal agent pages; without one the extended-workspaces tile is
// disabled. Returns at once. UI thread.
class WorkspacePickerPanel {
public:
    virtual ~WorkspacePickerPanel() = default;
    virtual void show(QWidget* context, std::shared_ptr<ExtendedWorkspaceStore> store,
                      std::optional<QString> selectedWorkspaceId,
                      WorkspacePickerActions actions) = 0;
};

}  // namespace quintarel
