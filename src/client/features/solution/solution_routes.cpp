#include "client/features/solution/solution_routes.h"

#include "client/data/stores/project_store.h"
#include "client/features/solution/research_solution_pages.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

ResearchSolutionServices solutionServices() {
    auto& locator = framework::getIt();
    return {.projects = locator.get<ProjectStore>(), .client = locator.get<framework::DioClient>()};
}

}  // namespace

void registerSolutionRoutes(RouteTable& table) {
    framework::Route hub = shellPage(QStringLiteral("/solution"), framework::NavBar::shown, [] {
        return new ResearchSolutionHubPage(solutionServices());
    });

    // The sidebar stays, as over the hub: the detail and the wizard have no back arrow of the
    // shell's kind, and the road through the hub opens them beside the sidebar too.
    framework::Route detail;
    detail.path = QStringLiteral("detail/:solutionId");
    detail.navBar = framework::NavBar::shown;
    detail.builder = [](const framework::RouteState& state) -> QWidget* {
        return new ResearchSolutionDetailPage(solutionServices(), nullptr,
                                              state.pathParameter(QStringLiteral("solutionId")));
    };
    hub.routes.push_back(std::move(detail));

    framework::Route binding;
    binding.path = QStringLiteral("binding/:solutionId");
    binding.navBar = framework::NavBar::shown;
    binding.builder = [](const framework::RouteState& state) -> QWidget* {
        return new ResearchSolutionBindingPage(solutionServices(),
                                               state.pathParameter(QStringLiteral("solutionId")),
                                               state.queryParameter(QStringLiteral("version")));
    };
    hub.routes.push_back(std::move(binding));

    framework::Route executions;
    executions.path = QStringLiteral("executions");
    executions.navBar = framework::NavBar::shown;
    executions.builder = [](const framework::RouteState&) -> QWidget* {
        return new ResearchSolutionExecutionPage(solutionServices(), nullptr, std::nullopt, false);
    };
    hub.routes.push_back(std::move(executions));

    framework::Route reports;
    reports.path = QStringLiteral("reports");
    reports.navBar = framework::NavBar::shown;
    reports.builder = [](const framework::RouteState&) -> QWidget* {
        return new ResearchSolutionReportPage(solutionServices(), nullptr, std::nullopt);
    };
    hub.routes.push_back(std::move(reports));

    framework::Route quality;
    quality.path = QStringLiteral("quality");
    quality.navBar = framework::NavBar::shown;
    quality.builder = [](const framework::RouteState&) -> QWidget* {
        return new ResearchSolutionQualityPage(solutionServices(), nullptr, std::nullopt);
    };
    hub.routes.push_back(std::move(quality));

    // No screen links here: the view is reached by this route alone.
    framework::Route longitudinal;
    longitudinal.path = QStringLiteral("longitudinal");
    longitudinal.navBar = framework::NavBar::shown;
    longitudinal.builder = [](const framework::RouteState& state) -> QWidget* {
        return new ResearchSolutionLongitudinalPage(
            solutionServices(), state.queryParameter(QStringLiteral("solutionId")));
    };
    hub.routes.push_back(std::move(longitudinal));

    // A fresh, empty composer for either path; the draft id names nothing stored.
    for (const char* path : {"compose", "compose/:draftId"}) {
        framework::Route compose;
        compose.path = QString::fromLatin1(path);
        compose.navBar = framework::NavBar::shown;
        compose.builder = [](const framework::RouteState&) -> QWidget* {
            return new ResearchSolutionComposerPage(solutionServices());
        };
        hub.routes.push_back(std::move(compose));
    }

    table.shellRoutes.push_back(std::move(hub));
}

}  // namespace client
