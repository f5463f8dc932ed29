#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/workspace/workspace_picker_panel.h"

namespace quintarel_testing {

// The page's state as the views see it, over a plain widget; records what the views ask of it.
// Every setter runs `onRebuild` as the page's rebuild would.
class FakeMurnChatPage : public QWidget, public quintarel::MurnChatPageHost {
public:
    QWidget* pageWidget() override { return this; }
    const std::optional<models::MurnProfile>& murn() const override { return murnProfile; }
    bool isLoading() const override { return loading; }
    bool isExiting() const override { return exiting; }
    bool hasMessageStore() const override { return messageStore; }
    velmora::SessionManager* _activeSessionManager() const override { return sessions; }
    QString workspaceFolder() const override { return workspace; }
    std::shared_ptr<quintarel::ExtendedWorkspaceStore> extendedWorkspaceStore() const override {
        return store;
    }
    std::shared_ptr<quintarel::WorkspacePickerPanel> workspacePicker() const override {
        return picker;
    }
    std::shared_ptr<quintarel::MurnSettingsDialog> settingsDialog() const override {
        return settings;
    }
    std::shared_ptr<quintarel::MurnWorkspaceBrowserPanelFactory> browserPanels() const override {
        return nullptr;
    }
    std::shared_ptr<quintarel::MurnFileDetailPanelFactory> fileDetailPanels() const override {
        return fileDetails;
    }
    bool fileBrowserShown() const override { return browserShown; }
    void setFileBrowserShown(bool shown) override;
    const std::optional<QString>& selectedFilePath() const override { return selectedFile; }
    void setSelectedFilePath(std::optional<QString> path) override;
    const std::optional<quintarel::ExtendedWorkspace>& selectedClientWorkspace() const override {
        return selectedClient;
    }
    void setSelectedClientWorkspace(std::optional<quintarel::ExtendedWorkspace> w) override;
    QCoro::Task<> _handleExit() override;
    QCoro::Task<> _createNewSession() override;
    QCoro::Task<> _updateMurnSystemPrompt() override;
    void _registerExtWorkspaceToVfs(const quintarel::ExtendedWorkspace& workspace) override;
    void _unregisterExtWorkspaceFromVfs(const quintarel::ExtendedWorkspace& workspace) override;

    std::optional<models::MurnProfile> murnProfile;
    bool loading = false;
    bool exiting = false;
    bool messageStore = true;
    velmora::SessionManager* sessions = nullptr;
    QString workspace;
    std::shared_ptr<quintarel::ExtendedWorkspaceStore> store;
    std::shared_ptr<quintarel::WorkspacePickerPanel> picker;
    std::shared_ptr<quintarel::MurnSettingsDialog> settings;
    // The viewer maker; the browser is always the fallback.
    std::shared_ptr<quintarel::MurnFileDetailPanelFactory> fileDetails;
    bool browserShown = true;
    std::optional<QString> selectedFile;
    std::optional<quintarel::ExtendedWorkspace> selectedClient;
    std::function<void()> onRebuild;

    int exits = 0;
    int newSessions = 0;
    int promptUpdates = 0;
    // "+alias" for a registration, "-alias" for a removal, in call order.
    QList<QString> vfs;
    // Whether a client workspace was selected at each prompt update.
    QList<bool> selectedAtPromptUpdate;

private:
    void rebuild();
};

// A detail panel that records the entries it is asked to open.
class RecordingFileDetailPanel final : public quintarel::MurnFileDetailPanel {
public:
    RecordingFileDetailPanel(quintarel::MurnFileDetailOptions options, QWidget* parent)
        : MurnFileDetailPanel(parent), options(std::move(options)) {}
    void _openEntry(const quintarel::MurnFileEntry& entry) override { opened << entry; }

    quintarel::MurnFileDetailOptions options;
    QList<quintarel::MurnFileEntry> opened;
};

class RecordingFileDetailFactory final : public quintarel::MurnFileDetailPanelFactory {
public:
    quintarel::MurnFileDetailPanel* create(quintarel::MurnFileDetailOptions options,
                                           QWidget* parent) override;
    QList<QPointer<RecordingFileDetailPanel>> made;
};

// A picker that keeps what it was shown with, so a test can run the five callbacks.
class RecordingWorkspacePicker final : public quintarel::WorkspacePickerPanel {
public:
    void show(QWidget* context, std::shared_ptr<quintarel::ExtendedWorkspaceStore> store,
              std::optional<QString> selectedWorkspaceId,
              quintarel::WorkspacePickerActions actions) override;

    int shown = 0;
    QWidget* context = nullptr;
    std::shared_ptr<quintarel::ExtendedWorkspaceStore> store;
    std::optional<QString> selectedId;
    quintarel::WorkspacePickerActions actions;
};

class RecordingSettingsDialog final : public quintarel::MurnSettingsDialog {
public:
    void show(QWidget* context) override { contexts << context; }
    QList<QWidget*> contexts;
};

}  // namespace quintarel_testing
