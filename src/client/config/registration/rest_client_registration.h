#pragma once

#include "client/config/registration_module.h"

namespace client {

// The REST clients of later subsystems that exist so far, one module per subsystem; each is
// built over the shared DioClient among the second group of REST clients.
//
// Questionnaire flow nodes and engine: TemplateApi.
RegistrationModule questionnaireRegistration();
// Research subject and record models: SubjectApi, SessionApi.
RegistrationModule researchRecordsRegistration();
// Agent studio, datasets and pre-inquiry: DatasetApi, AgentApi.
RegistrationModule studioRegistration();
// Research projects, groups and schedules: ResearchApi.
RegistrationModule researchProjectsRegistration();

}  // namespace client
