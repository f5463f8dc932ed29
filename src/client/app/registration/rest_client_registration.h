#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The REST clients of later subsystems that exist so far, one module per subsystem; each is
// built over the shared DioClient among the second group of REST clients.
//
// Questionnaire flow nodes and engine: ItemConfigApi, TemplateApi and the ItemStore.
RegistrationModule questionnaireRegistration();
// Research subject and record models: SubjectApi, SessionApi, UserApi, DownloadApi with
// the workbench's download function, ProfileApi, ExportApi, MirrorApi, UserRepository,
// ClinicalRepository, UserStore, AssistantStore and HospitalStore (the user and hospital stores
// cleared at the account's teardown).
RegistrationModule researchRecordsRegistration();
// Agent studio, datasets and pre-inquiry: DatasetApi, AgentApi, ResourceApi, LibraryApi,
// RagApi and StudioApi (which holds no HTTP client).
RegistrationModule studioRegistration();

}  // namespace client
