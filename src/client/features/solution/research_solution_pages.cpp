#include "client/features/solution/research_solution_pages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/stores/project_store.h"
#include "client/features/solution/research_solution_logging.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "solution/admin/solution_admin_repository.h"
#include "solution/admin/solution_admin_screen.h"
#include "solution/composer/solution_composer_repository.h"
#include "solution/composer/solution_composer_screen.h"
#include "solution/host/http_solution_transport.h"
#include "solution/screens/solution_binding_screen.h"
#include "solution/screens/solution_detail_screen.h"
#include "solution/screens/solution_execution_screen.h"
#include "solution/screens/solution_hub_screen.h"
#include "solution/screens/solution_library_screen.h"
#include "solution/screens/solution_longitudinal_screen.h"
#include "solution/screens/solution_quality_screen.h"
#include "solution/screens/solution_report_screen.h"

namespace client {

namespace {

// Lays `screen` out to fill `page`.
void fillWith(QWidget* page, QWidget* screen) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    page->setFocusProxy(screen);
}

QComboBox* picker(const QString& name, const QString& hint, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setPlaceholderText(hint);
    box->setAccessibleName(hint);
    box->setMinimumWidth(160);
    return box;
}

void fillPicker(QComboBox* box, const QList<std::pair<qint64, QString>>& items,
                const std::optional<qint64>& selected) {
    const QSignalBlocker blocker(box);
    box->clear();
    int current = -1;
    for (const auto& [id, label] : items) {
        if (selected && *selected == id) current = box->count();
        box->addItem(label, id);
    }
    box->setCurrentIndex(current);
}

}  // namespace

ResearchSolutionHubPage::ResearchSolutionHubPage(ResearchSolutionServices services, QWidget* parent)
    : QWidget(parent), _services(std::move(services)) {
    solution::SolutionHubScreen::Builders builders;
    builders.library = [this](QWidget* parent, int) -> QWidget* {
        return new ResearchSolutionLibraryPage(_services, parent);
    };
    builders.execution = [this](QWidget* parent, int) -> QWidget* {
        return new ResearchSolutionExecutionPage(_services, nullptr, std::nullopt, true, parent);
    };
    builders.quality = [this](QWidget* parent, int) -> QWidget* {
        return new ResearchSolutionQualityPage(_services, nullptr, std::nullopt, parent);
    };
    builders.report = [this](QWidget* parent, int) -> QWidget* {
        return new ResearchSolutionReportPage(_services, nullptr, std::nullopt, parent);
    };
    builders.configuration = [this](QWidget* parent, int) -> QWidget* {
        auto repository = std::make_shared<solution::SolutionAdminRepository>(
            std::make_shared<solution::HttpSolutionTransport>(_services.client));
        const solution::SolutionAdminFeature feature{
            .isAvailable = [] { return true; },
            .builder = [this, repository](QWidget* parent) -> QWidget* {
                return new solution::SolutionAdminScreen(repository, _projectId, _groupId, parent);
            }};
        return feature.build(parent);
    };
    builders.contextControls = [this](QWidget* parent, int) { return contextControls(parent); };
    builders.background = [](QWidget* parent) -> QWidget* {
        return new framework::BackgroundGlow(parent);
    };
    builders.title = QStringLiteral("评估训练中心");
    _hub = new solution::SolutionHubScreen(std::move(builders), this);
    fillWith(this, _hub);
}

void ResearchSolutionHubPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_started || !_services.projects) return;
    _started = true;
    if (const qint64 id = _services.projects->projectId(); id >= 1) _projectId = id;
    if (const qint64 id = _services.projects->taskGroupId(); id >= 1) _groupId = id;
    fillPickers();
    loadCatalog();
}

void ResearchSolutionHubPage::loadCatalog() {
    auto load = [](std::shared_ptr<ProjectStore> projects) -> QCoro::Task<> {
        co_await projects->getAllProjects();
        co_await projects->getAllGroups();
    };
    framework::bindTo(
        this, load(_services.projects),
        [this] {
            _projectItems.clear();
            for (const framework::UserProject& project : _services.projects->researchProjects()) {
                _projectItems.append({project.id, project.name});
            }
            rebuildGroupItems();
            // Opened on a project without one of its groups: its first group, as choosing the
            // project gives, so the screens have a group to read.
            const bool groupListed =
                std::any_of(_groupItems.cbegin(), _groupItems.cend(),
                            [this](const auto& item) { return item.first == _groupId; });
            if (_projectId && !_groupItems.isEmpty() && !groupListed) {
                selectGroup(_groupItems.first().first);
            }
        },
        QStringLiteral("Loading the solution hub's projects and groups"));
}

void ResearchSolutionHubPage::rebuildGroupItems() {
    _groupItems.clear();
    const qint64 projectId = _projectId.value_or(-1);
    for (const models::ResearchGroup& group : _services.projects->researchGroups()) {
        if (group.projectId == projectId) _groupItems.append({group.id, group.name});
    }
    fillPickers();
}

QWidget* ResearchSolutionHubPage::contextControls(QWidget* parent) {
    auto* row = new QWidget(parent);
    if (!_services.projects) return row;
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 8, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(
        framework::kitIcon(QStringLiteral("account_tree"), tokens.scheme.onSurfaceVariant, 18)
            .pixmap(18, 18));
    layout->addWidget(icon);
    _projectPicker =
        picker(QStringLiteral("solution-project-picker"), QStringLiteral("选择项目"), row);
    layout->addWidget(_projectPicker);
    auto* groupLabel = new QLabel(QStringLiteral("分组"), row);
    layout->addWidget(groupLabel);
    _groupPicker = picker(QStringLiteral("solution-group-picker"), QStringLiteral("选择分组"), row);
    groupLabel->setBuddy(_groupPicker);
    layout->addWidget(_groupPicker);
    connect(_projectPicker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) selectProject(_projectPicker->itemData(index).toLongLong());
    });
    connect(_groupPicker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && _projectId) selectGroup(_groupPicker->itemData(index).toLongLong());
    });
    fillPickers();
    return row;
}

void ResearchSolutionHubPage::fillPickers() {
    if (_projectPicker) fillPicker(_projectPicker, _projectItems, _projectId);
    if (_groupPicker) {
        fillPicker(_groupPicker, _groupItems, _groupId);
        _groupPicker->setEnabled(_projectId.has_value());
    }
}

void ResearchSolutionHubPage::selectProject(qint64 id) {
    _projectId = id;
    _groupId.reset();
    fillPickers();
    std::optional<framework::UserProject> project;
    try {
        project = _services.projects->queryProject(id);
    } catch (const std::exception&) {
        rebuildGroupItems();
        return;
    }
    auto select = [](std::shared_ptr<ProjectStore> projects,
                     framework::UserProject project) -> QCoro::Task<std::optional<qint64>> {
        co_await projects->setSelectedProject(project);
        const QList<models::ResearchGroup> groups = projects->queryGroups(project.id);
        if (groups.isEmpty()) co_return std::nullopt;
        projects->resetSelectedGroup(groups.first().id);
        co_return groups.first().id;
    };
    framework::bindTo(
        this, select(_services.projects, *project),
        [this](std::optional<qint64> group) {
            if (group) _groupId = group;
            rebuildGroupItems();
        },
        QStringLiteral("Selecting the solution hub's project"));
}

void ResearchSolutionHubPage::selectGroup(qint64 id) {
    _groupId = id;
    fillPickers();
    try {
        _services.projects->resetSelectedGroup(id);
    } catch (const std::exception& error) {
        qCWarning(lcResearchSolution)
            << "Selecting the solution hub's group (non-fatal):" << error.what();
    }
}

ResearchSolutionLibraryPage::ResearchSolutionLibraryPage(const ResearchSolutionServices& services,
                                                         QWidget* parent)
    : QWidget(parent) {
    fillWith(this, new solution::SolutionLibraryScreen(
                       createResearchSolutionHost(this, services),
                       [] {
                           framework::Application::emit(framework::EventType::routerPush,
                                                        QStringLiteral("/solution/compose"));
                       },
                       this));
}

ResearchSolutionDetailPage::ResearchSolutionDetailPage(
    const ResearchSolutionServices& services, std::shared_ptr<const solution::SolutionHost> host,
    const QString& solutionId, QWidget* parent)
    : QWidget(parent) {
    if (!host) host = createResearchSolutionHost(this, services);
    fillWith(this, new solution::SolutionDetailScreen(std::move(host), solutionId, this));
}

ResearchSolutionBindingPage::ResearchSolutionBindingPage(
    const ResearchSolutionServices& services, const QString& solutionId,
    const std::optional<QString>& version, std::shared_ptr<const solution::SolutionHost> host,
    QWidget* parent)
    : QWidget(parent) {
    if (!host) host = createResearchSolutionHost(this, services);
    fillWith(this,
             new solution::SolutionBindingScreen(std::move(host), solutionId, version, {}, this));
}

ResearchSolutionExecutionPage::ResearchSolutionExecutionPage(
    const ResearchSolutionServices& services, std::shared_ptr<const solution::SolutionHost> host,
    std::optional<QString> snapshotId, bool embedded, QWidget* parent)
    : QWidget(parent) {
    if (!host) host = createResearchSolutionHost(this, services);
    fillWith(this, new solution::SolutionExecutionManagementScreen(
                       std::move(host), std::move(snapshotId), embedded, this));
}

ResearchSolutionReportPage::ResearchSolutionReportPage(
    const ResearchSolutionServices& services, std::shared_ptr<const solution::SolutionHost> host,
    std::optional<QString> sessionId, QWidget* parent)
    : QWidget(parent) {
    if (!host) host = createResearchSolutionHost(this, services);
    const auto queryOf = [host, sessionId] {
        solution::ReportQuery query;
        if (const auto project = host->contextProvider->currentProject())
            query.projectId = project->id;
        if (const auto group = host->contextProvider->currentGroup()) query.groupId = group->id;
        query.sessionId = sessionId;
        return query;
    };
    auto* screen = new solution::SolutionReportScreen(host, queryOf(), this);
    connect(host->contextProvider.get(), &solution::SolutionContextProvider::contextChanged, screen,
            [screen, queryOf] { screen->setQuery(queryOf()); });
    fillWith(this, screen);
}

ResearchSolutionQualityPage::ResearchSolutionQualityPage(
    const ResearchSolutionServices& services, std::shared_ptr<const solution::SolutionHost> host,
    std::optional<QString> sessionId, QWidget* parent)
    : QWidget(parent) {
    if (!host) host = createResearchSolutionHost(this, services);
    const auto queryOf = [host, sessionId] {
        solution::QualityQuery query;
        const bool session = sessionId && !sessionId->trimmed().isEmpty();
        query.scope = session ? solution::QualityScope::session : solution::QualityScope::group;
        if (const auto project = host->contextProvider->currentProject())
            query.projectId = project->id;
        if (const auto group = host->contextProvider->currentGroup()) query.groupId = group->id;
        if (session) query.sessionId = sessionId;
        return query;
    };
    auto* screen = new solution::SolutionQualityScreen(host, false, queryOf(), this);
    connect(host->contextProvider.get(), &solution::SolutionContextProvider::contextChanged, screen,
            [screen, queryOf] { screen->setQuery(queryOf()); });
    fillWith(this, screen);
}

ResearchSolutionLongitudinalPage::ResearchSolutionLongitudinalPage(
    const ResearchSolutionServices& services, std::optional<QString> solutionId, QWidget* parent)
    : QWidget(parent) {
    const auto host = createResearchSolutionHost(this, services);
    const auto queryOf = [host, solutionId] {
        solution::LongitudinalQuery query;
        if (const auto project = host->contextProvider->currentProject())
            query.projectId = project->id;
        if (const auto group = host->contextProvider->currentGroup()) query.groupId = group->id;
        query.solutionId = solutionId;
        return query;
    };
    auto* screen = new solution::SolutionLongitudinalScreen(host, queryOf(), this);
    connect(host->contextProvider.get(), &solution::SolutionContextProvider::contextChanged, screen,
            [screen, queryOf] { screen->setQuery(queryOf()); });
    fillWith(this, screen);
}

ResearchSolutionComposerPage::ResearchSolutionComposerPage(const ResearchSolutionServices& services,
                                                           QWidget* parent)
    : QWidget(parent) {
    auto repository = std::make_shared<solution::SolutionComposerRepository>(
        std::make_shared<solution::HttpSolutionTransport>(services.client));
    auto catalog = std::make_shared<const solution::MemorySolutionToolCatalog>();
    const solution::SolutionComposerFeature feature{
        .isAvailable = [] { return true; },
        .builder = [repository, catalog](QWidget* parent) -> QWidget* {
            return new solution::SolutionComposerScreen(repository, catalog,
                                                        solution::SolutionPalette{}, parent);
        }};
    fillWith(this, feature.build(this));
}

}  // namespace client
