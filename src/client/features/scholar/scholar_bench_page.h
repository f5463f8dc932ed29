#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/scholar/research_scholar_bench_host.h"
#include "client/features/scholar/scholar_sync_store.h"
#include "framework/models/user/user_project.h"
#include "velmora/widgets/chat_panel/chat_panel_services.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace framework {
class AppStore;
}  // namespace framework

namespace velmora {
class ResourceRegistry;
class SandboxManager;
}  // namespace velmora

namespace agent_benches {
class ScholarArchiveService;
class ScholarBenchBootstrap;
class ScholarBenchWorkbenchPage;
class ScholarRunService;
class ScholarWorkbenchController;
class ScholarWorkspaceService;
}  // namespace agent_benches

namespace client {

class ScholarProjectController;

// What the research-data bench page and its gate take.
struct ScholarBenchServices {
    ResearchScholarBenchHost::Services host;
    std::shared_ptr<framework::AppStore> app;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    // The sync dialog's: the subject sync service, the project store and the subject loader.
    ScholarSyncStore::Services sync;
    // The workbench chat's.
    velmora::ChatPanelServices chat;
};

// Leaves the bench: pops when the router of `context` can, otherwise selects the first sidebar
// tab and goes to "/dashboard".
void scholarBenchGoBack(QWidget* context, framework::AppStore* app);

// The entry of `projects` with the selected project's id; none without a selection or match.
std::optional<framework::UserProject> scholarProjectSwitcherValue(
    const QList<framework::UserProject>& projects,
    const std::optional<framework::UserProject>& selected);

// "科研数据分析工作台": the project switcher and "数据同步" in the app bar, a thin progress bar
// while the project controller loads or switches, and below it the empty view, the error view
// with "重试" or the workbench of the chosen project. Builds its host, workbench and project
// controller once and starts the project controller right after construction. UI thread.
class ScholarBenchPage : public QWidget {
    Q_OBJECT

public:
    explicit ScholarBenchPage(ScholarBenchServices services, QWidget* parent = nullptr);
    ~ScholarBenchPage() override;

    const std::shared_ptr<ResearchScholarBenchHost>& host() const { return _host; }
    ScholarProjectController* projectController() const { return _projects; }
    agent_benches::ScholarWorkbenchController* workbench() const { return _workbench; }
    QComboBox* projectSwitcher() const { return _switcher; }
    QPushButton* syncButton() const { return _sync; }
    QProgressBar* progressBar() const { return _progress; }
    QLabel* errorText() const { return _errorText; }
    QPushButton* retryButton() const { return _retry; }
    agent_benches::ScholarBenchWorkbenchPage* workbenchPage() const { return _workbenchPage; }
    // The body shown: the empty view, the error view or the workbench page.
    QWidget* currentBody() const;

private:
    void rebuild();
    void retry();
    void openSyncDialog();
    QWidget* buildEmptyView();
    QWidget* buildErrorView();

    ScholarBenchServices _services;
    std::shared_ptr<ResearchScholarBenchHost> _host;
    std::unique_ptr<agent_benches::ScholarWorkspaceService> _workspace;
    std::unique_ptr<agent_benches::ScholarArchiveService> _archive;
    std::shared_ptr<agent_benches::ScholarRunService> _runs;
    std::shared_ptr<agent_benches::ScholarBenchBootstrap> _bootstrap;
    agent_benches::ScholarWorkbenchController* _workbench;
    ScholarProjectController* _projects;

    QComboBox* _switcher;
    QPushButton* _sync;
    QProgressBar* _progress;
    QStackedWidget* _body;
    QWidget* _emptyView;
    QWidget* _errorView;
    QLabel* _errorText = nullptr;
    QPushButton* _retry = nullptr;
    agent_benches::ScholarBenchWorkbenchPage* _workbenchPage;
};

}  // namespace client
