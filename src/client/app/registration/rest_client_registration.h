#pragma once

#include <QCoroTask>
#include <memory>

#include "client/features/common/registration_module.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/service_locator.h"

namespace client {

// Registers each client type, in order, over the registered DioClient.
template <class... Api>
QCoro::Task<> registerRestClientsOver(framework::ServiceLocator& locator) {
    auto dio = locator.get<framework::DioClient>();
    (locator.registerSingleton(std::make_shared<Api>(dio)), ...);
    co_return;
}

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
