#include "client/config/registration/rest_client_registration.h"

#include "models/agent/studio_apis.h"
#include "models/api/item_config_api.h"
#include "models/api/template_api.h"
#include "models/research/session_api.h"
#include "models/research/subject_api.h"
#include "models/stores/item_store.h"
#include "models/user/user_task_api.h"

namespace client {

namespace {

// Registered under its interface: personal-agent todo items become user tasks through it.
QCoro::Task<> registerUserApi(framework::ServiceLocator& locator) {
    locator.registerSingleton<models::UserApi>(
        std::make_shared<models::UserTaskApi>(locator.get<framework::DioClient>()));
    co_return;
}

QCoro::Task<> registerItemStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<models::ItemStore>());
    co_return;
}

}  // namespace

RegistrationModule questionnaireRegistration() {
    return {.subsystem = QStringLiteral("questionnaire flow nodes and engine"),
            .startup = {
                {StartupPhase::moreRestClients, registerRestClientsOver<models::ItemConfigApi>,
                 QStringLiteral("ItemConfigApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::TemplateApi>,
                 QStringLiteral("TemplateApi")},
                {StartupPhase::appStores, registerItemStore, QStringLiteral("ItemStore")},
            }};
}

RegistrationModule researchRecordsRegistration() {
    return {.subsystem = QStringLiteral("research subject and record models"),
            .startup = {
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SubjectApi>,
                 QStringLiteral("SubjectApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SessionApi>,
                 QStringLiteral("SessionApi")},
                {StartupPhase::moreRestClients, registerUserApi, QStringLiteral("UserApi")},
            }};
}

RegistrationModule studioRegistration() {
    return {.subsystem = QStringLiteral("agent studio, datasets and pre-inquiry"),
            .startup = {{StartupPhase::moreRestClients,
                         registerRestClientsOver<models::DatasetApi, models::AgentApi>,
                         QStringLiteral("DatasetApi")}}};
}

}  // namespace client
