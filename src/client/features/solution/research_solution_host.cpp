#include "client/features/solution/research_solution_host.h"

#include <QUuid>

#include "client/data/stores/project_store.h"
#include "client/features/solution/research_solution_logging.h"
#include "client/features/solution/research_solution_pages.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/navigator.h"
#include "framework/platform/push_widget_page.h"
#include "framework/theme/app_theme.h"
#include "solution/data/solution_repository.h"
#include "solution/host/http_solution_transport.h"

namespace client {

ResearchSolutionHost::ResearchSolutionHost(std::shared_ptr<ProjectStore> projects, QObject* parent)
    : solution::SolutionContextProvider(parent), _projects(std::move(projects)) {
    connect(_projects.get(), &ProjectStore::selectedProjectChanged, this,
            &ResearchSolutionHost::contextChanged);
    connect(_projects.get(), &ProjectStore::selectedGroupChanged, this,
            &ResearchSolutionHost::contextChanged);
}

QString ResearchSolutionHost::nonEmptyName(const QString& name, qint64 id) {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QString::number(id) : trimmed;
}

std::optional<solution::SolutionProjectContext> ResearchSolutionHost::currentProject() const {
    const auto& project = _projects->selectedProject();
    if (!project || project->id <= 0) return std::nullopt;
    return solution::SolutionProjectContext{project->id, nonEmptyName(project->name, project->id)};
}

std::optional<solution::SolutionGroupContext> ResearchSolutionHost::currentGroup() const {
    const auto& group = _projects->selectedGroup();
    if (!group || group->id <= 0) return std::nullopt;
    const auto project = currentProject();
    if (!project || group->projectId != project->id) return std::nullopt;
    return solution::SolutionGroupContext{group->id, nonEmptyName(group->name, group->id)};
}

const std::shared_ptr<const ResearchSolutionPermissionChecker>&
ResearchSolutionPermissionChecker::instance() {
    static const auto checker = std::make_shared<const ResearchSolutionPermissionChecker>();
    return checker;
}

bool ResearchSolutionPermissionChecker::can(solution::SolutionCapability capability) const {
    using solution::SolutionCapability;
    static constexpr struct {
        SolutionCapability capability;
        bool granted;
    } kRights[] = {
        {SolutionCapability::viewSolutions, true},  {SolutionCapability::viewSolutionDetail, true},
        {SolutionCapability::bindSolution, true},   {SolutionCapability::viewReports, true},
        {SolutionCapability::viewQuality, true},    {SolutionCapability::reviewReports, false},
        {SolutionCapability::handleQuality, false},
    };
    for (const auto& right : kRights) {
        if (right.capability == capability) return right.granted;
    }
    return false;
}

ResearchSolutionNavigation::ResearchSolutionNavigation(QWidget* page,
                                                       ResearchSolutionServices services)
    : _page(page), _services(std::move(services)) {}

void ResearchSolutionNavigation::push(QWidget* page, const QString& what) {
    framework::Navigator* navigator = framework::enclosingNavigator(_page);
    if (!navigator) {
        qCWarning(lcResearchSolution) << "no navigator to open" << what;
        delete page;
        return;
    }
    framework::Navigator::Page pushed;
    // A page without a route of its own stands at the location of the page below it.
    pushed.key = QStringLiteral("solution|") + what + u'|' + QUuid::createUuid().toString();
    if (const framework::Navigator::Page* top = navigator->top()) pushed.state = top->state;
    pushed.widget = page;
    navigator->pushPage(std::move(pushed));
}

void ResearchSolutionNavigation::openSolutionDetail(const QString& solutionId) {
    push(new ResearchSolutionDetailPage(_services, _host.lock(), solutionId),
         QStringLiteral("detail"));
}

void ResearchSolutionNavigation::openBinding(const QString& solutionId,
                                             const std::optional<QString>& version) {
    push(new ResearchSolutionBindingPage(_services, solutionId, version, _host.lock()),
         QStringLiteral("binding"));
}

void ResearchSolutionNavigation::openSnapshot(const QString& snapshotId) {
    push(new ResearchSolutionExecutionPage(_services, _host.lock(), snapshotId, false),
         QStringLiteral("executions"));
}

void ResearchSolutionNavigation::openExecutionQuality(const QString& sessionId) {
    push(new ResearchSolutionQualityPage(_services, _host.lock(), sessionId),
         QStringLiteral("quality"));
}

void ResearchSolutionNavigation::openExecutionReports(const QString& sessionId) {
    push(new ResearchSolutionReportPage(_services, _host.lock(), sessionId),
         QStringLiteral("reports"));
}

void ResearchSolutionNavigation::closeFeature() {
    framework::Navigator* navigator = framework::enclosingNavigator(_page);
    if (navigator && navigator->depth() > 1) navigator->popPage({});
}

std::shared_ptr<const solution::SolutionHost> createResearchSolutionHost(
    QWidget* page, const ResearchSolutionServices& services) {
    auto navigation = std::make_shared<ResearchSolutionNavigation>(page, services);
    auto host = std::make_shared<solution::SolutionHost>();
    host->repository = std::make_shared<solution::SolutionRepository>(
        std::make_shared<solution::HttpSolutionTransport>(services.client));
    host->contextProvider = std::make_shared<ResearchSolutionHost>(services.projects);
    host->permissionChecker = ResearchSolutionPermissionChecker::instance();
    host->navigation = navigation;
    host->theme.themeData = framework::AppTheme::tokens();
    std::shared_ptr<const solution::SolutionHost> shared = std::move(host);
    navigation->bindHost(shared);
    return shared;
}

}  // namespace client
