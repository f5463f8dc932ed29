#include "client/features/solution/solution_stores_registration.h"

#include <memory>

#include "client/features/solution/stores/digital_solution_api.h"
#include "client/features/solution/stores/norm_admin_store.h"
#include "client/features/solution/stores/solution_stores.h"
#include "framework/data/network/dio_client.h"
#include "framework/platform/service_locator.h"

namespace client {

namespace {

QCoro::Task<> registerDigitalSolutionApi(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<DigitalSolutionApi>(locator.get<framework::DioClient>()));
    co_return;
}

QCoro::Task<> registerSolutionStores(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<ConfigurationCapabilityStore>());
    locator.registerSingleton(
        std::make_shared<NormAdminStore>(locator.get<ConfigurationCapabilityStore>()));
    locator.registerSingleton(std::make_shared<DigitalSolutionStore>());
    locator.registerSingleton(std::make_shared<QualityStore>());
    locator.registerSingleton(std::make_shared<LongitudinalStore>());
    locator.registerSingleton(std::make_shared<ToolCatalogLoader>());
    locator.registerSingleton(std::make_shared<ToolCatalogStore>());
    locator.registerSingleton(std::make_shared<SolutionDraftStore>());
    co_return;
}

}  // namespace

RegistrationModule solutionStoresRegistration() {
    return {
        .subsystem = QStringLiteral("solution stores"),
        .startup = {{StartupPhase::restClients, registerDigitalSolutionApi,
                     QStringLiteral("DigitalSolutionApi")},
                    {StartupPhase::solutionStores, registerSolutionStores,
                     QStringLiteral("ConfigurationCapabilityStore")}},
    };
}

}  // namespace client
