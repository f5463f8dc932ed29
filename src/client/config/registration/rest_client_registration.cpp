#include "client/config/registration/rest_client_registration.h"

#include "models/agent/studio_apis.h"
#include "models/research/session_api.h"
#include "models/research/subject_api.h"

namespace client {

RegistrationModule questionnaireRegistration() {
    return {
        .subsystem = QStringLiteral("questionnaire flow nodes and engine"),
        .startup = {{StartupPhase::moreRestClients, registerRestClientsOver<models::TemplateApi>,
                     QStringLiteral("TemplateApi")}}};
}

RegistrationModule researchRecordsRegistration() {
    return {.subsystem = QStringLiteral("research subject and record models"),
            .startup = {
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SubjectApi>,
                 QStringLiteral("SubjectApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SessionApi>,
                 QStringLiteral("SessionApi")},
            }};
}

RegistrationModule studioRegistration() {
    return {.subsystem = QStringLiteral("agent studio, datasets and pre-inquiry"),
            .startup = {{StartupPhase::moreRestClients,
                         registerRestClientsOver<models::DatasetApi, models::AgentApi>,
                         QStringLiteral("DatasetApi")}}};
}

}  // namespace client
