#include "client/features/scholar/scholar_bench_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "agent_benches/scholar/page/scholar_restore_banner.h"
#include "agent_benches/scholar/page/scholar_workbench_page.h"
#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "agent_benches/scholar/workspace/scholar_archive_service.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "client/data/stores/project_store.h"
#include "client/features/scholar/scholar_project_controller.h"
#include "client/features/scholar/scholar_run_assembly.h"
#include "client/features/scholar/scholar_sync_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/router.h"
#include "framework/stores/app_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/page_app_bar.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

namespace {

// The bootstrap with everything it refers to, so that a launch still running when the page
// goes finds its host, run service and sandbox manager.
struct BenchParts {
    BenchParts(const ScholarBenchServices& services, std::shared_ptr<ResearchScholarBenchHost> h,
               std::shared_ptr<agent_benches::ScholarRunService> r)
        : host(std::move(h)),
          runs(std::move(r)),
          sandboxes(services.sandboxes),
          bootstrap(agent_benches::ResourceRegistryScholarScenarioCatalog(services.registry),
                    *sandboxes, *host, *runs) {}
    std::shared_ptr<ResearchScholarBenchHost> host;
    std::shared_ptr<agent_benches::ScholarRunService> runs;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    agent_benches::ScholarBenchBootstrap bootstrap;
};

QLabel* iconLabel(const QString& icon, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIconPixmap(icon, color, 56, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* centredLine(const QString& text, int pixelSize, bool bold, const QColor& color,
                    QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: %2; color: %3;")
                             .arg(pixelSize)
                             .arg(bold ? 600 : 400)
                             .arg(color.name()));
    return label;
}

}  // namespace

void scholarBenchGoBack(QWidget* context, framework::AppStore* app) {
    framework::Router* router = framework::Router::of(context);
    if (router && router->canPop()) {
        router->pop();
        return;
    }
    if (app) app->setTabIndex(0);
    if (router) router->go(QStringLiteral("/dashboard"));
}

std::optional<framework::UserProject> scholarProjectSwitcherValue(
    const QList<framework::UserProject>& projects,
    const std::optional<framework::UserProject>& selected) {
    if (!selected) return std::nullopt;
    for (const framework::UserProject& project : projects)
        if (project.id == selected->id) return project;
    return std::nullopt;
}

ScholarBenchPage::ScholarBenchPage(ScholarBenchServices services, QWidget* parent)
    : QWidget(parent),
      _services(std::move(services)),
      _host(std::make_shared<ResearchScholarBenchHost>(_services.host)),
      _workspace(std::make_unique<agent_benches::ScholarWorkspaceService>()),
      _archive(std::make_unique<agent_benches::ScholarArchiveService>(_services.sync.sync.get())) {
    auto parts = std::make_shared<BenchParts>(
        _services, _host, ScholarRunAssembly::createService(_services.host.auth));
    _bootstrap = std::shared_ptr<agent_benches::ScholarBenchBootstrap>(parts, &parts->bootstrap);
    _workbench = new agent_benches::ScholarWorkbenchController(_bootstrap, this);
    _projects = new ScholarProjectController(_host, _services.host.projects, _workbench, this);

    const auto& scheme = framework::AppTheme::tokens().scheme;
    _switcher = new QComboBox(this);
    _switcher->setObjectName(QStringLiteral("scholarProjectSwitcher"));
    _switcher->setPlaceholderText(QStringLiteral("请选择科研项目"));
    _switcher->setAccessibleName(QStringLiteral("科研项目"));
    _switcher->setFrame(false);
    _switcher->setMinimumWidth(180);
    _switcher->setMaximumWidth(280);
    _switcher->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _switcher->setMinimumContentsLength(12);
    connect(_switcher, &QComboBox::activated, this, [this](int index) {
        const QList<framework::UserProject>& projects = _projects->projects();
        if (index < 0 || index >= projects.size()) return;
        framework::fireAndForget(
            [](ScholarProjectController* controller,
               framework::UserProject project) -> QCoro::Task<> {
                co_await controller->selectProject(std::move(project), true);
            }(_projects, projects.at(index)),
            QStringLiteral("research project switch"));
    });

    _sync = new QPushButton(QStringLiteral("数据同步"), this);
    _sync->setObjectName(QStringLiteral("scholarSyncButton"));
    _sync->setProperty("kitButton", "outlined");
    _sync->setIcon(framework::kitIcon(QStringLiteral("upload"), scheme.primary, 18));
    connect(_sync, &QPushButton::clicked, this, &ScholarBenchPage::openSyncDialog);

    auto* bar =
        new framework::PageAppBar(QStringLiteral("科研数据分析工作台"), {_switcher, _sync}, this);
    bar->showBackAction([this] { scholarBenchGoBack(this, _services.app.get()); });

    // Busy mode: the bar runs while the controller loads or switches.
    _progress = new QProgressBar(this);
    _progress->setObjectName(QStringLiteral("scholarProgress"));
    _progress->setRange(0, 0);
    _progress->setTextVisible(false);
    _progress->setFixedHeight(2);

    _emptyView = buildEmptyView();
    _errorView = buildErrorView();
    _workbenchPage = new agent_benches::ScholarBenchWorkbenchPage(_workbench, *_workspace,
                                                                  *_archive, _services.chat);
    _body = new QStackedWidget(this);
    _body->addWidget(_emptyView);
    _body->addWidget(_errorView);
    _body->addWidget(_workbenchPage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(_progress);
    column->addWidget(_body, 1);

    connect(_projects, &ScholarProjectController::changed, this, &ScholarBenchPage::rebuild);
    connect(_services.host.projects.get(), &ProjectStore::researchProjectsChanged, this,
            &ScholarBenchPage::rebuild);
    connect(_services.host.projects.get(), &ProjectStore::selectedProjectChanged, this,
            &ScholarBenchPage::rebuild);
    rebuild();
    QTimer::singleShot(0, this, [this] {
        framework::fireAndForget(_projects->initialize(), QStringLiteral("research bench start"));
    });
}

ScholarBenchPage::~ScholarBenchPage() {
    // The workbench page reads the controller and the services; the project controller closes
    // the workbench as it goes.
    delete _workbenchPage;
    delete _projects;
}

QWidget* ScholarBenchPage::currentBody() const { return _body->currentWidget(); }

QWidget* ScholarBenchPage::buildEmptyView() {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("scholarEmptyView"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(iconLabel(QStringLiteral("science"), scheme.onSurfaceVariant, view));
    column->addWidget(
        centredLine(QStringLiteral("暂无可用科研项目"), 18, true, scheme.onSurface, view));
    column->addWidget(
        centredLine(QStringLiteral("请先在「项目」页创建或加入科研项目，再进入分析工作台。"), 14,
                    false, scheme.onSurfaceVariant, view));
    column->addStretch();
    return view;
}

QWidget* ScholarBenchPage::buildErrorView() {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("scholarErrorView"));
    auto* column = new QVBoxLayout(view);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(iconLabel(QStringLiteral("error_outline"), scheme.error, view));
    _errorText = centredLine(QString(), 14, false, scheme.onSurface, view);
    _errorText->setObjectName(QStringLiteral("scholarPageError"));
    _errorText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(_errorText);
    _retry = new QPushButton(QStringLiteral("重试"), view);
    _retry->setDefault(true);
    _retry->setAutoDefault(true);
    connect(_retry, &QPushButton::clicked, this, &ScholarBenchPage::retry);
    column->addWidget(_retry, 0, Qt::AlignCenter);
    column->addStretch();
    return view;
}

void ScholarBenchPage::rebuild() {
    const bool busy = _projects->loading() || _projects->switching();
    _progress->setVisible(busy);

    const QList<framework::UserProject>& projects = _projects->projects();
    const std::optional<framework::UserProject> value =
        scholarProjectSwitcherValue(projects, _projects->selectedProject());
    {
        const QSignalBlocker quiet(_switcher);
        _switcher->clear();
        int current = -1;
        for (qsizetype i = 0; i < projects.size(); ++i) {
            _switcher->addItem(projects.at(i).name);
            if (value && projects.at(i).id == value->id) current = int(i);
        }
        _switcher->setCurrentIndex(current);
    }
    _switcher->setEnabled(!busy && !projects.isEmpty());

    if (_projects->empty()) {
        _body->setCurrentWidget(_emptyView);
    } else if (const std::optional<QString>& error = _projects->error()) {
        _errorText->setText(*error);
        _body->setCurrentWidget(_errorView);
    } else {
        _body->setCurrentWidget(_workbenchPage);
    }
}

void ScholarBenchPage::retry() {
    const std::optional<framework::UserProject> selected = _projects->selectedProject();
    if (!selected) {
        framework::fireAndForget(_projects->initialize(), QStringLiteral("research bench start"));
        return;
    }
    framework::fireAndForget(
        [](ScholarProjectController* controller, framework::UserProject project) -> QCoro::Task<> {
            co_await controller->selectProject(std::move(project), true);
        }(_projects, *selected),
        QStringLiteral("research project retry"));
}

void ScholarBenchPage::openSyncDialog() {
    std::shared_ptr<ResearchScholarBenchHost> host = _host;
    ScholarSyncStore::BindingResolver resolve = [host] { return host->resolveBinding(); };
    framework::fireAndForget(showScholarSyncDialog(this, _services.sync, std::move(resolve)),
                             QStringLiteral("research data sync dialog"));
}

}  // namespace client
