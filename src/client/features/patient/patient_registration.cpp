#include "client/features/patient/patient_registration.h"

#include <memory>

#include "client/features/common/profile_detail_factory.h"
#include "client/features/patient/internal_profile_detail.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

QCoro::Task<> registerProfileDetail(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ProfileDetailFactory>(
        [](std::function<void()> onEdit, QWidget* parent) -> QWidget* {
            return new InternalProfileDetail(std::move(onEdit), parent);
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
