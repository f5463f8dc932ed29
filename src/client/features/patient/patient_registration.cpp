#include "client/features/patient/patient_registration.h"

#include <memory>

#include "client/data/research_repository.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/profile_detail_factory.h"
#include "client/features/patient/internal_profile_detail.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "models/stores/hospital_store.h"

namespace client {

namespace {

// Read when a view is built: the factory may be registered before the stores are.
InternalProfileDetail::Services profileDetailServices() {
    auto& locator = framework::getIt();
    return {.auth = locator.get<framework::AuthStore>(),
            .research = locator.get<ResearchStore>(),
            .repository = locator.get<ResearchRepository>(),
            .projects = locator.get<ProjectStore>(),
            .hospital = locator.get<models::HospitalStore>()};
}

QCoro::Task<> registerProfileDetail(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ProfileDetailFactory>(
        [](std::function<void()> onEdit, QWidget* parent) -> QWidget* {
            return new InternalProfileDetail(std::move(onEdit), profileDetailServices(), parent);
        }));
    co_return;
}

}  // namespace

RegistrationModule patientRegistration() {
    return {
        .subsystem = QStringLiteral("clinical records and dialogue-data review"),
        .startup = {{StartupPhase::appStores, registerProfileDetail,
                     QStringLiteral("ProfileDetailFactory")}},
    };
}

}  // namespace client
