#include "murn_chat_page_fakes.h"

namespace quintarel_testing {

void FakeMurnChatPage::rebuild() {
    if (onRebuild) onRebuild();
}

void FakeMurnChatPage::setFileBrowserShown(bool shown) {
    browserShown = shown;
    rebuild();
}

void FakeMurnChatPage::setSelectedFilePath(std::optional<QString> path) {
    selectedFile = std::move(path);
    rebuild();
}

void FakeMurnChatPage::setSelectedClientWorkspace(std::optional<quintarel::ExtendedWorkspace> w) {
    selectedClient = std::move(w);
    rebuild();
}

QCoro::Task<> FakeMurnChatPage::_handleExit() {
    ++exits;
    co_return;
}

QCoro::Task<> FakeMurnChatPage::_createNewSession() {
    ++newSessions;
    co_return;
}

QCoro::Task<> FakeMurnChatPage::_updateMurnSystemPrompt() {
    ++promptUpdates;
    selectedAtPromptUpdate << selectedClient.has_value();
    co_return;
}

void FakeMurnChatPage::_registerExtWorkspaceToVfs(const quintarel::ExtendedWorkspace& workspace) {
    vfs << QStringLiteral("+") + workspace.vfsAlias;
}

void FakeMurnChatPage::_unregisterExtWorkspaceFromVfs(
    const quintarel::ExtendedWorkspace& workspace) {
    vfs << QStringLiteral("-") + workspace.vfsAlias;
}

quintarel::MurnFileDetailPanel* RecordingFileDetailFactory::create(
    quintarel::MurnFileDetailOptions options, QWidget* parent) {
    auto* panel = new RecordingFileDetailPanel(std::move(options), parent);
    made << panel;
    return panel;
}

void RecordingWorkspacePicker::show(QWidget* on,
                                    std::shared_ptr<quintarel::ExtendedWorkspaceStore> with,
                                    std::optional<QString> selected,
                                    quintarel::WorkspacePickerActions callbacks) {
    ++shown;
    context = on;
    store = std::move(with);
    selectedId = std::move(selected);
    actions = std::move(callbacks);
}

}  // namespace quintarel_testing
