#pragma once

#include <QCoroTask>
#include <optional>

#include "quintarel/models/extended_workspace.h"
#include "quintarel/widgets/workspace/murn_client_workspace_context.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"
#include "quintarel/widgets/workspace/workspace_picker_panel.h"

namespace quintarel {

class MurnChatPageHost;

// None without a selected client workspace, else its local path, name and VFS alias.
std::optional<MurnClientWorkspaceContext> _activeClientContext(const MurnChatPageHost& host);

// The browser's inputs over the page's state, with the open-file callback given.
MurnWorkspaceBrowserInputs murnBrowserInputs(MurnChatPageHost& host,
                                             std::function<void(MurnFileEntry)> onOpenFile);

// Mounts an extended workspace and only then puts it into the VFS. A missing folder, or a mount
// the store refuses, is toasted ("扩展工作区挂载失败：" + name) and leaves no VFS entry. Returns
// whether it is mounted.
QCoro::Task<bool> mountExtendedWorkspace(MurnChatPageHost& host, ExtendedWorkspace workspace);

// The picker's five callbacks over the page: clear, select (mounting first when needed; a failed
// mount leaves the selection), mount or unmount (unmounting the selection clears it), add (auto
// mount), remove; each updates the prompt block after.
WorkspacePickerActions workspacePickerActions(MurnChatPageHost& host);

// Opens the registered WorkspacePickerPanel; nothing without a store or a picker.
void _showWorkspacePickerPanel(MurnChatPageHost& host);

}  // namespace quintarel
