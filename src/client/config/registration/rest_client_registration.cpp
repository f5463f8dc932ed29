#include "client/config/registration/rest_client_registration.h"

#include <memory>

#include "framework/data/network/dio_client.h"
#include "framework/platform/service_locator.h"
#include "models/agent/studio_apis.h"
#include "models/research/research_api.h"
#include "models/research/session_api.h"
#include "models/research/subject_api.h"

namespace client {

namespace {

// Registers each client type, in order, over the registered DioClient.
template <class... Api>
QCoro::Task<> registerRestClientsOver(framework::ServiceLocator& locator) {
    auto dio = locator.get<framework::DioClient>();
    (locator.registerSingleton(std::make_shared<Api>(dio)), ...);
    co_return;
}

RegistrationModule restClientModule(QString subsystem,
                                    std::function<QCoro::Task<>(framework::ServiceLocator&)> run) {
    return {.subsystem = std::move(subsystem),
            .startup = {{StartupPhase::moreRestClients, std::move(run)}}};
}

}  // namespace

RegistrationModule questionnaireRegistration() {
    return restClientModule(QStringLiteral("questionnaire flow nodes and engine"),
                            registerRestClientsOver<models::TemplateApi>);
}

RegistrationModule researchRecordsRegistration() {
    return restClientModule(QStringLiteral("research subject and record models"),
                            registerRestClientsOver<models::SubjectApi, models::SessionApi>);
}

RegistrationModule studioRegistration() {
    return restClientModule(QStringLiteral("agent studio, datasets and pre-inquiry"),
                            registerRestClientsOver<models::DatasetApi, models::AgentApi>);
}

RegistrationModule researchProjectsRegistration() {
    return restClientModule(QStringLiteral("research projects, groups and schedules"),
                            registerRestClientsOver<models::ResearchApi>);
}

}  // namespace client
