#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "quintarel/models/extended_workspace.h"
#include "quintarel/widgets/file/models/murn_file_entry.h"
#include "quintarel/widgets/workspace/murn_client_workspace_context.h"

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnWorkspaceBrowserPanelFactory;

struct MurnWorkspaceBrowserInputs {
    // The murn's "workspace" folder.
    QString workspaceFolder;
    // May be null.
    std::shared_ptr<ExtendedWorkspaceStore> extendedWorkspaceStore;
    std::optional<MurnClientWorkspaceContext> clientWorkspace;
    std::optional<QString> selectedPath;
    // (entry, label of the section it was chosen in, "主工作区" for the main workspace).
    // Called for files and directories alike; the host ignores directories.
    std::function<void(MurnFileEntry, QString)> onOpenFile;
    // Mounts an extended workspace from the browser.
    std::function<QCoro::Task<>(ExtendedWorkspace)> onMount;
};

// The file tree of a murn's workspace, its client workspace and its mounted extended folders.
// UI thread.
class MurnWorkspaceBrowserPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The panel of `factory`, or without one the read-only tree of FallbackWorkspaceBrowserPanel.
    static MurnWorkspaceBrowserPanel* create(MurnWorkspaceBrowserPanelFactory* factory,
                                             MurnWorkspaceBrowserInputs inputs, QWidget* parent);

    // The host's rebuild: new roots, selection or callbacks.
    virtual void setInputs(MurnWorkspaceBrowserInputs inputs) = 0;
};

// Registered in the service locator by the personal agent pages to replace the fallback.
class MurnWorkspaceBrowserPanelFactory {
public:
    virtual ~MurnWorkspaceBrowserPanelFactory() = default;
    virtual MurnWorkspaceBrowserPanel* create(MurnWorkspaceBrowserInputs inputs,
                                              QWidget* parent) = 0;
};

}  // namespace quintarel
