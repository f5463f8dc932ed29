#include "client/app/registration/rest_client_registration.h"

#include "client/features/common/register_rest_clients.h"
#include "framework/platform/service_locator.h"
#include "models/api/agent_api.h"
#include "models/api/clinical_repository.h"
#include "models/api/dataset_api.h"
#include "models/api/download_api.h"
#include "models/api/export_api.h"
#include "models/api/generate_api.h"
#include "models/api/item_config_api.h"
#include "models/api/library_api.h"
#include "models/api/mirror_api.h"
#include "models/api/profile_api.h"
#include "models/api/rag_api.h"
#include "models/api/resource_api.h"
#include "models/api/session_api.h"
#include "models/api/studio_api.h"
#include "models/api/subject_api.h"
#include "models/api/task_api.h"
#include "models/api/template_api.h"
#include "models/api/user_api.h"
#include "models/api/user_repository.h"
#include "models/stores/assistant_store.h"
#include "models/stores/hospital_store.h"
#include "models/stores/item_store.h"
#include "models/stores/user_store.h"
#include "widgets/api/ema_api.h"
#include "widgets/api/hospital_api.h"

namespace client {

namespace {

// The workbench's sync takes the download function from the locator.
QCoro::Task<> registerDownloadApi(framework::ServiceLocator& locator) {
    auto api = std::make_shared<models::DownloadApi>(locator.get<framework::DioClient>());
    locator.registerSingleton(api);
    locator.registerSingleton(
        std::make_shared<models::SubjectDataDownload>(models::subjectDataDownload(api)));
    co_return;
}

QCoro::Task<> registerUserRepository(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<models::UserRepository>(locator));
    co_return;
}

QCoro::Task<> registerClinicalRepository(framework::ServiceLocator& locator) {
    locator.registerSingleton<models::ClinicalRepository>(
        std::make_shared<models::ClinicalRepository>(locator.get<models::ProfileApi>()));
    co_return;
}

QCoro::Task<> registerUserStore(framework::ServiceLocator& locator) {
    locator.registerSingleton<models::UserStore>(std::make_shared<models::UserStore>());
    co_return;
}

QCoro::Task<> registerAssistantStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<models::AssistantStore>(locator.get<models::ClinicalRepository>()));
    co_return;
}

QCoro::Task<> registerHospitalStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<models::HospitalStore>());
    co_return;
}

// The project belongs to the account that chose it; uploads are tagged with it. The viewed
// hospital patient is the account's too: the next account must not see it.
QCoro::Task<> forgetUserProject(const QString&) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<models::UserStore>()) {
        locator.get<models::UserStore>()->setUserProject(std::nullopt);
    }
    if (locator.isRegistered<models::HospitalStore>()) {
        auto hospital = locator.get<models::HospitalStore>();
        hospital->clearOraPatientProfile();
        hospital->cleanVisitNo();
    }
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
    return {
        .subsystem = QStringLiteral("research subject and record models"),
        .startup =
            {
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SubjectApi>,
                 QStringLiteral("SubjectApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::SessionApi>,
                 QStringLiteral("SessionApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::UserApi>,
                 QStringLiteral("UserApi")},
                {StartupPhase::moreRestClients, registerDownloadApi, QStringLiteral("DownloadApi")},
                {StartupPhase::moreRestClients,
                 registerRestClientsOver<models::ProfileApi, models::ExportApi, models::MirrorApi>,
                 QStringLiteral("ProfileApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<widgets::HospitalApi>,
                 QStringLiteral("HospitalApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<widgets::EmaApi>,
                 QStringLiteral("EmaApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::GenerateApi>,
                 QStringLiteral("GenerateApi")},
                {StartupPhase::moreRestClients, registerRestClientsOver<models::TaskApi>,
                 QStringLiteral("TaskApi")},
                {StartupPhase::repositories, registerUserRepository,
                 QStringLiteral("UserRepository")},
                {StartupPhase::repositories, registerClinicalRepository,
                 QStringLiteral("ClinicalRepository")},
                {StartupPhase::appStores, registerUserStore, QStringLiteral("UserStore")},
                {StartupPhase::appStores, registerAssistantStore, QStringLiteral("AssistantStore")},
                {StartupPhase::appStores, registerHospitalStore, QStringLiteral("HospitalStore")},
            },
        .teardown = {{TeardownPhase::researchProject, forgetUserProject}}};
}

namespace {

QCoro::Task<> registerStudioApi(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<models::StudioApi>());
    co_return;
}

}  // namespace

RegistrationModule studioRegistration() {
    return {.subsystem = QStringLiteral("agent studio, datasets and pre-inquiry"),
            .startup = {
                {StartupPhase::moreRestClients,
                 registerRestClientsOver<models::DatasetApi, models::AgentApi, models::ResourceApi,
                                         models::LibraryApi, models::RagApi>,
                 QStringLiteral("DatasetApi")},
                {StartupPhase::moreRestClients, registerStudioApi, QStringLiteral("StudioApi")}}};
}

}  // namespace client
