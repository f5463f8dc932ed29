#include "client/config/registration/research_projects_registration.h"

#include <memory>

#include "client/config/registration/rest_client_registration.h"
#include "client/services/research_store.h"
#include "models/research/research_api.h"

namespace client {

namespace {

QCoro::Task<> registerResearchStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ResearchStore>());
    co_return;
}

}  // namespace

RegistrationModule researchProjectsRegistration() {
    return {.subsystem = QStringLiteral("research projects, groups and schedules"),
            .startup = {
                {StartupPhase::moreRestClients, registerRestClientsOver<models::ResearchApi>,
                 QStringLiteral("ResearchApi")},
                {StartupPhase::appStores, registerResearchStore, QStringLiteral("ResearchStore")},
            }};
}

}  // namespace client
