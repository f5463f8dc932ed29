#include "client/app/registration/research_projects_registration.h"

#include <memory>

#include "client/data/item_api.h"
#include "client/data/item_repository.h"
#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/data/stores/work_store.h"
#include "client/data/task_board_api.h"
#include "client/data/work_api.h"
#include "client/data/work_repository.h"
#include "client/features/common/register_rest_clients.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

QCoro::Task<> registerResearchRepositories(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ItemRepository>());
    locator.registerSingleton(std::make_shared<WorkRepository>());
    locator.registerSingleton(std::make_shared<ResearchRepository>(locator.get<ResearchApi>()));
    locator.registerSingleton(std::make_shared<ProjectRepository>(locator.get<ProjectApi>()));
    co_return;
}

QCoro::Task<> registerResearchStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ResearchStore>(locator.get<ResearchRepository>()));
    locator.registerSingleton(std::make_shared<WorkStore>());
    co_return;
}

QCoro::Task<> registerProjectStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ProjectStore>(locator.get<ProjectRepository>()));
    co_return;
}

// The next account of a shared workstation must not see this one's projects, members or opened
// subject.
QCoro::Task<> forgetProjects(const QString&) {
    if (framework::getIt().isRegistered<ProjectStore>()) {
        framework::getIt().get<ProjectStore>()->clear();
    }
    if (framework::getIt().isRegistered<ResearchStore>()) {
        framework::getIt().get<ResearchStore>()->clear();
    }
    co_return;
}

}  // namespace

RegistrationModule researchProjectsRegistration() {
    return {
        .subsystem = QStringLiteral("research projects, groups and schedules"),
        .startup =
            {
                {StartupPhase::moreRestClients,
                 registerRestClientsOver<ItemApi, WorkApi, ResearchApi, ProjectApi, TaskBoardApi>,
                 QStringLiteral("ItemApi")},
                {StartupPhase::repositories, registerResearchRepositories,
                 QStringLiteral("ItemRepository")},
                {StartupPhase::appStores, registerResearchStore, QStringLiteral("ResearchStore")},
                {StartupPhase::appStores, registerProjectStore, QStringLiteral("ProjectStore")},
            },
        .teardown = {{TeardownPhase::researchStores, forgetProjects}}};
}

}  // namespace client
