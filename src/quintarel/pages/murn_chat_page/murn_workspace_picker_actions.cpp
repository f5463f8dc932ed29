#include "quintarel/pages/murn_chat_page/murn_workspace_picker_actions.h"

#include <QPointer>
#include <QWidget>

#include "framework/config/application.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/quintarel_logging.h"
#include "quintarel/stores/extended_workspace_store.h"

namespace quintarel {

namespace {

bool isSelected(const MurnChatPageHost& host, const QString& id) {
    const std::optional<ExtendedWorkspace>& selected = host.selectedClientWorkspace();
    return selected && selected->id == id;
}

}  // namespace

std::optional<MurnClientWorkspaceContext> _activeClientContext(const MurnChatPageHost& host) {
    const std::optional<ExtendedWorkspace>& selected = host.selectedClientWorkspace();
    if (!selected) return std::nullopt;
    return MurnClientWorkspaceContext{selected->localPath, selected->name, selected->vfsAlias};
}

MurnWorkspaceBrowserInputs murnBrowserInputs(MurnChatPageHost& host,
                                             std::function<void(MurnFileEntry)> onOpenFile) {
    MurnWorkspaceBrowserInputs inputs;
    inputs.workspaceFolder = host.workspaceFolder();
    inputs.extendedWorkspaceStore = host.extendedWorkspaceStore();
    inputs.clientWorkspace = _activeClientContext(host);
    inputs.selectedPath = host.selectedFilePath();
    inputs.onOpenFile = [open = std::move(onOpenFile)](MurnFileEntry entry, QString) {
        if (open) open(std::move(entry));
    };
    QPointer<QWidget> page = host.pageWidget();
    MurnChatPageHost* target = &host;
    inputs.onMount = [page, target](ExtendedWorkspace workspace) -> QCoro::Task<> {
        if (!page) co_return;
        co_await mountExtendedWorkspace(*target, std::move(workspace));
    };
    return inputs;
}

QCoro::Task<bool> mountExtendedWorkspace(MurnChatPageHost& host, ExtendedWorkspace workspace) {
    const std::shared_ptr<ExtendedWorkspaceStore> store = host.extendedWorkspaceStore();
    bool mounted = false;
    if (store && workspace.exists()) {
        store->mountWorkspace(workspace.id);
        mounted = store->mountedIds().contains(workspace.id);
    }
    if (!mounted) {
        qCWarning(lcQuintarel).noquote()
            << "MurnChat: ext workspace not mounted, skip VFS: " + workspace.id;
        framework::Application::toast(QStringLiteral("扩展工作区挂载失败：") + workspace.name);
        co_return false;
    }
    host._registerExtWorkspaceToVfs(workspace);
    co_return true;
}

WorkspacePickerActions workspacePickerActions(MurnChatPageHost& host) {
    QPointer<QWidget> page = host.pageWidget();
    MurnChatPageHost* target = &host;
    WorkspacePickerActions actions;
    // Each step stops once the page is gone: the picker may outlive it.
    actions.onClearSelection = [page, target]() -> QCoro::Task<> {
        if (!page) co_return;
        target->setSelectedClientWorkspace(std::nullopt);
        co_await target->_updateMurnSystemPrompt();
    };
    actions.onSelect = [page, target](ExtendedWorkspace workspace) -> QCoro::Task<> {
        if (!page) co_return;
        const std::shared_ptr<ExtendedWorkspaceStore> store = target->extendedWorkspaceStore();
        if (!store) co_return;
        if (!store->mountedIds().contains(workspace.id)) {
            const bool mounted = co_await mountExtendedWorkspace(*target, workspace);
            if (!mounted || !page) co_return;
        }
        target->setSelectedClientWorkspace(workspace);
        co_await target->_updateMurnSystemPrompt();
    };
    actions.onMountToggle = [page, target](ExtendedWorkspace workspace,
                                           bool mounted) -> QCoro::Task<> {
        if (!page) co_return;
        const std::shared_ptr<ExtendedWorkspaceStore> store = target->extendedWorkspaceStore();
        if (!store) co_return;
        if (mounted) {
            co_await mountExtendedWorkspace(*target, workspace);
        } else {
            target->_unregisterExtWorkspaceFromVfs(workspace);
            store->unmountWorkspace(workspace.id);
            if (isSelected(*target, workspace.id)) target->setSelectedClientWorkspace(std::nullopt);
        }
        if (!page) co_return;
        co_await target->_updateMurnSystemPrompt();
    };
    actions.onAdd = [page, target](ExtendedWorkspace workspace) -> QCoro::Task<> {
        if (!page) co_return;
        const std::shared_ptr<ExtendedWorkspaceStore> store = target->extendedWorkspaceStore();
        if (!store) co_return;
        const std::optional<QString> refused = co_await store->addWorkspace(workspace);
        if (refused) {
            if (page) framework::Application::toast(QStringLiteral("添加失败：") + *refused);
            co_return;
        }
        if (!page || !workspace.autoMount) co_return;
        co_await mountExtendedWorkspace(*target, workspace);
        if (!page) co_return;
        co_await target->_updateMurnSystemPrompt();
    };
    actions.onRemove = [page, target](QString id) -> QCoro::Task<> {
        if (!page) co_return;
        const std::shared_ptr<ExtendedWorkspaceStore> store = target->extendedWorkspaceStore();
        if (!store) co_return;
        for (const ExtendedWorkspace& w : store->workspaces()) {
            if (w.id == id) target->_unregisterExtWorkspaceFromVfs(w);
        }
        if (isSelected(*target, id)) target->setSelectedClientWorkspace(std::nullopt);
        co_await store->removeWorkspace(id);
        if (!page) co_return;
        co_await target->_updateMurnSystemPrompt();
    };
    return actions;
}

void _showWorkspacePickerPanel(MurnChatPageHost& host) {
    const std::shared_ptr<ExtendedWorkspaceStore> store = host.extendedWorkspaceStore();
    const std::shared_ptr<WorkspacePickerPanel> picker = host.workspacePicker();
    if (!store || !picker) return;
    const std::optional<ExtendedWorkspace>& selected = host.selectedClientWorkspace();
    picker->show(host.pageWidget(), store,
                 selected ? std::optional<QString>(selected->id) : std::nullopt,
                 workspacePickerActions(host));
}

}  // namespace quintarel
